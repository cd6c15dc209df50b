#include "host/platform/Store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <system_error>

#include "host/platform/Log.h"
#include "host/platform/TextFormat.h"

namespace kw {
namespace fs = std::filesystem;

namespace {

// Long enough to ride out a tool such as the sqlite3 shell peeking at the file, short enough
// that a second running game fails quickly with a clear message.
constexpr int kBusyTimeoutMs = 1000;
// 'KWST' in the file header: tells our store apart from any other SQLite file.
constexpr int32_t kApplicationId = 0x4B575354;
constexpr int kSchemaVersion = 1;
constexpr int kPageSize = 1024;

// The one table of our schema, exactly as it is created: a file whose schema is anything
// else (another table, an index, a view, a trigger, other collations or constraints) could
// change or drop entries behind the in-memory copy.
constexpr const char* kEntriesTable =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "value NOT NULL) WITHOUT ROWID";

// An entry of a refused file that could not be carried over, and why.
struct DroppedEntry {
    std::string key;  // empty when the key itself is unreadable
    std::string why;
};

// Raised while loading when the file is not a sound store; Open moves it aside and starts a
// new store with the entries that could still be trusted.
struct DamagedFile {
    std::string reason;
    std::vector<StoreEntry> kept;
    std::vector<DroppedEntry> dropped;
};

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

struct StmtDeleter {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

struct DbDeleter {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

int32_t FloatBits(float value) {
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float BitsFloat(int32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // A null data pointer would bind SQL NULL rather than an empty string.
    sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
}

// Whether the cached value already equals the one being written (floats bit for bit, so that
// -0.0 replaces 0.0).
bool Holds(const StoreValue& cached, int32_t value) {
    const auto* held = std::get_if<int32_t>(&cached);
    return held && *held == value;
}
bool Holds(const StoreValue& cached, float value) {
    const auto* held = std::get_if<float>(&cached);
    return held && FloatBits(*held) == FloatBits(value);
}
bool Holds(const StoreValue& cached, std::string_view value) {
    const auto* held = std::get_if<std::string>(&cached);
    return held && *held == value;
}

// Equal types and values, floats bit for bit (NaN equals itself, -0.0 differs from 0.0).
bool SameValue(const StoreValue& a, const StoreValue& b) {
    const auto* fa = std::get_if<float>(&a);
    const auto* fb = std::get_if<float>(&b);
    if (fa && fb) return FloatBits(*fa) == FloatBits(*fb);
    return a == b;
}

int Tag(int32_t) {
    return static_cast<int>(StoreType::Int);
}
int Tag(float) {
    return static_cast<int>(StoreType::Float);
}
int Tag(std::string_view) {
    return static_cast<int>(StoreType::String);
}

void BindValue(sqlite3_stmt* stmt, int index, int32_t value) {
    sqlite3_bind_int(stmt, index, value);
}
void BindValue(sqlite3_stmt* stmt, int index, float value) {
    // The bit pattern, not a REAL: SQLite turns NaN into NULL and may store integral reals
    // as integers, which loses -0.0.
    sqlite3_bind_int(stmt, index, FloatBits(value));
}
void BindValue(sqlite3_stmt* stmt, int index, std::string_view value) {
    BindText(stmt, index, value);
}

void Assign(StoreValue& slot, int32_t value) {
    slot = value;
}
void Assign(StoreValue& slot, float value) {
    slot = value;
}
void Assign(StoreValue& slot, std::string_view value) {
    slot.emplace<std::string>(value);
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A key as a log line names it, in single quotes; the log itself escapes any control
// bytes a damaged key holds.
std::string QuoteKey(std::string_view key) {
    return log::Cat("'", key, "'");
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path out = file;
    out += std::string(suffix);
    return out;
}

// The main file and the side files SQLite may have left next to it.
constexpr const char* kSideSuffixes[] = {"", "-wal", "-shm", "-journal"};

bool AnyExists(const fs::path& base) {
    for (const char* suffix : kSideSuffixes) {
        std::error_code ec;
        if (fs::exists(WithSuffix(base, suffix), ec)) return true;
    }
    return false;
}

// Renames file (and its side files) to <file>.corrupt-STAMP[-N]; returns the new main path.
fs::path MoveAside(const fs::path& file) {
    const std::string stamp = Timestamp();
    fs::path aside = WithSuffix(file, ".corrupt-" + stamp);
    for (int n = 2; AnyExists(aside); ++n)
        aside = WithSuffix(file, log::Cat(".corrupt-", stamp, "-", n));
    for (const char* suffix : kSideSuffixes) {
        const fs::path from = WithSuffix(file, suffix);
        std::error_code ec;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, WithSuffix(aside, suffix), ec);
        if (ec) {
            throw StoreError(
                log::Cat("cannot move damaged store ", from.string(), " aside: ", ec.message()));
        }
    }
    return aside;
}

void PrepareLocation(const fs::path& file) {
    const fs::path folder = file.parent_path();
    std::error_code ec;
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) {
            throw StoreError(
                log::Cat("cannot create store folder ", folder.string(), ": ", ec.message()));
        }
    }
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) {
            throw StoreError(log::Cat("cannot open store ", file.string(), ": not a regular file"));
        }
        return;
    }
    // Created here rather than by SQLite, whose error would not say why (an empty file is an
    // empty store).
    std::FILE* created = std::fopen(file.string().c_str(), "ab");
    if (!created) {
        throw StoreError(
            log::Cat("cannot create store ", file.string(), ": ", std::strerror(errno)));
    }
    std::fclose(created);
}

}  // namespace

