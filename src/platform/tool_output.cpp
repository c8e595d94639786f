/*
 * Collects bytes in pending_ and hands each finished line to onLine_; afterCarriageReturn_
 * persists across add() calls, so a "\r\n" split between two pieces still ends only one line.
 */
#include "platform/tool_output.h"

namespace vz {

void LineSplitter::add(std::string_view bytes) {
    for (char c : bytes) {
        // The "\r" already ended this line, so skipping its "\n" avoids emitting an extra empty
        // line.
        if (c == '\n' && afterCarriageReturn_) {
            afterCarriageReturn_ = false;
            continue;
        }
        afterCarriageReturn_ = c == '\r';
        if (c == '\n' || c == '\r') {
            onLine_(pending_);
            pending_.clear();
        } else {
            pending_ += c;
        }
    }
}

void LineSplitter::finish() {
    if (!pending_.empty())
        onLine_(pending_);
    pending_.clear();
}

}  // namespace vz
