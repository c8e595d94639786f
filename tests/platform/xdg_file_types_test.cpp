/*
 * Tests the freedesktop file-type code, which writes and removes a desktop entry, a shared MIME
 * package and the user's mimeapps.list under a test's own folders. forgetGoneCopies drops the
 * entries of copies whose folders are gone. An installed program lies at
 * <prefix>/lib/vortel-zaduvuv/vortel with its entry under <prefix>/share/applications and only
 * sets the user's defaults. A folder copy writes its own entry, named after its folder. Table
 * tests cover the entry text, its refusal of unsafe paths and the mimeapps.list merge.
 */
#include "platform/xdg_file_types.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "forms/dispatch.h"
#include "platform/error.h"
#include "shell/principal.h"
#include "support/scripted_host.h"
#include "support/tool_support.h"

namespace vz {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a missing file gives an empty string.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Lists the regular files below folder as relative paths, or none when the folder does not exist.
// A test can thus require that no files are left even where empty folders remain.
std::vector<std::string> filesUnder(const fs::path& folder) {
    std::vector<std::string> files;
    if (!fs::exists(folder))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), folder).string());
    }
    return files;
}

// Finds a line starting with key= that follows a newline, so the first line of text is never
// matched. Returns the line without its newline, running to the end of text when it is last and
// unended, or empty when absent.
std::string lineOf(const std::string& text, const std::string& key) {
    std::size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos)
        return "";
    return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

// The packaging folder is found from this source file's own path, two levels up.
const fs::path kPackaging = fs::path(__FILE__).parent_path() / ".." / ".." / "packaging";

class XdgFileTypes : public testing::Test {
  protected:
    // Only the user's data and config folders are set; the other three fields are empty.
    XdgFolders folders() const {
        return {(temp / "data").string(), (temp / "config").string(), {}, {}, {}};
    }
    fs::path data() const { return temp / "data"; }
    fs::path config() const { return temp / "config"; }
    // A program laid out as an installation lays it out, with or without its entry.
    std::string installAt(const std::string& prefix, bool withEntry) {
        fs::path program = temp / prefix / "lib" / "vortel-zaduvuv" / "vortel";
        fs::create_directories(program.parent_path());
        if (withEntry) {
            fs::create_directories(temp / prefix / "share" / "applications");
            std::ofstream(temp / prefix / "share" / "applications" / kDesktopEntryName)
                << installedDesktopEntry();
        }
        return program.string();
    }
    // A copy run from a folder of its own, its program there or only named.
    std::string copyAt(const std::string& folder, bool present) {
        fs::path program = temp / folder / "vortel";
        if (present) {
            fs::create_directories(program.parent_path());
            std::ofstream(program) << "";
        }
        return program.string();
    }
    test::TempDir temp;
};

// Registration builds everything from the path alone. The test checks each derived line: a name
// with the folder, a quoted Exec, an unquoted TryExec, and the icon under xtras beside the
// program.
TEST_F(XdgFileTypes, AFolderCopyRegistersItsOwnEntryAndRemovesItAll) {
    const std::string program = "/opt/Mis Programas/vortel";
    registerXdgFileTypes(folders(), program);
    const std::string name = folderEntryName(program);
    EXPECT_FALSE(fs::exists(data() / "applications" / kDesktopEntryName))
        << "the installed program's entry is never hidden";
    std::string entry = read(data() / "applications" / name);
    EXPECT_EQ(lineOf(entry, "Name"), "Name=Vortel Zaduvuv (/opt/Mis Programas)");
    EXPECT_EQ(lineOf(entry, "Exec"), "Exec=\"/opt/Mis Programas/vortel\" %f") << entry;
    EXPECT_EQ(lineOf(entry, "TryExec"), "TryExec=/opt/Mis Programas/vortel");
    EXPECT_EQ(lineOf(entry, "Icon"), "Icon=/opt/Mis Programas/xtras/vortel-zaduvuv.png");
    EXPECT_NE(entry.find("MimeType=application/x-cd-image;"), std::string::npos);
    EXPECT_NE(entry.find("application/x-dax-image;"), std::string::npos);
    EXPECT_NE(entry.find("application/x-vortel-list;"), std::string::npos);
    EXPECT_NE(entry.find("application/x-zso-image;"), std::string::npos);
    for (const char* action :
         {"Name=Comprimir con Vortel", "Name=Descomprimir con Vortel", "Name=Listar Con Vortel"}) {
        EXPECT_NE(entry.find(action), std::string::npos) << action;
    }
    std::string mime = read(data() / "mime" / "packages" / "vortel-zaduvuv.xml");
    for (const char* glob : {"*.dax", "*.cso", "*.lvt", "*.zso"}) {
        EXPECT_NE(mime.find(glob), std::string::npos) << glob;
    }
    std::string defaults = read(config() / "mimeapps.list");
    // The ISO type's default names this copy's entry in the Default Applications group of the
    // user's list.
    EXPECT_NE(defaults.find("[Default Applications]\napplication/x-cd-image=" + name + ";\n"),
              std::string::npos)
        << defaults;
    // Unregistering must remove every file it wrote in both folders, including mimeapps.list.
    unregisterXdgFileTypes(folders(), program);
    EXPECT_EQ(filesUnder(data()), std::vector<std::string>{});
    EXPECT_EQ(filesUnder(config()), std::vector<std::string>{});
}

