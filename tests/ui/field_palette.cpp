/*
 * Judges a field's colours in two ways: by matching its palette against the application's, and by
 * rendering it with and without its text and comparing pixels through ContrastRatio.
 */
#include "field_palette.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace trunkwise::testing {

namespace {

// Undoes the sRGB transfer curve for a channel from 0 to 1, as luminance adds up only in linear
// light.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& color) {
    return 0.2126 * Linear(color.redF()) + 0.7152 * Linear(color.greenF()) +
           0.0722 * Linear(color.blueF());
}

} // namespace

// Read in the active group: in the disabled one, the default palette gives
// edit fields the button face too.
QPalette::ColorRole Background(const QLineEdit& field) {
    const QColor shown = field.palette().color(QPalette::Active, QPalette::Base);
    // Base is tried first, so it wins where both roles share a colour.
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Button})
        if (shown == QApplication::palette().color(QPalette::Active, role))
            return role;
    return QPalette::NoRole;
}

double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = Luminance(first);
    const double b = Luminance(second);
    // The 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double DrawnTextContrast(QLineEdit& field) {
    const QString text = field.text();
    const QImage drawn = field.grab().toImage();
    // The field is emptied only for the second picture and then refilled, so its textChanged
    // signal fires for a field that had text.
    field.setText(QString());
    const QImage blank = field.grab().toImage();
    field.setText(text);
    double highest = 1;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            highest = std::max(highest,
                               ContrastRatio(QColor(drawn.pixel(x, y)), QColor(blank.pixel(x, y))));
    return highest;
}

} // namespace trunkwise::testing
