// The sim as a whole, in process: scripts against the scenes in tests/host/simcontent, whose
// test components below record what reaches them. Checks the exact print lines, set/call
// for every kind of value and argument, targets without a path, the application events,
// the clock, relaunch, the frame grid and where a run stops, the errors a running script
// reports, and the trace.

#include <gtest/gtest.h>
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Random.h"
#include "host/core/Reflection.h"
#include "host/core/Time.h"
#include "host/platform/LocalClock.h"
#include "host/platform/Log.h"
#include "host/platform/Prefs.h"
#include "host/platform/Store.h"
#include "host/platform/TextFormat.h"
#include "host/platform/TraceWriter.h"
#include "host/scene/SceneManager.h"
#include "host/sim/Sim.h"
#include "support/EveryFieldKind.h"
#include "support/TextFiles.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

// Heap bytes in use now: the sanitizer's count in a sanitizer build, else the C library's.
#if defined(__SANITIZE_ADDRESS__)
}  // namespace
}  // namespace kw
// Declared at global scope, which is why both namespaces close before it and open again after it.
// A name declared inside the unnamed namespace has internal linkage and would not refer to the
// sanitizer runtime's function.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
namespace kw {
namespace {
// The sanitizer replaces malloc with its own allocator, so mallinfo2 would not see this program's
// blocks; its own counter has to be asked instead.
size_t HeapInUse() {
    return __sanitizer_get_current_allocated_bytes();
}
#else
size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    // The C library serves large blocks by mmap and counts them in hblkhd, apart from uordblks. A
    // list that grows past the mmap threshold would drop out of the sum if just the first figure
    // were read.
    return m.uordblks + m.hblkhd;
}
#endif

// Notes the heap in use after its first second, and the most it reaches after that.
class HeapProbe : public Component {
public:
    // Static because RunSim creates and destroys the probe itself: the instance is gone when the
    // test looks, the figures are not. They outlive a run too, so the test zeroes them before
    // starting the next.
    static inline size_t atOneSecond = 0;
    static inline size_t most = 0;
    void Update() override {
        // Frame 60 is one second at 60 frames a second, late enough for start-up allocations to be
        // part of the baseline. Frames from 61 on feed the maximum, so a run of 60 frames or fewer
        // leaves `most` at 0.
        if (Time::FrameCount() == 60) atOneSecond = HeapInUse();
        if (Time::FrameCount() > 60) most = std::max(most, HeapInUse());
    }
};
// Makes the type known by name, which the scene text and the `print count HeapProbe` line of the
// last test rely on.
KW_COMPONENT(HeapProbe)

// Hook events of every awoken SimProbe across a run: "Awake#1", "Quit#1", "Destroy#1", ...
std::vector<std::string> g_events;
// SetUp zeroes it, a launch does not. Numbers therefore run on over a relaunch and over several
// runs within one test, which is how "Awake#2" can be told from "Awake#1".
int g_awakes = 0;

// Sits on /Far Gate, the object SimProbe's `target` refers to. Destroying that object takes the
// live SimPeer count to 0, which the print test uses to see that the destroy went through.
class SimPeer : public Component {
public:
    // The scene gives 10, so a printed 10 shows that the value came from the scene and not from
    // this default.
    int32_t hp = 0;
    static void Reflect(TypeBuilder& t) { t.Field("hp", &SimPeer::hp); }
};
KW_COMPONENT(SimPeer)

// Two of these live on /Pair, so a target without a path is ambiguous.
class SimTwin : public Component {
public:
    // Does nothing, because the script that names it has to fail on the choice between two
    // instances before any call is made.
    void Ping() {}
    static void Reflect(TypeBuilder& t) { t.Method("Ping", &SimTwin::Ping); }
};
KW_COMPONENT(SimTwin)

// Only on an inactive object, so no live instance exists.
class SimAbsent : public Component {
public:
    // Registered below like a usable method, so `call SimAbsent Ping` has a real method to name
    // and fails for want of a live instance.
    void Ping() {}
    static void Reflect(TypeBuilder& t) { t.Method("Ping", &SimAbsent::Ping); }
};
KW_COMPONENT(SimAbsent)

// Its designer fields, one of every kind, come from EveryFieldKind; what it adds records
// what reached it.
class SimProbe : public test::EveryFieldKind {
public:
    // What reached the probe, for printing.
    std::string calls;
    // Entries joined by ';' in order of arrival. It belongs to the component, so a relaunch starts
    // it empty, unlike g_events.
    std::string appEvents;
    std::string clockText;
    int32_t updates = 0;  // Updates since Awake or Reset
    float elapsed = 0;    // game seconds since Awake or Reset
    float realtime = 0;   // real time since start-up, as of the last Update
    // Stays 0 on a probe whose Awake never ran, such as the one on the inactive /Sleeping object;
    // Record uses that to keep such probes out of g_events.
    int32_t awakeNumber = 0;

    // Statics outlive the component and the scene, so reloading the scene alone would not restore
    // them. The relaunch test changes both and expects the starting values back.
    static int32_t level;
    static std::string title;