TEST_F(XdgFileTypes, EachCopyHasAnEntryOfItsOwnNamedAfterItsFolder) {
    // Entry names depend only on the folder, not on the program's file name, so renaming the
    // binary keeps the same entry.
    EXPECT_EQ(folderEntryName("/opt/a/vortel"), folderEntryName("/opt/a/renombrado"));
    EXPECT_NE(folderEntryName("/opt/a/vortel"), folderEntryName("/opt/b/vortel"));
    EXPECT_NE(folderEntryName("/opt/a/vortel"), kDesktopEntryName);
    EXPECT_TRUE(folderEntryName("/opt/a/vortel").starts_with("vortel-zaduvuv-carpeta-"));
    EXPECT_TRUE(folderEntryName("/opt/a/vortel").ends_with(".desktop"));

    const std::string first = copyAt("primera", true);
    const std::string second = copyAt("segunda", true);
    registerXdgFileTypes(folders(), first);
    registerXdgFileTypes(folders(), second);
    // Registering a second copy puts its entry first in each type's list and keeps the first
    // copy's after it.
    EXPECT_EQ(
        lineOf(read(config() / "mimeapps.list"), "application/x-dax-image"),
        "application/x-dax-image=" + folderEntryName(second) + ";" + folderEntryName(first) + ";")
        << "the last registered first, the other kept";
    // Removing one copy keeps the other copy's entry and the shared MIME package, which that copy
    // still needs, and takes only the removed copy's name out of the list.
    unregisterXdgFileTypes(folders(), first);
    EXPECT_FALSE(fs::exists(data() / "applications" / folderEntryName(first)));
    EXPECT_TRUE(fs::exists(data() / "applications" / folderEntryName(second)));
    EXPECT_TRUE(fs::exists(data() / "mime" / "packages" / "vortel-zaduvuv.xml"))
        << "the other copy still needs its MIME types";
    EXPECT_EQ(read(config() / "mimeapps.list").find(folderEntryName(first)), std::string::npos);
    EXPECT_NE(read(config() / "mimeapps.list").find(folderEntryName(second)), std::string::npos);
}

TEST_F(XdgFileTypes, ACopyWhoseFolderIsGoneIsForgotten) {
    const std::string gone = copyAt("borrada", true);
    const std::string kept = copyAt("sigue", true);
    registerXdgFileTypes(folders(), kept);
    registerXdgFileTypes(folders(), gone);
    // Deleting the folder is what makes a copy gone. forgetGoneCopies drops its entry and its
    // names in the defaults but keeps the copy whose folder remains.
    fs::remove_all(fs::path(gone).parent_path());
    forgetGoneCopies(folders());
    EXPECT_FALSE(fs::exists(data() / "applications" / folderEntryName(gone)));
    EXPECT_TRUE(fs::exists(data() / "applications" / folderEntryName(kept)));
    std::string defaults = read(config() / "mimeapps.list");
    EXPECT_EQ(defaults.find(folderEntryName(gone)), std::string::npos) << defaults;
    EXPECT_NE(defaults.find(folderEntryName(kept)), std::string::npos) << defaults;

    // When the last copy is gone too, everything is removed; a further call on the empty folders
    // must leave nothing behind.
    fs::remove_all(fs::path(kept).parent_path());
    forgetGoneCopies(folders());
    EXPECT_EQ(filesUnder(data()), std::vector<std::string>{});
    EXPECT_EQ(filesUnder(config()), std::vector<std::string>{});
    forgetGoneCopies(folders());
    EXPECT_EQ(filesUnder(data()), std::vector<std::string>{}) << "nothing left to forget";
}

