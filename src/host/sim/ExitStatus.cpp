/*
 * Calls the given function and turns three known exception types into a logged message and a
 * status; anything else it throws reaches the caller unlogged here.
 */
#include "host/sim/ExitStatus.h"

#include "host/platform/Log.h"
#include "host/platform/Store.h"
#include "host/scene/ContentError.h"
#include "host/sim/Script.h"

namespace kw {

int RunWithExitStatus(const std::function<void()>& run) {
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
