/*
 * Tests sameFile, which tells whether two path strings name one file, and the keys behind it.
 * fileKey gives a normalized name plus an identity that is empty when nothing exists at the path.
 * FileKeyMaker must give those same keys while reused across many paths. Existing files match by
 * identity, so links match; names that do not exist yet match by normalized full name.
 */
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
    // Symlink and hard-link creation can be refused by the file system or for lack of privilege;
    // those cases are added only when creation succeeded, so the test holds either way.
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
    // Two empty names are never the same file, even though the strings are equal.
    EXPECT_FALSE(sameFile("", ""));
}

TEST(SameFile, KeysMadeFolderByFolderAreTheKeysOfEachPath) {
    test::TempDir dir;
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "juego.cso") << "a";
    const std::string folder = dir.path().string();
    FileKeyMaker maker;
    // The paths mix doubled separators, "." and ".." parts, a trailing separator, a missing folder
    // and a relative name.
    for (const std::string& path :
         {folder + "/juego.cso", folder + "/sub/../juego.cso", folder + "//sub/./nuevo.dax",
          folder + "/sub/..", folder + "/sub/.", folder + "/sub/", folder + "/falta/x.iso",
          std::string("relativo.iso")}) {
        // Each path is keyed twice through the one maker, so whatever it keeps from earlier calls
        // must still give what a fresh fileKey gives.
        for (int again = 0; again < 2; ++again) {
            FileKey made = maker.keyOf(path);
            FileKey alone = fileKey(path);
            EXPECT_EQ(made.name, alone.name) << path;
            EXPECT_EQ(made.identity, alone.identity) << path;
        }
    }
    EXPECT_EQ(fileKey(folder + "/sub/../juego.cso").name, fileKey(folder + "/juego.cso").name);
    EXPECT_EQ(fileKey(folder + "//sub/./nuevo.dax").name, fileKey(folder + "/sub/nuevo.dax").name);
    // An existing file has a non-empty identity and a missing one an empty identity, which is why
    // missing names fall back to comparing names.
    EXPECT_NE(fileKey(folder + "/juego.cso").identity, "");
    EXPECT_EQ(fileKey(folder + "/nuevo.dax").identity, "") << "no file there";
    EXPECT_EQ(fileKey("").name, "");
}

}  // namespace
}  // namespace vz