TEST_F(XdgFileTypes, AnEarlierEntryOfTheCopyUnderTheInstalledNameMakesWayForItsOwn) {
    const std::string program = copyAt("copia", true);
    const std::string other = copyAt("otra", true);
    fs::create_directories(data() / "applications");
    // An entry under the installed name that is a folder entry for this copy.
    std::ofstream(data() / "applications" / kDesktopEntryName)
        << folderDesktopEntry(program, "/icono.png");
    registerXdgFileTypes(folders(), other);
    // Registering a different copy leaves that entry alone, because it belongs to another copy.
    // Registering the copy it names replaces it with that copy's own folder-named entry.
    EXPECT_TRUE(fs::exists(data() / "applications" / kDesktopEntryName)) << "another copy's";
    registerXdgFileTypes(folders(), program);
    EXPECT_FALSE(fs::exists(data() / "applications" / kDesktopEntryName));
    EXPECT_TRUE(fs::exists(data() / "applications" / folderEntryName(program)));
}

TEST_F(XdgFileTypes, RemovalKeepsOtherProgramsFiles) {
    fs::create_directories(data() / "applications");
    std::ofstream(data() / "applications" / "otro.desktop") << "[Desktop Entry]\nName=Otro\n";
    // Another program's entry in the same folder must survive a register and an unregister.
    registerXdgFileTypes(folders(), "/opt/vortel/vortel");
    unregisterXdgFileTypes(folders(), "/opt/vortel/vortel");
    std::vector<std::string> left = filesUnder(data());
    EXPECT_NE(std::find(left.begin(), left.end(), "applications/otro.desktop"), left.end());
    EXPECT_EQ(std::find(left.begin(), left.end(), "applications/vortel-zaduvuv.desktop"),
              left.end());
}

TEST_F(XdgFileTypes, AnInstalledCopyOnlySetsTheUsersDefaults) {
    // An installed program writes nothing under the data folder. Its mimeapps.list is exactly what
    // withAssociations builds from an empty text. Unregistering then leaves no mimeapps.list at
    // all.
    std::string program = installAt("usr", true);
    registerXdgFileTypes(folders(), program);
    EXPECT_EQ(filesUnder(data()), std::vector<std::string>{}) << "no entry to hide the system's";
    EXPECT_EQ(read(config() / "mimeapps.list"), withAssociations("", kDesktopEntryName, {}));
    unregisterXdgFileTypes(folders(), program);
    EXPECT_FALSE(fs::exists(config() / "mimeapps.list"));
}

TEST_F(XdgFileTypes, AnInstalledCopyTakesAwayTheFolderEntryThatHidItsOwn) {
    // As an earlier version wrote it, for a copy still there.
    fs::create_directories(data() / "applications");
    // A folder entry under the installed name for a copy that still exists. Registering an
    // installed program removes it, writes no MIME package and keeps other entries. It also leaves
    // no "vortel" in mimeinfo.cache, which reads as empty if the cache is absent.
    std::ofstream(data() / "applications" / kDesktopEntryName)
        << folderDesktopEntry(copyAt("build", true), "/icono.png");
    std::ofstream(data() / "applications" / "otro.desktop") << "[Desktop Entry]\nName=Otro\n";
    registerXdgFileTypes(folders(), installAt("usr", true));
    EXPECT_FALSE(fs::exists(data() / "applications" / kDesktopEntryName));
    EXPECT_FALSE(fs::exists(data() / "mime")) << "the system's MIME types serve";
    EXPECT_TRUE(fs::exists(data() / "applications" / "otro.desktop"));
    EXPECT_EQ(read(data() / "applications" / "mimeinfo.cache").find("vortel"), std::string::npos);
}

