// Profile (INI) files read and written one key at a time, as the system's profile functions
// do: sections and keys found without regard to case, values written exactly as given, and
// every write replacing the file in one step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace vz {

// A profile write that failed; the text is "Unable to write to PATH".
class ProfileWriteError : public Error {
  public:
    explicit ProfileWriteError(const std::string& path) : Error("Unable to write to " + path) {}
};

// The text of a profile file, parsed once: any number of reads and writes then work in memory
// and give the values and the bytes that the same calls would give one at a time on the file.
class ProfileText {
  public:
    explicit ProfileText(std::string text = {});
    // The indexes point into the text, so the object stays where it was made.
    ProfileText(const ProfileText&) = delete;
    ProfileText& operator=(const ProfileText&) = delete;

    // The value after "=", without the blanks around it and one enclosing pair of quotes, at
    // most 2047 characters; a present empty value is "". A missing section or key gives the
    // default with its trailing blanks removed.
    std::string read(const std::string& section, const std::string& key,
                     const std::string& fallback) const;
    // Replaces the key's value in place, adds a missing key after the last line of its
    // section, or a missing section at the end; every other line is kept.
    void write(const std::string& section, const std::string& key, const std::string& value);
    bool changed() const { return changed_; }
    std::string text() const;

  private:
    // A name in an index: its hash, and its place (a section's index, a line's offset).
    struct Indexed {
        std::uint64_t hash;
        std::size_t at;
        bool operator<(const Indexed& other) const {
            return hash != other.hash ? hash < other.hash : at < other.at;
        }
    };
    // A key's line: one of the text's own (by the offset of its start) or one added to its
    // section (by its place among the section's added lines).
    struct KeyLine {
        bool added;
        std::size_t at;
    };
    struct Section {
        std::string_view name{};
        std::size_t insertAt = 0;          // where added lines go: after the section's last line
        std::vector<Indexed> keys{};       // the keys of its own lines, sorted once
        std::vector<std::string> added{};  // lines added after its last line, in order
    };
    struct Replacement {
        std::size_t end;  // of the replaced text, before the line end
        std::string content;
    };

    void parse();
    // Starts over from the current text, for an edit that does not leave one plain line.
    void reparse();
    void appendSection(const std::string& section, std::string line);
    std::optional<std::size_t> findSection(std::string_view name) const;
    std::optional<KeyLine> findKey(const Section& section, std::string_view key) const;
    std::string_view contentOf(const Section& section, KeyLine line) const;

    std::string source_;
    std::vector<Section> sections_;                // those of the text, then those added at its end
    std::size_t ownSections_ = 0;                  // how many of them the text itself holds
    std::vector<Indexed> sectionIndex_;            // of the text's own sections, sorted once
    std::deque<std::string> addedHeaders_;         // a deque keeps them where their names point
    std::map<std::size_t, Replacement> replaced_;  // by the offset of the line's start
    bool endsUnterminated_ = false;                // the text's last line has no line end
    bool terminateSource_ = false;                 // one is given to it when something follows
    bool changed_ = false;
};

// The profile file at `path` for reading: one that is missing or cannot be read reads empty.
ProfileText readProfile(const std::string& path);
// The same for changing it: a file that exists but cannot be read is a ProfileWriteError, so
// that it is never replaced by one holding only the new keys.
ProfileText openProfile(const std::string& path);
// Replaces the file with the profile's text in one step; a ProfileWriteError when that fails.
void saveProfile(const std::string& path, const ProfileText& profile);

// One read or write of the file at `path`, and the same over text in memory.
std::string readProfileString(const std::string& path, const std::string& section,
                              const std::string& key, const std::string& fallback);
void writeProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value);
std::string readProfileText(const std::string& text, const std::string& section,
                            const std::string& key, const std::string& fallback);
std::string writeProfileText(const std::string& text, const std::string& section,
                             const std::string& key, const std::string& value);

}  // namespace vz
