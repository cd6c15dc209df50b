// The saved leave time ("LastSession") as the store hands it back, whatever is in it: the
// parser accepts or refuses, and whatever it accepts formats back to text it reads as the
// same instant, so a leave time survives being saved again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/platform/LocalClock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kw::DateTime parsed;
    if (!kw::ParseDateTime(text, parsed)) return 0;
    const std::string again = kw::FormatDateTime(parsed);
    kw::DateTime reparsed;
    if (!kw::ParseDateTime(again, reparsed) || reparsed != parsed) std::abort();
    return 0;
}
