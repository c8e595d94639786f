// Whether two paths name one file: by identity when both exist (links included), otherwise
// by their full names under the file system's rules (case-insensitive on Windows). An empty
// path names no file.
#pragma once

#include <string>
#include <unordered_map>

namespace vz {

// A path as the file system tells files apart, so that many paths can be compared by their
// keys alone.
struct FileKey {
    // The full name: its folder's with "." and "..", doubled separators and links resolved;
    // on Windows in the letter case its file systems ignore. Empty for an empty path.
    std::string name;
    // Device and index of the file there; empty when there is none.
    std::string identity;
};

FileKey fileKey(const std::string& path);
bool sameFile(const FileKey& first, const FileKey& second);
bool sameFile(const std::string& first, const std::string& second);
// The name without regard to letter case on every system, as a memory stick's FAT compares
// names: how outputs are told apart.
std::string caselessName(const FileKey& key);

// The keys of many paths, each folder's full name worked out once: a list's rows share few
// folders. The same keys as fileKey's while the folders stay as they are.
class FileKeyMaker {
  public:
    FileKey keyOf(const std::string& path);

  private:
    std::unordered_map<std::string, std::string> folders_;  // full names by folder as written
};

}  // namespace vz
