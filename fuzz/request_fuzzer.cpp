// Fuzzes whole calculation requests: any unknown, any bytes in the three
// fields. A request must end in exactly one of three ways: it writes the
// unknown's field, and only that, with an answer that reads back; it shows
// exactly one of the known messages and writes nothing; or it lets EOverflow
// out and writes nothing. It never reads the unknown's own field.
//
// The request reads with the separator of the process's locale, taken once,
// so one run covers one separator: tools/fuzz.sh runs this target once under
// LC_ALL=C (".") and once under LC_ALL=de_DE.UTF-8 (","). The process locale
// is set from the environment too, as the window's QApplication sets it, so
// that the C library's own number text would write a comma here as there.
//
// Input layout (libFuzzer's FuzzedDataProvider): the last byte picks the
// unknown, then the texts of the traffic, blocking and lines fields follow
// from the front, each ended by a backslash and one more character.

#include "calc/numbers/exceptions.h"
#include "calc/numbers/number_text.h"
#include "calc/requests/calculation.h"
#include "calc/requests/text_front.h"
#include "property.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace trunkwise::fuzz {
namespace {

// Far longer than the 255 characters a number may have, so overlong texts
// are covered too.
constexpr std::size_t MaxFieldLength = 400;

using Event = TextFront::Event;

bool ReadsUnknown(const TextFront& front) {
    return std::any_of(front.Events().begin(), front.Events().end(), [&](const Event& event) {
        return event.kind == Event::Kind::Read && event.field == front.Unknown();
    });
}

std::vector<Event> Writes(const TextFront& front) {
    std::vector<Event> writes;
    std::copy_if(front.Events().begin(), front.Events().end(), std::back_inserter(writes),
                 [](const Event& event) { return event.kind == Event::Kind::Write; });
    return writes;
}

// What the fuzzer shows for a failing input: the unknown and the three texts.
std::string Describe(Quantity unknown, const std::array<std::string, 3>& texts) {
    static constexpr const char* Names[] = {"traffic", "blocking", "lines"};
    std::string text = std::string("unknown ") + Names[std::size_t(unknown)];
    for (std::size_t i = 0; i < texts.size(); ++i)
        text += std::string(", ") + Names[i] + " \"" + Escaped(texts[i]) + '"';
    return text;
}

bool IsKnownMessage(const std::string& text) {
    const std::array known{messages::InvalidNumber, messages::TrafficRange, messages::BlockingRange,
                           messages::LinesRange, messages::LinesWhole};
    return std::find(known.begin(), known.end(), text) != known.end();
}

std::optional<Extended> ReadBack(const std::string& text) {
    try {
        return StrToFloat(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The answer reads back, is written the way its quantity is written, and
// lies where any answer to inputs within the ranges must lie: a blocking
// between 0 and 1, a traffic from 0 to 179998.95 (180 lines at 0.999), a line
// count from 1 to 216 (180 erlangs at 0.001).
void CheckAnswer(Quantity unknown, const std::string& answer, const std::string& input) {
    const std::optional<Extended> value = ReadBack(answer);
    Require(value.has_value(), "the answer reads back: " + answer, input);
    switch (unknown) {
    case Quantity::Lines:
        Require(FloatToStr(*value) == answer && *value == std::floor(*value) && *value >= 1 &&
                    *value <= 216,
                "a line count is a whole number from 1 to 216: " + answer, input);
        return;
    case Quantity::Blocking:
    case Quantity::Erlang:
        break;
    }
    const Extended highest = unknown == Quantity::Blocking ? 1 : 179998.95L;
    Require(FloatToStrF(*value, 3) == answer && *value >= 0 && *value <= highest,
            "a fixed answer within its quantity's reach: " + answer, input);
}

void CheckRequest(Quantity unknown, const std::array<std::string, 3>& texts) {
    const std::string input = Describe(unknown, texts);
    TextFront front(unknown, texts);
    try {
        DoCalculation(front);
    } catch (const EOverflow&) {
        Require(Writes(front).empty() && front.Messages().empty(),
                "EOverflow leaves the fields alone and shows nothing", input);
        return;
    } catch (const std::exception& error) {
        PropertyFailed(std::string("no exception but EOverflow escapes: ") + error.what(), input);
    }
    Require(!ReadsUnknown(front), "the unknown's own field is never read", input);
    const std::vector<Event> writes = Writes(front);
    if (!front.Messages().empty()) {
        Require(front.Messages().size() == 1 && IsKnownMessage(front.Messages().front()),
                "exactly one known message", input);
        Require(writes.empty(), "a message writes no field", input);
        return;
    }
    Require(writes.size() == 1 && writes.front().field == unknown,
            "a request without a message writes the unknown's field once", input);
    CheckAnswer(unknown, writes.front().text, input);
}

} // namespace
} // namespace trunkwise::fuzz

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    std::setlocale(LC_ALL, "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trunkwise;
    FuzzedDataProvider provider(data, size);
    const auto unknown = Quantity(provider.ConsumeIntegralInRange(0, 2));
    std::array<std::string, 3> texts;
    for (std::string& text : texts)
        text = provider.ConsumeRandomLengthString(fuzz::MaxFieldLength);
    fuzz::CheckRequest(unknown, texts);
    return 0;
}
