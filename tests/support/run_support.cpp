/*
 * Runs posted tasks until the progress window is gone, hidden or finished, then clicks Cancelar if
 * a run still goes on.
 */
#include "support/run_support.h"

#include "jobs/progress_form.h"

namespace vz::test {

bool followRun(ScriptedHost& host, TPrincipal& window) {
    bool ended = host.runPostedUntil([&window] {
        TProgreso* progress = window.progressForm();
        return !progress || !progress->visible() || progress->finished();
    });
    if (ended && window.runGoingOn())
        window.progressForm()->botonCancelar.click();
    return ended && !window.runGoingOn();
}

}  // namespace vz::test