    void Awake() override {
        // The number has to be set before Record runs, since Record drops events while it is 0.
        // Pre-increment makes the first probe of a test number 1.
        awakeNumber = ++g_awakes;
        Record("Awake");
    }
    void Update() override {
        ++updates;
        // The subtraction is done in double and narrowed afterwards, so the difference is not
        // taken between two already rounded floats.
        elapsed = static_cast<float>(Time::TimeSinceStart() - resetAt_);
        realtime = static_cast<float>(Time::RealtimeSinceStartup());
    }
    // Pause and focus go to a field, because the scripts print them while the probe is alive. Quit
    // and destroy come too late for a print line and go to g_events instead.
    void OnApplicationPause(bool paused) override {
        Append(appEvents, paused ? "pause" : "resume");
    }
    void OnApplicationFocus(bool focused) override {
        Append(appEvents, focused ? "focus" : "blur");
    }
    void OnApplicationQuit() override { Record("Quit"); }
    void OnDestroy() override { Record("Destroy"); }

    void Ping() { Append(calls, "Ping"); }
    // The argument is written into the entry, so one printed string shows the order of the calls
    // and also how the script's text was converted: `Add -4` leaves "Add -4".
    void Add(int n) { Append(calls, "Add " + std::to_string(n)); }
    void Scale(float f) { Append(calls, "Scale " + FormatFloat(f)); }
    void Say(const std::string& s) { Append(calls, "Say " + s); }
    // Adds nothing to `calls`. The exception must be caught by the sim, which logs "SimProbe.Boom
    // failed: boom" and carries on with the next line.
    void Boom() { throw std::runtime_error("boom"); }
    // Restarts both counts at the current frame. `elapsed` itself keeps its old value until the
    // next Update recomputes it from resetAt_.
    void Reset() {
        updates = 0;
        resetAt_ = Time::TimeSinceStart();
    }
    // A script can print fields but not a method's result, so the formatted time is parked in
    // clockText for the print line that follows.
    void ReadClock() { clockText = FormatDateTime(LocalClock::Now()); }
    // 1500.4 has no exact float: the stored value is 1500.4000244140625. Tests expect "1500.4"
    // back from the store and in the trace, so they catch a value that is widened to double and
    // printed in full.
    void SaveMoney() { Prefs::SetFloat("_money", 1500.4f); }
    // Saving the number turns it into a store event in the trace, which makes the seed's effect
    // visible there.
    void Roll() { Prefs::SetInt("_roll", Random::Range(0, 1000000)); }
    // Destroys the object `target` refers to while the field still refers to it, so that a later
    // print can check how a dead reference reads.
    void DropTarget() { Destroy(target.Get()); }

    static void Reflect(TypeBuilder& t) {
        // Adds the inherited fields such as count, speed and waves. Without this call scripts and
        // scenes could reach just the names registered below.
        EveryFieldKind::Reflect(t);
        t.Field("calls", &SimProbe::calls);
        t.Field("appEvents", &SimProbe::appEvents);
        t.Field("clockText", &SimProbe::clockText);
        t.Field("updates", &SimProbe::updates);
        t.Field("elapsed", &SimProbe::elapsed);
        t.Field("realtime", &SimProbe::realtime);
        t.Field("awakeNumber", &SimProbe::awakeNumber);
        t.Method("Ping", &SimProbe::Ping);
        t.Method("Add", &SimProbe::Add);
        t.Method("Scale", &SimProbe::Scale);
        t.Method("Say", &SimProbe::Say);
        t.Method("Boom", &SimProbe::Boom);
        t.Method("Reset", &SimProbe::Reset);
        t.Method("ReadClock", &SimProbe::ReadClock);
        t.Method("SaveMoney", &SimProbe::SaveMoney);
        t.Method("Roll", &SimProbe::Roll);
        t.Method("DropTarget", &SimProbe::DropTarget);
    }

private:
    static void Append(std::string& list, const std::string& what) {
        // Puts the separator between entries and not in front of the first: "" becomes "Ping",
        // then "Ping;Add 3".
        if (!list.empty()) list += ';';
        list += what;
    }
    void Record(const char* hook) {
        // The inner parentheses matter: they build a std::string first, which the hook's C string
        // can then be added to. Adding `hook` and "#" directly would be a sum of two pointers and
        // would not compile.
        if (awakeNumber > 0) g_events.push_back(hook + ("#" + std::to_string(awakeNumber)));
    }

