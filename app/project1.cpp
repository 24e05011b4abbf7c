#include "app/application.h"
#include "calc/number_text.h"
#include "ui/unit1.h"
#include "ui/unit2.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace {

using namespace trunkwise;

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// Where Qt will talk to X, try the server first: Qt would print a stack of
// warnings and abort, and one line says it better. Other platforms, and
// Wayland, are left to Qt.
std::optional<std::string> MissingDisplay() {
    const std::string platform = Variable("QT_QPA_PLATFORM");
    if ((!platform.empty() && platform != "xcb") ||
        (platform.empty() && !Variable("WAYLAND_DISPLAY").empty()))
        return std::nullopt;
    const std::string display = Variable("DISPLAY");
    if (display.empty())
        return "no display to show the window on (DISPLAY is not set)";
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (reached)
        return std::nullopt;
    return "cannot open the display \"" + display + "\"";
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
    if (const auto missing = MissingDisplay()) {
        std::cerr << "trunkwise: " << *missing
                  << "; without a screen, run it as: xvfb-run trunkwise\n";
        return 1;
    }
    // The separators are read once, before any window exists.
    DefaultFormatSettings();
    TApplication application(argc, argv);
    Application = &application;
    return project1();
}