StoreType StoreTypeOf(const StoreValue& value) {
    return static_cast<StoreType>(value.index());
}

std::string FormatStoreValue(const StoreValue& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return FormatFloat(*f);
    if (auto* s = std::get_if<std::string>(&v)) return QuoteJson(*s);
    return "absent";
}

const char* StoreTypeName(StoreType type) {
    switch (type) {
        case StoreType::Int:
            return "int";
        case StoreType::Float:
            return "float";
        case StoreType::String:
            return "string";
        case StoreType::None:
            break;
    }
    return "none";
}

struct Store::Impl {
    explicit Impl(fs::path path) : file(std::move(path)) {}
    // The last chance for unsaved keys (the session has normally tried already).
    ~Impl() {
        if (db && upsert && !unsaved.empty()) Flush();
    }

    fs::path file;
    // Declared before the statements so that it is closed after they are finalized.
    std::unique_ptr<sqlite3, DbDeleter> db;
    Stmt upsert;
    Stmt erase;
    Stmt erase_all;
    // The file plus the unsaved keys: a write lands here whether or not the disk takes it,
    // and the exclusive lock keeps other processes from changing the file.
    std::map<std::string, StoreValue, std::less<>> cache;
    // Keys whose value in `cache` (absent: deleted) the file does not hold yet, oldest change
    // first.
    std::vector<std::string> unsaved;
    Observer observer;

