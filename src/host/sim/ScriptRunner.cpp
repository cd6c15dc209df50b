/*
 * Carries out a parsed script against a running GameSession as its time advances. RunDue takes the
 * current time, walks the command list with next_ and passes each line that has come due to Run,
 * which acts directly or through a helper for that kind of command. The helpers look names up in
 * the world and the type registries, queue input, steer the ad network or write to out_. stopTime_
 * is shared between them: `until` and `app quit` change it and RunDue obeys it. A line that cannot
 * be carried out throws ScriptError with its line number, whereas a std::exception from a called
 * game method is only logged.
 */
#include "host/sim/ScriptRunner.h"

#include <cstdio>

#include "host/core/Component.h"
#include "host/core/FieldCodec.h"
#include "host/core/Input.h"
#include "host/core/World.h"
#include "host/platform/LocalClock.h"
#include "host/platform/Log.h"
#include "host/platform/Store.h"
#include "host/platform/TextFormat.h"
#include "host/sim/GameSession.h"
#include "host/ui/Widget.h"

namespace kw {
namespace {

// Slack for times built up by adding frame steps: ten additions of 0.1 give 0.9999999999999999,
// and without the slack a line at 1 would wait for the next frame.
constexpr double kEpsilon = 1e-9;

// Gives ParseValue the means to turn a path or a template name into an object of the current
// world. It keeps only a reference, so it must not outlive that world; Set creates one for a
// single call.
class WorldResolver : public RefResolver {
public:
    explicit WorldResolver(World& w) : world_(w) {}
    GameObject* Object(std::string_view path) const override { return world_.Find(path); }
    GameObject* Template(std::string_view name) const override { return world_.FindTemplate(name); }

private:
    World& world_;
};

}  // namespace

ScriptRunner::ScriptRunner(const Script& script, GameSession& session, std::ostream& out)
    : script_(script), session_(session), out_(out) {}

// Optional: as long as no callback is set, screenshot commands are logged and skipped.
void ScriptRunner::SetScreenshot(std::function<void(const std::string&)> screenshot) {
    screenshot_ = std::move(screenshot);
}

// Throws the same type as the parser, so a mistake found while running also reads "FILE:LINE: what
// is wrong".
void ScriptRunner::Fail(const ScriptCommand& c, const std::string& what) const {
    throw ScriptError(script_.FileName(), c.line, what);
}

// Serves both commands that move the clock. Only '+' is added by hand, because a negative number
// brings its own '-'.
void ScriptRunner::ClockOutOfRange(const ScriptCommand& c) const {
    // A date past 9999 would be saved as a leave time that no later launch can read.
    Fail(c, log::Cat(c.kind == ScriptCommand::Kind::Clock ? "clock " : "relaunch ",
                     c.clockDelta >= 0 ? "+" : "", FormatTrimmed(c.clockDelta, 6),
                     ": the local clock stands at ", FormatDateTime(LocalClock::Now()),
                     " and would leave the years 1 to 9999"));
}

// All the lines that have come due run in one call, in file order. The conditions are tested again
// before each line, since the line just run may have quit the session or brought the stop forward.
void ScriptRunner::RunDue(double now) {
    const auto& commands = script_.Commands();
    // A line timed at the stop still runs (the script may stop on a time between two frames:
    // its last lines then run in the frame that crosses it); nothing runs once the
    // application has quit, not even the rest of the quitting frame.
    while (next_ < commands.size() && !session_.quit() && commands[next_].time <= now + kEpsilon &&
           commands[next_].time <= stopTime_ + kEpsilon) {
        // The cursor moves on before Run starts, so a command that throws is not run again by a
        // later call.
        Run(commands[next_++], now);
    }
}

namespace {

// The component a TARGET names: on the object at the path, or the only live one.
Component* FindTarget(World& world, const std::optional<std::string>& path,
                      const std::string& component, std::string& error) {
    // The name is resolved first, so that a misspelt component is reported as unknown and not as
    // absent from the scene. Errors go into a string because this function has no command whose
    // line it could blame; callers pass the string to Fail.
    const TypeInfo* type = TypeRegistry::Find(component);
    if (!type) {
        error = "unknown component " + component;
        return nullptr;
    }
    if (path) {
        GameObject* o = world.Find(*path);
        if (!o) {
            error = "no object at " + *path;
            return nullptr;
        }
        // With a path the first matching component on the object wins, even if it carries several.
        for (const auto& c : o->components()) {
            if (type->isInstance(c.get())) return c.get();
        }
        error = *path + " has no " + component;
        return nullptr;
    }
    // Without a path the choice has to be unambiguous: exactly one live component is accepted,
    // while none or several is an error that asks for more detail.
    std::vector<Component*> all = world.FindComponents(*type);
    if (all.size() == 1) return all[0];
    error = all.empty() ? "no live " + component
                        : std::to_string(all.size()) + " live " + component +
                              " components: name the object";
    return nullptr;
}

}  // namespace

void ScriptRunner::Run(const ScriptCommand& c, double now) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
        case Kind::Call:
            Call(c);
            break;
        case Kind::SetField:
        case Kind::SetStatic:
            Set(c);
            break;
        // The ad network is asked first, and the game gets the tap only if the network did not
        // take it.
        case Kind::Tap:
            // An advert on screen (or a banner under the finger) takes the tap.
            if (!session_.ads().TakeTap({c.x, c.y})) Input::QueueTap({c.x, c.y});
            break;
        case Kind::Press:
            // As in the window: a press the ad network takes is its own until released.
            adPress_ = session_.ads().TakeTap({c.x, c.y});
            // The answer is remembered in adPress_, so that the drags and the release that follow
            // go the same way as the press.
            if (!adPress_) Input::QueuePointer(PointerEvent::Phase::Down, {c.x, c.y});
            break;
        // Dropped while an advert owns the press; otherwise the game would see a drag without the
        // Down that starts it.
        case Kind::Drag:
            if (!adPress_) Input::QueuePointer(PointerEvent::Phase::Drag, {c.x, c.y});
            break;
        case Kind::Release:
            if (!adPress_) Input::QueuePointer(PointerEvent::Phase::Up, {c.x, c.y});
            // Cleared after the check above, so that the next gesture is judged afresh.
            adPress_ = false;
            break;
        case Kind::TapObject:
            TapObject(c);
            break;
        case Kind::Key:
            Input::QueueKey(c.keyName);
            break;
        case Kind::App:
            App(c, now);
            break;
        case Kind::Clock:
            // Jump reports through its result whether the move was made; a refusal becomes an
            // error on this line of the script.
            if (!LocalClock::Jump(c.clockDelta)) ClockOutOfRange(c);
            break;
        case Kind::Relaunch:
            // Asked before the relaunch starts, so that an impossible move fails while the current
            // session is still untouched.
            if (!LocalClock::CanJump(c.clockDelta)) ClockOutOfRange(c);
            session_.Relaunch(c.clockDelta);
            break;
        case Kind::Ads:
            Ads(c);
            break;
        case Kind::Print:
            Print(c, now);
            break;
        case Kind::Screenshot:
            Screenshot(c);
            break;
        case Kind::Until:
            // The stop can only move to an earlier time: after `until 5`, a later `until 10`
            // changes nothing.
            stopTime_ = std::min(stopTime_, c.untilTime);
            break;
    }
}