    // Zero until Reset is called, so `elapsed` then equals the game time of the current launch.
    // That time starts again with a relaunch: the relaunch test expects 1 at t=2 after relaunching
    // at t=1.
    double resetAt_ = 0;
};
KW_COMPONENT(SimProbe)

int32_t SimProbe::level = 7;
// The print, relaunch and set tests name 7 and "rookie" literally, so changing either starting
// value means changing their expected lines.
std::string SimProbe::title = "rookie";
// Registration lets scripts name the statics and puts them under StaticRegistry::ResetAll, which
// SetUp calls.
KW_STATIC(SimProbe, level)
KW_STATIC(SimProbe, title)

using test::Lines;
using test::ReadAll;

// Status starts at -1, which no test expects, so a result that was never filled in cannot pass for
// success (0) or for a reported error (2).
struct SimResult {
    int status = -1;
    std::string out;  // print lines (and the stats line)
    std::string log;  // the log lines of the run
};

// Gives each test its own temporary directory for script, log, data and traces. Runs within one
// test share the "data" directory unless they name another, so a later run finds what an earlier
// one stored.
class SimTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array and not a pointer to a literal, because mkdtemp replaces the six X's in
        // place with the name it has chosen.
        char pattern[] = "/tmp/kw-simtest-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Statics live as long as the test process, so a test that sets `level` to 9 would
        // otherwise hand that 9 to whichever test runs next.
        StaticRegistry::ResetAll();
        g_events.clear();
        g_awakes = 0;
    }
    void TearDown() override {
        // The clock is shared by the process and the runs put it on simulated time, so it is
        // handed back here for the tests that follow.
        LocalClock::UseRealClock();
        std::error_code ignored;
        // The overload taking an error code does not throw on a file system error, so a directory
        // that cannot be removed does not fail a test that has passed.
        fs::remove_all(dir_, ignored);
    }

    SimOptions Options(const fs::path& dataDir) const {
        SimOptions o;
        o.dataDir = dataDir;
        // Built from the source directory fixed at compile time, so the tests find their scenes
        // from whatever directory they are started in.
        o.contentDir = fs::path(KW_TEST_SOURCE_DIR) / "tests/host/simcontent";
        return o;
    }

    // Runs `script` (written to script.kws) on data dir `data`; `adjust` changes the options.
    SimResult Run(const std::string& script, const std::function<void(SimOptions&)>& adjust = {},
                  const std::string& data = "data") {
        // The file name is part of what is checked: the error test looks for "script.kws:2: " in
        // the log.
        const fs::path scriptFile = dir_ / "script.kws";
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // RunSim reads it. Opening it also empties the file a previous run in the same test left.
        std::ofstream(scriptFile) << script;
        SimOptions o = Options(dir_ / data);
        fs::create_directories(o.dataDir);
        o.script = scriptFile;
        // Runs last so it can override or clear whatever was set above, as the test without a
        // script does. The check is needed because calling an empty std::function throws.
        if (adjust) adjust(o);
        const fs::path logFile = dir_ / "run.log";
        // A second run in the same test must not find the first run's messages in its log;
        // removing a file that is not there is no error.
        fs::remove(logFile);
        log::OpenFile(logFile);
        std::ostringstream out;
        SimResult r;
        r.status = RunSim(o, out);
        // Closed before it is read back, so that no buffered line is missing from r.log.
        log::CloseFile();
        r.out = out.str();
        r.log = ReadAll(logFile);
        // Whatever happened, the run leaves nothing of its session installed.
        EXPECT_EQ(Prefs::Current(), nullptr) << "the store stays installed after the run";
        // These checks are EXPECT and not ASSERT because Run returns a value, and the ASSERT
        // macros compile only in functions returning void.
        EXPECT_EQ(SceneManager::GetContent(), nullptr) << "the content stays installed";
        EXPECT_EQ(Trace(), nullptr);
        return r;
    }

    // The frames a run stepped, from its stats line.
    static int Frames(const std::string& out) {
        std::smatch m;
        static const std::regex frames(" frames=([0-9]+) ");
        // Gives -1 when there is no stats line, which cannot be mistaken for a run of 0 frames.
        // The blanks in the pattern tie it to a whole field: " frames=30 " gives 30.
        return std::regex_search(out, m, frames) ? std::stoi(m[1]) : -1;
    }

    fs::path dir_;
};

struct PrintCase {
    const char* line;      // a script line
    // Null for a command that prints nothing.
    const char* expected;  // the whole output line it prints
};

