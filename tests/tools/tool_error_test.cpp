// A failed write says a full disk plainly: the window tells "no space left" apart from any
// other write error.
#include "image/tool_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace vz::image {
namespace {

struct WriteCase {
    const char* name;
    int error;
    Failure failure;
};

class FailedWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(FailedWrite, IsNoSpaceOnlyOnAFullDisk) {
    errno = GetParam().error;
    ToolError error = writeError("a.cso", "write error");
    EXPECT_EQ(error.failure(), GetParam().failure);
    EXPECT_EQ(error.code(), ExitCode::NotDone);
    EXPECT_EQ(error.file(), "a.cso");
    EXPECT_EQ(std::string(error.what()).rfind("a.cso: write error: ", 0), 0u) << error.what();
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailedWrite,
    testing::Values(WriteCase{"no_space", ENOSPC, Failure::NoSpace},
                    WriteCase{"quota", EDQUOT, Failure::NoSpace},
                    // A file system's size limit (FAT32's 4 GiB) is no full disk.
                    WriteCase{"file_too_large", EFBIG, Failure::WriteError},
                    WriteCase{"device", EIO, Failure::WriteError}),
    [](const testing::TestParamInfo<WriteCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vz::image