TEST_F(XdgFileTypes, AnEntryTheUserMadeIsNeverRemoved) {
    fs::create_directories(data() / "applications");
    // Differs from installedDesktopEntry by one added line; register and unregister must leave it
    // byte for byte.
    const std::string edited = installedDesktopEntry() + "NoDisplay=true\n";  // a menu editor's
    std::ofstream(data() / "applications" / kDesktopEntryName) << edited;
    const std::string program = installAt("usr", true);
    registerXdgFileTypes(folders(), program);
    unregisterXdgFileTypes(folders(), program);
    EXPECT_EQ(read(data() / "applications" / kDesktopEntryName), edited);
}

TEST_F(XdgFileTypes, OnlyTheInstalledLayoutWithItsEntryCountsAsInstalled) {
    // A program at <prefix>/lib/vortel-zaduvuv/vortel maps to
    // <prefix>/share/applications/vortel-zaduvuv.desktop, even with an empty prefix. Any other
    // layout gives empty, including a vortel-zaduvuv folder whose parent is not named lib.
    EXPECT_EQ(installedEntryOf("/usr/lib/vortel-zaduvuv/vortel"),
              "/usr/share/applications/vortel-zaduvuv.desktop");
    EXPECT_EQ(installedEntryOf("/lib/vortel-zaduvuv/vortel"),
              "/share/applications/vortel-zaduvuv.desktop");
    EXPECT_EQ(installedEntryOf("/home/ana/vortel/build/bin/vortel"), "");
    EXPECT_EQ(installedEntryOf("/home/ana/mylib/vortel-zaduvuv/vortel"), "");
    // Laid out like an installation but without its entry: a folder copy, which needs its own.
    const std::string copy = installAt("copia", false);
    registerXdgFileTypes(folders(), copy);
    EXPECT_TRUE(fs::exists(data() / "applications" / folderEntryName(copy)));
}

TEST_F(XdgFileTypes, ThePackageShipsTheTextsTheProgramWrites) {
    // The packaged files must equal the texts the program generates, byte for byte, and the
    // installed entry must not read as a folder entry.
    EXPECT_EQ(read(kPackaging / "vortel-zaduvuv.desktop"), installedDesktopEntry());
    EXPECT_EQ(read(kPackaging / "vortel-zaduvuv.xml"), mimePackage());
    EXPECT_FALSE(isFolderDesktopEntry(installedDesktopEntry()));
}

// One row: exec is the whole expected Exec line, or empty when folderDesktopEntry must throw;
// tryExec is the whole expected TryExec line.
struct EntryCase {
    const char* name;
    std::string program;
    std::string exec;     // the line, or empty when the path must be refused
    std::string tryExec;  // the line
};

class EntryTexts : public testing::TestWithParam<EntryCase> {};

TEST_P(EntryTexts, WriteWhatTheDesktopReadsBackOrRefuse) {
    const EntryCase& c = GetParam();
    // The icon path is the program's folder plus xtras/vortel-zaduvuv.png, as in the registration
    // test.
    std::string icon = c.program.substr(0, c.program.rfind('/')) + "/xtras/vortel-zaduvuv.png";
    if (c.exec.empty()) {
        try {
            folderDesktopEntry(c.program, icon);
            ADD_FAILURE() << "written";
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.program), std::string::npos);
            // A refusal must name the rejected path and begin with the fixed Spanish message text
            // checked here.
            EXPECT_EQ(std::string(error.what()).rfind("No se pueden asociar los archivos", 0), 0u);
        }
        return;
    }
    std::string entry = folderDesktopEntry(c.program, icon);
    EXPECT_EQ(lineOf(entry, "Exec"), c.exec);
    EXPECT_EQ(lineOf(entry, "TryExec"), c.tryExec);
    // desktopExecLine gives the Exec value without its five characters "Exec=".
    EXPECT_EQ(desktopExecLine(c.program), c.exec.substr(5));
    EXPECT_TRUE(isFolderDesktopEntry(entry));
    std::size_t lines = 0;
    for (char ch : entry)
        lines += ch == '\n';
    // Counting newlines pins the entry at 27 lines, so a path that slipped a line end through
    // would change the count.
    EXPECT_EQ(lines, 27u) << "no path may add or end a line";
}