    // Turns a failed SQLite call into DamagedFile or StoreError.
    [[noreturn]] void Fail(int rc, const char* doing) const {
        std::string message = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
        if (IsDamage(rc)) throw DamagedFile{message, {}, {}};
        const int primary = rc & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
            throw StoreError(
                log::Cat("store ", file.string(), " is in use by another process (", message, ")"));
        }
        throw StoreError(log::Cat("cannot ", doing, " store ", file.string(), ": ", message));
    }

    Stmt Prepare(const char* sql, unsigned flags = 0) const {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(db.get(), sql, -1, flags, &raw, nullptr);
        Stmt stmt(raw);
        if (rc != SQLITE_OK) Fail(rc, "read");
        return stmt;
    }

    void Exec(const char* sql, const char* doing) const {
        const int rc = sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) Fail(rc, doing);
    }

    // The first column of the first row as text ("" if there is no row).
    std::string QueryText(const char* sql) const {
        Stmt stmt = Prepare(sql);
        const int rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_DONE) return {};
        if (rc != SQLITE_ROW) Fail(rc, "read");
        const auto* text = sqlite3_column_text(stmt.get(), 0);
        return text ? reinterpret_cast<const char*>(text) : "";
    }

    int64_t QueryInt(const char* sql) const {
        Stmt stmt = Prepare(sql);
        const int rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_DONE) return 0;
        if (rc != SQLITE_ROW) Fail(rc, "read");
        return sqlite3_column_int64(stmt.get(), 0);
    }

    // Opens the file; a new or empty one gets our schema holding `carry`.
    void Load(const std::vector<StoreEntry>& carry = {}) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(
            file.string().c_str(), &raw,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        db.reset(raw);
        if (rc != SQLITE_OK) Fail(rc, "open");
        if (sqlite3_db_readonly(raw, "main") == 1) {
            throw StoreError(log::Cat("cannot write store ", file.string(), ": file is read-only"));
        }
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        // Until the file is known to be ours, closing must not checkpoint or delete a -wal
        // file: a damaged store is moved aside as it was found.
        SetCheckpointOnClose(false);
        // Taken first so that the file stays locked while the store is open (which is what
        // keeps the cache honest) and the WAL index lives in memory, so there is no -shm file.
        Exec("PRAGMA locking_mode=EXCLUSIVE", "configure");

        // The first read of the file: garbage shows up here as SQLITE_NOTADB. Everything up to
        // ReadEntries only reads, so a foreign file is left untouched. The full check, not the
        // quick one: keys out of order pass the quick check, and then an update misses the
        // old row and adds a second one, and a delete misses the row it should remove.
        const std::string check = QueryText("PRAGMA integrity_check(1)");
        const int64_t app_id = QueryInt("PRAGMA application_id");
        const int64_t objects = QueryInt("SELECT count(*) FROM sqlite_master");
        const bool fresh = check == "ok" && app_id == 0 && objects == 0;
        if (fresh) {
            // Every commit appends one page to the log, and checkpoints (the only fsyncs) come
            // every 1000 pages: small pages make both cheaper for a save of a few dozen keys.
            Exec(log::Cat("PRAGMA page_size=", kPageSize).c_str(), "configure");
            UseWal();
            CreateSchema(carry);
            for (const StoreEntry& entry : carry) cache.emplace(entry.key, entry.value);
        } else if (app_id != kApplicationId) {
            if (check != "ok") throw DamagedFile{"integrity check: " + check, {}, {}};
            throw DamagedFile{log::Cat("not a Keepwatch store: application id ", app_id, ", ",
                                       objects, " schema objects"),
                              {},
                              {}};
        } else {
            CheckColumns(check);
            std::string problem = check == "ok" ? SchemaProblem() : "integrity check: " + check;
            DamagedFile read = ReadEntries();
            if (problem.empty() && read.dropped.empty()) {
                for (StoreEntry& entry : read.kept)
                    cache.emplace(std::move(entry.key), std::move(entry.value));
                UseWal();
            } else {
                read.reason = problem.empty()
                                  ? log::Cat(read.dropped.size(), " bad ",
                                             read.dropped.size() == 1 ? "entry" : "entries")
                                  : std::move(problem);
                throw read;
            }
        }

        upsert = Prepare(
            "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
            SQLITE_PREPARE_PERSISTENT);
        erase = Prepare("DELETE FROM entries WHERE key = ?1", SQLITE_PREPARE_PERSISTENT);
        erase_all = Prepare("DELETE FROM entries", SQLITE_PREPARE_PERSISTENT);
        SetCheckpointOnClose(true);
    }

    void SetCheckpointOnClose(bool on) const {
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on ? 0 : 1, nullptr);
    }

    void UseWal() const {
        const std::string mode = QueryText("PRAGMA journal_mode=WAL");
        if (mode != "wal") {
            throw StoreError(log::Cat("cannot use a write-ahead log for store ", file.string(),
                                      " (journal mode stays '", mode, "')"));
        }
        // With WAL, NORMAL syncs only at checkpoints: a commit survives the process dying,
        // though not necessarily a power cut.
        Exec("PRAGMA synchronous=NORMAL", "configure");
    }

    void CreateSchema(const std::vector<StoreEntry>& carry) const {
        // One transaction, so a kill mid-way leaves an empty file rather than half a schema or
        // half of what a damaged store handed over.
        Exec("BEGIN", "create");
        try {
            Exec(log::Cat(kEntriesTable, ";PRAGMA application_id=", kApplicationId,
                          ";PRAGMA user_version=", kSchemaVersion, ";")
                     .c_str(),
                 "create");
            if (!carry.empty()) {
                Stmt insert = Prepare("INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3)");
                for (const StoreEntry& entry : carry) {
                    sqlite3_stmt* s = insert.get();
                    BindText(s, 1, entry.key);
                    std::visit(
                        [s](const auto& v) {
                            using V = std::decay_t<decltype(v)>;
                            if constexpr (std::is_same_v<V, std::string>) {
                                sqlite3_bind_int(s, 2, Tag(std::string_view(v)));
                                BindValue(s, 3, std::string_view(v));
                            } else if constexpr (!std::is_same_v<V, std::monostate>) {
                                sqlite3_bind_int(s, 2, Tag(v));
                                BindValue(s, 3, v);
                            }
                        },
                        entry.value);
                    const int rc = sqlite3_step(s);
                    if (rc != SQLITE_DONE) Fail(rc, "create");
                    sqlite3_reset(s);
                }
            }
            Exec("COMMIT", "create");
        } catch (...) {
            sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // The columns the entries table must have to be read at all. A damaged file (`check` not
    // "ok") is named by its check, not by the columns that could be read from it.
    void CheckColumns(const std::string& check) const {
        Stmt stmt = Prepare("PRAGMA table_info(entries)");
        std::string layout;
        int rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            if (!layout.empty()) layout += ", ";
            for (int column : {1, 2}) {  // name, declared type
                const auto* text = sqlite3_column_text(stmt.get(), column);
                if (text && *text) layout += log::Cat(column == 1 ? "" : " ", text);
            }
            if (sqlite3_column_int(stmt.get(), 5) != 0) layout += " PRIMARY KEY";
        }
        if (rc != SQLITE_DONE) Fail(rc, "read");
        // Column types matter too: a TEXT value column would turn ints into strings.
        if (layout != "key TEXT PRIMARY KEY, type INTEGER, value") {
            if (check != "ok") throw DamagedFile{"integrity check: " + check, {}, {}};
            throw DamagedFile{log::Cat("entries table has columns (", layout, ")"), {}, {}};
        }
    }

    // What the schema has beyond our one table ("" when it is exactly ours).
    std::string SchemaProblem() const {
        Stmt stmt = Prepare("SELECT type, name, sql FROM sqlite_master ORDER BY type, name");
        std::string extra;
        bool ours = false;
        int rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            const auto* type = sqlite3_column_text(stmt.get(), 0);
            const auto* name = sqlite3_column_text(stmt.get(), 1);
            const auto* sql = sqlite3_column_text(stmt.get(), 2);
            const std::string type_text = type ? reinterpret_cast<const char*>(type) : "";
            const std::string name_text = name ? reinterpret_cast<const char*>(name) : "";
            if (type_text == "table" && name_text == "entries" && sql &&
                std::strcmp(reinterpret_cast<const char*>(sql), kEntriesTable) == 0) {
                ours = true;
                continue;
            }
            extra += log::Cat(extra.empty() ? "" : ", ", type_text, " '", name_text, "'");
        }
        if (rc != SQLITE_DONE) Fail(rc, "read");
        if (!extra.empty()) return "schema has more than our entries table: " + extra;
        if (!ours) return "entries table is not defined as ours";
        return {};
    }

    // Every entry of the table, by a plain scan that trusts neither the key order nor the
    // primary key: an entry with a bad type or value, or a key stored twice with different
    // values, is dropped, the rest kept in key order.
    DamagedFile ReadEntries() const {
        Stmt stmt = Prepare("SELECT key, type, value FROM entries");
        sqlite3_stmt* s = stmt.get();
        std::map<std::string, StoreValue, std::less<>> kept;
        std::map<std::string, std::string, std::less<>> dropped;
        size_t unnamed = 0;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
                ++unnamed;
                continue;
            }
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                            static_cast<size_t>(sqlite3_column_bytes(s, 0)));
            if (dropped.count(key)) continue;
            StoreValue value = ReadValue(s);
            if (std::holds_alternative<std::monostate>(value)) {
                kept.erase(key);
                dropped.emplace(std::move(key), "a bad type or value");
                continue;
            }
            const auto [it, added] = kept.emplace(key, value);
            if (!added && !SameValue(it->second, value)) {
                kept.erase(it);
                dropped.emplace(std::move(key), "stored twice with different values");
            }
        }
        // A file too damaged to read through is not picked over: nothing of it is kept.
        if (rc != SQLITE_DONE) Fail(rc, "read");
        DamagedFile out;
        for (auto& [key, value] : kept) out.kept.push_back({key, std::move(value)});
        for (auto& [key, why] : dropped) out.dropped.push_back({key, std::move(why)});
        for (size_t i = 0; i < unnamed; ++i) out.dropped.push_back({"", "its key is not text"});
        return out;
    }

    // The value of the current row, checked against its type tag (monostate if it is bad).
    static StoreValue ReadValue(sqlite3_stmt* s) {
        const int64_t type = sqlite3_column_int64(s, 1);
        const bool tagged = sqlite3_column_type(s, 1) == SQLITE_INTEGER;
        const int value_type = sqlite3_column_type(s, 2);
        const int64_t number = sqlite3_column_int64(s, 2);
        const bool int32 = value_type == SQLITE_INTEGER &&
                           number >= std::numeric_limits<int32_t>::min() &&
                           number <= std::numeric_limits<int32_t>::max();
        StoreValue value;
        if (!tagged) return value;
        if (type == Tag(int32_t{}) && int32) {
            value = static_cast<int32_t>(number);
        } else if (type == Tag(float{}) && int32) {
            value = BitsFloat(static_cast<int32_t>(number));
        } else if (type == Tag(std::string_view{}) && value_type == SQLITE_TEXT) {
            value.emplace<std::string>(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)),
                                       static_cast<size_t>(sqlite3_column_bytes(s, 2)));
        }
        return value;
    }

    // Steps a write statement to completion; the statement is left reset for its next use.
    // False (with the reason in `error`) when the disk refused it.
    bool Run(sqlite3_stmt* stmt, std::string& error) const {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) error = sqlite3_errmsg(db.get());
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    }

    // Writes the cached value of key (a delete when it has none) in the current transaction.
    bool WriteCached(const std::string& key, std::string& error) const {
        const auto it = cache.find(key);
        if (it == cache.end()) {
            BindText(erase.get(), 1, key);
            return Run(erase.get(), error);
        }
        sqlite3_stmt* s = upsert.get();
        BindText(s, 1, key);
        sqlite3_bind_int(s, 2, static_cast<int>(StoreTypeOf(it->second)));
        if (const auto* i = std::get_if<int32_t>(&it->second)) BindValue(s, 3, *i);
        if (const auto* f = std::get_if<float>(&it->second)) BindValue(s, 3, *f);
        if (const auto* t = std::get_if<std::string>(&it->second)) BindValue(s, 3, *t);
        return Run(s, error);
    }

    bool TryExec(const char* sql, std::string& error) const {
        const int rc = sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) error = sqlite3_errmsg(db.get());
        return rc == SQLITE_OK;
    }

    void MarkUnsaved(std::string_view key) {
        const auto it = std::find(unsaved.begin(), unsaved.end(), key);
        if (it != unsaved.end()) unsaved.erase(it);
        unsaved.emplace_back(key);
    }

    // Said once when saving stops, not at every retry.
    void SavingStopped(const std::string& error) const {
        log::Warning(log::Cat("cannot save progress to store ", file.string(), " (", error,
                              "): the game goes on and saves once the disk takes writes"));
    }

    // Every unsaved key in one transaction, so a refusal half-way leaves the file as it was.
    bool Flush() {
        if (unsaved.empty()) return true;
        std::string error;
        bool ok = TryExec("BEGIN IMMEDIATE", error);
        for (size_t i = 0; ok && i < unsaved.size(); ++i) ok = WriteCached(unsaved[i], error);
        if (ok) ok = TryExec("COMMIT", error);
        // SQLite may have rolled back by itself (a full disk does that).
        if (!ok && !sqlite3_get_autocommit(db.get())) {
            sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
        if (!ok) return false;
        log::Info(log::Cat("progress is saved again to store ", file.string(), " (", unsaved.size(),
                           unsaved.size() == 1 ? " key" : " keys", " written)"));
        unsaved.clear();
        return true;
    }

    // The key's new value is in `cache`: writes it, or keeps it unsaved.
    void Save(const std::string& key) {
        if (!unsaved.empty()) {
            MarkUnsaved(key);
            Flush();
            return;
        }
        std::string error;
        if (!WriteCached(key, error)) {
            SavingStopped(error);
            MarkUnsaved(key);
        }
    }

    void Notify(std::string_view key, const StoreValue& value) const {
        if (observer) observer(key, value);
    }

    template <class T>
    const T* Find(std::string_view key) const {
        const auto it = cache.find(key);
        return it == cache.end() ? nullptr : std::get_if<T>(&it->second);
    }

    template <class V>
    void Set(std::string_view key, V value) {
        auto it = cache.find(key);
        // Rewriting the value the file (or the unsaved list) already holds would only grow
        // the log.
        if (it == cache.end() || !Holds(it->second, value)) {
            if (it == cache.end()) it = cache.emplace(std::string(key), StoreValue()).first;
            Assign(it->second, value);
            Save(it->first);
        }
        Notify(it->first, it->second);
    }
};

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Store::Store(Store&&) noexcept = default;
Store& Store::operator=(Store&&) noexcept = default;
Store::~Store() = default;