TEST_F(SimTest, PrintsEveryKindOfValueInItsExactForm) {
    {
        // Seeds the store file that Run's default data directory will use. The block ends the
        // Store's lifetime before the sim opens the same file.
        Store store = Store::Open(dir_ / "data/store.db");
        store.SetInt("_gems", 25);
        store.SetFloat("_money", 1500.4f);
        store.SetString("player name", "Knight \"Bob\"");
    }
    // The rows become one script in this order, so later rows see the effects of earlier ones: the
    // DropTarget row has to stay behind those that print /Far Gate or its SimPeer.
    const PrintCase cases[] = {
        {"at 12 print field /Probe SimProbe count", "t=12.000 field /Probe SimProbe count = 3"},
        {"at 12 print field /Probe SimProbe speed",
         "t=12.000 field /Probe SimProbe speed = 1500.4"},
        {"at 12 print field /Probe SimProbe flag", "t=12.000 field /Probe SimProbe flag = true"},
        {"at 12 print field /Probe SimProbe label",
         R"(t=12.000 field /Probe SimProbe label = "Knight \"Bob\"")"},
        {"at 12 print field /Probe SimProbe offset",
         "t=12.000 field /Probe SimProbe offset = (1, -2, 0.5)"},
        {"at 12 print field /Probe SimProbe facing",
         "t=12.000 field /Probe SimProbe facing = (0, 30, 0)"},
        {"at 12 print field /Probe SimProbe tint",
         "t=12.000 field /Probe SimProbe tint = (0.5, 0.25, 1, 0.75)"},
        {"at 12 print field /Probe SimProbe mood", "t=12.000 field /Probe SimProbe mood = Angry"},
        {"at 12 print field /Probe SimProbe target",
         "t=12.000 field /Probe SimProbe target = /Far Gate"},
        {"at 12 print field /Probe SimProbe gate",
         "t=12.000 field /Probe SimProbe gate = /Sleeping"},
        {"at 12 print field /Probe SimProbe unit", "t=12.000 field /Probe SimProbe unit = none"},
        {"at 12 print field /Probe SimProbe waves",
         "t=12.000 field /Probe SimProbe waves = [3, 5, 8]"},
        {"at 12 print field /Probe SimProbe labels",
         R"(t=12.000 field /Probe SimProbe labels = ["north", "Gate \"B\""])"},
        {"at 12 print field /Probe SimProbe points",
         "t=12.000 field /Probe SimProbe points = [/Far Gate, /Probe]"},
        {"at 12 print field /Probe SimProbe grid",
         "t=12.000 field /Probe SimProbe grid = [[1], [], [2, 3]]"},
        {"at 12 print field /Probe SimProbe gates", "t=12.000 field /Probe SimProbe gates = []"},
        // Blanks collapse, the comment goes, quotes stay; no path: the one live instance.
        {"at 12.5   print   field  \"/Far Gate\"   SimPeer hp   # hit points",
         "t=12.500 field \"/Far Gate\" SimPeer hp = 10"},
        {"at 12.5 print field SimProbe count", "t=12.500 field SimProbe count = 3"},
        // An inactive object is still reachable by its path; its probe holds the negative
        // and the small numbers.
        {"at 12.5 print field /Sleeping SimProbe count",
         "t=12.500 field /Sleeping SimProbe count = -99"},
        {"at 12.5 print field /Sleeping SimProbe speed",
         "t=12.500 field /Sleeping SimProbe speed = 0.1"},
        {"at 13 print static SimProbe level", "t=13.000 static SimProbe level = 7"},
        {"at 13 print static SimProbe title", "t=13.000 static SimProbe title = \"rookie\""},
        {"at 13 print store _gems", "t=13.000 store _gems = 25"},
        {"at 13 print store _money", "t=13.000 store _money = 1500.4"},
        {"at 13 print store \"player name\"", R"(t=13.000 store "player name" = "Knight \"Bob\"")"},
        {"at 13 print store _never", "t=13.000 store _never = absent"},
        // Instances on inactive objects do not count.
        {"at 13 print count SimProbe", "t=13.000 count SimProbe = 1"},
        {"at 13 print count SimTwin", "t=13.000 count SimTwin = 2"},
        {"at 13 print count SimAbsent", "t=13.000 count SimAbsent = 0"},
        // A destroyed reference prints none (from the frame after the destroy).
        {"at 14 call SimProbe DropTarget", nullptr},
        {"at 14.5 print field SimProbe target", "t=14.500 field SimProbe target = none"},
        {"at 14.5 print count SimPeer", "t=14.500 count SimPeer = 0"},
    };
    std::string script;
    std::vector<std::string> expected;
    for (const PrintCase& c : cases) {
        script += std::string(c.line) + "\n";
        // A row with a null expectation is left out, since building a std::string from null is
        // undefined and the command adds no output line to match.
        if (c.expected) expected.push_back(c.expected);
    }
    SimResult r = Run(script);
    ASSERT_EQ(r.status, 0) << r.log;
    // Comparing whole lists also catches an extra, missing or reordered line, which a search for
    // single lines would let through.
    EXPECT_EQ(Lines(r.out), expected);
}

TEST_F(SimTest, SetThenPrintForEveryKindOfValue) {
    // One run takes the rows in order and each change stays in force, so order carries meaning:
    // the scene's mood is already Angry, and setting Calm first is what makes the `mood 1` row
    // prove that a number selects Angry. The tint row gives three numbers and expects an alpha of
    // 1.
    const struct {
        const char* set;       // the set command after `at 0 `
        const char* print;     // what to print after `at 0 print `
        const char* expected;  // the printed value
    } cases[] = {
        {"set field /Probe SimProbe count 5", "field SimProbe count", "5"},
        {"set field SimProbe count -12", "field SimProbe count", "-12"},
        {"set field SimProbe speed 0.25", "field SimProbe speed", "0.25"},
        {"set field SimProbe flag false", "field SimProbe flag", "false"},
        {"set field SimProbe label \"hello world\"", "field SimProbe label", "\"hello world\""},
        {"set field SimProbe label \"25\"", "field SimProbe label", "\"25\""},
        {"set field SimProbe offset (0, 1.5, 0)", "field SimProbe offset", "(0, 1.5, 0)"},
        {"set field SimProbe offset 4,5,6", "field SimProbe offset", "(4, 5, 6)"},
        {"set field SimProbe facing 0,0,-30", "field SimProbe facing", "(0, 0, -30)"},
        {"set field SimProbe tint 1,0,0", "field SimProbe tint", "(1, 0, 0, 1)"},
        {"set field SimProbe mood Calm", "field SimProbe mood", "Calm"},
        {"set field SimProbe mood 1", "field SimProbe mood", "Angry"},
        {"set field SimProbe waves [1,2]", "field SimProbe waves", "[1, 2]"},
        {R"(set field SimProbe labels "[\"a b\", \"c\"]")", "field SimProbe labels",
         R"(["a b", "c"])"},
        {R"(set field SimProbe points "[\"/Probe\", null]")", "field SimProbe points",
         "[/Probe, none]"},
        {R"(set field SimProbe gates "[\"/Probe\", \"/Sleeping\"]")", "field SimProbe gates",
         "[/Probe, /Sleeping]"},
        {"set field SimProbe grid [[4,5],[]]", "field SimProbe grid", "[[4, 5], []]"},
        {"set field SimProbe unit /Probe", "field SimProbe unit", "/Probe"},
        {"set field SimProbe target none", "field SimProbe target", "none"},
        {"set field SimProbe gate none", "field SimProbe gate", "none"},
        // A component reference takes any object whose component is of the type or derived.
        {"set field SimProbe gate /Probe", "field SimProbe gate", "/Probe"},
        {"set field /Sleeping SimProbe count 1", "field /Sleeping SimProbe count", "1"},
        {"set static SimProbe level 9", "static SimProbe level", "9"},
        {"set static SimProbe title pro", "static SimProbe title", "\"pro\""},
    };
    std::string script;
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        // `print` is used as the command and again as the start of the expected line, so it must
        // be written the way the sim echoes it, without extra blanks. The second row gives "at 0
        // print field SimProbe count" and expects "t=0.000 field SimProbe count = -12".
        script += std::string("at 0 ") + c.set + "\nat 0 print " + c.print + "\n";
        expected.push_back(std::string("t=0.000 ") + c.print + " = " + c.expected);
    }
    SimResult r = Run(script);
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(Lines(r.out), expected);
}

