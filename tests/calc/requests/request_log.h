#pragma once

// What a request did to its TextFront, one line per read, write or message,
// so a test states the whole order in one ElementsAre.

#include "calc/requests/text_front.h"

#include <string>
#include <vector>

namespace trunkwise::testing {

inline const char* FieldName(Quantity field) {
    switch (field) {
    case Quantity::Erlang:
        return "Erlang";
    case Quantity::Blocking:
        return "Blocking";
    case Quantity::Lines:
        break;
    }
    return "Lines";
}

inline std::vector<std::string> Log(const TextFront& front) {
    std::vector<std::string> log;
    for (const TextFront::Event& event : front.Events()) {
        switch (event.kind) {
        case TextFront::Event::Kind::Read:
            log.push_back(std::string("read ") + FieldName(event.field));
            break;
        case TextFront::Event::Kind::Write:
            log.push_back(std::string("write ") + FieldName(event.field) + " " + event.text);
            break;
        case TextFront::Event::Kind::Message:
            log.push_back("message " + event.text);
            break;
        }
    }
    return log;
}

} // namespace trunkwise::testing
