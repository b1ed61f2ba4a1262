// Lets GoogleTest print the named results by name and value when a check
// fails (it would print a scoped enum's raw bytes).
#pragma once

#include "items/gopher_item.h"
#include "net/connection_results.h"

#include <ostream>

namespace corvane {

inline void PrintTo(SendResult result, std::ostream* os) {
    *os << (result == SendResult::Sent ? "Sent" : "Failed") << " (" << static_cast<int>(result)
        << ")";
}

inline void PrintTo(AttributeBlocksEnd end, std::ostream* os) {
    switch (end) {
    case AttributeBlocksEnd::ReplyEnded:
        *os << "ReplyEnded";
        break;
    case AttributeBlocksEnd::Failed:
        *os << "Failed";
        break;
    case AttributeBlocksEnd::NextItem:
        *os << "NextItem";
        break;
    case AttributeBlocksEnd::Cut:
        *os << "Cut";
        break;
    }
    *os << " (" << static_cast<int>(end) << ")";
}

} // namespace corvane