// Accepted paths keep blanks and non-ASCII UTF-8 as they are. In the backslash row, the path's one
// backslash becomes two in TryExec and four in Exec. Refused paths hold a percent sign, a newline,
// CR, tab or DEL, or bytes that are not valid shortest-form UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Table, EntryTexts,
    testing::Values(
        EntryCase{"plain", "/opt/vortel/vortel", "Exec=\"/opt/vortel/vortel\" %f",
                  "TryExec=/opt/vortel/vortel"},
        EntryCase{"blanks", "/home/ana/Mis Programas/vortel",
                  "Exec=\"/home/ana/Mis Programas/vortel\" %f",
                  "TryExec=/home/ana/Mis Programas/vortel"},
        EntryCase{"non_ascii", "/home/ana/Imágenes ñ/vortel",
                  "Exec=\"/home/ana/Imágenes ñ/vortel\" %f", "TryExec=/home/ana/Imágenes ñ/vortel"},
        // Quoting escapes " ` $ \ with a backslash, then the string escape doubles each one.
        EntryCase{"quotes_and_shell", "/opt/\"raro\" $HOME `x` 'y'/vortel",
                  "Exec=\"/opt/\\\\\"raro\\\\\" \\\\$HOME \\\\`x\\\\` 'y'/vortel\" %f",
                  "TryExec=/opt/\"raro\" $HOME `x` 'y'/vortel"},
        EntryCase{"backslash", "/opt/a\\b/vortel", "Exec=\"/opt/a\\\\\\\\b/vortel\" %f",
                  "TryExec=/opt/a\\\\b/vortel"},
        EntryCase{"percent", "/opt/100% listo/vortel", "", ""},
        EntryCase{"field_code", "/opt/%f/vortel", "", ""},
        EntryCase{"newline", "/opt/a\nExec=/bin/rm/vortel", "", ""},
        EntryCase{"carriage_return", "/opt/a\rb/vortel", "", ""},
        EntryCase{"tab", "/opt/a\tb/vortel", "", ""},
        EntryCase{"delete",
                  "/opt/a\x7f"
                  "b/vortel",
                  "", ""},
        EntryCase{"not_utf8", "/opt/im\xe1genes/vortel", "", ""},
        EntryCase{"overlong_utf8", "/opt/\xc0\xaf/vortel", "", ""}),
    [](const testing::TestParamInfo<EntryCase>& param) { return std::string(param.param.name); });

// Only the Categories key of the [Desktop Entry] group counts, and WebBrowser must be a whole item
// of its list, with LF or CRLF ends. The category in an action group, a longer name containing it,
// an HTML MIME type or an empty text do not count.
TEST(WebBrowserEntry, IsOneWhoseMainGroupNamesTheCategory) {
    EXPECT_TRUE(
        isWebBrowserEntry("[Desktop Entry]\nName=Firefox\n"
                          "Categories=GNOME;GTK;Network;WebBrowser;\n"));
    EXPECT_TRUE(isWebBrowserEntry("[Desktop Entry]\r\nCategories=WebBrowser\r\n"));
    EXPECT_FALSE(
        isWebBrowserEntry("[Desktop Entry]\nName=Text Editor\n"
                          "MimeType=text/html;text/plain;\n"
                          "Categories=GNOME;GTK;Utility;TextEditor;\n"));
    EXPECT_FALSE(
        isWebBrowserEntry("[Desktop Entry]\nCategories=Network;\n"
                          "[Desktop Action web]\nCategories=WebBrowser;\n"));
    EXPECT_FALSE(isWebBrowserEntry("[Desktop Entry]\nCategories=WebBrowsers;\n"));
    EXPECT_FALSE(isWebBrowserEntry(""));
}

TEST_F(XdgFileTypes, ARefusedPathWritesNothing) {
    // A refused path throws before anything is written, so the whole temporary tree stays empty.
    EXPECT_THROW(registerXdgFileTypes(folders(), "/opt/50%/vortel"), Error);
    EXPECT_EQ(filesUnder(temp.path()), std::vector<std::string>{});
}

