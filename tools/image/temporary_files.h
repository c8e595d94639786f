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

// A last look before an output takes its name, set before any output is made: it may cancel
// the run there and then, so that a run whose reason is gone leaves no output, however soon
// after that it would have ended.
void setLastLookBeforeCommit(void (*lastLook)());
void lookBeforeCommit();

}  // namespace vz::image
