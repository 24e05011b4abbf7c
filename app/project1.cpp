#include "app/application.h"
#include "build_config.h"
#include "calc/numbers/number_text.h"
#include "ui/unit1.h"
#include "ui/unit2.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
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

constexpr const char* kUsage = "Usage: trunkwise [--help | --version]\n";

// The window takes no arguments, so every argument is checked here, before Qt
// could read its own (-reverse, -qwindowtitle and the rest) and change the
// window. Returns the exit code when the program should end at once.
std::optional<int> EndedByArguments(int argc, char* argv[]) {
    if (argc == 1)
        return std::nullopt;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::cout << kUsage
                  << "Computes the lines, blocking or traffic of a telephone trunk group by\n"
                     "Erlang B, in a window. It takes no other arguments; the Qt platform is\n"
                     "chosen with QT_QPA_PLATFORM. For the command line, see trunkwise-cli(1).\n"
                     "\n"
                     "  --help     show this help and exit\n"
                     "  --version  show the version and exit\n";
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "trunkwise " TRUNKWISE_VERSION "\n";
        return 0;
    }
    std::cerr << "trunkwise: unexpected argument \"" << argv[1] << "\"\n" << kUsage;
    return 2;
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
    if (const auto code = EndedByArguments(argc, argv))
        return *code;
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
