// What a saved-game write, read and open cost: the SQLite store against a store that rewrites
// one whole JSON file (temp file, fsync, rename) on every write, with ~40 keys in both, as a
// save holds, and the open of a store of 10,000 keys. Write benchmarks use wall-clock time,
// since the rewrite store mostly waits on the disk.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/platform/Store.h"

namespace {

namespace fs = std::filesystem;

fs::path BenchDir() {
    static const fs::path dir = [] {
        char pattern[] = "/tmp/kw-store-bench-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("cannot create a temp dir");
        return fs::path(pattern);
    }();
    return dir;
}

// A save-sized set of keys: levels, timers, money, names.
std::vector<std::pair<std::string, kw::StoreValue>> SaveKeys() {
    std::vector<std::pair<std::string, kw::StoreValue>> keys;
    for (int i = 1; i <= 12; ++i) keys.push_back({"Level" + std::to_string(i), int32_t{i * 3}});
    for (int i = 1; i <= 12; ++i) keys.push_back({"timer" + std::to_string(i), i * 1.25f});
    for (int i = 1; i <= 12; ++i) {
        keys.push_back(
            {"Level_Line" + std::to_string(i), std::string("line ") + std::to_string(i)});
    }
    keys.push_back({"_money", 1500.4f});
    keys.push_back({"timerRampage", 30.0f});
    keys.push_back({"playerName", std::string("Keeper")});
    keys.push_back({"wave", int32_t{7}});
    return keys;
}

kw::Store OpenSqliteStore() {
    kw::Store store = kw::Store::Open(BenchDir() / "store.db");
    for (const auto& [key, value] : SaveKeys()) {
        if (const auto* i = std::get_if<int32_t>(&value)) store.SetInt(key, *i);
        if (const auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
        if (const auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
    }
    return store;
}

// The store being compared against: the whole map rewritten to one JSON file per write.
class JsonRewriteStore {
public:
    explicit JsonRewriteStore(fs::path file) : file_(std::move(file)) {
        for (const auto& [key, value] : SaveKeys()) {
            std::visit(
                [&, k = key](const auto& v) {
                    if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
                        values_[k] = v;
                    }
                },
                value);
        }
    }

    void SetFloat(const std::string& key, float value) {
        values_[key] = value;
        Save();
    }

private:
    void Save() const {
        const std::string text = nlohmann::json(values_).dump();
        const std::string temp = file_.string() + ".tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) throw std::runtime_error("cannot write " + temp);
        if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
            ::fsync(fd) != 0) {
            ::close(fd);
            throw std::runtime_error("cannot write " + temp);
        }
        ::close(fd);
        if (std::rename(temp.c_str(), file_.c_str()) != 0) {
            throw std::runtime_error("cannot rename " + temp);
        }
    }

    fs::path file_;
    std::map<std::string, nlohmann::json> values_;
};

void BM_SqliteSetFloat(benchmark::State& state) {
    kw::Store store = OpenSqliteStore();
    float money = 0.0f;
    std::vector<double> micros;
    micros.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store.SetFloat("_money", money += 0.25f);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    state.SetItemsProcessed(state.iterations());
    // The occasional checkpoint (fsync) is the spike a frame could feel.
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["p50_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
        state.counters["max_us"] = micros.back();
    }
}
BENCHMARK(BM_SqliteSetFloat)->UseRealTime();

void BM_JsonRewriteSetFloat(benchmark::State& state) {
    JsonRewriteStore store(BenchDir() / "store.json");
    float money = 0.0f;
    for (auto _ : state) store.SetFloat("_money", money += 0.25f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JsonRewriteSetFloat)->UseRealTime();

// A write of the value already stored, as a game that saves every frame does.
void BM_SqliteSetSameFloat(benchmark::State& state) {
    kw::Store store = OpenSqliteStore();
    for (auto _ : state) store.SetFloat("_money", 1500.4f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteSetSameFloat);

void BM_SqliteGetFloat(benchmark::State& state) {
    const kw::Store store = OpenSqliteStore();
    for (auto _ : state) benchmark::DoNotOptimize(store.GetFloat("_money"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteGetFloat);

// What a read would cost if it went to SQLite through a prepared statement instead of the
// store's in-memory copy (same table layout and settings, separate file).
void BM_SqlitePreparedSelect(benchmark::State& state) {
    const fs::path file = BenchDir() / "select.db";
    fs::remove(file);
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(
        db,
        "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
        "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
        "value NOT NULL) WITHOUT ROWID;",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO entries VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
    for (const auto& [key, value] : SaveKeys()) {
        sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, static_cast<int>(value.index()));
        sqlite3_bind_int(insert, 3, 1);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v3(db, "SELECT type, value FROM entries WHERE key = ?1", -1,
                       SQLITE_PREPARE_PERSISTENT, &select, nullptr);
    const std::string key = "_money";
    for (auto _ : state) {
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(select) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int(select, 1));
        }
        sqlite3_reset(select);
    }
    state.SetItemsProcessed(state.iterations());
    sqlite3_finalize(select);
    sqlite3_close(db);
}
BENCHMARK(BM_SqlitePreparedSelect);

// Opening a saved game of 10,000 keys (far more than the game writes): the full integrity
// check, the schema check and reading every entry into memory. It must stay under 20 ms.
void BM_OpenStore10k(benchmark::State& state) {
    const fs::path file = BenchDir() / "open10k.db";
    {
        kw::Store store = kw::Store::Open(file);
        for (int i = 0; i < 10000; ++i) {
            const std::string key = "key" + std::to_string(i);
            switch (i % 3) {
                case 0:
                    store.SetInt(key, i);
                    break;
                case 1:
                    store.SetFloat(key, i * 0.25f);
                    break;
                default:
                    store.SetString(key, "value " + std::to_string(i));
            }
        }
    }
    for (auto _ : state) {
        kw::Store store = kw::Store::Open(file);
        benchmark::DoNotOptimize(store.GetInt("key0"));
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(file));
}
BENCHMARK(BM_OpenStore10k)->UseRealTime()->Unit(benchmark::kMillisecond);

// Keeps each run's items/s so that main can print the write ratio.
class RateReporter : public benchmark::ConsoleReporter {
public:
    RateReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto it = run.counters.find("items_per_second");
            if (run.run_type == Run::RT_Iteration && it != run.counters.end()) {
                rates_[run.run_name.function_name] = it->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double Rate(const std::string& name) const {
        const auto it = rates_.find(name);
        return it == rates_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double sqlite = reporter.Rate("BM_SqliteSetFloat");
    const double json = reporter.Rate("BM_JsonRewriteSetFloat");
    if (sqlite > 0 && json > 0) {
        std::printf("SQLite store: %.0f writes/s, JSON rewrite store: %.0f writes/s, ratio %.1fx\n",
                    sqlite, json, sqlite / json);
    }
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(BenchDir(), ec);
    return 0;
}
