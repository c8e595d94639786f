/*
 * Runs one event handler and reports any exception through the host instead of letting it escape.
 */
#include "forms/dispatch.h"

#include <exception>

#include "forms/host.h"

namespace vz {

bool dispatch(Host& host, const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        host.reportError(error.what());
    } catch (...) {
        // A non-standard exception carries no text.
        host.reportError("Error desconocido");
    }
    return false;
}

}  // namespace vz