void ScriptRunner::Call(const ScriptCommand& c) {
    std::string error;
    Component* target = FindTarget(session_.world(), c.objectPath, c.component, error);
    if (!target) Fail(c, error);
    // Looked up on the type the found component reports for itself, not on the name written in the
    // script.
    const MethodInfo* m = target->Type().Method(c.member);
    if (!m) Fail(c, c.component + " has no method " + c.member);
    MethodArg arg;
    arg.kind = m->arg;
    // The method's declared kind decides how the text is read, and both a missing and a surplus
    // argument are errors. Quotes play no part: c.arg comes without them, so `"5"` and `5` are the
    // same for an int.
    switch (m->arg) {
        case MethodArg::Kind::None:
            if (c.hasArg) Fail(c, c.member + " takes no argument");
            break;
        case MethodArg::Kind::Int:
            if (!c.hasArg || !ParseInt(c.arg, arg.i)) Fail(c, c.member + " takes an int");
            break;
        case MethodArg::Kind::Float:
            if (!c.hasArg || !ParseFloat(c.arg, arg.f)) Fail(c, c.member + " takes a number");
            break;
        case MethodArg::Kind::String:
            if (!c.hasArg) Fail(c, c.member + " takes a string");
            arg.s = c.arg;
            break;
        case MethodArg::Kind::Bool:
            if (!c.hasArg || !ParseBool(c.arg, arg.b)) Fail(c, c.member + " takes true or false");
            break;
    }
    // Only the call itself is inside the try. A wrong name or argument has already ended the
    // script through Fail, while an exception from the game's own method is logged and the next
    // lines still run.
    try {
        m->call(target, arg);
    } catch (const std::exception& e) {
        log::Error(
            log::Cat("line ", c.line, ": ", c.component, ".", c.member, " failed: ", e.what()));
    }
}

