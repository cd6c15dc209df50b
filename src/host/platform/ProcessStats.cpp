#include "host/platform/ProcessStats.h"

#include <cstdio>
#include <cstring>

namespace kw {

double ResidentMemoryMb() {
    // Linux keeps the figure in /proc; elsewhere we have no cheap source and say 0.
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            std::sscanf(line + 6, "%lf", &kb);
            break;
        }
    }
    std::fclose(f);
    return kb / 1024.0;
}

}  // namespace kw
