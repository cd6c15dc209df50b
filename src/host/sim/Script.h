#pragma once
// The sim's script: text lines `at SECONDS COMMAND ...` turned into commands in file order.
// Parsing only: whether an object, component or field exists is the executor's business,
// so a script can be checked before a scene is loaded.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

// A bad script line or an unreadable script file; what() reads "FILE:LINE: what is wrong",
// as one line the way the log shows it (control bytes escaped, long quoted words cut).
class ScriptError : public std::runtime_error {
public:
    // line 0 blames the whole file; an empty file name leaves out the "FILE:" part.
    ScriptError(std::string_view fileName, int line, std::string_view what);
    // The 1-based line at fault, 0 for the whole file.
    int Line() const { return line_; }

private:
    int line_;
};

// One script line. Only the parts its kind uses are filled; the rest keep their defaults.
struct ScriptCommand {
    enum class Kind {
        Call,
        SetField,
        SetStatic,
        Tap,
        Press,
        Drag,
        Release,
        TapObject,
        Key,
        App,
        Clock,
        Relaunch,
        Ads,
        Print,
        Screenshot,
        Until
    };
    enum class AppEvent { None, Pause, Resume, Focus, Blur, Quit };
    enum class AdsAction {
        None,
        FillOn,
        FillOff,
        InitOk,
        InitFail,
        Reward,
        Close,
        FailLoad,
        FailShow,
        EuOn,
        EuOff,
        Location,
        Consent,
        ShowRewarded,
        ShowInterstitial,
        ShowBanner,
        ShowConsent
    };
    enum class PrintKind { None, Store, Field, Static, Count, Ads };

    int line = 0;                // 1-based line in the script file
    double time = 0.0;           // the `at` time: unscaled seconds since the start
    Kind kind = Kind::Relaunch;  // which command the line holds
    // call, set field, print field: the object, absent = the one live instance of the
    // component; tap-object: the object to tap. Quotes removed: "/Field/Spawn Point 1".
    std::optional<std::string> objectPath{};
    std::string component{};          // call, set field, print field, print count
    std::string className{};          // set static, print static
    std::string member{};             // the method of call; the field of set and print field/static
    bool hasArg = false;              // call with an ARG; always true for set (its VALUE)
    std::string arg{};                // ARG / VALUE as text, quotes removed and escapes resolved
    bool argQuoted = false;           // ARG / VALUE was written in double quotes
    float x = 0.0f;                   // tap, press, drag, release: reference-canvas X (0..1080)
    float y = 0.0f;                   // tap, press, drag, release: reference-canvas Y (0..1920)
    std::string keyName{};            // key: "N", "Escape", ...
    AppEvent app = AppEvent::None;    // app
    double clockDelta = 0.0;          // clock: signed seconds to move the wall clock by;
                                      // relaunch: seconds away between quit and start
    AdsAction ads = AdsAction::None;  // ads
    int adsValue = 0;                 // ads location CODE, ads consent LEVEL
    PrintKind print = PrintKind::None;  // print
    std::string storeKey{};             // print store: the key, quotes removed
    std::string path{};                 // screenshot: the file to write
    double untilTime = 0.0;             // until: unscaled seconds at which the run stops
    std::string words{};                // print: its words after `print` as written, single-spaced

    // Equal when every part is equal (tests compare whole commands).
    friend bool operator==(const ScriptCommand&, const ScriptCommand&) = default;
};

// The largest script file Load reads; a script is typed by hand, so anything bigger is a
// wrong file (or a device that never ends).
inline constexpr size_t kMaxScriptBytes = 16 * 1024 * 1024;

// A parsed script: its commands in file order, times never decreasing.
class Script {
public:
    // Parses a whole script; the first bad line throws ScriptError naming fileName.
    static Script Parse(std::string_view text, std::string_view fileName = {});
    // Reads and parses a script file; an unreadable file, or one over kMaxScriptBytes,
    // throws ScriptError naming it.
    static Script Load(const std::filesystem::path& path);

    // The commands in file order.
    const std::vector<ScriptCommand>& Commands() const { return commands_; }
    // The name errors are reported under (the path given to Load).
    const std::string& FileName() const { return fileName_; }
    // The earliest `until` time, if the script has one.
    std::optional<double> StopTime() const;

private:
    std::string fileName_;
    std::vector<ScriptCommand> commands_;
};

}  // namespace kw
