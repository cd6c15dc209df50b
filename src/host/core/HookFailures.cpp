#include "host/core/HookFailures.h"

#include "host/platform/Log.h"

namespace kw {
namespace {

uint64_t g_count = 0;  // hooks only run on the main thread

}  // namespace

void HookFailures::Report(std::string_view message) {
    ++g_count;
    log::Error(message);
}

uint64_t HookFailures::Count() {
    return g_count;
}

}  // namespace kw
