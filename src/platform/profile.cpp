/*
 * Reads and edits INI-style profile text while keeping every untouched byte of the original.
 * Parsing indexes sections and keys by a case-folded hash over offsets into the source text. Edits
 * are stored as replaced lines, as lines added to a section, or as whole added sections, and
 * text() splices them back in order. When an edited line would change the line structure, by
 * holding a line end or by reading as a header, reparse rebuilds the text and parses it afresh.
 * The file helpers read with readFileIfPresent and save with replaceFile.
 */
#include "platform/profile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>

#include "platform/file_text.h"

namespace vz {
namespace {

// Values that are read are cut to this many bytes.
constexpr std::size_t kMaxValue = 2047;

// Letter case as the C library folds it, looked up: names are compared byte by byte.
char lower(char c) {
    // Built once, on first use, from std::tolower in whatever C locale is current at that time.
    static const std::array<char, 256> table = [] {
        std::array<char, 256> folded{};
        for (int i = 0; i < 256; ++i)
            folded[static_cast<std::size_t>(i)] = static_cast<char>(std::tolower(i));
        return folded;
    }();
    return table[static_cast<unsigned char>(c)];
}

// Where the line that starts at `start` ends: at a CR, an LF or the end of the text.
std::size_t lineEnd(std::string_view text, std::size_t start) {
    while (start < text.size() && text[start] != '\r' && text[start] != '\n')
        ++start;
    return start;
}

std::string_view trim(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The name of a "[name]" line; nothing for any other line.
std::optional<std::string_view> sectionName(std::string_view line) {
    std::string_view trimmed = trim(line);
    // A line not starting with "[" is no section. Text after the first "]" is ignored, and "[]"
    // gives an empty name.
    if (trimmed.size() < 2 || trimmed.front() != '[')
        return std::nullopt;
    std::size_t close = trimmed.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trim(trimmed.substr(1, close - 1));
}

// A line the edits can add or change without touching the lines around it.
bool plainLine(std::string_view line) {
    // Such a line leaves parse's view of the text unchanged, so no reparse is needed.
    return line.find_first_of("\r\n") == std::string_view::npos && !sectionName(line);
}

// The name of a "key=value" line; nothing for a line without "=".
std::optional<std::string_view> keyName(std::string_view line) {
    // Only the first "=" splits the line, so a value may itself contain "=".
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return trim(line.substr(0, equals));
}

std::uint64_t nameHash(std::string_view name) {
    // This is 64-bit FNV-1a over case-folded bytes, so names that differ only in case hash alike.
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : name)
        hash = (hash ^ static_cast<unsigned char>(lower(c))) * 1099511628211ull;
    return hash;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::string unquoted(std::string_view value) {
    // One matching pair of double or single quotes is stripped. A value like "'a\"" has mismatched
    // ends and keeps them.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value.substr(0, kMaxValue));
}

}  // namespace

ProfileText::ProfileText(std::string text) : source_(std::move(text)) {
    parse();
}

// Fills the section list, the sorted section index and each section's sorted key index from
// source_. It also records where each section's new keys go.
void ProfileText::parse() {
    const std::string_view text = source_;
    Section* current = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = lineEnd(text, start);
        std::size_t next = end;
        // CRLF counts as one line end, and a lone CR or LF also counts as one. So "a\r\nb" gives
        // two lines, while "a\n\rb" gives three, the middle one empty.
        if (end < text.size())
            next += text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
        std::string_view line = text.substr(start, end - start);
        if (auto name = sectionName(line)) {
            // The name views into source_, which therefore must not change while sections_ holds
            // it. reparse replaces the two together.
            current = &sections_.emplace_back(Section{.name = *name, .insertAt = next});
            sectionIndex_.push_back({nameHash(*name), sections_.size() - 1});
        } else if (current) {
            // New keys go after the section's last non-blank line, so any blank lines before the
            // next header stay below them.
            if (!trim(line).empty())
                current->insertAt = next;
            // Every line containing "=" is indexed by its start offset, including indented lines.
            if (auto key = keyName(line))
                current->keys.push_back({nameHash(*key), start});
        }
        start = next;
    }
    // Sections appended later come after this count and are not in the sorted index.
    ownSections_ = sections_.size();
    // Sorting lets findSection and findKey binary-search by hash.
    std::sort(sectionIndex_.begin(), sectionIndex_.end());
    for (Section& section : sections_)
        std::sort(section.keys.begin(), section.keys.end());
    // When the text ends mid-line, anything appended at its very end needs a line end first.
    endsUnterminated_ = !text.empty() && text.back() != '\n' && text.back() != '\r';
}

// The first section of the name, as the system finds it.
std::optional<std::size_t> ProfileText::findSection(std::string_view name) const {
    const std::uint64_t hash = nameHash(name);
    // Different names can share a hash, so each candidate is confirmed by comparing names.
    auto candidate = std::lower_bound(sectionIndex_.begin(), sectionIndex_.end(), Indexed{hash, 0});
    for (; candidate != sectionIndex_.end() && candidate->hash == hash; ++candidate) {
        if (sameName(sections_[candidate->at].name, name))
            return candidate->at;
    }
    // Added sections are missing from the index, so they are scanned one by one after it.
    for (std::size_t added = ownSections_; added < sections_.size(); ++added) {
        if (sameName(sections_[added].name, name))
            return added;
    }
    return std::nullopt;
}

// The first line of the key in the section, as the system finds it.
std::optional<ProfileText::KeyLine> ProfileText::findKey(const Section& section,
                                                         std::string_view key) const {
    const std::uint64_t hash = nameHash(key);
    auto candidate = std::lower_bound(section.keys.begin(), section.keys.end(), Indexed{hash, 0});
    for (; candidate != section.keys.end() && candidate->hash == hash; ++candidate) {
        // Original key lines are compared by their current content, which may be a replacement
        // that kept the same key.
        if (sameName(*keyName(contentOf(section, {false, candidate->at})), key))
            return KeyLine{false, candidate->at};
    }
    // Lines added to the section count after all the original ones, in the order they were added.
    for (std::size_t added = 0; added < section.added.size(); ++added) {
        auto name = keyName(section.added[added]);
        if (name && sameName(*name, key))
            return KeyLine{true, added};
    }
    return std::nullopt;
}

std::string_view ProfileText::contentOf(const Section& section, KeyLine line) const {
    if (line.added)
        return section.added[line.at];
    if (auto found = replaced_.find(line.at); found != replaced_.end())
        return found->second.content;
    // An untouched line is read straight from the source, up to its line end.
    return std::string_view(source_).substr(line.at, lineEnd(source_, line.at) - line.at);
}

std::string ProfileText::read(const std::string& section, const std::string& key,
                              const std::string& fallback) const {
    if (auto found = findSection(section)) {
        const Section& within = sections_[*found];
        if (auto line = findKey(within, key)) {
            std::string_view content = contentOf(within, *line);
            // The value is everything after the first "=", trimmed of blanks and tabs, then
            // unquoted.
            return unquoted(trim(content.substr(content.find('=') + 1)));
        }
    }
    std::string result = fallback;
    // Only trailing spaces are stripped. For an all-space fallback the search gives npos, and npos
    // + 1 wraps to 0, which empties the string.
    result.erase(result.find_last_not_of(' ') + 1);
    return result;
}

void ProfileText::write(const std::string& section, const std::string& key,
                        const std::string& value) {
    // The profile counts as changed even when the value written equals the old one.
    changed_ = true;
    auto found = findSection(section);
    if (!found) {
        appendSection(section, key + "=" + value);
        return;
    }
    Section& within = sections_[*found];
    auto line = findKey(within, key);
    if (!line) {
        // A key added at the very end of original text that lacks a final line end needs text() to
        // end that line first, or the key would join it.
        if (*found < ownSections_ && within.insertAt == source_.size() && endsUnterminated_)
            terminateSource_ = true;
        within.added.push_back(key + "=" + value);
        // A value holding a line end, or a line that reads as a header, changes the structure, so
        // everything is parsed again.
        if (!plainLine(within.added.back()))
            reparse();
        return;
    }
    std::string_view content = contentOf(within, *line);
    // The key keeps its spelling and case while its surrounding blanks go. "  Size = 3" written
    // with "4" becomes "Size=4".
    std::string changed = std::string(*keyName(content)) + "=" + value;
    const bool plain = plainLine(changed);
    if (line->added) {
        within.added[line->at] = std::move(changed);
    } else {
        // The first write to a line records where the original line ends. Later writes only swap
        // the content, so text() still skips the original span.
        auto [replacement, fresh] = replaced_.try_emplace(line->at);
        if (fresh)
            replacement->second.end = lineEnd(source_, line->at);
        replacement->second.content = std::move(changed);
    }
    if (!plain)
        reparse();
}

void ProfileText::appendSection(const std::string& section, std::string line) {
    // A header appended after text that lacks a final line end needs one first.
    if (endsUnterminated_)
        terminateSource_ = true;
    const std::string& header = addedHeaders_.emplace_back("[" + section + "]");
    // The name comes from the stored header through sectionName, so it is trimmed exactly as parse
    // would trim it.
    sections_.emplace_back(Section{.name = *sectionName(header)}).added.push_back(std::move(line));
    // A section name holding a line end, or a first line that breaks the structure, forces a full
    // reparse.
    if (header.find_first_of("\r\n") != std::string::npos || !plainLine(sections_.back().added[0]))
        reparse();
}

void ProfileText::reparse() {
    // text() still needs the old state, so it runs before anything is cleared.
    std::string all = text();
    sections_.clear();
    sectionIndex_.clear();
    addedHeaders_.clear();
    replaced_.clear();
    // Any line end that text() inserted is now part of the new source itself.
    terminateSource_ = false;
    source_ = std::move(all);
    parse();
}

std::string ProfileText::text() const {
    std::string out;
    // The reserve is only an estimate of 64 bytes per edit and section; the string grows past it
    // when needed.
    out.reserve(source_.size() + 64 * (replaced_.size() + sections_.size()));
    std::size_t done = 0;
    bool terminated = false;
    // The text up to `offset`, then the line end the last line lacked when lines follow it.
    auto copyTo = [&](std::size_t offset) {
        out.append(source_, done, offset - done);
        done = offset;
        if (offset == source_.size() && terminateSource_ && !terminated) {
            out += "\r\n";
            terminated = true;
        }
    };
    auto addLines = [&](const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            out += line;
            out += "\r\n";
        }
    };
    auto replacement = replaced_.begin();
    // For each original section, the replaced lines before its insertion point come first and its
    // added lines next, so the output follows the original line order.
    for (std::size_t s = 0; s < ownSections_; ++s) {
        const Section& section = sections_[s];
        for (; replacement != replaced_.end() && replacement->first < section.insertAt;
             ++replacement) {
            // The source is copied up to the replaced line, then the new content, and copying
            // resumes at the old line's end, which keeps the original line end.
            out.append(source_, done, replacement->first - done);
            out += replacement->second.content;
            done = replacement->second.end;
        }
        // Only sections with added lines cut the copy here. The others are carried along by later
        // copies.
        if (!section.added.empty()) {
            copyTo(section.insertAt);
            addLines(section.added);
        }
    }
    copyTo(source_.size());
    for (std::size_t s = ownSections_; s < sections_.size(); ++s) {
        // Added sections follow all of the original text, each one a header and then its lines,
        // every line ended with CRLF.
        out += addedHeaders_[s - ownSections_];
        out += "\r\n";
        addLines(sections_[s].added);
    }
    return out;
}

