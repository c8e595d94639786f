// How a failure of a tool's body ends: one line on standard error and the code that says
// whose fault it was.
#include "cli/run_tool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>

#include "image/tool_error.h"

namespace vz::cli {
namespace {

// An empty message expects nothing on standard error. kind is the line expected on standard output
// when VORTEL_PROGRESS is "lines".
struct Failure {
    const char* name;
    std::function<void()> body;
    int exitCode;
    const char* message;
    const char* kind;  // the line for a program that asked for lines; nothing for none
};

class RunToolEnding : public testing::TestWithParam<Failure> {};

// Without VORTEL_PROGRESS, the expected standard error is "ciso: " plus the message and a newline,
// or nothing at all.
TEST_P(RunToolEnding, SaysWhatHappenedAndEndsWithItsCode) {
    testing::internal::CaptureStderr();
    int code = runTool("ciso", GetParam().body);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, GetParam().exitCode);
    std::string expected =
        *GetParam().message ? std::string("ciso: ") + GetParam().message + "\n" : "";
    EXPECT_EQ(errors, expected);
}

// Standard error is captured too, but thrown away, so it does not mix into the test's output. The
// variable is unset before the checks so the other test sees it unset even when these fail.
TEST_P(RunToolEnding, NamesTheKindOfFailureForAProgramThatAskedForLines) {
    setenv("VORTEL_PROGRESS", "lines", 1);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    int code = runTool("ciso", GetParam().body);
    std::string said = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    unsetenv("VORTEL_PROGRESS");
    EXPECT_EQ(code, GetParam().exitCode);
    EXPECT_EQ(said, GetParam().kind ? std::string(GetParam().kind) + "\n" : "");
}

// Exit codes: 0 done, 1 usage, 2 input, and 3 for output errors and for any other exception.
// std::bad_alloc and std::runtime_error get their own wording, and neither is named as an output
// error.
INSTANTIATE_TEST_SUITE_P(
    Table, RunToolEnding,
    testing::Values(
        Failure{"done", [] {}, 0, "", nullptr},
        Failure{"usage", [] { throw image::usageError("expected LEVEL IN OUT"); }, 1,
                "expected LEVEL IN OUT", "failure usage"},
        Failure{"corrupt_input", [] { throw image::inputError("a.cso", "truncated"); }, 2,
                "a.cso: truncated", "failure damaged a.cso"},
        Failure{"not_an_iso",
                [] {
                    // The kind line puts the format found ("CSO") before the file name, which
                    // keeps its space.
                    throw image::inputError("mi juego.cso", "this is a CSO image",
                                            image::Failure::NotIso, "CSO");
                },
                2, "mi juego.cso: this is a CSO image", "failure not-iso CSO mi juego.cso"},
        Failure{"output", [] { throw image::outputError("a.iso", "write error"); }, 3,
                "a.iso: write error", "failure write-error a.iso"},
        Failure{"out_of_memory", [] { throw std::bad_alloc(); }, 3,
                "not enough memory to finish; nothing was written", "failure no-memory"},
        Failure{"internal", [] { throw std::runtime_error("zlib: no room"); }, 3,
                "could not finish (zlib: no room); nothing was written", "failure not-done"}),
    [](const testing::TestParamInfo<Failure>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vz::cli
