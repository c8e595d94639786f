// What the window says of the readers of its images, in its own words, from the same reader
// facts the tools' --info tells.
#pragma once

#include <string>

#include "compatibility/reader_facts.h"

namespace vz {

// Where an image the window writes loads and where not, for an ISO of whole sectors (the
// tools warn of any other): "se lee mal en ARK-4 y PS Vita (usa CSO); no se lee en PPSSPP ni
// PRO". Only the loaders people play with are named.
std::string whereItLoads(compat::ImageFormat format, bool ncAreas);
// The same after the image's name: "DAX con áreas NC: se lee mal en ...".
std::string loadLine(compat::ImageFormat format, bool ncAreas);
// Who does not read the last partial sector of a CSO: "PPSSPP ni el menú de PRO".
std::string partialSectorReaders();

}  // namespace vz
