/*
 * Checks the path helpers against fixed tables under two rule sets, kWindowsPaths and kPosixPaths.
 * The helpers covered are extension replacement, the folder and name split, extension lookup,
 * relative paths and folder joining. Each call is given its rules explicitly, so the Windows and
 * POSIX cases both run on any host.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

// One row of the extension table; rules points at one of the two rule sets and is dereferenced by
// the test, so a row must never hold a null pointer.
struct ExtensionCase {
    const char* path;
    const char* extension;
    const PathRules* rules;
    const char* expected;
};

class ChangeExtension : public testing::TestWithParam<ExtensionCase> {};

TEST_P(ChangeExtension, ReplacesOnlyTheFinalComponentsExtension) {
    const auto& c = GetParam();
    EXPECT_EQ(changeExtension(c.path, c.extension, *c.rules), c.expected);
}

// Rows trace the rules. A dot in a folder name is not an extension ("my.dir"). Only the last
// extension is replaced, so "game.iso.dax" with ".iso" becomes "game.iso.iso". A bare drive "C:"
// ends the folder under Windows rules. A backslash is an ordinary character under POSIX rules, so
// "a\b.c" keeps it. An empty path yields just the extension.
INSTANTIATE_TEST_SUITE_P(
    Table, ChangeExtension,
    testing::Values(
        ExtensionCase{"D:\\PSP\\game.iso", ".dax", &kWindowsPaths, "D:\\PSP\\game.dax"},
        ExtensionCase{"D:\\PSP\\game.iso", ".iso.dax", &kWindowsPaths, "D:\\PSP\\game.iso.dax"},
        ExtensionCase{"D:\\PSP\\game.iso.dax", ".iso", &kWindowsPaths, "D:\\PSP\\game.iso.iso"},
        ExtensionCase{"D:\\my.dir\\game", ".dax", &kWindowsPaths, "D:\\my.dir\\game.dax"},
        ExtensionCase{"D:/my.dir/game", ".dax", &kWindowsPaths, "D:/my.dir/game.dax"},
        ExtensionCase{"C:game", ".txt", &kWindowsPaths, "C:game.txt"},
        ExtensionCase{"/home/u/my.dir/game", ".dax", &kPosixPaths, "/home/u/my.dir/game.dax"},
        ExtensionCase{"/home/u/game.iso", ".ini", &kPosixPaths, "/home/u/game.ini"},
        ExtensionCase{"/home/u/a\\b.c", ".d", &kPosixPaths, "/home/u/a\\b.d"},
        ExtensionCase{"", ".iso", &kPosixPaths, ".iso"}));

TEST(PathParts, FolderAndNameSplitAtTheLastSeparator) {
    EXPECT_EQ(folderPart("C:\\Conversor\\vortel.exe", kWindowsPaths), "C:\\Conversor\\");
    EXPECT_EQ(namePart("C:\\Conversor\\vortel.exe", kWindowsPaths), "vortel.exe");
    EXPECT_EQ(folderPart("/opt/vortel/vortel", kPosixPaths), "/opt/vortel/");
    EXPECT_EQ(namePart("D:game.iso", kWindowsPaths), "game.iso");
    EXPECT_EQ(namePart("game.iso", kPosixPaths), "game.iso");
    EXPECT_EQ(folderPart("game.iso", kPosixPaths), "");
    // The dot here sits in the folder "a.b", so the last component "c" has no extension and the
    // result is empty; the next line shows the extension's case is kept.
    EXPECT_EQ(extensionOf("/a.b/c", kPosixPaths), "");
    EXPECT_EQ(extensionOf("/a/c.Dax", kPosixPaths), ".Dax");
    EXPECT_EQ(relativePath({"kvt", "ciso"}, kWindowsPaths), "kvt\\ciso");
}

TEST(PathParts, AJoinAddsASeparatorOnlyWhereTheFolderLacksOne) {
    EXPECT_EQ(joinPath("/home/u/isos", "a.iso", kPosixPaths), "/home/u/isos/a.iso");
    EXPECT_EQ(joinPath("/home/u/isos/", "a.iso", kPosixPaths), "/home/u/isos/a.iso");
    EXPECT_EQ(joinPath("D:\\PSP", "a.iso", kWindowsPaths), "D:\\PSP\\a.iso");
    // Under Windows rules a bare drive "D:" is treated as already ending the folder, so no
    // separator is inserted and the result stays drive-relative.
    EXPECT_EQ(joinPath("D:", "a.iso", kWindowsPaths), "D:a.iso");
}

}  // namespace
}  // namespace vz
