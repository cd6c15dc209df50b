// The saved game as components read it: a value of another type than the reader expects.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "host/platform/Prefs.h"
#include "host/platform/TextFormat.h"
#include "support/TempStore.h"

namespace kw {
namespace {

// The store is filled directly and then read through Prefs, so each key holds a type its reader
// does not ask for. Such a read must neither fail nor convert: it gives the caller's default, or 0
// where none is passed.
TEST(PrefsTest, AReadOfTheWrongTypeWarnsOncePerKeyAndGivesTheDefault) {
    test::TempStore temp;
    Store& store = temp.store();
    store.SetString("_money", "lots");
    store.SetFloat("Level3", 2.5f);
    store.SetInt("username", 7);
    // Results are kept as text so that float, int and string readers share one comparison.
    struct Case {
        const char* key;
        std::function<std::string()> read;
        std::string read_back;
        const char* held;
        const char* asked;
    };
    const Case cases[] = {
        {"_money", [] { return FormatFloat(Prefs::GetFloat("_money")); }, "0", "string", "float"},
        {"Level3", [] { return std::to_string(Prefs::GetInt("Level3", 4)); }, "4", "float", "int"},
        {"username", [] { return Prefs::GetString("username", "anon"); }, "anon", "int", "string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.read(), c.read_back);
        // The value must be the same as before, but this read may add nothing to the log: one
        // newline is expected after both.
        EXPECT_EQ(c.read(), c.read_back);  // a scene reload reads it again
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_EQ(log.rfind("[warning] ", 0), 0u) << log;
        for (const char* part : {c.key, c.held, c.asked}) {
            EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
        }
    }

    // Right types and absent keys are quiet; a new wrong value warns anew.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Prefs::GetString("_money"), "lots");
    EXPECT_EQ(Prefs::GetInt("absent", 3), 3);
    // The write replaces the string, so the float read that follows finds its own type and stays
    // quiet.
    Prefs::SetFloat("_money", 5.0f);
    EXPECT_EQ(Prefs::GetFloat("_money"), 5.0f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The key has warned before, so a warning here shows that writing a value ends the silence.
    Prefs::SetString("_money", "again");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Prefs::GetFloat("_money"), 0.0f);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("_money"), std::string::npos);
}

}  // namespace
}  // namespace kw
