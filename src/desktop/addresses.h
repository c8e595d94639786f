// The update manifest's web address.
#pragma once

namespace vz {

// Handed to the update module, which fetches it; the program never reads it.
inline constexpr const char* kUpdateManifestAddress =
    "https://vortelzaduvuv.example/actualizaciones/vortel.ezm";

}  // namespace vz