void ScriptRunner::Set(const ScriptCommand& c) {
    World& world = session_.world();
    // Both forms of set reduce to a type and an untyped address, which are then written by the
    // same code. The two must come from the same entry, since the type is all that says how to
    // treat the memory.
    const FieldType* type = nullptr;
    void* value = nullptr;
    if (c.kind == ScriptCommand::Kind::SetField) {
        std::string error;
        Component* target = FindTarget(world, c.objectPath, c.component, error);
        if (!target) Fail(c, error);
        const FieldInfo* f = target->Type().Field(c.member);
        if (!f) Fail(c, c.component + " has no field " + c.member);
        type = f->type;
        // Yields the address of the field inside this very component, so it has to be used at once
        // and not kept.
        value = f->access(target);
    } else {
        const StaticInfo* s = StaticRegistry::Find(c.className, c.member);
        if (!s) Fail(c, "no static " + c.className + "." + c.member);
        type = s->type;
        value = s->value;
    }
    try {
        // Writes the parsed text straight into the field or static. The resolver is a temporary
        // that lives until the call returns.
        ParseValue(*type, value, c.arg, WorldResolver(world));
    } catch (const FieldError& e) {
        // A FieldError carries no script line, so it is thrown again as a ScriptError that has
        // one.
        Fail(c, c.member + ": " + e.what());
    }
}

void ScriptRunner::TapObject(const ScriptCommand& c) {
    // The parser always fills in the path of a tap-object; the fallback to an empty one merely
    // avoids reading an absent optional.
    GameObject* o = session_.world().Find(c.objectPath.value_or(""));
    if (!o) Fail(c, "no object at " + c.objectPath.value_or(""));
    // A widget is tapped where a finger would: the middle of its rectangle on the canvas.
    Vec2 at;
    // A widget's rectangle is already in canvas units, so its centre can be used directly. Any
    // other object has a world position that must first be projected through a camera, which can
    // fail.
    if (const Widget* widget = o->GetComponent<Widget>()) {
        at = widget->Rect().Center();
    } else if (!Input::WorldToCanvas(o->transform.Position(), at)) {
        Fail(c, "no camera can see " + o->Path());
    }
    // An advert on screen takes the tap, as it takes a `tap`.
    if (!session_.ads().TakeTap(at)) Input::QueueTap(at);
}

void ScriptRunner::App(const ScriptCommand& c, double now) {
    World& world = session_.world();
    switch (c.app) {
        case ScriptCommand::AppEvent::Pause:
            world.SendApplicationPause(true);
            break;
        case ScriptCommand::AppEvent::Resume:
            world.SendApplicationPause(false);
            break;
        case ScriptCommand::AppEvent::Focus:
            world.SendApplicationFocus(true);
            break;
        // Blur is the loss of focus and so shares the focus call with the flag reversed, just as
        // resume does with pause.
        case ScriptCommand::AppEvent::Blur:
            world.SendApplicationFocus(false);
            break;
        case ScriptCommand::AppEvent::Quit:
            session_.Quit();
            // RunDue already checks quit(); setting the stop to this moment also records in
            // stopTime_ when the run ended.
            stopTime_ = now;
            break;
        case ScriptCommand::AppEvent::None:
            break;
    }
}

