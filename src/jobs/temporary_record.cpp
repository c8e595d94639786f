#include "jobs/temporary_record.h"

#include <charconv>

#include "platform/error.h"
#include "platform/file_text.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/same_file.h"
#include "platform/system.h"
#include "shell/principal.h"

namespace vz {
namespace {

constexpr const char* kRecordName = "vortel-temporales.txt";

template <typename Number>
bool parse(std::string_view text, Number& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Splits "a\tb\t...\trest" into `count` fields, the last one taking the rest of the line.
std::vector<std::string_view> fields(std::string_view line, std::size_t count) {
    std::vector<std::string_view> result;
    while (result.size() + 1 < count) {
        std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            return {};
        result.push_back(line.substr(0, tab));
        line.remove_prefix(tab + 1);
    }
    result.push_back(line);
    return result;
}

}  // namespace

std::string temporaryRecordBeside(const std::string& settingsPath) {
    return folderPart(settingsPath) + kRecordName;
}

TemporaryRecord::TemporaryRecord(std::string path, System& system)
    : path_(std::move(path)), system_(system) {}

void TemporaryRecord::add(const std::string& file) {
    std::optional<FileStamp> stamp = fileStamp(file);
    // A name the list cannot hold stays unlisted: at worst the file is left, never another.
    if (path_.empty() || !stamp || file.find_first_of("\r\n") != std::string::npos)
        return;
    try {
        std::vector<Entry> entries = read();
        entries.push_back({ownProcessId(), *stamp, fileKey(file).identity, file});
        write(entries);
    } catch (const Error&) {
        // Only the cleaning after a crash is lost; the run goes on.
    }
}

void TemporaryRecord::forget(const std::string& file) {
    if (path_.empty())
        return;
    try {
        std::vector<Entry> entries = read();
        if (std::erase_if(entries, [&](const Entry& entry) {
                return entry.process == ownProcessId() && entry.file == file;
            }) > 0) {
            write(entries);
        }
    } catch (const Error&) {
        // The entry stays; the next start finds the file gone, or not as it was made.
    }
}

void TemporaryRecord::removeLeftovers() {
    if (path_.empty())
        return;
    try {
        std::vector<Entry> entries = read();
        std::erase_if(entries, [&](const Entry& entry) {
            // This program has only just started: an entry with its id is an earlier one's.
            if (entry.process != ownProcessId() && processRunning(entry.process))
                return false;
            const bool asMade = fileStamp(entry.file) == entry.stamp &&
                                fileKey(entry.file).identity == entry.identity;
            if (!asMade)
                return true;
            // A file that could not be removed stays listed for the next start.
            return !system_.deleteFile(entry.file).has_value();
        });
        write(entries);
    } catch (const Error&) {
        // The files stay where they are until a start can read and write the list.
    }
}

std::vector<TemporaryRecord::Entry> TemporaryRecord::read() const {
    std::vector<Entry> entries;
    std::optional<std::string> text = readFileIfPresent(path_);
    if (!text)
        return entries;
    std::string_view rest = *text;
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        std::vector<std::string_view> parts = fields(line, 5);
        Entry entry;
        // A damaged line lists nothing, so it removes nothing.
        if (parts.size() == 5 && parse(parts[0], entry.process) &&
            parse(parts[1], entry.stamp.size) && parse(parts[2], entry.stamp.written) &&
            !parts[3].empty() && !parts[4].empty()) {
            entry.identity = parts[3];
            entry.file = parts[4];
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

void TemporaryRecord::write(const std::vector<Entry>& entries) {
    if (entries.empty()) {
        system_.deleteFile(path_);
        return;
    }
    std::string text;
    for (const Entry& entry : entries) {
        text += std::to_string(entry.process) + "\t" + std::to_string(entry.stamp.size) + "\t" +
                std::to_string(entry.stamp.written) + "\t" + entry.identity + "\t" + entry.file +
                "\n";
    }
    system_.createFolders(folderPart(path_));
    replaceFile(path_, text);
}

void TPrincipal::removeUnfinishedTemporaries() {
    TemporaryRecord(temporaryRecordBeside(settingsPath()), system).removeLeftovers();
}

}  // namespace vz
