#include "platform/same_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/tool_support.h"

namespace vz {
namespace {

namespace fs = std::filesystem;

TEST(SameFile, ByIdentityOrByFullName) {
    test::TempDir dir;
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "juego.cso") << "a";
    std::ofstream(dir / "otro.cso") << "a";
    const std::string file = (dir / "juego.cso").string();
    struct Case {
        std::string other;
        bool same;
    };
    std::vector<Case> cases = {
        {file, true},
        {(dir / "sub" / ".." / "juego.cso").string(), true},
        {(dir / "otro.cso").string(), false},
        {(dir / "nuevo.dax").string(), false},
        {"", false},
    };
    std::error_code unsupported;
    fs::create_symlink(file, dir / "enlace.cso", unsupported);
    if (!unsupported)
        cases.push_back({(dir / "enlace.cso").string(), true});
    fs::create_hard_link(file, dir / "duro.cso", unsupported);
    if (!unsupported)
        cases.push_back({(dir / "duro.cso").string(), true});
    for (const Case& c : cases)
        EXPECT_EQ(sameFile(file, c.other), c.same) << c.other;
    EXPECT_TRUE(sameFile((dir / "nada.iso").string(), (dir / "sub" / ".." / "nada.iso").string()))
        << "names that do not exist yet compare by their full names";
    EXPECT_FALSE(sameFile("", ""));
}

}  // namespace
}  // namespace vz
