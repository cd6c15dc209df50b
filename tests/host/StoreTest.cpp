/*
 * Runs Store against a database file in a fresh temporary folder per test, and mostly checks
 * twice: on the live store, then after closing and reopening it, which shows what reached the
 * disk. Damaged or foreign files are made with raw bytes or a plain SQLite connection; opening
 * them must move the file to a ".corrupt-" name, warn on stderr and carry over the entries that
 * can still be trusted. A store must be closed, by leaving its scope or by reset(), before the
 * same file is opened again, because a second open throws while the first is alive. Locations that
 * cannot be used must throw StoreError and move nothing.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>

#include "host/platform/Store.h"

namespace kw {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Copies the raw bytes so floats can be compared by pattern: under == a NaN never equals itself,
// and -0.0 equals 0.0 although their sign bits differ.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Binary mode keeps each byte as it is, which the before-and-after comparisons of moved files
// depend on. A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed by the end of the statement and the bytes
// are in the file when the function returns.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A store big enough to span many pages, closed so that it all sits in the main file.
void WriteBigStore(const fs::path& file) {
    Store store = Store::Open(file);
    for (int i = 0; i < 300; ++i) {
        // 300 values of 200 bytes make 60,000 bytes, well past the first 12,288 that the
        // overwriting damage below reaches into. Key 27 gets 200 times 'b', since 27 % 26 is 1.
        store.SetString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
    }
}

// Runs SQL on a plain SQLite connection, to build files the store did not write.
void RunSql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // A fatal assertion leaves only this helper, not the test that called it; the test goes on
    // with whatever file is there.
    ASSERT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // sqlite3_exec runs all the statements in the string in order and stops at the first that
    // fails, so one call can build a whole schema.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    // The error text is allocated by SQLite and must go back through its own free, which accepts
    // null when there was no error.
    sqlite3_free(error);
    sqlite3_close(db);
}

// GoogleTest builds a new fixture object for each test, so no two tests share a folder or a store
// file.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place with a unique suffix, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/kw-store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Sets only the path. The file itself appears when a test writes it or opens a store
        // there.
        file_ = dir_ / "store.db";
    }
    // Runs after the test body has returned, so stores local to the body are already closed when
    // the folder goes.
    void TearDown() override { fs::remove_all(dir_); }

    // Files the store renamed aside, sorted.
    std::vector<fs::path> Aside() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
                out.push_back(entry.path());
            }
        }
        // Directory iteration has no defined order. Sorting also puts a moved main file directly
        // before its "-wal" companion, since a name sorts ahead of any longer name that starts
        // with it.
        std::sort(out.begin(), out.end());
        return out;
    }

    // The main files among them (without the -wal files that travel with them).
    std::vector<fs::path> AsideStores() const {
        std::vector<fs::path> out;
        for (const fs::path& path : Aside()) {
            const std::string name = path.string();
            // The length test comes first because size() is unsigned: for a name shorter than four
            // characters, size() - 4 would wrap to a huge position.
            if (name.size() < 4 || name.compare(name.size() - 4, 4, "-wal") != 0)
                out.push_back(path);
        }
        return out;
    }

    fs::path dir_;
    fs::path file_;
};

// The table covers both int32_t limits, floats with special bit patterns, and strings and keys
// with embedded NULs or no characters at all. The same check runs on the live store and on a
// reopened one, so a value that is right in memory but wrong on disk shows up.
TEST_F(StoreTest, ValuesRoundTripBitExactAndSurviveReopen) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::pair<std::string, StoreValue>> cases = {
        {"zero", int32_t{0}},
        {"minus", int32_t{-1}},
        {"min", std::numeric_limits<int32_t>::min()},
        {"max", std::numeric_limits<int32_t>::max()},
        {"_money", 1500.4f},
        {"tenth", 0.1f},
        {"negzero", -0.0f},
        {"huge", 3.4e38f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"inf", -std::numeric_limits<float>::infinity()},
        {"nan", nan},
        {"empty", ""s},
        {"text", "line one\nline \"two\"\t'three' ключ"s},
        {"nul", "a\0b"s},
        {"long", std::string(100000, 'x')},
        // Composed keys must stay distinct, whatever their shared prefixes.
        {"Level3", int32_t{3}},
        {"Level_Line3", int32_t{33}},
        {"timer3", 3.5f},
        {"timerRampage", "on"s},
        {"", int32_t{42}},
        {"a\0b"s, int32_t{7}},
        {"a", int32_t{8}},
    };
    // The fallbacks passed here (99, 9.0f, "def") occur nowhere in the table, so a missing key or
    // a wrong type cannot pass for a stored value.
    auto check = [&](const Store& store) {
        for (const auto& [key, value] : cases) {
            SCOPED_TRACE("key '" + key + "'");
            EXPECT_TRUE(store.HasKey(key));
            if (const auto* i = std::get_if<int32_t>(&value)) {
                EXPECT_EQ(store.GetInt(key, 99), *i);
            }
            if (const auto* f = std::get_if<float>(&value)) {
                EXPECT_EQ(Bits(store.GetFloat(key, 9.0f)), Bits(*f));
            }
            if (const auto* s = std::get_if<std::string>(&value)) {
                EXPECT_EQ(store.GetString(key, "def"), *s);
            }
        }
        // "Level" was never written but begins two stored keys, so this fails if lookup ever
        // matches by prefix.
        EXPECT_FALSE(store.HasKey("Level"));
        EXPECT_EQ(store.GetInt("absent"), 0);
        EXPECT_EQ(store.GetInt("absent", -5), -5);
        EXPECT_EQ(Bits(store.GetFloat("absent")), Bits(0.0f));
        EXPECT_EQ(store.GetFloat("absent", 2.5f), 2.5f);
        EXPECT_EQ(store.GetString("absent"), "");
        EXPECT_EQ(store.GetString("absent", "def"), "def");
    };
    {
        Store store = Store::Open(file_);
        for (const auto& [key, value] : cases) {
            if (const auto* i = std::get_if<int32_t>(&value)) store.SetInt(key, *i);
            if (const auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
            if (const auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
        }
        check(store);
        // +0.0 == -0.0, but the write must still replace the stored sign.
        store.SetFloat("negzero", 0.0f);
        // Puts back the value the table expects. If this write were skipped because the two zeros
        // compare equal, the file would keep +0.0 and the bit comparison after reopening would
        // fail.
        store.SetFloat("negzero", -0.0f);
    }
    check(Store::Open(file_));
    EXPECT_TRUE(Aside().empty());
}

// Goes through all nine ordered pairs of the three types, same-type overwrites included. Each
// writer stores some form of 5, so a getter that converted between types would return 5 where the
// fallback is expected.
TEST_F(StoreTest, ReadingAnotherTypeGivesTheDefaultAndWritesReplaceTheType) {
    struct Case {
        const char* name;
        // The lambdas in the table capture nothing, which is what lets them convert to a plain
        // function pointer.
        void (*write)(Store&);
        StoreType type;
    };
    const Case cases[] = {
        {"int", [](Store& s) { s.SetInt("k", 5); }, StoreType::Int},
        {"float", [](Store& s) { s.SetFloat("k", 5.0f); }, StoreType::Float},
        {"string", [](Store& s) { s.SetString("k", "5"); }, StoreType::String},
    };
    {
        Store store = Store::Open(file_);
        for (const Case& first : cases) {
            for (const Case& second : cases) {
                SCOPED_TRACE(std::string(first.name) + " then " + second.name);
                first.write(store);
                second.write(store);
                // Only the getter for the type written last may return 5; the other two must give
                // their fallback even though the key exists.
                EXPECT_EQ(store.GetInt("k", -1), second.type == StoreType::Int ? 5 : -1);
                EXPECT_EQ(store.GetFloat("k", -1.0f),
                          second.type == StoreType::Float ? 5.0f : -1.0f);
                EXPECT_EQ(store.GetString("k", "-"), second.type == StoreType::String ? "5" : "-");
                const auto entries = store.Entries();
                // One entry, not two: the second write replaces the first instead of standing
                // beside it. The assertion is fatal because the next line reads entries[0].
                ASSERT_EQ(entries.size(), 1u);
                EXPECT_EQ(StoreTypeOf(entries[0].value), second.type);
            }
        }
        // Ends on a change of type, so that the reopened store proves the new type was saved along
        // with the new value.
        store.SetInt("k", 1);
        store.SetString("k", "now a string");
    }
    Store reopened = Store::Open(file_);
    EXPECT_EQ(reopened.GetInt("k", -1), -1);
    EXPECT_EQ(reopened.GetString("k"), "now a string");
}

// Covers three lifetimes of one file: a single delete must still hold in the second, and a clear
// followed by a write must leave just that write in the third.
TEST_F(StoreTest, DeletesAreDurable) {
    {
        Store store = Store::Open(file_);
        store.SetInt("keep", 1);
        store.SetFloat("drop", 2.0f);
        store.SetString("other", "x");
        store.DeleteKey("drop");
        // Deleting a key that does not exist is accepted and changes nothing; the next lifetime
        // still finds its two entries.
        store.DeleteKey("never-there");
        EXPECT_FALSE(store.HasKey("drop"));
        EXPECT_EQ(store.GetFloat("drop", -1.0f), -1.0f);
    }
    {
        Store store = Store::Open(file_);
        EXPECT_FALSE(store.HasKey("drop"));
        EXPECT_EQ(store.GetInt("keep"), 1);
        EXPECT_EQ(store.Entries().size(), 2u);
        store.DeleteAll();
        EXPECT_TRUE(store.Entries().empty());
        EXPECT_FALSE(store.HasKey("keep"));
        // Written after the clear in the same session, so the reopen also shows that the two reach
        // the disk in the right order.
        store.SetInt("after", 3);
    }
    Store store = Store::Open(file_);
    ASSERT_EQ(store.Entries().size(), 1u);
    EXPECT_EQ(store.GetInt("after"), 3);
}

// Keys sort by byte value: 'B' is 0x42, '_' is 0x5F, 'a' is 0x61 and 'b' is 0x62. Capitals
// therefore come before the underscore and lowercase after it, whatever the order of the writes.
TEST_F(StoreTest, EntriesAreSortedByKeyWithTheirTypes) {
    Store store = Store::Open(file_);
    store.SetString("b", "two");
    store.SetFloat("_money", 1500.4f);
    store.SetInt("a", 1);
    store.SetInt("B", 0);
    const auto entries = store.Entries();
    std::vector<std::string> listed;
    for (const auto& e : entries)
        listed.push_back(e.key + ":" + StoreTypeName(StoreTypeOf(e.value)));
    EXPECT_EQ(listed, (std::vector<std::string>{"B:int", "_money:float", "a:int", "b:string"}));
    EXPECT_EQ(std::get<float>(entries[1].value), 1500.4f);
    // A default-built StoreValue has the type name "none", the same name an observer gets for a
    // deleted key.
    EXPECT_EQ(StoreTypeName(StoreTypeOf(StoreValue())), "none"s);
}

// Each notification becomes one "key=type:value" line, so the final comparison checks the number
// of calls, their order and their content together.
TEST_F(StoreTest, ObserverSeesEveryWriteWithItsNewValue) {
    Store store = Store::Open(file_);
    std::vector<std::string> seen;
    store.SetObserver([&](std::string_view key, const StoreValue& value) {
        std::ostringstream line;
        line << key << '=' << StoreTypeName(StoreTypeOf(value)) << ':';
        std::visit(
            [&](const auto& v) {
                // std::monostate, which marks a deletion, cannot be streamed. if constexpr drops
                // the output for that alternative at compile time, so its line ends at the colon,
                // as in "wave=none:".
                if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) line << v;
            },
            value);
        seen.push_back(line.str());
    });
    store.SetFloat("_money", 1500.5f);
    store.SetFloat("_money", 1500.5f);  // unchanged, but still a write the game made
    store.SetInt("wave", 3);
    store.SetString("name", "keep");
    store.DeleteKey("wave");
    // Clearing reports each key still present, in key order: "wave" is already gone, so "_money"
    // and "name" follow.
    store.DeleteAll();
    // An empty function removes the observer, which is why the write to "quiet" must not appear in
    // the list.
    store.SetObserver({});
    store.SetInt("quiet", 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"_money=float:1500.5", "_money=float:1500.5",
                                              "wave=int:3", "name=string:keep",
                                              "wave=none:", "_money=none:", "name=none:"}));
}

// Ways a file at the store's path can fail to be a store.
struct Damage {
    // Becomes the last part of the test's name, so it may hold only characters GoogleTest accepts
    // there, such as letters and digits.
    const char* name;
    // Gets a path where nothing exists yet and must leave a closed file there, since the test
    // reads and opens it right afterwards.
    void (*make)(const fs::path& file);
};

// Runs its test body once per Damage, each time with the fresh folder that StoreTest sets up.
class DamagedStoreTest : public StoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsMovedAsideWithOneWarningAndOpensEmpty) {
    GetParam().make(file_);
    // Taken before the open, to show later that the damaged file was moved aside byte for byte and
    // not altered on the way.
    const std::string original = ReadFile(file_);
    // A log beside the database belongs to the damaged file, so it has to move along and not stay
    // next to the new store that takes over the name.
    WriteFile(fs::path(file_.string() + "-wal"), "stale log");

    testing::internal::CaptureStderr();
    // An optional lets the store be opened inside the capture, outlive it, and be closed by
    // reset() before the file is opened again.
    std::optional<Store> store;
    store.emplace(Store::Open(file_));
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(store->Entries().empty());
    const auto aside = Aside();
    ASSERT_EQ(aside.size(), 2u) << log;
    // Safe to index after the fatal size check; the main file sorts before its "-wal" companion.
    const fs::path moved = aside[0];
    EXPECT_EQ(aside[1], moved.string() + "-wal");
    EXPECT_EQ(ReadFile(moved), original);
    // What remains is the suffix after "store.db". Only its length is compared, 24 characters, so
    // the test does not depend on the clock; a counter added to the name would make it longer.
    const std::string stamp = moved.filename().string().substr(std::string("store.db").size());
    EXPECT_EQ(stamp.size(), std::string(".corrupt-YYYYMMDD-HHMMSS").size()) << stamp;

    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(log.rfind("[warning] ", 0), 0u) << log;
    // The new name starts with the old path too. The trailing space makes sure the original path
    // itself is mentioned, not just the beginning of the moved one.
    EXPECT_NE(log.find(file_.string() + " "), std::string::npos) << log;
    EXPECT_NE(log.find(moved.string()), std::string::npos) << log;

    store->SetInt("fresh", 1);
    // Closes the replacement first, because opening a file that is still in use throws.
    store.reset();
    testing::internal::CaptureStderr();
    // The replacement must be an ordinary store: it keeps the new entry, reopens without a word
    // and moves nothing more aside.
    EXPECT_EQ(Store::Open(file_).GetInt("fresh"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Aside().size(), 2u);
}

const Damage kDamages[] = {
    {"Garbage",
     [](const fs::path& file) {
         std::string bytes(8192, '\0');
         // A fixed formula gives the same bytes on each run. They begin 0, 138, so the file does
         // not start with SQLite's header text.
         for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7919 % 251);
         WriteFile(file, bytes);
     }},
    {"ShortText", [](const fs::path& file) { WriteFile(file, "not a store"); }},
    {"TruncatedToHalf",
     [](const fs::path& file) {
         WriteBigStore(file);
         // The header page survives and still describes the full database, while the later pages
         // it counts on are gone.
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"TruncatedInHeader",
     [](const fs::path& file) {
         WriteBigStore(file);
         // SQLite's file header is 100 bytes long, so 60 bytes keep its opening text but cut the
         // header itself short.
         fs::resize_file(file, 60);
     }},
    {"OverwrittenPages",
     [](const fs::path& file) {
         WriteBigStore(file);
         std::string bytes = ReadFile(file);
         // Leaves the first 4096 bytes alone, so the file still begins like a real database and
         // the damage only shows further in.
         for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = char(i * 31 % 256);
         WriteFile(file, bytes);
     }},
    {"OtherDatabase",
     [](const fs::path& file) {
         // A healthy SQLite file, but with another program's table and no entries table: being
         // readable is not enough to be taken for a store.
         RunSql(file,
                "CREATE TABLE players(id INTEGER PRIMARY KEY, name TEXT);"
                "INSERT INTO players(name) VALUES('someone');");
     }},
    {"WrongColumns",
     [](const fs::path& file) {
         // The table has the expected name but no type column, so its row cannot be carried over
         // and the new store must be empty.
         RunSql(file,
                "PRAGMA application_id=1264014164;"  // ours
                "CREATE TABLE entries(key TEXT PRIMARY KEY, value);"
                "INSERT INTO entries VALUES('_money', 1500);");
     }},
    {"WrongColumnType",
     [](const fs::path& file) {
         // The column names are right, but value is declared TEXT. SQLite would turn numbers
         // stored in such a column into text, so the declaration has to be checked as well as the
         // names.
         RunSql(file,
                "PRAGMA application_id=1264014164;"
                "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
                " value TEXT NOT NULL) WITHOUT ROWID;");
     }},
};

// Names each run after its damage, so a failure reads "Garbage" or "ShortText" and not a bare
// index.
INSTANTIATE_TEST_SUITE_P(Variants, DamagedStoreTest, ::testing::ValuesIn(kDamages),
                         [](const auto& each) { return std::string(each.param.name); });

// Every entry as "key=value", sorted by key.
std::vector<std::string> Listed(const Store& store) {
    // Takes its order from Entries() and does no sorting of its own. Strings come out in quotes,
    // as in username="keeper", so text and numbers stay distinct.
    std::vector<std::string> out;
    for (const auto& e : store.Entries()) out.push_back(e.key + "=" + FormatStoreValue(e.value));
    return out;
}

size_t CountLines(const std::string& log) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), '\n'));
}

// Steps on by one character after each hit, so overlapping matches count too: "aa" is found twice
// in "aaa".
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Swaps the first two cell pointers of the entries table's root page (a leaf in a small
// store): four bytes, after which every cell is intact but two keys are out of order, so
// lookups by key miss them while the quick check still passes.
void SwapFirstTwoKeys(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    // Returns the first column of the first row, or -1 if the statement fails or has no row. The
    // two checks after the close reject that -1 before it is used in an offset.
    auto query = [db](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        int64_t value = -1;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            value = sqlite3_column_int64(stmt, 0);
        }
        sqlite3_finalize(stmt);
        return value;
    };
    const int64_t page_size = query("PRAGMA page_size");
    const int64_t root = query("SELECT rootpage FROM sqlite_master WHERE name = 'entries'");
    // The connection must be gone before the file is rewritten behind SQLite's back.
    sqlite3_close(db);
    ASSERT_GT(page_size, 0);
    ASSERT_GT(root, 0);
    std::string bytes = ReadFile(file);
    // SQLite numbers pages from 1, so root page 2 with 4096-byte pages starts at offset 4096. Page
    // 1 also carries the 100-byte file header, which its page content has to skip.
    const size_t page = static_cast<size_t>((root - 1) * page_size) + (root == 1 ? 100 : 0);
    // 0x0a marks a leaf page of an index b-tree, the form SQLite uses for WITHOUT ROWID tables. On
    // any other kind of page the offsets below would hit the wrong bytes.
    ASSERT_EQ(bytes[page], '\x0a') << "the root is not a leaf of keys";
    // Offset 4 is the low byte of the page's two-byte cell count.
    ASSERT_GE(bytes[page + 4], 2) << "fewer than two cells";
    // A leaf's page header takes 8 bytes, then come the two-byte cell pointers. Swapping bytes 8
    // and 9 with 10 and 11 turns the order a, b, c, d into b, a, c, d.
    std::swap(bytes[page + 8], bytes[page + 10]);
    std::swap(bytes[page + 9], bytes[page + 11]);
    WriteFile(file, bytes);
}

TEST_F(StoreTest, KeysOutOfOrderAreRefusedAndEveryIntactEntryCarried) {
    {
        Store store = Store::Open(file_);
        // Gives the keys the values 1 to 4: 'c' - 'a' + 1 is 3.
        for (const char* key : {"a", "b", "c", "d"}) store.SetInt(key, key[0] - 'a' + 1);
    }
    SwapFirstTwoKeys(file_);
    // What the damaged order does to a writer that trusts it: the existing "b" is not found,
    // so a second "b" goes in beside it.
    RunSql(file_, "INSERT INTO entries VALUES('b', 1, 20)");
    // Read after both edits, because the file set aside must match the damaged state, second "b"
    // included.
    const std::string original = ReadFile(file_);

    testing::internal::CaptureStderr();
    std::optional<Store> store;
    store.emplace(Store::Open(file_));
    const std::string log = testing::internal::GetCapturedStderr();

    const auto aside = AsideStores();
    ASSERT_EQ(aside.size(), 1u) << log;
    EXPECT_EQ(ReadFile(aside[0]), original);
    EXPECT_NE(log.find("integrity"), std::string::npos) << log;
    EXPECT_NE(log.find(aside[0].string()), std::string::npos) << log;
    // Two stored values for one key: neither can be trusted to be the last one written.
    EXPECT_EQ(Occurrences(log, "'b'"), 1u) << log;
    // One line for the move and one for the key that was dropped.
    EXPECT_EQ(CountLines(log), 2u) << log;
    EXPECT_EQ(Listed(*store), (std::vector<std::string>{"a=1", "c=3", "d=4"}));

    // Changes, deletes and adds back entries in the replacement, including the dropped "b". The
    // reopen then shows that it works normally and is not refused again.
    store->SetInt("a", 10);
    store->DeleteKey("c");
    store->SetInt("b", 2);
    store.reset();
    testing::internal::CaptureStderr();
    store.emplace(Store::Open(file_));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Listed(*store), (std::vector<std::string>{"a=10", "b=2", "d=4"}));
    EXPECT_EQ(AsideStores().size(), 1u);
}

// Each case leaves the four entries readable but changes the schema around them. The file must be
// set aside with one warning, and the new store must hold all four entries and none of the extra
// schema.
TEST_F(StoreTest, SchemaObjectsOtherThanOursAreRefusedAndTheEntriesCarried) {
    struct Case {
        const char* name;
        const char* sql;
    };
    const Case cases[] = {
        // Deletes every second key written, behind the store's in-memory copy.
        {"trigger",
         "CREATE TRIGGER thin AFTER INSERT ON entries WHEN (SELECT count(*) FROM entries) % 2 = 0 "
         "BEGIN DELETE FROM entries WHERE key = NEW.key; END;"},
        {"index", "CREATE INDEX by_value ON entries(value);"},
        {"view", "CREATE VIEW money AS SELECT value FROM entries WHERE key = 'k0';"},
        {"table", "CREATE TABLE notes(text);"},
        // The same columns, but keys that differ only in case would overwrite each other.
        {"case-folding keys",
         "ALTER TABLE entries RENAME TO old;"
         "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL COLLATE NOCASE, type INTEGER NOT "
         "NULL, value NOT NULL) WITHOUT ROWID;"
         "INSERT INTO entries SELECT * FROM old; DROP TABLE old;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so leftovers of the previous case would spoil the count of
        // files set aside.
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        {
            Store store = Store::Open(file_);
            for (int i = 0; i < 4; ++i) store.SetInt("k" + std::to_string(i), i);
        }
        RunSql(file_, c.sql);

        testing::internal::CaptureStderr();
        std::optional<Store> store;
        store.emplace(Store::Open(file_));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(AsideStores().size(), 1u) << log;
        // The move is the only thing to report, as no entry is dropped.
        EXPECT_EQ(CountLines(log), 1u) << log;
        EXPECT_EQ(Listed(*store), (std::vector<std::string>{"k0=0", "k1=1", "k2=2", "k3=3"}));

        // Shows that neither the trigger nor the case folding came along. With the trigger, n0
        // would make five rows and stay, while n1, N1 and n2 would each make six and be deleted;
        // with folding, N1 would overwrite n1.
        for (const char* key : {"n0", "n1", "N1", "n2"}) store->SetInt(key, 7);
        store.reset();
        testing::internal::CaptureStderr();
        store.emplace(Store::Open(file_));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // Four carried entries and four new ones.
        EXPECT_EQ(store->Entries().size(), 8u);
        EXPECT_EQ(store->GetInt("N1"), 7);
        EXPECT_EQ(AsideStores().size(), 1u);
    }
}

TEST_F(StoreTest, BadEntriesAreDroppedOneLineEachAndTheRestCarried) {
    {
        Store store = Store::Open(file_);
        store.SetInt("ok", 1);
        store.SetFloat("_money", 1500.5f);
        store.SetString("username", "keeper");
    }
    // Adds six rows beside the three good ones, each with a type and value that do not fit or a
    // key that is no string. 4294967296 is 2 to the 32nd, beyond int32_t, and x'6b6579' is a blob
    // key.
    RunSql(file_,
           "INSERT INTO entries VALUES('odd', 9, 1), ('big', 1, 4294967296),"
           " ('textmoney', 2, 'lots'), ('numname', 3, 5), ('real', 1, 2.5),"
           " (x'6b6579', 1, 1);");
    const std::string original = ReadFile(file_);

    testing::internal::CaptureStderr();
    std::optional<Store> store;
    store.emplace(Store::Open(file_));
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(Listed(*store),
              (std::vector<std::string>{"_money=1500.5", "ok=1", "username=\"keeper\""}));
    const auto aside = AsideStores();
    ASSERT_EQ(aside.size(), 1u) << log;
    EXPECT_EQ(ReadFile(aside[0]), original);
    // The move, then one line for each dropped entry.
    EXPECT_EQ(CountLines(log), 7u) << log;
    EXPECT_EQ(Occurrences(log, "[warning] "), 7u) << log;
    // Five of the six bad rows can be found by their quoted key, each named exactly once; the row
    // with the blob key is left out of this loop.
    for (const char* key : {"'odd'", "'big'", "'textmoney'", "'numname'", "'real'"}) {
        EXPECT_EQ(Occurrences(log, key), 1u) << key << "\n" << log;
    }
    EXPECT_NE(log.find("not text"), std::string::npos) << log;

    store.reset();
    testing::internal::CaptureStderr();
    // The bad rows were not copied into the new file, so the next open finds three entries and has
    // nothing to report.
    EXPECT_EQ(Store::Open(file_).Entries().size(), 3u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// SQLite treats a file of zero bytes as a new database, so this counts neither as damage nor as
// something to warn about.
TEST_F(StoreTest, EmptyFileOpensAsEmptyStore) {
    WriteFile(file_, "");
    testing::internal::CaptureStderr();
    {
        Store store = Store::Open(file_);
        EXPECT_TRUE(store.Entries().empty());
        store.SetInt("a", 1);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(Aside().empty());
    EXPECT_EQ(Store::Open(file_).GetInt("a"), 1);
}

TEST_F(StoreTest, AsideNameGetsACounterRatherThanOverwriting) {
    // Take the plain names for the next few seconds so that the move has to count.
    std::vector<fs::path> taken;
    // Claims the names for the current second and the three after it, so a move within that time
    // finds its plain name taken even if the clock ticks over.
    for (std::time_t t = std::time(nullptr); taken.size() < 4; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        taken.push_back(file_.string() + ".corrupt-" + stamp);
        WriteFile(taken.back(), "earlier");
    }
    WriteFile(file_, "garbage garbage garbage");
    testing::internal::CaptureStderr();
    Store::Open(file_);
    // The text is not needed, but this call is what ends the capture and gives stderr back.
    testing::internal::GetCapturedStderr();
    const auto aside = Aside();
    ASSERT_EQ(aside.size(), taken.size() + 1);
    for (const auto& path : taken) EXPECT_EQ(ReadFile(path), "earlier");
    bool found = false;
    for (const auto& path : aside) {
        if (ReadFile(path) == "garbage garbage garbage") {
            found = true;
            // Counting starts at 2, so a move onto a taken name ends in "-2" after the time stamp.
            EXPECT_EQ(path.string().substr(path.string().size() - 2), "-2") << path;
        }
    }
    EXPECT_TRUE(found);
}

// A location that cannot hold a file is an error for the caller, unlike a damaged file, which is
// replaced. No exception other than StoreError is caught here, so a different type fails the test.
TEST_F(StoreTest, UnusableLocationThrowsStoreErrorNamingThePath) {
    // A regular file where the path needs a folder, so "sub" cannot be created beneath it. The
    // message is expected to name that folder and not the store file.
    WriteFile(dir_ / "plain", "a file, not a folder");
    fs::create_directories(dir_ / "folder.db");
    struct Case {
        const char* name;
        fs::path path;
        fs::path named;  // the path the message must mention
    };
    const Case cases[] = {
        {"folder under a file", dir_ / "plain" / "sub" / "store.db", dir_ / "plain" / "sub"},
        {"path is a folder", dir_ / "folder.db", dir_ / "folder.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Store::Open(c.path);
            ADD_FAILURE() << "opened";
        } catch (const StoreError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named.string()), std::string::npos) << e.what();
        }
    }
    // The folder at the store's path must stay where it is and not be renamed as if it were a
    // damaged store.
    EXPECT_TRUE(fs::is_directory(dir_ / "folder.db"));
    EXPECT_TRUE(Aside().empty());
}

TEST_F(StoreTest, NoWritePermissionThrowsStoreErrorNamingThePath) {
    // Permission bits do not stop root, so the opens below would succeed.
    if (geteuid() == 0) GTEST_SKIP() << "root can write anywhere";
    Store::Open(file_).SetInt("a", 1);
    // Leaves an intact store that can be read but not written; it must be refused and not moved
    // aside as damaged.
    fs::permissions(file_, fs::perms::owner_read);
    const fs::path locked = dir_ / "locked";
    fs::create_directories(locked);
    // The folder can be listed and entered, but no file can be created in it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    for (const fs::path& path : {file_, locked / "store.db"}) {
        SCOPED_TRACE(path.string());
        try {
            Store::Open(path);
            ADD_FAILURE() << "opened";
        } catch (const StoreError& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
    }
    // Gives the owner full rights again before TearDown removes the folder.
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_TRUE(Aside().empty());
}

// A file held by another store is busy, not damaged: the second open must throw and leave both the
// file and the first store as they were.
TEST_F(StoreTest, SecondOpenOfAFileInUseFailsWithoutTouchingIt) {
    Store first = Store::Open(file_);
    first.SetInt("a", 1);
    try {
        Store::Open(file_);
        ADD_FAILURE() << "opened twice";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("in use"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(file_.string()), std::string::npos) << e.what();
    }
    EXPECT_TRUE(Aside().empty());
    // The first store still accepts writes after the refused open.
    first.SetInt("a", 2);
    EXPECT_EQ(first.GetInt("a"), 2);
}

}  // namespace
}  // namespace kw