void ScriptRunner::Ads(const ScriptCommand& c) {
    using A = ScriptCommand::AdsAction;
    LocalAdNetwork& ads = session_.ads();
    // Most actions map to a single call on the network. Only Location and Consent use adsValue,
    // which the parser has checked to be a whole number; its range is not judged here.
    switch (c.ads) {
        case A::FillOn:
            ads.SetFill(true);
            break;
        case A::FillOff:
            ads.SetFill(false);
            break;
        case A::InitOk:
            ads.SetInitAnswer(true);
            break;
        case A::InitFail:
            ads.SetInitAnswer(false);
            break;
        case A::Reward:
            ads.GrantReward();
            break;
        case A::Close:
            ads.CloseAdvert();
            break;
        case A::FailLoad:
            ads.FailNextLoad();
            break;
        case A::FailShow:
            ads.FailNextShow();
            break;
        case A::EuOn:
            ads.SetEuTraffic(true);
            break;
        case A::EuOff:
            ads.SetEuTraffic(false);
            break;
        case A::Location:
            ads.SetLocationCode(c.adsValue);
            break;
        case A::Consent:
            ads.AnswerConsent(c.adsValue);
            break;
        case A::ShowRewarded:
            ads.DeveloperShow(AdUnit::AutoRewarded);
            break;
        case A::ShowInterstitial:
            ads.DeveloperShow(AdUnit::AutoInterstitial);
            break;
        case A::ShowBanner:
            ads.DeveloperShow(AdUnit::Banner);
            break;
        case A::ShowConsent:
            ads.ShowConsentDialog();
            break;
        // Not reached by a parsed script, because ParseAds either sets an action or throws.
        case A::None:
            break;
    }
}

void ScriptRunner::Screenshot(const ScriptCommand& c) {
    // An empty std::function tests false, and calling it would throw. Skipping instead lets the
    // same script run with or without a window.
    if (screenshot_) {
        screenshot_(c.path);
    } else {
        log::Info(
            log::Cat("line ", c.line, ": screenshot ", c.path, " skipped: no window in the sim"));
    }
}

// Writes one line per command, with the time, the words as typed and the value, for example
// `t=1.500 count Enemy = 3`. A failed lookup throws before anything is written, so no half line
// appears.
void ScriptRunner::Print(const ScriptCommand& c, double now) {
    using P = ScriptCommand::PrintKind;
    World& world = session_.world();
    std::string value, error;
    switch (c.print) {
        case P::Store: {
            value = FormatStoreValue(session_.store().Get(c.storeKey));
            break;
        }
        case P::Field: {
            Component* target = FindTarget(world, c.objectPath, c.component, error);
            if (!target) Fail(c, error);
            const FieldInfo* f = target->Type().Field(c.member);
            if (!f) Fail(c, c.component + " has no field " + c.member);
            value = FormatValue(*f->type, f->access(target));
            break;
        }
        case P::Static: {
            const StaticInfo* s = StaticRegistry::Find(c.className, c.member);
            if (!s) Fail(c, "no static " + c.className + "." + c.member);
            value = FormatValue(*s->type, s->value);
            break;
        }
        case P::Count: {
            // The type must exist, so that a misspelt name is not reported as a count of 0. For a
            // known type 0 is a valid answer, unlike in FindTarget.
            const TypeInfo* type = TypeRegistry::Find(c.component);
            if (!type) Fail(c, "unknown component " + c.component);
            value = std::to_string(world.FindComponents(*type).size());
            break;
        }
        case P::Ads:
            value = QuoteJson(session_.ads().Summary());
            break;
        case P::None:
            break;
    }
    char t[32];
    // snprintf never writes past the buffer; a time too long for 32 bytes would be cut short.
    std::snprintf(t, sizeof t, "t=%.3f ", now);
    out_ << t << c.words << " = " << value << '\n';
    // Flushed after each line, so that what has been printed is already out if a later command
    // throws.
    out_.flush();
}

}  // namespace kw