TEST_F(SimTest, CallsMethodsWithEachKindOfArgument) {
    // The method's parameter decides how the text is read, not its looks: 25 reaches Say as a
    // string, while 2 reaches Scale as a float and prints as "2".
    SimResult r =
        Run("at 0 call /Probe SimProbe Ping\n"
            "at 0 call SimProbe Add 3\n"
            "at 0 call SimProbe Add -4\n"
            "at 0 call SimProbe Scale 0.5\n"
            "at 0 call SimProbe Scale 2\n"
            "at 0 call SimProbe Say \"hi there\"\n"
            "at 0 call SimProbe Say 25\n"
            "at 0 call SimProbe Boom\n"  // a throwing method is logged and the run goes on
            "at 0 print field SimProbe calls\n");
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.out,
              "t=0.000 field SimProbe calls = \"Ping;Add 3;Add -4;Scale 0.5;Scale 2;Say hi there;"
              "Say 25\"\n");
    // The 8 is the position of the Boom line in the script above, so adding or removing a line
    // before it changes this text.
    EXPECT_NE(r.log.find("line 8: SimProbe.Boom failed: boom"), std::string::npos) << r.log;
}

TEST_F(SimTest, RuntimeErrorsStopWithStatus2NamingTheLine) {
    // These lines get past the reading of the script and fail when their turn comes, which the
    // printed first line of the script confirms.
    const struct {
        const char* line;     // line 2 of the script
        const char* message;  // expected in the log after "script.kws:2: "
    } cases[] = {
        {"call Nope Ping", "unknown component Nope"},
        {"print count Nope", "unknown component Nope"},
        {"call /Nowhere SimProbe Ping", "no object at /Nowhere"},
        {"print field /Nowhere SimProbe count", "no object at /Nowhere"},
        {"call \"/Far Gate\" SimProbe Ping", "/Far Gate has no SimProbe"},
        {"call SimTwin Ping", "2 live SimTwin components: name the object"},
        {"call SimAbsent Ping", "no live SimAbsent"},
        {"call SimProbe Jump", "SimProbe has no method Jump"},
        {"print field SimProbe nothing", "SimProbe has no field nothing"},
        {"set field SimProbe nothing 1", "SimProbe has no field nothing"},
        {"set static SimProbe nothing 1", "no static SimProbe.nothing"},
        {"print static Nope level", "no static Nope.level"},
        {"call SimProbe Ping 3", "Ping takes no argument"},
        {"call SimProbe Add", "Add takes an int"},
        {"call SimProbe Add 1.5", "Add takes an int"},
        {"call SimProbe Scale abc", "Scale takes a number"},
        {"call SimProbe Say", "Say takes a string"},
        {"set field SimProbe count abc", "count: expected an integer"},
        {"set field SimProbe flag maybe", "flag: expected true or false"},
        {"set field SimProbe mood Sleepy", "mood: unknown value"},
        {"set field SimProbe target /Nowhere", "target: no object at /Nowhere"},
        {"set field SimProbe gate \"/Far Gate\"", "gate: /Far Gate has no EveryFieldKind"},
        {"set static SimProbe level x", "level: expected an integer"},
        {"tap-object /Nowhere", "no object at /Nowhere"},
    };
    // Each row needs a run of its own, because the first error ends the run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The first line shows that the script had started, the second fails, and the third would
        // add output if the run went on after the error.
        SimResult r = Run(std::string("at 0 print field SimProbe count\nat 1 ") + c.line +
                          "\nat 2 print field SimProbe count\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "t=0.000 field SimProbe count = 3\n");  // nothing after the error
        EXPECT_NE(r.log.find(std::string("script.kws:2: ") + c.message), std::string::npos)
            << r.log;
    }
}

TEST_F(SimTest, ApplicationEventsReachTheHooksOfActiveObjects) {
    // Blur shares its time with resume and is expected after it, so events due in one frame arrive
    // in script order. The probe on /Sleeping is inactive and keeps an empty list.
    SimResult r =
        Run("at 0 app pause\n"
            "at 0.5 app resume\n"
            "at 0.5 app blur\n"
            "at 1 app focus\n"
            "at 1 print field SimProbe appEvents\n"
            "at 1 print field /Sleeping SimProbe appEvents\n");
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.out,
              "t=1.000 field SimProbe appEvents = \"pause;resume;blur;focus\"\n"
              "t=1.000 field /Sleeping SimProbe appEvents = \"\"\n");
    // The probe on /Sleeping leaves no entry, as it never awoke. The order shows the quit hook
    // running while the object still exists.
    EXPECT_EQ(g_events, (std::vector<std::string>{"Awake#1", "Quit#1", "Destroy#1"}));
}

