// What loading a scene with many root objects costs: 10k, 20k and 40k roots, each with one
// small component, written to a scene file once and then loaded (and the previous scene
// unloaded) per iteration. Twice the roots should cost about twice the time.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "host/core/World.h"
#include "host/platform/Log.h"
#include "host/scene/Content.h"
#include "host/scene/SceneLoader.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

class Marker : public Component {
public:
    int value = 0;
    static void Reflect(TypeBuilder& t) { t.Field("value", &Marker::value); }
};
KW_COMPONENT(Marker)

// A content folder with one scene of `roots` root objects, made once per size.
fs::path ContentWithRoots(int roots) {
    static std::map<int, fs::path> made;
    if (auto it = made.find(roots); it != made.end()) return it->second;
    const fs::path dir = fs::temp_directory_path() / ("kw-load-bench-" + std::to_string(getpid()) +
                                                      "-" + std::to_string(roots));
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "build.json") << R"({"scenes": ["many"]})";
    std::ofstream scene(dir / "scenes" / "many.json");
    scene << "{\"objects\": [\n";
    for (int i = 0; i < roots; ++i) {
        scene << (i ? ",\n" : "") << "{\"name\": \"r" << i
              << "\", \"components\": [{\"type\": \"Marker\", \"value\": " << i << "}]}";
    }
    scene << "\n]}\n";
    if (!scene) throw std::runtime_error("cannot write the bench scene");
    made[roots] = dir;
    return dir;
}

void BM_LoadRoots(benchmark::State& state) {
    const int roots = static_cast<int>(state.range(0));
    const Content content(ContentWithRoots(roots));
    World world;
    for (auto _ : state) {
        SceneLoader::Load(content, "many");  // also unloads the previous iteration's scene
        benchmark::DoNotOptimize(world.roots().size());
    }
    state.counters["roots_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * roots, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadRoots)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kw

BENCHMARK_MAIN();
