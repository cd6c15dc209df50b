// Sim scripts as a tester may write them by hand: any text either parses or is refused with
// a ScriptError naming the line, and a parsed script keeps its times in order.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/platform/Log.h"
#include "host/sim/Script.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kw::log::SetLevel(kw::log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const kw::Script script = kw::Script::Parse(text, "fuzz.kws");
        double last = 0.0;
        for (const kw::ScriptCommand& command : script.Commands()) {
            // The runner waits for each line's time in file order; a step back or a NaN
            // would leave later lines unrun.
            if (!(command.time >= last)) std::abort();
            last = command.time;
        }
    } catch (const kw::ScriptError&) {
        // Refused with its line: what the sim reports before exiting 2.
    }
    return 0;
}
