// The temporary files of the outputs not yet committed, kept where a signal handler or a
// cancelling thread can remove them without allocating or locking.
#pragma once

#include <string>

namespace vz::image {

// Watches a temporary file until forgotten; returns the slot to forget it by.
int watchTemporary(const std::string& path);
void forgetTemporary(int slot);

// Removes every watched temporary file, and from then on refuses to commit any output: the
// run is being cancelled. Safe in a POSIX signal handler and on any thread.
void abandonOutputs();
bool outputsAbandoned();

}  // namespace vz::image