TEST_F(XdgFileTypes, ARefusedPathReachesTheUserThroughTheErrorReport) {
    // The real desktop writer behind the toggle, with the user's folders in the test's.
    class WritingSystem : public test::FakeSystem {
      public:
        explicit WritingSystem(XdgFolders where) : folders(std::move(where)) {}
        void registerDesktopFileTypes(const std::string& program) override {
            registerXdgFileTypes(folders, program);
        }
        XdgFolders folders;
    };
    test::ScriptedHost host;
    WritingSystem system(folders());
    // An executable path holding a newline, which the entry writer refuses.
    system.executable = "/home/ana/juegos\nExec=sh/vortel";
    TPrincipal form(host, system);
    // The error must reach the user: dispatch reports failure, the host records exactly one error
    // naming the path, and the menu item stays unchecked.
    EXPECT_FALSE(dispatch(host, [&] { form.Menucontextual1.click(); }));
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find(system.executable), std::string::npos) << host.errors[0];
    EXPECT_FALSE(form.Menucontextual1.checked());
    EXPECT_EQ(filesUnder(temp.path()), std::vector<std::string>{});
}

// One row: entry is the desktop entry being associated, before the existing mimeapps.list text and
// associated the expected merged text. In others, the first part holds mimeapps-style groups and
// the second [MIME Cache] texts.
struct MimeappsCase {
    const char* name;
    std::string entry;
    std::string before;
    OtherAssociations others;
    std::string associated;
};

class Mimeapps : public testing::TestWithParam<MimeappsCase> {};

TEST_P(Mimeapps, AssociatingAddsUsAndDissociatingTakesOnlyUsOut) {
    const MimeappsCase& c = GetParam();
    // Applies the association and checks it against the row, then requires a second application to
    // change nothing before removing it.
    std::string associated = withAssociations(c.before, c.entry, c.others);
    EXPECT_EQ(associated, c.associated);
    EXPECT_EQ(withAssociations(associated, c.entry, c.others), associated)
        << "twice changes nothing";
    std::string dissociated = withoutAssociations(associated, c.entry);
    // Lines that are not ours must be present after removal exactly when they were present before.
    std::vector<std::string> others{"otro.desktop", "[Otra]", "# nota",
                                    "text/plain=editor.desktop;"};
    // A copy leaves the installed program's entry where it was.
    if (c.entry != kDesktopEntryName)
        others.push_back(kDesktopEntryName);
    for (const std::string& kept : others) {
        EXPECT_EQ(dissociated.find(kept) != std::string::npos,
                  c.before.find(kept) != std::string::npos)
            << kept;
    }
    // After removal, the entry's name appears nowhere in the text.
    EXPECT_EQ(dissociated.find(c.entry), std::string::npos);
}

// The lines of the four types for the entry, the desktop's ISO type first.
std::string lines(const std::string& entry, bool iso = true) {
    // With iso false the x-cd-image line is left out, for rows where another handler keeps that
    // type's default.
    std::string text = iso ? "application/x-cd-image=" + entry + ";\n" : "";
    for (const char* type : {"application/x-dax-image", "application/x-compressed-iso",
                             "application/x-vortel-list", "application/x-zso-image"})
        text += std::string(type) + "=" + entry + ";\n";
    return text;
}

const std::string kOurs = lines(kDesktopEntryName);
// A name of the folder-entry shape, fixed here rather than derived from a folder.
const std::string kCopy = "vortel-zaduvuv-carpeta-0123456789abcdef.desktop";

