#include "calc/answer_check.h"

#include <clocale>
#include <cstdio>
#include <locale.h>

namespace trunkwise {

namespace {

long double BlockingAt(long double traffic, int lines) {
    return lines < 1 ? 1 : BlockingCurve(traffic, lines).back();
}

std::string Erlangs(long double value, const TFormatSettings& settings) {
    return FloatToStrF(static_cast<Extended>(value), 3, settings);
}

} // namespace

// B(n) = A·B(n−1) / (n + A·B(n−1)): every step is a ratio of positive terms,
// so the recurrence loses nothing to cancellation, and it runs in the widest
// type at hand.
std::vector<long double> BlockingCurve(long double traffic, int lastLines) {
    std::vector<long double> curve;
    long double blocking = 1;
    for (int n = 1; n <= lastLines; ++n) {
        const long double offered = traffic * blocking;
        blocking = offered / (n + offered);
        curve.push_back(blocking);
    }
    return curve;
}

// In the C locale whatever the process's is, then with the settings'
// separator: the figures follow the answer's separator, not setlocale's.
std::string FigureText(long double value, const TFormatSettings& settings) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char buffer[64];
    const locale_t previous = uselocale(cLocale);
    const int length = std::snprintf(buffer, sizeof buffer, "%#.5Lg", value);
    uselocale(previous);
    std::string text(buffer, std::size_t(length));
    for (char& c : text)
        if (c == '.')
            c = settings.DecimalSeparator;
    return text;
}

AnswerCheck CheckAnswer(Quantity unknown, const std::array<std::string, 3>& texts,
                        const TFormatSettings& settings) {
    const auto read = [&](Quantity field) {
        return static_cast<long double>(
            StrToFloat(texts[static_cast<std::size_t>(field)], settings));
    };
    AnswerCheck check;
    check.traffic = read(Quantity::Erlang);
    check.lines = static_cast<int>(read(Quantity::Lines));
    check.target = read(Quantity::Blocking);
    check.blocking = BlockingAt(check.traffic, check.lines);
    const auto figure = [&](std::string name, long double value) {
        check.figures.push_back({std::move(name), FigureText(value, settings)});
    };
    if (unknown == Quantity::Erlang) {
        // The answer is the last grid value below the target; the next one
        // reaches it.
        const long double next = check.traffic + 0.05L;
        figure("blocking at " + texts[0] + " erlangs", check.blocking);
        figure("blocking at " + Erlangs(next, settings) + " erlangs",
               BlockingAt(next, check.lines));
    } else {
        for (int lines = check.lines - 1; lines <= check.lines + 1; ++lines)
            if (lines >= 1)
                figure("blocking with " + std::to_string(lines) + (lines == 1 ? " line" : " lines"),
                       BlockingAt(check.traffic, lines));
    }
    const long double carried = check.traffic * (1 - check.blocking);
    figure("carried traffic in erlangs", carried);
    figure("lost traffic in erlangs", check.traffic * check.blocking);
    figure("mean occupancy per line", carried / check.lines);
    return check;
}

} // namespace trunkwise
