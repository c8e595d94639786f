/*
 * Tests the INI-style profile code at three levels: the text functions writeProfileText and
 * readProfileText, the ProfileText object that keeps one text across many calls, and the file
 * functions over a path. The tables fix the write rules: CRLF ends, new sections at the end, new
 * keys at the end of their section, and replacement in place. They also fix the read rules:
 * case-insensitive matching, trimming, quote removal, first key winning and a length cap. A seeded
 * random test requires ProfileText to match the text functions applied one call at a time.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "support/tool_support.h"

namespace vz {
namespace {

struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    std::string value;
    std::string after;
};

class ProfileWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyWhatItMust) {
    const WriteCase& c = GetParam();
    EXPECT_EQ(writeProfileText(c.before, c.section, c.key, c.value), c.after);
}

// Rows trace the writes. An unended last line gets a CRLF before new text. A new key goes after
// its section's last key line, ahead of a blank line. A replaced line becomes the key as the file
// spells it ("X"), then "=" and the value, losing the old blanks. A comment line stays. Names and
// values are written verbatim, so a CRLF inside a value splits it over two lines. LF lines already
// there keep their LF while the new line ends in CRLF.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileWrite,
    testing::Values(
        WriteCase{"new_file", "", "CONFIGURACION", "UsoNC", "1", "[CONFIGURACION]\r\nUsoNC=1\r\n"},
        WriteCase{"new_section_at_the_end", "[A]\r\nx=1\r\n", "XTRAS", "k", "v",
                  "[A]\r\nx=1\r\n[XTRAS]\r\nk=v\r\n"},
        WriteCase{"new_section_after_unended_line", "[A]\r\nx=1", "B", "k", "v",
                  "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        WriteCase{"new_key_at_the_end_of_its_section", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "a", "z",
                  "3", "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
        WriteCase{"new_key_in_last_section_without_end", "[A]\r\nx=1", "A", "z", "3",
                  "[A]\r\nx=1\r\nz=3\r\n"},
        WriteCase{"value_replaced_in_place", "; nota\r\n[A]\r\n  X = viejo \r\nw=1\r\n", "A", "x",
                  "nuevo", "; nota\r\n[A]\r\nX=nuevo\r\nw=1\r\n"},
        WriteCase{"same_key_in_other_section_untouched", "[B]\r\nx=1\r\n[A]\r\nx=2\r\n", "A", "x",
                  "9", "[B]\r\nx=1\r\n[A]\r\nx=9\r\n"},
        WriteCase{"written_exactly_as_passed", "", "S", " k ", " a\r\nb ",
                  "[S]\r\n k = a\r\nb \r\n"},
        WriteCase{"lf_file_keeps_its_lines", "[A]\nx=1\n", "A", "y", "2", "[A]\nx=1\ny=2\r\n"}),
    [](const testing::TestParamInfo<WriteCase>& param) { return std::string(param.param.name); });

struct ReadCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    const char* fallback;
    std::string expected;
};

class ProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FindsTheValueAsTheSystemDoes) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(readProfileText(c.text, c.section, c.key, c.fallback), c.expected);
}

// Rows trace the reads. Section and key match in any case, and blanks around key and value are
// dropped. One matching pair of double or single quotes is removed, while an unpaired quote stays.
// A present but empty value returns empty, not the fallback. The fallback loses only its trailing
// blanks. The first duplicate key wins, and a 3000-character value comes back cut to 2047.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileRead,
    testing::Values(
        ReadCase{"plain", "[A]\r\nx=1\r\n", "A", "x", "d", "1"},
        ReadCase{"any_case", "[a]\r\nXx=1\r\n", "A", "xX", "d", "1"},
        ReadCase{"blanks_around", "[A]\r\n x =  uno dos  \r\n", "A", "x", "d", "uno dos"},
        ReadCase{"double_quotes", "[A]\r\nx=\" a \"\r\n", "A", "x", "d", " a "},
        ReadCase{"single_quotes", "[A]\r\nx='b'\r\n", "A", "x", "d", "b"},
        ReadCase{"unpaired_quote_kept", "[A]\r\nx=\"b\r\n", "A", "x", "d", "\"b"},
        ReadCase{"present_but_empty", "[A]\r\nx=\r\n", "A", "x", "d", ""},
        ReadCase{"missing_key_default_trimmed", "[A]\r\ny=1\r\n", "A", "x", " def  ", " def"},
        ReadCase{"missing_section", "[B]\r\nx=1\r\n", "A", "x", "d", "d"},
        ReadCase{"first_key_wins", "[A]\r\nx=1\r\nx=2\r\n", "A", "x", "d", "1"},
        ReadCase{"long_value_cut", "[A]\r\nx=" + std::string(3000, 'v') + "\r\n", "A", "x", "d",
                 std::string(2047, 'v')}),
    [](const testing::TestParamInfo<ReadCase>& param) { return std::string(param.param.name); });

// Many reads and writes on one parsed text give what the same calls give one at a time, each
// on the text the previous one left: odd files, odd names and values with line ends included.
TEST(ProfileTextInMemory, MatchesTheCallsMadeOneAtATime) {
    // The pieces make awkward lines: sections in another case, with blanks or with no closing
    // bracket, keys with blanks, comments, empty names and a blank-only line. Joined by CRLF, LF
    // or a lone CR, they give files the parser must take as they are.
    const std::vector<std::string> pieces = {"[A]", "[a]", " [ B ] ", "[C", "x=1", " X = 2 ",
                                             "y",   "",    "; nota",  "=v", "\t",  "[]"};
    const std::vector<std::string> ends = {"\r\n", "\n", "\r"};
    // Names and values include brackets, "=", blanks, quotes and embedded line ends, all of which
    // a write puts in verbatim.
    const std::vector<std::string> sections = {"A", "b", " B ", "C", "D", "[E]", "F]x", "\r\nG"};
    const std::vector<std::string> keys = {"x", "X", "y", "z", " k ", "a=b", "[q]", "\r\nm"};
    const std::vector<std::string> values = {"1", "", "v w", " \"q\" ", "a\r\nb", "[Z]", "x\r"};
    // The fixed seed gives the same 400 texts on every run, so a failure reported by round and
    // call can be reproduced.
    std::mt19937 random(7);
    auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    for (int round = 0; round < 400; ++round) {
        std::string text;
        // Zero to eight lines, each a random piece followed by a random end.
        for (int line = random() % 9; line > 0; --line)
            text += pick(pieces) + pick(ends);
        if (random() % 2)
            text += pick(pieces);  // a last line without line end
        // profile parses once and applies every call to its own state, while oneAtATime reruns the
        // text functions on the whole text each time; the two must agree after every write.
        ProfileText profile(text);
        std::string oneAtATime = text;
        for (int call = 0; call < 12; ++call) {
            std::string section = pick(sections);
            std::string key = pick(keys);
            // About one call in three is a read, checked against reading the current one-at-a-time
            // text.
            if (random() % 3 == 0) {
                EXPECT_EQ(profile.read(section, key, "d"),
                          readProfileText(oneAtATime, section, key, "d"));
                continue;
            }
            std::string value = pick(values);
            profile.write(section, key, value);
            oneAtATime = writeProfileText(oneAtATime, section, key, value);
            // ASSERT ends the test at the first divergence, since every later comparison would
            // only repeat it.
            ASSERT_EQ(profile.text(), oneAtATime) << "round " << round << " call " << call;
        }
    }
}

// Each of the three writes goes to the file. The first creates it, the second appends section B,
// and the third replaces x inside A in place. The final check shows that the file is the only
// entry left in the folder.
TEST(ProfileFile, WritesCreateAndReplaceTheFile) {
    test::TempDir dir;
    std::string path = (dir / "vortelcfg.ini").string();
    // Reading a file that does not exist yet yields the fallback.
    EXPECT_EQ(readProfileString(path, "A", "x", "nada"), "nada");
    writeProfileString(path, "A", "x", "1");
    writeProfileString(path, "B", "y", "2");
    writeProfileString(path, "A", "x", "3");
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}),
              "[A]\r\nx=3\r\n[B]\r\ny=2\r\n");
    EXPECT_EQ(test::folderEntries(dir.path()), std::vector<std::string>{"vortelcfg.ini"});
}

TEST(ProfileFile, AFailedWriteSaysUnableToWrite) {
    test::TempDir dir;
    // The folder "no" is never created, so the file cannot be written; the error message must name
    // the full path.
    std::string path = (dir / "no" / "vortelcfg.ini").string();
    try {
        writeProfileString(path, "A", "x", "1");
        FAIL();
    } catch (const ProfileWriteError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
    }
}

}  // namespace
}  // namespace vz
