// Stand-in tools the test drives by hand: what they say, when they end, and whether they
// were asked to stop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/process.h"

namespace vz::test {

class ScriptedTools {
  public:
    struct Started {
        CommandLine line;
        ToolEvents events;
        bool stopRequested = false;
        bool ended = false;
    };

    // For FakeSystem::toolStarter.
    std::unique_ptr<ToolProcess> start(const CommandLine& line, ToolEvents events);

    std::size_t count() const { return started_.size(); }
    Started& at(std::size_t index) { return *started_.at(index); }
    Started& last() { return *started_.back(); }
    // The program names of the started tools, in order ("ciso", "daxcr").
    std::vector<std::string> programs() const;

    // The last tool writes these lines, then ends with the code.
    void say(const std::string& line);
    void end(int exitCode);
    void finish(const std::vector<std::string>& lines, int exitCode);

  private:
    std::vector<std::unique_ptr<Started>> started_;
};

}  // namespace vz::test