Store Store::Open(const fs::path& file) {
    PrepareLocation(file);
    auto impl = std::make_unique<Impl>(file);
    DamagedFile damage;
    try {
        impl->Load();
        return Store(std::move(impl));
    } catch (DamagedFile& caught) {
        damage = std::move(caught);
        // Kept to one log line.
        std::replace(damage.reason.begin(), damage.reason.end(), '\n', ' ');
    }
    impl.reset();  // closes the file before it is renamed
    const fs::path aside = MoveAside(file);
    impl = std::make_unique<Impl>(file);
    try {
        impl->Load(damage.kept);
    } catch (const DamagedFile& again) {
        throw StoreError(log::Cat("cannot create store ", file.string(), ": ", again.reason,
                                  " (the old file is at ", aside.string(), ")"));
    }
    const size_t kept = damage.kept.size();
    log::Warning(log::Cat(
        "store ", file.string(), " is not a sound store (", damage.reason, "); moved it to ",
        aside.string(),
        kept == 0 ? std::string(" and starting empty")
                  : log::Cat(" and carried its ", kept, kept == 1 ? " good entry" : " good entries",
                             " into a new store")));
    for (const DroppedEntry& dropped : damage.dropped) {
        log::Warning(log::Cat("store ", file.string(), ": dropped ",
                              dropped.key.empty() ? std::string("an entry")
                                                  : log::Cat("entry ", QuoteKey(dropped.key)),
                              " (", dropped.why, "); it is kept in ", aside.string()));
    }
    return Store(std::move(impl));
}

