#include "app/application.h"
#include "calc/number_text.h"
#include "ui/unit1.h"
#include "ui/unit2.h"

#include <cstdlib>
#include <iostream>

namespace {

using namespace trunkwise;

// Qt would print a stack of warnings and abort; one line says it better.
bool HasDisplay() {
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0')
            return true;
    return false;
}

int project1() {
    Application->SetTitle(QStringLiteral("Trunkwise"));
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->Run();
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (!HasDisplay()) {
        std::cerr << "trunkwise: no display to show the window on (DISPLAY is not set); "
                     "without a screen, run it as: xvfb-run trunkwise\n";
        return 1;
    }
    // The separators are read once, before any window exists.
    DefaultFormatSettings();
    TApplication application(argc, argv);
    Application = &application;
    return project1();
}
