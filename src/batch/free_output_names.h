// The outputs given to the files of a drop or a folder: never a name that another row of the
// list reads or writes, in any letter case, so that "Juego.iso" and "Juego.ISO" both keep
// their images.
#pragma once

#include <functional>
#include <string>
#include <unordered_set>

#include "platform/same_file.h"

namespace vz {

class StringGrid;

class FreeOutputNames {
  public:
    // Every path the rows of the list name.
    void takeRows(const StringGrid& list);
    void take(const std::string& path);
    // The output `outputFor` derives from the input; when that name is taken, the one it
    // derives from the input named with "-1", "-2" ... added, that is neither taken nor a
    // file. Taken from then on.
    std::string claim(const std::string& input,
                      const std::function<std::string(const std::string&)>& outputFor);

  private:
    bool taken(const std::string& path, bool renamed);

    FileKeyMaker keys_;
    std::unordered_set<std::string> taken_;
};

}  // namespace vz
