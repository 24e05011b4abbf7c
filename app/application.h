#pragma once

// The application object: owns Qt's application, the program's windows and
// its last line of error handling. The entry point gives it its title, lets
// it create the main window and the help window, and runs its event loop.
// Every exception that escapes an event handler arrives at HandleException
// through the handler guard, and the error report box lets the user go on or
// end the program.

#include <QString>

#include <exception>
#include <memory>
#include <vector>

class QApplication;
class QIcon;
class QWidget;

namespace trunkwise {

// The flags the error report passes to MessageBox.
inline constexpr int MB_OKCANCEL = 0x01;
inline constexpr int MB_ICONERROR = 0x10;
inline constexpr int IDOK = 1;

class TApplication {
public:
    TApplication(int& argc, char** argv);
    // Destroys the windows, the newest first.
    ~TApplication();

    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    QString Title() const;
    void SetTitle(const QString& title);

    // Names the program to the desktop and gives every window its icon.
    void Initialize();

    // The program's icon, which the title bars and the task bar show.
    static QIcon Icon();

    // Creates a window hidden and stores it in reference; the first becomes
    // the main window, whose closing ends the program.
    template <typename TForm> void CreateForm(TForm*& reference) {
        reference = new TForm();
        Own(reference);
    }

    // Shows the main window and runs the event loop until the program ends.
    void Run();

    void HandleException(const std::exception& error);
    void ShowException(const std::exception& error);

    // A modal box with the text and caption; returns 1 for OK, 2 otherwise.
    int MessageBox(const QString& Text, const QString& Caption, int Flags);

    QWidget* MainForm() const;

private:
    void Own(QWidget* form);
    void Terminate();

    std::unique_ptr<QApplication> qt_;
    std::vector<std::unique_ptr<QWidget>> forms_;
    bool reporting_ = false;
    bool terminated_ = false;
};

// The text of the error report for an exception message.
QString ExceptionReportText(const QString& message);

// The program's application object, set by the entry point.
extern TApplication* Application;

} // namespace trunkwise
