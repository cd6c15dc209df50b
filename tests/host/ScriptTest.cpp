/*
 * Checks how the text of a command script becomes a list of ScriptCommand values and how a fault
 * in it is reported. Two tables carry most of the work: good lines paired with the complete
 * command they must give, and bad scripts paired with the line number and a piece of the error
 * message. The remaining tests cover what a table row cannot show, such as skipped lines, file
 * order, the stop time and reading from disk. Script::Parse takes text and an optional name,
 * Script::Load takes a path, and both report faults as ScriptError. PrintTo is picked up by gtest
 * to print a command when a comparison fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "host/sim/Script.h"

namespace kw {

// Readable failure output for whole-command comparisons.
void PrintTo(const ScriptCommand& c, std::ostream* out) {
    *out << "{line=" << c.line << " time=" << c.time << " kind=" << static_cast<int>(c.kind)
         << " path=" << (c.objectPath ? "\"" + *c.objectPath + "\"" : std::string("none"))
         << " component=" << c.component << " class=" << c.className << " member=" << c.member
         << " hasArg=" << c.hasArg << " arg=\"" << c.arg << "\" quoted=" << c.argQuoted
         << " x=" << c.x << " y=" << c.y << " key=" << c.keyName
         << " app=" << static_cast<int>(c.app) << " clock=" << c.clockDelta
         << " ads=" << static_cast<int>(c.ads) << " print=" << static_cast<int>(c.print)
         << " storeKey=" << c.storeKey << " fsPath=" << c.path << " until=" << c.untilTime
         << " words=\"" << c.words << "\"}";
}

namespace {

using Kind = ScriptCommand::Kind;
using App = ScriptCommand::AppEvent;
using Ads = ScriptCommand::AdsAction;
using Print = ScriptCommand::PrintKind;

// One row of the table of valid input. The rows use designated initializers, which must follow the
// order in which ScriptCommand declares its members, so a new member has to be named at its own
// place in a row. Members that a row leaves out take their defaults: "at 4 press 0 0" names
// neither x nor y, because 0 is what they hold anyway.
struct GoodLine {
    // Must hold exactly one command, since the test compares only the first and requires a count
    // of one.
    const char* text;
    // The object path is optional and is told apart by its leading slash. "at 1.5 call /Field/Base
    // MainBuild TakeDamage 25" sets objectPath, while in "at 0 call MainBuild Hit" the first word
    // is already the component and objectPath stays unset. Quotes around a path allow spaces in
    // its names and are not part of the stored path.
    ScriptCommand expected;  // line 1
};

// One line per command and variant; every field of the result is compared, so a part filled
// into the wrong member or left over from another kind shows up too.
const GoodLine kGoodLines[] = {
    {"at 0 call MainBuild Hit",
     {.line = 1, .kind = Kind::Call, .component = "MainBuild", .member = "Hit"}},
    {"at 1.5 call /Field/Base MainBuild TakeDamage 25",
     {.line = 1,
      .time = 1.5,
      .kind = Kind::Call,
      .objectPath = "/Field/Base",
      .component = "MainBuild",
      .member = "TakeDamage",
      .hasArg = true,
      .arg = "25"}},
    {"at 2 call \"/Field/Spawn Point 1\" spellButton cast_2 -0.5",
     {.line = 1,
      .time = 2,
      .kind = Kind::Call,
      .objectPath = "/Field/Spawn Point 1",
      .component = "spellButton",
      .member = "cast_2",
      .hasArg = true,
      .arg = "-0.5"}},
    {R"(at 2 call vidoeScenes Show "say \"hi\" # not a comment \\ ok")",
     {.line = 1,
      .time = 2,
      .kind = Kind::Call,
      .component = "vidoeScenes",
      .member = "Show",
      .hasArg = true,
      .arg = R"(say "hi" # not a comment \ ok)",
      .argQuoted = true}},
    {"at 2 call Menu Open \"\"",
     {.line = 1,
      .time = 2,
      .kind = Kind::Call,
      .component = "Menu",
      .member = "Open",
      .hasArg = true,
      .argQuoted = true}},
    {"at 3 set field /Field/Base MainBuild _health 12.5",
     {.line = 1,
      .time = 3,
      .kind = Kind::SetField,
      .objectPath = "/Field/Base",
      .component = "MainBuild",
      .member = "_health",
      .hasArg = true,
      .arg = "12.5"}},
    {"at 3 set field Tower _offset (1, 2, 3)",
     {.line = 1,
      .time = 3,
      .kind = Kind::SetField,
      .component = "Tower",
      .member = "_offset",
      .hasArg = true,
      .arg = "(1, 2, 3)"}},
    {"at 3 set static Tutorial isTutorial true",
     {.line = 1,
      .time = 3,
      .kind = Kind::SetStatic,
      .className = "Tutorial",
      .member = "isTutorial",
      .hasArg = true,
      .arg = "true"}},
    {"at 3 set static Marker home 1,2,3",
     {.line = 1,
      .time = 3,
      .kind = Kind::SetStatic,
      .className = "Marker",
      .member = "home",
      .hasArg = true,
      .arg = "1,2,3"}},
    {"at 4 tap 540 960.5", {.line = 1, .time = 4, .kind = Kind::Tap, .x = 540.0f, .y = 960.5f}},
    {"at 4 press 0 0", {.line = 1, .time = 4, .kind = Kind::Press}},
    {"at 4 drag 1080 1920", {.line = 1, .time = 4, .kind = Kind::Drag, .x = 1080, .y = 1920}},
    {"at 4 release .5 7.", {.line = 1, .time = 4, .kind = Kind::Release, .x = 0.5f, .y = 7}},
    {"at 5 tap-object /UI/Shop/Buy",
     {.line = 1, .time = 5, .kind = Kind::TapObject, .objectPath = "/UI/Shop/Buy"}},
    {"at 5 tap-object \"/UI/Spawn Point 1\"",
     {.line = 1, .time = 5, .kind = Kind::TapObject, .objectPath = "/UI/Spawn Point 1"}},
    {"at 6 key N", {.line = 1, .time = 6, .kind = Kind::Key, .keyName = "N"}},
    {"at 6 key T", {.line = 1, .time = 6, .kind = Kind::Key, .keyName = "T"}},
    {"at 6 key Escape", {.line = 1, .time = 6, .kind = Kind::Key, .keyName = "Escape"}},
    {"at 6 key 7", {.line = 1, .time = 6, .kind = Kind::Key, .keyName = "7"}},
    {"at 6 key Back", {.line = 1, .time = 6, .kind = Kind::Key, .keyName = "Back"}},
    {"at 7 app pause", {.line = 1, .time = 7, .kind = Kind::App, .app = App::Pause}},
    {"at 7 app resume", {.line = 1, .time = 7, .kind = Kind::App, .app = App::Resume}},
    {"at 7 app focus", {.line = 1, .time = 7, .kind = Kind::App, .app = App::Focus}},
    {"at 7 app blur", {.line = 1, .time = 7, .kind = Kind::App, .app = App::Blur}},
    {"at 7 app quit", {.line = 1, .time = 7, .kind = Kind::App, .app = App::Quit}},
    {"at 8 clock +3600", {.line = 1, .time = 8, .kind = Kind::Clock, .clockDelta = 3600}},
    {"at 8 clock -0.25", {.line = 1, .time = 8, .kind = Kind::Clock, .clockDelta = -0.25}},
    {"at 9 relaunch", {.line = 1, .time = 9, .kind = Kind::Relaunch}},
    {"at 9 relaunch +600", {.line = 1, .time = 9, .kind = Kind::Relaunch, .clockDelta = 600}},
    {"at 9 relaunch -86400", {.line = 1, .time = 9, .kind = Kind::Relaunch, .clockDelta = -86400}},
    {"at 10 ads fill on", {.line = 1, .time = 10, .kind = Kind::Ads, .ads = Ads::FillOn}},
    {"at 10 ads fill off", {.line = 1, .time = 10, .kind = Kind::Ads, .ads = Ads::FillOff}},
    {"at 10 ads init ok", {.line = 1, .time = 10, .kind = Kind::Ads, .ads = Ads::InitOk}},
    {"at 10 ads init fail", {.line = 1, .time = 10, .kind = Kind::Ads, .ads = Ads::InitFail}},
    {"at 10 ads reward", {.line = 1, .time = 10, .kind = Kind::Ads, .ads = Ads::Reward}},
    {"at 10 ads close", {.line = 1, .time = 10, .kind = Kind::Ads, .ads = Ads::Close}},
    {"at 10 ads fail show", {.line = 1, .time = 10, .kind = Kind::Ads, .ads = Ads::FailShow}},
    {"at 10 ads eu on", {.line = 1, .time = 10, .kind = Kind::Ads, .ads = Ads::EuOn}},
    {"at 10 ads location 1",
     {.line = 1, .time = 10, .kind = Kind::Ads, .ads = Ads::Location, .adsValue = 1}},
    {"at 10 ads consent 0", {.line = 1, .time = 10, .kind = Kind::Ads, .ads = Ads::Consent}},
    {"at 10 ads show banner", {.line = 1, .time = 10, .kind = Kind::Ads, .ads = Ads::ShowBanner}},
    {"at 12  print   store\t_money  # the purse",
     {.line = 1,
      .time = 12,
      .kind = Kind::Print,
      .print = Print::Store,
      .storeKey = "_money",
      .words = "store _money"}},
    {"at 12 print store \"Key With Space\"",
     {.line = 1,
      .time = 12,
      .kind = Kind::Print,
      .print = Print::Store,
      .storeKey = "Key With Space",
      .words = "store \"Key With Space\""}},
    {"at 12 print field /Field/Base MainBuild _health",
     {.line = 1,
      .time = 12,
      .kind = Kind::Print,
      .objectPath = "/Field/Base",
      .component = "MainBuild",
      .member = "_health",
      .print = Print::Field,
      .words = "field /Field/Base MainBuild _health"}},
    {"at 12 print field  \"/Field/Spawn Point 1\"   Spawner _count",
     {.line = 1,
      .time = 12,
      .kind = Kind::Print,
      .objectPath = "/Field/Spawn Point 1",
      .component = "Spawner",
      .member = "_count",
      .print = Print::Field,
      .words = "field \"/Field/Spawn Point 1\" Spawner _count"}},
    {"at 12 print field MainBuild _health",
     {.line = 1,
      .time = 12,
      .kind = Kind::Print,
      .component = "MainBuild",
      .member = "_health",
      .print = Print::Field,
      .words = "field MainBuild _health"}},
    {"at 12 print static Tutorial isTutorial",
     {.line = 1,
      .time = 12,
      .kind = Kind::Print,
      .className = "Tutorial",
      .member = "isTutorial",
      .print = Print::Static,
      .words = "static Tutorial isTutorial"}},
    {"at 12 print count Enemy",
     {.line = 1,
      .time = 12,
      .kind = Kind::Print,
      .component = "Enemy",
      .print = Print::Count,
      .words = "count Enemy"}},
    {"at 12 print ads",
     {.line = 1, .time = 12, .kind = Kind::Print, .print = Print::Ads, .words = "ads"}},
    {"at 13 screenshot \"out/shot 1.png\"",
     {.line = 1, .time = 13, .kind = Kind::Screenshot, .path = "out/shot 1.png"}},
    {"at 13 screenshot shots/menu.png",
     {.line = 1, .time = 13, .kind = Kind::Screenshot, .path = "shots/menu.png"}},
    {"at 14 until 120", {.line = 1, .time = 14, .kind = Kind::Until, .untilTime = 120}},
    {"at 14 until 14", {.line = 1, .time = 14, .kind = Kind::Until, .untilTime = 14}},
};

// Three details in the rows are easy to break. `Open ""` must differ from a call without an
// argument, so hasArg and argQuoted are true although arg is empty. A value in parentheses such as
// "(1, 2, 3)" stays one argument with its spaces. For print, `words` holds what follows the
// command with each gap reduced to one space, comments dropped and quotes kept: "print
// store\t_money  # the purse" gives "store _money".
TEST(ScriptTest, ParsesEveryCommand) {
    for (const GoodLine& good : kGoodLines) {
        // Adds the script line to every failure below, since all rows share the same source lines.
        SCOPED_TRACE(good.text);
        const Script script = Script::Parse(good.text, "t.kws");
        // This has to be an ASSERT, because indexing an empty list on the next line would be
        // undefined. It ends the whole test, so rows after a wrong count are not tried.
        ASSERT_EQ(script.Commands().size(), 1u);
        // A mismatch here does not stop the loop, so one run shows every row that differs.
        EXPECT_EQ(script.Commands()[0], good.expected);
    }
}

// One row of the table of invalid input. Parsing stops at a fault by throwing, so each row can
// show one error only.
struct BadScript {
    // May span several lines when the fault depends on an earlier one, as with time order and the
    // stop.
    const char* text;
    int line;
    // Only a part of the message, so wording outside it may change freely. Most rows include the
    // offending token in its quotes, which pins that the message shows the token as typed, even
    // with its own quotes: '"at"'.
    const char* fragment;
};

const BadScript kBadScripts[] = {
    // The start of the line and its time.
    {"call MainBuild Hit", 1, "must start with 'at SECONDS', found 'call'"},
    {"\"at\" 1 relaunch", 1, "found '\"at\"'"},
    {"at", 1, "missing SECONDS"},
    {"at 5", 1, "missing command after 'at 5'"},
    {"at -1 relaunch", 1, "must not be negative: '-1'"},
    {"at 1.2.3 relaunch", 1, "bad seconds '1.2.3'"},
    {"at 1e3 relaunch", 1, "bad seconds '1e3'"},
    {"at +1 relaunch", 1, "bad seconds '+1'"},
    {"at . relaunch", 1, "bad seconds '.'"},
    {"at nan relaunch", 1, "bad seconds 'nan'"},
    {"at 1 jump", 1, "unknown command 'jump'"},
    {"at 1 Call MainBuild Hit", 1, "unknown command 'Call'"},
    // Time order and the stop.
    {"at 5 relaunch\nat 4.5 relaunch", 2, "time '4.5' is earlier than '5' on line 1"},
    {"at 1 until 10\nat 10 relaunch\nat 10.5 relaunch", 3, "after the stop at '10' (line 1)"},
    {"at 1 until 30\nat 2 until 20\nat 25 relaunch", 3, "stop at '20' (line 2)"},
    {"at 20 until 10", 1, "until '10' is earlier than the line's own time '20'"},
    {"at 1 until -2", 1, "until seconds must not be negative"},
    // Missing and extra arguments.
    {"at 1 call MainBuild", 1, "call: missing METHOD"},
    {"at 1 call /Field/Base", 1, "call: missing COMPONENT"},
    {"at 1 call MainBuild Hit 1 2", 1, "call: unexpected '2'"},
    {"at 1 set field MainBuild _health", 1, "set: missing VALUE"},
    {"at 1 set static Tutorial", 1, "set: missing FIELD"},
    {"at 1 set MainBuild _health 3", 1, "expected 'field' or 'static', found 'MainBuild'"},
    {"at 1 set field MainBuild _offset 1, 2, 3", 1, "set: unexpected '2,'"},
    {"at 1 tap 5", 1, "tap: missing Y (usage: tap X Y)"},
    {"at 1 drag 5 6 7", 1, "drag: unexpected '7'"},
    {"at 1 tap-object", 1, "tap-object: missing OBJECT-PATH"},
    {"at 1 relaunch now", 1, "relaunch: bad time away 'now', expected +SECONDS or -SECONDS"},
    {"at 1 relaunch 600", 1, "bad time away '600'"},
    {"at 1 relaunch +1e3", 1, "bad time away '+1e3'"},
    {"at 1 relaunch +60 +60", 1, "relaunch: unexpected '+60'"},
    {"at 1 key", 1, "key: missing NAME"},
    {"at 1 key N T", 1, "key: unexpected 'T'"},
    {"at 1 app", 1, "app: missing event"},
    {"at 1 clock", 1, "clock: missing +SECONDS"},
    {"at 1 screenshot", 1, "screenshot: missing PATH"},
    {"at 1 screenshot out/shot 1.png", 1, "screenshot: unexpected '1.png'"},
    {"at 1 until", 1, "until: missing SECONDS"},
    {"at 1 until 5 6", 1, "until: unexpected '6'"},
    {"at 1 print", 1, "print: missing what to print"},
    {"at 1 print store", 1, "print store KEY"},
    {"at 1 print count Enemy Boss", 1, "unexpected 'Boss'"},
    {"at 1 print field MainBuild", 1, "missing FIELD"},
    {"at 1 print static Tutorial isTutorial x", 1, "unexpected 'x'"},
    // Numbers and the canvas.
    {"at 1 tap x 5", 1, "bad number 'x' for X"},
    {"at 1 press 5 \"6\"", 1, "bad number '\"6\"' for Y"},
    {"at 1 tap 1080.5 0", 1, "X 1080.5 is off the 1080x1920 canvas"},
    {"at 1 release 0 1921", 1, "Y 1921 is off the 1080x1920 canvas"},
    {"at 1 tap -1 5", 1, "X -1 is off"},
    {"at 1 clock 5", 1, "the change needs a sign, '+5' or '-5'"},
    {"at 1 clock +5s", 1, "bad change '+5s'"},
    // Longer than the whole calendar, wherever the clock stands.
    {"at 1 clock +400000000000", 1, "'+400000000000' moves the local clock past the years 1"},
    {"at 1 relaunch -400000000000", 1, "'-400000000000' moves the local clock past the years"},
    // Closed word lists.
    {"at 1 key escape", 1,
     "unknown key name 'escape': key names are case-sensitive, "
     "did you mean 'Escape'?"},
    {"at 1 key n", 1, "did you mean 'N'?"},
    {"at 1 key F1", 1, "unknown key name 'F1'"},
    {"at 1 key \"N\"", 1, "unknown key name '\"N\"'"},
    {"at 1 app Pause", 1, "unknown app event 'Pause'"},
    {"at 1 ads skip", 1, "unknown ads command 'skip'"},
    {"at 1 ads fill yes", 1, "expected 'on' or 'off' after 'fill', found 'yes'"},
    {"at 1 ads init", 1, "ads: missing ok or fail"},
    {"at 1 ads reward 5", 1, "ads: unexpected '5'"},
    {"at 1 ads location EU", 1, "expected a whole number CODE, found 'EU'"},
    {"at 1 ads consent 1.5", 1, "expected a whole number LEVEL, found '1.5'"},
    {"at 1 ads show video", 1,
     "expected 'rewarded' or 'interstitial' or 'banner' or 'consent' after 'show'"},
    {"at 1 print value Enemy", 1, "unknown print kind 'value'"},
    // Quotes, paths and names.
    {"at 1 call Menu Say \"hello", 1, "unterminated quote '\"hello'"},
    {"at 1 call Menu Say \"a\\\"", 1, "unterminated quote"},
    {"at 1 call Menu Say \"C:\\temp\"", 1, "bad escape '\\t'"},
    {"at 1 call Menu Say \"a\"b", 1, "text right after a closing quote in '\"a\"b'"},
    {"at 1 call Menu Say a\"b\"", 1, "quote inside the word 'a\"b\"'"},
    {"at 1 set field Tower _offset (1, 2 # unclosed", 1, "unclosed '(' in '(1, 2'"},
    {"at 1 tap-object Field/Base", 1, "object path 'Field/Base' must start with '/'"},
    {"at 1 call Field/Base MainBuild Hit", 1, "'Field/Base' must start with '/'"},
    {"at 1 call \"Field Base\" MainBuild Hit", 1, "'\"Field Base\"' must start with '/'"},
    {"at 1 tap-object /Field//Base", 1, "empty object name in path '/Field//Base'"},
    {"at 1 tap-object /", 1, "empty object name in path '/'"},
    {"at 1 print field /Field/ MainBuild _health", 1, "empty object name"},
    {"at 1 call 3Build Hit", 1, "bad component name '3Build'"},
    {"at 1 call MainBuild Hit-Now", 1, "bad method name 'Hit-Now'"},
    {"at 1 set static Tu.torial isTutorial 1", 1, "bad class name 'Tu.torial'"},
    {"at 1 print static Tutorial \"isTutorial\"", 1, "bad field name '\"isTutorial\"'"},
    {"at 1 print count", 1, "missing COMPONENT"},
    // The line number counts blank and comment lines.
    {"# header\n\nat 1 relaunch\n   \nat 2 tap 1 2 3", 5, "tap: unexpected '3'"},
};

// The location and the text are checked separately: the number through Line(), then the same
// number inside what(), then the fragment.
TEST(ScriptTest, RejectsBadLinesNamingFileLineAndToken) {
    for (const BadScript& bad : kBadScripts) {
        SCOPED_TRACE(bad.text);
        try {
            Script::Parse(bad.text, "level.kws");
            // Reached only when Parse did not throw. It records a failure without throwing, so the
            // loop goes on with the next row.
            ADD_FAILURE() << "parsed without an error";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.Line(), bad.line);
            const std::string message = error.what();
            // For the time order row this is "level.kws:2: ", which must stand at the very start
            // of the message.
            const std::string prefix = "level.kws:" + std::to_string(bad.line) + ": ";
            EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
            EXPECT_NE(message.find(bad.fragment), std::string::npos) << message;
        }
    }
}

// One script mixes the awkward parts of hand-edited files: a UTF-8 byte order mark, CRLF and LF
// line ends, blank lines, lines of white space only, indented comments and a last line without a
// line end.
TEST(ScriptTest, SkipsBlanksAndCommentsAndKeepsFileOrder) {
    const Script script = Script::Parse(
        "\xEF\xBB\xBF# a level 1 smoke run\r\n"
        "\r\n"
        "at 0 call Menu Say \"#1 # 2\" # a comment after a quoted '#'\r\n"
        "   # an indented comment\n"
        "\t\n"
        "at 0 call Menu Say \"\"#glued comment\n"
        "at 0.5 tap 1 2#glued comment\n"
        "at 0.5 relaunch\n"
        "at 0.50 until 0.5",
        "smoke.kws");
    const std::vector<ScriptCommand>& commands = script.Commands();
    // An ASSERT again, because the checks below index up to element 4.
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[0].line, 3);
    // A "#" inside quotes is text, while the one after the closing quote starts a comment. The
    // argument ends at "2".
    EXPECT_EQ(commands[0].arg, "#1 # 2");
    EXPECT_TRUE(commands[0].argQuoted);
    EXPECT_EQ(commands[1].line, 6);
    // The comment touches the closing quote. It must not count as text right after a quote, which
    // is an error for `"a"b`.
    EXPECT_EQ(commands[1].arg, "");
    EXPECT_EQ(commands[2].kind, Kind::Tap);
    // A comment also ends an unquoted word, so "2#glued" is read as the number 2.
    EXPECT_EQ(commands[2].y, 2.0f);
    // Equal times keep file order.
    EXPECT_EQ(commands[3].kind, Kind::Relaunch);
    EXPECT_EQ(commands[3].line, 8);
    EXPECT_EQ(commands[4].kind, Kind::Until);
    EXPECT_EQ(script.FileName(), "smoke.kws");
    // Times are compared as numbers, so "0.50" is neither earlier nor later than "0.5". A stop at
    // the line's own time is valid and becomes the stop time of the script.
    EXPECT_EQ(script.StopTime(), 0.5);
}

TEST(ScriptTest, EmptyScriptAndStopTime) {
    // Text without commands is a valid script and gives an empty list. The file name may be left
    // out.
    EXPECT_TRUE(Script::Parse("").Commands().empty());
    EXPECT_TRUE(Script::Parse("\n# only a comment\n\n").Commands().empty());
    // A script without "until" has no stop time at all, which callers must tell apart from a stop
    // at 0.
    EXPECT_FALSE(Script::Parse("at 1 relaunch").StopTime().has_value());
    // The smallest of 90, 60 and 60 counts. A later "until" can bring the stop forward, and
    // repeating the same one is no error.
    EXPECT_EQ(Script::Parse("at 1 until 90\nat 2 until 60\nat 3 until 60").StopTime(), 60.0);
}

TEST(ScriptTest, MessageWithoutFileNameStartsWithTheLine) {
    try {
        Script::Parse("at 1 relaunch\nat 2 jump");
        // FAIL returns from the test, which is fine here because nothing needs cleaning up. The
        // tests with a directory use ADD_FAILURE so that they still reach their remove_all.
        FAIL() << "parsed without an error";
    } catch (const ScriptError& error) {
        // The whole message is compared: without a file name there must be no leading colon before
        // the line number.
        EXPECT_STREQ(error.what(), "2: unknown command 'jump'");
    }
}

TEST(ScriptTest, LoadReadsAFileAndNamesAMissingOne) {
    // The random suffix keeps runs that overlap in time from sharing a directory.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("kw_script_test_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "run.kws";
    {
        // The stream lives in its own block, so it is flushed and closed before Load opens the
        // file. Binary mode writes the line ends exactly as given.
        std::ofstream out(file, std::ios::binary);
        out << "at 0 print count Enemy\nat 2 jump\n";
    }
    try {
        Script::Load(file);
        ADD_FAILURE() << "parsed without an error";
    } catch (const ScriptError& error) {
        EXPECT_EQ(std::string(error.what()), file.string() + ":2: unknown command 'jump'");
    }
    {
        // Opening the file again empties it first, so the bad second line is gone and the same
        // path now loads.
        std::ofstream out(file, std::ios::binary);
        out << "at 0 print count Enemy\n";
    }
    // at() throws on an empty list, where operator[] would be undefined.
    EXPECT_EQ(Script::Load(file).Commands().at(0).words, "count Enemy");
    EXPECT_EQ(Script::Load(file).FileName(), file.string());

    // Two ways for a path to be unreadable: it does not exist, or it exists but is a directory.
    // Both must end in the same kind of error and not in an empty script.
    for (const std::filesystem::path& unreadable : {dir / "missing.kws", dir}) {
        try {
            Script::Load(unreadable);
            ADD_FAILURE() << "loaded " << unreadable;
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.Line(), 0);
            // There is no line number between the path and the text. Only the start is compared,
            // so whatever follows "cannot open" is left free, and the full message is printed on a
            // mismatch.
            EXPECT_EQ(std::string(error.what()).rfind(unreadable.string() + ": cannot open", 0), 0u)
                << error.what();
        }
    }
    std::filesystem::remove_all(dir);
}

// A script is typed by hand: a file past the limit is a wrong file, and a device that
// never ends must not be read until memory runs out.
TEST(ScriptTest, LoadRefusesAFileOverTheSizeLimit) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("kw_script_test_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path big = dir / "big.kws";
    std::ofstream(big, std::ios::binary) << "at 0 print count Enemy\n";
    // Growing a file this way fills the new part with zero bytes, so one valid line becomes a file
    // one byte over the limit without writing all of it.
    std::filesystem::resize_file(big, kMaxScriptBytes + 1);
    // The device has no length that could be checked up front and never reaches an end, so this
    // case passes only if the amount read is itself limited.
    for (const std::filesystem::path& path : {big, std::filesystem::path("/dev/zero")}) {
        try {
            Script::Load(path);
            ADD_FAILURE() << "loaded " << path;
        } catch (const ScriptError& error) {
            // The message spells out the limit, so this text has to change together with
            // kMaxScriptBytes. It carries no line number, as nothing has been parsed.
            EXPECT_EQ(std::string(error.what()),
                      path.string() + ": the script file is larger than 16 MiB");
        }
    }
    // At the limit it is read: the zero padding after the first line is the line at fault.
    std::filesystem::resize_file(big, kMaxScriptBytes);
    try {
        Script::Load(big);
        ADD_FAILURE() << "parsed without an error";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.Line(), 2);
    }
    // Also frees the large file, so this must stay the last step, after every use of `big`.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kw
