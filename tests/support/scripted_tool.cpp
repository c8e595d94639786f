/*
 * Records each tool started through start, keeping its command line and event callbacks, and lets
 * the test make the last one write lines and exit; stopping only sets a flag.
 */
#include "support/scripted_tool.h"

#include <stdexcept>

#include "platform/paths.h"

namespace vz::test {
namespace {

class Handle final : public ToolProcess {
  public:
    explicit Handle(ScriptedTools::Started& started) : started_(started) {}
    void stop() override { started_.stopRequested = true; }

  private:
    ScriptedTools::Started& started_;
};

}  // namespace

std::unique_ptr<ToolProcess> ScriptedTools::start(const CommandLine& line, ToolEvents events) {
    // Each Started lives behind a unique_ptr so the reference Handle keeps stays valid when the
    // vector grows.
    started_.push_back(std::make_unique<Started>(Started{line, std::move(events)}));
    return std::make_unique<Handle>(*started_.back());
}

std::vector<std::string> ScriptedTools::programs() const {
    std::vector<std::string> names;
    for (const auto& started : started_)
        names.push_back(changeExtension(namePart(started->line.program), ""));
    return names;
}

void ScriptedTools::say(const std::string& line) {
    last().events.line(line);
}

void ScriptedTools::end(int exitCode) {
    Started& tool = last();
    // A second end on the same tool throws instead of reporting another exit.
    if (tool.ended)
        throw std::logic_error("the tool has ended already");
    tool.ended = true;
    tool.events.exit(exitCode);
}

void ScriptedTools::finish(const std::vector<std::string>& lines, int exitCode) {
    for (const std::string& line : lines)
        say(line);
    end(exitCode);
}

}  // namespace vz::test
