// Where a compression's time goes, measured inside the library with the tools' own code.
#pragma once

namespace vz::bench {

// "--split ciso|daxcr WORKERS LEVEL IN OUT": compresses as the tool would and prints
// "SPLIT wall reading working writing waiting commit" in seconds; the stages are summed over
// the workers, the commit is the sync and rename that give the output its name.
int splitMode(char** arguments);

}  // namespace vz::bench
