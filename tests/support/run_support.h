// Following a run that "Iniciar" started, with the scripted host's queue as the event loop.
#pragma once

#include "shell/principal.h"
#include "support/scripted_host.h"

namespace vz::test {

// Runs the posted events until the run is over, closing the results when they wait to be
// read; false when it does not end within a minute.
bool followRun(ScriptedHost& host, TPrincipal& window);

}  // namespace vz::test