TEST_F(SimTest, AppQuitEndsTheRunAfterOneQuitHook) {
    // Stats are switched on to learn the number of frames stepped. At 60 frames a second 0.5 s is
    // frame 30, and the count staying at 30 shows that no frame follows the quit.
    SimResult r =
        Run("at 0.5 print field SimProbe updates\n"
            "at 0.5 app quit\n"
            "at 0.5 print field SimProbe updates\n"  // same frame, after the quit: never runs
            "at 1 print field SimProbe updates\n",
            [](SimOptions& o) { o.stats = true; });
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(Lines(r.out).front(), "t=0.500 field SimProbe updates = 30");
    EXPECT_EQ(Lines(r.out).size(), 2u) << r.out;  // and the stats line
    EXPECT_EQ(Frames(r.out), 30);
    EXPECT_EQ(g_events, (std::vector<std::string>{"Awake#1", "Quit#1", "Destroy#1"}));
}

// Pointer, keys, adverts and screenshots have nothing to act on in this scene; the run
// goes on, a reward with no advert on screen and the screenshot each leave one log line.
TEST_F(SimTest, InputAdvertsAndScreenshotsDoNotStopTheRun) {
    SimResult r =
        Run("at 0 tap 540 960\n"
            "at 0 press 0 0\n"
            "at 0.1 drag 1080 1920\n"
            "at 0.2 release 1080 1920\n"
            "at 0.2 key Escape\n"
            "at 0.3 ads fill on\n"
            "at 0.3 ads reward\n"
            "at 0.4 screenshot shot.png\n"
            "at 0.5 print field SimProbe count\n");
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.out, "t=0.500 field SimProbe count = 3\n");
    EXPECT_NE(r.log.find("ad network: no advert is on screen to grant a reward"), std::string::npos)
        << r.log;
    EXPECT_NE(r.log.find("line 8: screenshot shot.png skipped"), std::string::npos) << r.log;
    // A relative path would be resolved against the working directory of the test process, so that
    // is where a stray file would turn up.
    EXPECT_FALSE(fs::exists("shot.png"));
}

TEST_F(SimTest, ClockMovesTheLocalClock) {
    // The clock command shifts a clock that also runs with game time. From 12:00:00, one second
    // plus 3600 gives 13:00:01. At t=2 it reads 13:00:02, and taking off 86400.5 s leaves
    // 13:00:01.5 on the day before, printed without its fraction.
    const char* script =
        "at 0 call SimProbe ReadClock\n"
        "at 0 print field SimProbe clockText\n"
        "at 1 clock +3600\n"
        "at 1 call SimProbe ReadClock\n"
        "at 1 print field SimProbe clockText\n"
        "at 2 clock -86400.5\n"
        "at 2 call SimProbe ReadClock\n"
        "at 2 print field SimProbe clockText\n";
    SimResult r = Run(script);
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{
                                "t=0.000 field SimProbe clockText = \"01/01/2026 12:00:00\"",
                                "t=1.000 field SimProbe clockText = \"01/01/2026 13:00:01\"",
                                "t=2.000 field SimProbe clockText = \"12/31/2025 13:00:01\"",
                            }));

    // Starts one second before midnight on 28 February of a leap year: the second that passes and
    // the added hour lead to 01:00:00 on the 29th, so the day must roll over by the calendar.
    r = Run(script, [](SimOptions& o) { o.clock = "02/28/2024 23:59:59"; });
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(Lines(r.out)[1], "t=1.000 field SimProbe clockText = \"02/29/2024 01:00:00\"");

    // A date in another form is refused with status 2, and the log must name the option so the
    // user knows which one to mend.
    r = Run(script, [](SimOptions& o) { o.clock = "2024-02-28"; });
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.log.find("--clock"), std::string::npos) << r.log;
}

TEST_F(SimTest, RelaunchResetsStaticsKeepsTheStoreAndLoadsTheSceneAgain) {
    // Everything set at t=0 differs from its starting value, so the prints after the relaunch tell
    // what was reset (statics, fields) from what was kept (the store). The lines at t=1 after
    // `relaunch` already act on the new launch.
    SimResult r =
        Run("at 0 set static SimProbe level 9\n"
            "at 0 set static SimProbe title pro\n"
            "at 0 set field SimProbe count 11\n"
            "at 0 call SimProbe SaveMoney\n"
            "at 0 print field SimProbe awakeNumber\n"
            "at 1 relaunch\n"
            "at 1 print static SimProbe level\n"
            "at 1 print static SimProbe title\n"
            "at 1 print field SimProbe count\n"
            "at 1 print field SimProbe awakeNumber\n"
            "at 1 print store _money\n"
            "at 2 print field SimProbe updates\n"
            "at 2 print field SimProbe elapsed\n"
            "at 2 print field SimProbe realtime\n");
    ASSERT_EQ(r.status, 0) << r.log;
    // Script time runs on over the relaunch, while the probe's own counts start again: at t=2 it
    // has seen 60 updates and 1 second, not 120 and 2.
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{
                                "t=0.000 field SimProbe awakeNumber = 1",
                                "t=1.000 static SimProbe level = 7",
                                "t=1.000 static SimProbe title = \"rookie\"",
                                "t=1.000 field SimProbe count = 3",
                                "t=1.000 field SimProbe awakeNumber = 2",
                                "t=1.000 store _money = 1500.4",
                                "t=2.000 field SimProbe updates = 60",
                                "t=2.000 field SimProbe elapsed = 1",
                                "t=2.000 field SimProbe realtime = 1",
                            }));
    // Each launch quits once, before its objects go; the second launch wakes after that.
    EXPECT_EQ(g_events, (std::vector<std::string>{"Awake#1", "Quit#1", "Destroy#1", "Awake#2",
                                                  "Quit#2", "Destroy#2"}));
    EXPECT_NE(r.log.find("relaunch"), std::string::npos);
}

