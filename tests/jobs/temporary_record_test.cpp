// The list of temporary ISOs beside the settings, and the start that removes what a run that
// did not end left: only files still exactly as made, of programs no longer running.
#include "jobs/temporary_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "platform/file_text.h"
#include "platform/process.h"
#include "shell/principal.h"
#include "support/scripted_host.h"
#include "support/tool_support.h"

namespace vz {
namespace {

namespace fs = std::filesystem;

class TemporaryRecordTest : public testing::Test {
  protected:
    TemporaryRecordTest() {
        fs::create_directories(program);
        system.executable = (program / "vortel").string();
    }

    std::string made(const std::string& name, const std::string& content = "iso entera") {
        fs::path path = temp / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    // The program starts again, as after a crash.
    void nextStart() {
        TPrincipal form{host, system};
        form.create("");
    }
    std::string recordText() const { return readWholeFile(recordPath); }

    test::TempDir temp;
    fs::path program = temp / "programa";
    std::string recordPath = (program / "vortel-temporales.txt").string();
    test::ScriptedHost host;
    test::FakeSystem system;
    TemporaryRecord record{recordPath, system};
};

TEST_F(TemporaryRecordTest, AFileIsListedUntilForgotten) {
    const std::string a = made("temp.iso");
    const std::string b = made("otro.iso");
    record.add(a);
    record.add(b);
    EXPECT_NE(recordText().find(a), std::string::npos);
    record.forget(a);
    EXPECT_EQ(recordText().find(a), std::string::npos);
    EXPECT_NE(recordText().find(b), std::string::npos);
    record.forget(b);
    EXPECT_FALSE(fs::exists(recordPath)) << "an empty list is no file";
    EXPECT_TRUE(fs::exists(a) && fs::exists(b)) << "forgetting removes nothing";
}

TEST_F(TemporaryRecordTest, TheNextStartRemovesOnlyWhatIsStillExactlyAsMade) {
    const std::string left = made("temp.iso");
    const std::string grown = made("temp-1.iso");
    const std::string replaced = made("temp-2.iso");
    const std::string gone = made("temp-3.iso");
    for (const std::string& file : {left, grown, replaced, gone})
        record.add(file);
    std::ofstream(grown, std::ios::app) << "más";
    // Another file under the name, of the same size, written later.
    const auto time = fs::last_write_time(replaced);
    fs::remove(replaced);
    made("temp-2.iso");
    fs::last_write_time(replaced, time + std::chrono::seconds(1));
    fs::remove(gone);
    fs::create_directory(temp / "sub");
    const std::string users = made("sub/temp.iso");

    nextStart();
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(grown)) << "written to since";
    EXPECT_TRUE(fs::exists(replaced)) << "another file";
    EXPECT_TRUE(fs::exists(users)) << "never listed";
    EXPECT_FALSE(fs::exists(recordPath)) << "what is no longer ours is listed no more";
}

// A line damaged in its form alone, its file still exactly as made: only a parser that takes
// what it half understands would remove the file.
TEST_F(TemporaryRecordTest, ADamagedLineRemovesNothing) {
    const std::string file = made("temp.iso");
    record.add(file);
    const std::string line = recordText();
    const std::size_t first = line.find('\t');
    const std::size_t third = line.find('\t', line.find('\t', first + 1) + 1);
    const std::size_t fourth = line.find('\t', third + 1);
    for (const std::string& damaged :
         {line.substr(0, first) + "x" + line.substr(first),  // a process id with a letter
          line.substr(0, third) + line.substr(fourth),       // no identity
          line.substr(0, first) + line.substr(line.find('\t', first + 1))}) {  // no size
        std::ofstream(recordPath, std::ios::binary) << damaged;
        nextStart();
        EXPECT_TRUE(fs::exists(file)) << damaged;
    }
    std::ofstream(recordPath, std::ios::binary) << line;
    nextStart();
    EXPECT_FALSE(fs::exists(file)) << "the same line whole removes it";
}

#ifndef _WIN32
TEST_F(TemporaryRecordTest, TheTemporaryIsoOfARunGoingOnInAnotherWindowStays) {
    const std::string file = made("temp.iso");
    record.add(file);
    // Listed by a program that is running: this test's own parent.
    std::string text = recordText();
    text.replace(0, text.find('\t'), std::to_string(getppid()));
    std::ofstream(recordPath, std::ios::binary) << text;
    nextStart();
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(recordText(), text) << "still listed for a later start";
}
#endif

}  // namespace
}  // namespace vz