ProfileText readProfile(const std::string& path) {
    std::optional<std::string> text;
    try {
        text = readFileIfPresent(path);
    } catch (const Error&) {
        // As the system's profile functions: a file that cannot be read gives the defaults.
    }
    return ProfileText(text.value_or(""));
}

ProfileText openProfile(const std::string& path) {
    std::optional<std::string> text;
    try {
        text = readFileIfPresent(path);
    } catch (const Error&) {
        // Unlike reading, an existing file that cannot be read stops a write. Saving would
        // otherwise replace that file with only the new key.
        throw ProfileWriteError(path);
    }
    return ProfileText(text.value_or(""));
}

void saveProfile(const std::string& path, const ProfileText& profile) {
    try {
        // The whole text is rewritten through replaceFile's temporary file and move.
        replaceFile(path, profile.text());
    } catch (const Error&) {
        throw ProfileWriteError(path);
    }
}

std::string readProfileString(const std::string& path, const std::string& section,
                              const std::string& key, const std::string& fallback) {
    return readProfile(path).read(section, key, fallback);
}

void writeProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value) {
    // Each call reads, edits and saves the whole file again.
    ProfileText profile = openProfile(path);
    profile.write(section, key, value);
    saveProfile(path, profile);
}

std::string readProfileText(const std::string& text, const std::string& section,
                            const std::string& key, const std::string& fallback) {
    return ProfileText(text).read(section, key, fallback);
}

std::string writeProfileText(const std::string& text, const std::string& section,
                             const std::string& key, const std::string& value) {
    ProfileText profile(text);
    profile.write(section, key, value);
    return profile.text();
}

}  // namespace vz
