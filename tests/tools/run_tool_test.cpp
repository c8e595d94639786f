// How a failure of a tool's body ends: one line on standard error and the code that says
// whose fault it was.
#include "cli/run_tool.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "image/tool_error.h"

namespace vz::cli {
namespace {

struct Failure {
    const char* name;
    std::function<void()> body;
    int exitCode;
    const char* message;
};

class RunToolEnding : public testing::TestWithParam<Failure> {};

TEST_P(RunToolEnding, SaysWhatHappenedAndEndsWithItsCode) {
    testing::internal::CaptureStderr();
    int code = runTool("ciso", GetParam().body);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, GetParam().exitCode);
    std::string expected =
        *GetParam().message ? std::string("ciso: ") + GetParam().message + "\n" : "";
    EXPECT_EQ(errors, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunToolEnding,
    testing::Values(Failure{"done", [] {}, 0, ""},
                    Failure{"usage", [] { throw image::usageError("expected LEVEL IN OUT"); }, 1,
                            "expected LEVEL IN OUT"},
                    Failure{"corrupt_input", [] { throw image::inputError("a.cso", "truncated"); },
                            2, "a.cso: truncated"},
                    Failure{"output", [] { throw image::outputError("a.iso", "write error"); }, 3,
                            "a.iso: write error"},
                    Failure{"out_of_memory", [] { throw std::bad_alloc(); }, 3,
                            "not enough memory to finish; nothing was written"},
                    Failure{"internal", [] { throw std::runtime_error("zlib: no room"); }, 3,
                            "could not finish (zlib: no room); nothing was written"}),
    [](const testing::TestParamInfo<Failure>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vz::cli