int32_t Store::GetInt(std::string_view key, int32_t def) const {
    const auto* value = impl_->Find<int32_t>(key);
    return value ? *value : def;
}

float Store::GetFloat(std::string_view key, float def) const {
    const auto* value = impl_->Find<float>(key);
    return value ? *value : def;
}

std::string Store::GetString(std::string_view key, std::string_view def) const {
    const auto* value = impl_->Find<std::string>(key);
    return value ? *value : std::string(def);
}

bool Store::HasKey(std::string_view key) const {
    return impl_->cache.find(key) != impl_->cache.end();
}

StoreValue Store::Get(std::string_view key) const {
    auto it = impl_->cache.find(key);
    return it == impl_->cache.end() ? StoreValue{} : it->second;
}

void Store::SetInt(std::string_view key, int32_t value) {
    impl_->Set(key, value);
}
void Store::SetFloat(std::string_view key, float value) {
    impl_->Set(key, value);
}
void Store::SetString(std::string_view key, std::string_view value) {
    impl_->Set(key, value);
}

void Store::DeleteKey(std::string_view key) {
    const auto it = impl_->cache.find(key);
    if (it != impl_->cache.end()) {
        impl_->cache.erase(it);
        impl_->Save(std::string(key));
    }
    impl_->Notify(key, StoreValue());
}

void Store::DeleteAll() {
    Impl& s = *impl_;
    if (s.cache.empty()) return;
    const auto removed = std::move(s.cache);
    s.cache.clear();
    // Every key of the file is in `removed` or already unsaved, so once refused, deleting
    // each of them one by one leaves the file empty as well.
    std::string error;
    if (!s.unsaved.empty()) {
        for (const auto& entry : removed) s.MarkUnsaved(entry.first);
        s.Flush();
    } else if (!s.Run(s.erase_all.get(), error)) {
        s.SavingStopped(error);
        for (const auto& entry : removed) s.MarkUnsaved(entry.first);
    }
    for (const auto& entry : removed) s.Notify(entry.first, StoreValue());
}

size_t Store::Unsaved() const {
    return impl_->unsaved.size();
}

bool Store::Flush() {
    return impl_->Flush();
}

std::vector<StoreEntry> Store::Entries() const {
    std::vector<StoreEntry> entries;
    entries.reserve(impl_->cache.size());
    for (const auto& [key, value] : impl_->cache) entries.push_back({key, value});
    return entries;
}

void Store::SetObserver(Observer observer) {
    impl_->observer = std::move(observer);
}

const fs::path& Store::Path() const {
    return impl_->file;
}

}  // namespace kw