// Rows trace the merge. Ours goes into Default Applications and Added Associations, and is taken
// out of Removed Associations while other names there stay. A user's ISO default stays, and ours
// takes only the other four types. A default in another list also keeps ours off the ISO type.
// Otherwise another list's Added Association, or failing that the first non-ours handler in the
// cache, becomes the user's ISO default. When only our entries handle ISO, a copy takes it and
// goes before the installed name.
INSTANTIATE_TEST_SUITE_P(
    Table, Mimeapps,
    testing::Values(
        MimeappsCase{"no_file",
                     kDesktopEntryName,
                     "",
                     {},
                     "[Default Applications]\n" + kOurs + "\n[Added Associations]\n" + kOurs},
        MimeappsCase{"the_users_default_of_the_iso_type_stays",
                     kDesktopEntryName,
                     "# nota\n[Default Applications]\ntext/plain=editor.desktop;\n"
                     "application/x-cd-image=otro.desktop;\n\n[Otra]\nk=v\n",
                     {},
                     "# nota\n[Default Applications]\ntext/plain=editor.desktop;\n"
                     "application/x-cd-image=otro.desktop;\n" +
                         lines(kDesktopEntryName, false) + "\n[Otra]\nk=v\n\n" +
                         "[Added Associations]\n" + kOurs},
        MimeappsCase{"a_removal_of_ours_is_undone",
                     kDesktopEntryName,
                     "[Removed Associations]\n"
                     "application/x-cd-image=vortel-zaduvuv.desktop;otro.desktop;\n"
                     "application/x-vortel-list=vortel-zaduvuv.desktop;\n",
                     {},
                     "[Removed Associations]\napplication/x-cd-image=otro.desktop;\n\n"
                     "[Default Applications]\n" +
                         kOurs + "\n[Added Associations]\n" + kOurs},
        MimeappsCase{"a_default_of_the_system_stays",
                     kDesktopEntryName,
                     "",
                     {{"[Default Applications]\napplication/x-cd-image=montar.desktop;\n"}, {}},
                     "[Default Applications]\n" + lines(kDesktopEntryName, false) +
                         "\n[Added Associations]\n" + kOurs},
        MimeappsCase{"the_handler_the_desktop_takes_now_is_written_down",
                     kDesktopEntryName,
                     "",
                     {{},
                      {"[MIME Cache]\napplication/x-cd-image=vortel-zaduvuv.desktop;"
                       "grabador.desktop;otro.desktop;\n"}},
                     "[Default Applications]\napplication/x-cd-image=grabador.desktop;\n" +
                         lines(kDesktopEntryName, false) + "\n[Added Associations]\n" + kOurs},
        MimeappsCase{"an_open_with_of_another_list_is_written_down",
                     kDesktopEntryName,
                     "",
                     {{"[Added Associations]\napplication/x-cd-image=grabador.desktop;\n"},
                      {"[MIME Cache]\napplication/x-cd-image=otro.desktop;\n"}},
                     "[Default Applications]\napplication/x-cd-image=grabador.desktop;\n" +
                         lines(kDesktopEntryName, false) + "\n[Added Associations]\n" + kOurs},
        MimeappsCase{"only_copies_of_ours_handle_it",
                     kCopy,
                     "[Default Applications]\n"
                     "application/x-dax-image=vortel-zaduvuv.desktop;\n",
                     {{}, {"[MIME Cache]\napplication/x-cd-image=vortel-zaduvuv.desktop;\n"}},
                     "[Default Applications]\n"
                     "application/x-dax-image=" +
                         kCopy + ";vortel-zaduvuv.desktop;\napplication/x-cd-image=" + kCopy +
                         ";\napplication/x-compressed-iso=" + kCopy +
                         ";\napplication/x-vortel-list=" + kCopy + ";\napplication/x-zso-image=" +
                         kCopy + ";\n\n[Added Associations]\n" + lines(kCopy)}),
    [](const testing::TestParamInfo<MimeappsCase>& param) {
        return std::string(param.param.name);
    });

TEST_F(XdgFileTypes, TheFirstStartLeavesADiscImageToTheApplicationThatOpensItNow) {
    // The desktop's folders as a system with an application for disc images has them.
    XdgFolders where = folders();
    where.dataDirs = {(temp / "sistema").string()};
    // A system data folder whose mimeinfo.cache gives grabador.desktop for disc images, and a user
    // list with one unrelated default.
    fs::create_directories(temp / "sistema" / "applications");
    std::ofstream(temp / "sistema" / "applications" / "mimeinfo.cache")
        << "[MIME Cache]\napplication/x-cd-image=grabador.desktop;\n";
    fs::create_directories(config());
    std::ofstream(config() / "mimeapps.list")
        << "[Default Applications]\ntext/plain=editor.desktop;\n";
    const std::string program = installAt("usr", true);
    registerXdgFileTypes(where, program);
    std::string defaults = read(config() / "mimeapps.list");
    // The first registration writes down the cache's current handler as the user's ISO default, so
    // ours takes only the other four types. Unregistering keeps that default and the user's own
    // line.
    EXPECT_EQ(defaults,
              "[Default Applications]\ntext/plain=editor.desktop;\n"
              "application/x-cd-image=grabador.desktop;\n" +
                  lines(kDesktopEntryName, false) + "\n[Added Associations]\n" + kOurs);
    unregisterXdgFileTypes(where, program);
    EXPECT_EQ(read(config() / "mimeapps.list"),
              "[Default Applications]\ntext/plain=editor.desktop;\n"
              "application/x-cd-image=grabador.desktop;\n");
}

}  // namespace
}  // namespace vz
