/*
 * Runs a callable and turns its outcome into an exit status: 0 after a normal return, 2 for a
 * script or content error, 1 for a store error.
 */
#include "host/ExitStatus.h"

#include "host/ContentError.h"
#include "host/Log.h"
#include "host/Script.h"
#include "host/Store.h"

namespace kw {

int RunWithExitStatus(const std::function<void()>& run) {
    // Exceptions of other types are not caught and reach the caller.
    try {
        run();
    } catch (const ScriptError& e) {
        log::Error(e.what());
        return 2;
    } catch (const ContentError& e) {
        log::Error(e.what());
        return 2;
    } catch (const StoreError& e) {
        log::Error(e.what());
        return 1;
    }
    return 0;
}

}  // namespace kw
