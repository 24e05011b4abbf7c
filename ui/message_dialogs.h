#pragma once

// The program's modal message boxes: the information box in which a
// calculation request names a bad input, and the error form in which the
// application shell reports an exception that escaped an event handler. Each
// call builds a box, runs it modally until the user closes it, and returns how
// it was closed; nothing of it outlives the call. Only the dialog types and
// buttons that the program uses are offered.

#include <initializer_list>

class QString;

namespace trunkwise {

enum TMsgDlgType { mtInformation, mtError };

enum TMsgDlgBtn { mbOK, mbCancel };

// A set of buttons, written {mbOK} or {mbOK, mbCancel}; they always appear in
// the order OK, Cancel.
class TMsgDlgButtons {
public:
    constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
        for (const TMsgDlgBtn button : buttons)
            bits_ |= Bit(button);
    }
    constexpr bool Contains(TMsgDlgBtn button) const { return (bits_ & Bit(button)) != 0; }

private:
    static constexpr unsigned Bit(TMsgDlgBtn button) { return 1U << button; }

    unsigned bits_ = 0;
};

// How a box was closed.
inline constexpr int mrOK = 1;
inline constexpr int mrCancel = 2;

// Shows Msg under the caption of its type, "Information" or "Error", and
// returns mrOK for OK, mrCancel for Cancel. Escape counts as Cancel when the
// box has a Cancel button and as OK when it has not; the close box and Alt+F4
// always count as Cancel. HelpCtx would name a help topic for the box; the
// program has no help topics, so it is ignored, and callers pass 0.
int MessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);

// The same under a caption of the caller's.
int MessageDlg(const QString& Caption, const QString& Msg, TMsgDlgType DlgType,
               TMsgDlgButtons Buttons, int HelpCtx);

} // namespace trunkwise
