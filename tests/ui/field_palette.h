#pragma once

// Reads what a field shows from its palette, as the style draws it: which of
// the application palette's colours is its background, and how well its text
// stands out against it (WCAG 2 contrast ratio).

#include <QColor>
#include <QPalette>

class QLineEdit;

namespace trunkwise::testing {

// QPalette::Base when the field's background is the application palette's
// edit-field colour, QPalette::Button when it is the button face, NoRole
// otherwise.
QPalette::ColorRole Background(const QLineEdit& field);

// The WCAG 2 contrast ratio of two colours, from 1 (same) to 21 (black on
// white).
double ContrastRatio(const QColor& first, const QColor& second);

// The contrast of the field's text as drawn on the screen: the highest
// between a pixel of its text and the same pixel with the text removed.
double DrawnTextContrast(QLineEdit& field);

} // namespace trunkwise::testing
