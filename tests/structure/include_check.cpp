// include_check ROOT: prints every include line under ROOT/src and ROOT/bench/testbed that
// breaks the house rules (file:line: why) and exits 1 if there is one.

#include <cstdio>

#include "structure/IncludeRules.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: include_check SOURCE_ROOT\n");
        return 2;
    }
    auto found = kw::structure::CheckTree(argv[1]);
    for (const auto& v : found)
        std::printf("%s:%d: %s\n", v.file.c_str(), v.line, v.message.c_str());
    if (found.empty()) std::printf("include rules hold\n");
    return found.empty() ? 0 : 1;
}
