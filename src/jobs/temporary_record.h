// The temporary ISOs the program made and has not removed yet, listed in a file beside the
// settings, so that the start after a crash or a forced logout removes what the run left.
// Only a file that is still exactly the one made (name, identity, size and time) goes, and
// only once the program that made it runs no more: never a user's file, never the temporary
// file of a run going on in another window.
#pragma once

#include <string>
#include <vector>

#include "platform/file_stamp.h"

namespace vz {

class System;

// The list beside the settings file.
std::string temporaryRecordBeside(const std::string& settingsPath);

class TemporaryRecord {
  public:
    // An empty path lists nothing.
    TemporaryRecord(std::string path, System& system);

    // The file is complete, made by this program; listed before any step reads it.
    void add(const std::string& file);
    // The file is gone.
    void forget(const std::string& file);
    // Removes what programs that no longer run left as they left it, and lists it no more.
    void removeLeftovers();

  private:
    struct Entry {
        int process = 0;
        FileStamp stamp;
        std::string identity;
        std::string file;
    };
    std::vector<Entry> read() const;
    void write(const std::vector<Entry>& entries);

    std::string path_;
    System& system_;
};

}  // namespace vz