TEST_F(SimTest, CommandsRunOnTheFrameGrid) {
    // A line runs in the first frame at or after its time and prints that frame's time. 0.01 falls
    // to frame 1 at 1/60 = 0.017, and 1.02 * 60 = 61.2 falls to frame 62 at 62/60 = 1.033.
    SimResult r =
        Run("at 0 call SimProbe Reset\n"
            "at 0.01 print field SimProbe updates\n"
            "at 0.5 print field SimProbe updates\n"
            "at 1 print field SimProbe updates\n"
            "at 1 print field SimProbe elapsed\n"
            "at 1.02 print field SimProbe updates\n");
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{
                                "t=0.017 field SimProbe updates = 1",
                                "t=0.500 field SimProbe updates = 30",
                                "t=1.000 field SimProbe updates = 60",
                                "t=1.000 field SimProbe elapsed = 1",
                                "t=1.033 field SimProbe updates = 62",
                            }));
}

TEST_F(SimTest, RunStopsAtUntilOrAfterTheLastCommand) {
    const struct {
        const char* name;
        const char* script;
        // The --until option; empty means it is not given, and the run then ends at the script's
        // own `until` or with its last line. When both are given the earlier one wins.
        std::optional<double> until;
        const char* out;  // print lines
        // Frames stepped, at 60 a second: a stop at 1 gives 60, one at 0.01 still needs a whole
        // frame and gives 1, and one at 0 gives none although lines due at 0 do run.
        int frames;
    } cases[] = {
        {"lines at the stop time still run", "at 0 until 1\nat 1 print field SimProbe updates\n",
         std::nullopt, "t=1.000 field SimProbe updates = 60\n", 60},
        {"the earliest until wins",
         "at 0 until 2\nat 0.5 until 1\nat 1 print field SimProbe updates\n", std::nullopt,
         "t=1.000 field SimProbe updates = 60\n", 60},
        {"a stop between frames: its lines run in the frame that crosses it",
         "at 0 until 0.01\nat 0.01 print field SimProbe updates\n", std::nullopt,
         "t=0.017 field SimProbe updates = 1\n", 1},
        {"--until between frames", "at 0.01 print field SimProbe updates\n", 0.01,
         "t=0.017 field SimProbe updates = 1\n", 1},
        {"--until before the script's stop", "at 0 until 2\nat 1.5 print field SimProbe updates\n",
         1.0, "", 60},
        {"--until runs past the last line", "at 0.5 print field SimProbe updates\n", 1.0,
         "t=0.500 field SimProbe updates = 30\n", 60},
        {"--until at a line's time", "at 1 print field SimProbe updates\n", 1.0,
         "t=1.000 field SimProbe updates = 60\n", 60},
        {"no until: ends with the last line", "at 0.5 print field SimProbe updates\n", std::nullopt,
         "t=0.500 field SimProbe updates = 30\n", 30},
        {"--until 0 runs no frame", "at 0 print field SimProbe updates\n", 0.0,
         "t=0.000 field SimProbe updates = 0\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimResult r = Run(c.script, [&](SimOptions& o) {
            o.until = c.until;
            o.stats = true;
        });
        ASSERT_EQ(r.status, 0) << r.log;
        // The stats line comes last and starts with "step_ms ", so what stands before it is
        // exactly the script's output.
        const size_t stats = r.out.find("step_ms ");
        ASSERT_NE(stats, std::string::npos);
        EXPECT_EQ(r.out.substr(0, stats), c.out);
        EXPECT_EQ(Frames(r.out), c.frames);
    }
}

