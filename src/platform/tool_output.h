// Splits what a tool writes into lines, as it arrives in pieces of any size.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vz {

class LineSplitter {
  public:
    explicit LineSplitter(std::function<void(const std::string&)> onLine)
        : onLine_(std::move(onLine)) {}
    // A line ends at "\n", "\r\n" or a lone "\r" (a terminal's rewritten line).
    void add(std::string_view bytes);
    // What is left without a line end.
    void finish();

  private:
    std::function<void(const std::string&)> onLine_;
    std::string pending_;
    bool afterCarriageReturn_ = false;
};

}  // namespace vz
