// Any bytes handed to what --info and --compare read end in a description or a clear input
// error, and an image compared with itself holds the same bytes.
#include <cstddef>
#include <cstdint>

#include "image/any_image.h"
#include "image/compare.h"
#include "image/image_info.h"
#include "image/tool_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vz::image;
    MemorySource source("fuzz.img", {data, size});
    try {
        inspectImage(source, {1, {}, nullptr});
        auto first = openImage(source);
        auto second = openImage(source);
        if (!compareImages(*first, *second, {2, {}, nullptr}).same())
            __builtin_trap();
    } catch (const ToolError& error) {
        if (error.code() != ExitCode::BadInput)
            __builtin_trap();
    }
    return 0;
}