TEST_F(SimTest, StartsInTheSceneAskedFor) {
    // The two scenes give the probe different labels, so the printed label tells which one was
    // loaded. A scene can be asked for by name or by index, and an empty string gives the same one
    // as index 0. A name or index that does not exist ends with status 2 and prints nothing.
    const struct {
        const char* scene;
        int status;
        const char* out;
    } cases[] = {
        {"", 0, "t=0.000 field SimProbe label = \"Knight \\\"Bob\\\"\"\n"},
        {"plain", 0, "t=0.000 field SimProbe label = \"plain\"\n"},
        {"1", 0, "t=0.000 field SimProbe label = \"plain\"\n"},
        {"0", 0, "t=0.000 field SimProbe label = \"Knight \\\"Bob\\\"\"\n"},
        {"nowhere", 2, ""},
        {"2", 2, ""},
        {"-1", 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        SimResult r =
            Run("at 0 print field SimProbe label\n", [&](SimOptions& o) { o.scene = c.scene; });
        EXPECT_EQ(r.status, c.status) << r.log;
        EXPECT_EQ(r.out, c.out);
    }
}

TEST_F(SimTest, NoScriptRunsToUntil) {
    SimResult r = Run("", [](SimOptions& o) {
        // Run has already written an empty script and pointed the options at it. Clearing the
        // option is what makes this a run without a script, not one with an empty script.
        o.script.reset();
        o.until = 0.5;
        o.stats = true;
    });
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(Frames(r.out), 30);
    EXPECT_EQ(g_events, (std::vector<std::string>{"Awake#1", "Quit#1", "Destroy#1"}));
}

TEST_F(SimTest, TraceRepeatsWithTheSeedAndEveryLineIsJson) {
    const char* script =
        "at 0 call SimProbe Roll\n"
        "at 0.5 call SimProbe Roll\n"
        "at 1 call SimProbe SaveMoney\n"
        "at 1 relaunch\n"
        "at 1.5 call SimProbe Roll\n"
        "at 2 until 2\n";
    // Gives every run its own data directory, so each starts with an empty store. In a shared one
    // the second run would find the first run's _roll and _money, and the traces could differ for
    // a reason other than the seed.
    auto traced = [&](const char* name, uint64_t seed) {
        Run(
            script,
            [&](SimOptions& o) {
                o.seed = seed;
                o.trace = dir_ / name;
            },
            name + std::string(".data"));
        return ReadAll(dir_ / name);
    };
    const std::string a = traced("a.jsonl", 42);
    const std::string b = traced("b.jsonl", 42);
    const std::string c = traced("c.jsonl", 43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);  // the rolls depend on the seed, so the equality above means something

    const std::vector<std::string> lines = Lines(a);
    ASSERT_FALSE(lines.empty());
    int money = 0, rolls = 0, scenes = 0;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        // The last argument turns exceptions off: a malformed line yields a discarded value, which
        // the next check reports together with the line itself.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded());
        ASSERT_TRUE(j.is_object());
        // On a non-const object, operator[] adds a null for a missing key, so a missing member
        // fails its type check here and does not throw.
        EXPECT_TRUE(j["t"].is_number());
        EXPECT_TRUE(j["frame"].is_number_integer());
        EXPECT_TRUE(j["event"].is_string());
        if (j["event"] == "scene") ++scenes;
        // Events without a key, such as scene events, yield the default "" and are not counted.
        if (j.value("key", "") == "_roll") ++rolls;
        if (j.value("key", "") == "_money") {
            ++money;
            // Compares the raw text, which also fixes the order of the members and the form of the
            // numbers: t=1 falls on frame 60, and the value must read 1500.4 and not
            // 1500.4000244140625.
            EXPECT_EQ(line, R"({"t":1,"frame":60,"event":"store","key":"_money","value":1500.4})");
        }
    }
    EXPECT_EQ(money, 1);
    // Two rolls before the relaunch and one after it, so the trace has to carry on into the second
    // launch.
    EXPECT_EQ(rolls, 3);
    EXPECT_EQ(scenes, 2);  // the first launch and the relaunch
}

// An hour of play, with and without --stats, holds no more memory at its end than after its
// first second (a list of every step's time would hold 1.7 MB by then).
TEST_F(SimTest, LongRunsKeepTheirFiguresInConstantMemory) {
    // A scene holding nothing but the probe, written here so that memory used by other test
    // components does not blur the figure.
    const fs::path content = dir_ / "heapcontent";
    fs::create_directories(content / "scenes");
    std::ofstream(content / "build.json") << R"({"scenes": ["heap"]})";
    std::ofstream(content / "scenes" / "heap.json")
        << R"({"objects": [{"name": "Heap", "components": [{"type": "HeapProbe"}]}]})";
    for (const bool stats : {false, true}) {
        SCOPED_TRACE(stats ? "with --stats" : "without --stats");
        // Left over from the first pass, a high `most` would fail the second one, and an old
        // baseline could hide that the probe never ran.
        HeapProbe::atOneSecond = HeapProbe::most = 0;
        // 3600 s at 60 frames a second is 216000 frames, and one double for each would take
        // 1,728,000 bytes.
        SimResult r = Run("at 3600 print count HeapProbe\n", [&](SimOptions& o) {
            o.contentDir = content;
            o.stats = stats;
        });
        ASSERT_EQ(r.status, 0) << r.log;
        // Guards the next check: had the probe never run, both figures would be 0 and the
        // comparison would pass without having measured anything.
        EXPECT_GT(HeapProbe::atOneSecond, 0u);
        // The allowance of 262144 bytes leaves room for ordinary fluctuation but comes to little
        // more than one byte a frame, so even a small record kept for each step goes over it.
        EXPECT_LT(HeapProbe::most, HeapProbe::atOneSecond + 256 * 1024)
            << HeapProbe::most - HeapProbe::atOneSecond << " bytes more";
        if (stats) {
            // Confirms that the whole hour was stepped, since a run cut short would pass the
            // memory check too easily.
            EXPECT_EQ(Frames(r.out), 216000);
        }
    }
}

}  // namespace
}  // namespace kw
