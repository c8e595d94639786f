// The program that started the tool and named itself in VORTEL_PARENT: once it has ended (a
// crash, a forced logout), the run is cancelled, so that no tool writes on behind a window
// that is gone.
#pragma once

namespace vz::cli {

// The process id named; 0 when none is. A usage error when the text is not a process id.
long namedParent();

}  // namespace vz::cli
