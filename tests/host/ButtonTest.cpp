// Buttons as a player meets them: a tap calls the designer's method with its argument, a
// press that ends elsewhere does not, a button that is not interactable or is hidden does
// nothing; bindings that do not fit are content errors (in the loader and in the program);
// and the sim's `tap` reaches a button of a loaded scene.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/Input.h"
#include "host/core/World.h"
#include "host/platform/TextFormat.h"
#include "host/scene/Content.h"
#include "host/scene/ContentError.h"
#include "host/scene/SceneLoader.h"
#include "host/sim/Sim.h"
#include "host/ui/Button.h"
#include "host/ui/Label.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

// Puts a button on a canvas, or loads scenes from this folder, sends pointer input at canvas
// positions and checks which methods were called. ButtonTestProbe writes each call down as text,
// so a test compares a single string. Input is queued first and takes effect when the world runs a
// frame, so the fixture's helpers step frames after queueing. The later tests load broken scenes
// and expect the exact place of the error, then run the real program and the sim on the same
// content.
const fs::path kContent = fs::path(KW_TEST_SOURCE_DIR) / "tests/host/uicontent";

// What its bindable methods were called with, in order: "Ping;Add 5".
class ButtonTestProbe : public Component {
public:
    // Reflected as a field, so a sim script can print it with `print field`.
    std::string calls;

    // The five methods cover each kind of parameter tested here: none, int, float, string and
    // bool. The button holds its argument as text, so what is appended shows the value after
    // conversion.
    void Ping() { Append("Ping"); }
    void Add(int n) { Append("Add " + std::to_string(n)); }
    void Scale(float f) { Append("Scale " + FormatFloat(f)); }
    void Say(const std::string& s) { Append("Say " + s); }
    void Toggle(bool on) { Append(on ? "Toggle on" : "Toggle off"); }

    // Bindings look methods up by the names given here.
    static void Reflect(TypeBuilder& t) {
        t.Field("calls", &ButtonTestProbe::calls);
        t.Method("Ping", &ButtonTestProbe::Ping);
        t.Method("Add", &ButtonTestProbe::Add);
        t.Method("Scale", &ButtonTestProbe::Scale);
        t.Method("Say", &ButtonTestProbe::Say);
        t.Method("Toggle", &ButtonTestProbe::Toggle);
    }

private:
    // The separator goes between calls only, so a single call reads "Ping" with nothing around it.
    void Append(const std::string& call) {
        if (!calls.empty()) calls += ';';
        calls += call;
    }
};
// Registers the type under its name, so that scenes and bindings can refer to it as
// "ButtonTestProbe".
KW_COMPONENT(ButtonTestProbe)

constexpr Vec2 kOnButton{540, 960};
// In the same column but 660 units away, far outside a button 120 high.
constexpr Vec2 kOffButton{540, 300};

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        probe = GameObject::Create("Probe")->AddComponent<ButtonTestProbe>();
        GameObject* canvas = GameObject::Create("Canvas");
        button = GameObject::Create("Start", canvas)->AddComponent<Button>();
        button->Place(kOnButton, {300, 120});
        // A binding has three parts: the target object, the component type on it and the method
        // name. The tests change one or more of them.
        button->target = Ref<GameObject>(&probe->gameObject());
        button->component = "ButtonTestProbe";
        button->method = "Ping";
        // The caption lies on top and takes the pointer: the press is still the button's.
        auto* caption = GameObject::Create("Caption", &button->gameObject())->AddComponent<Label>();
        // No offset and the button's own size, so the caption covers the whole button.
        caption->Place({0, 0}, {300, 120});
        // A listener added in code runs beside the bound method and is told which finger clicked.
        button->onClick.AddListener([this](int finger) { fingers.push_back(finger); });
        world.Frame(1 / 60.0, 0);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1 / 60.0, 0);
    }
    void Tap(Vec2 p) {
        Input::QueueTap(p);
        Frames(2);  // the release comes a frame after the press
    }
    // Runs one frame for each event, so a press and its release fall in different frames.
    void Pointer(PointerEvent::Phase phase, Vec2 p, int finger = 0) {
        Input::QueuePointer(phase, p, finger);
        Frames(1);
    }

    World world;
    ButtonTestProbe* probe = nullptr;
    Button* button = nullptr;
    std::vector<int> fingers;
};

TEST_F(ButtonTest, ATapCallsTheBoundMethodWithItsArgument) {
    struct Case {
        const char* method;
        const char* argument;
        const char* calls;
    };
    // The text becomes the type the method takes: "-3" an int, "0.5" a float. For a bool, "True"
    // and "1" both mean on. An empty text is a valid string, so Say is still called, with nothing
    // after the space.
    const Case cases[] = {
        {"Ping", "", "Ping"},
        {"Add", "5", "Add 5"},
        {"Add", "-3", "Add -3"},
        {"Scale", "0.5", "Scale 0.5"},
        {"Say", "two words", "Say two words"},
        {"Say", "", "Say "},
        {"Toggle", "false", "Toggle off"},
        {"Toggle", "True", "Toggle on"},
        {"Toggle", "1", "Toggle on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        button->method = c.method;
        button->argument = c.argument;
        // CheckContent gives back a problem or nothing, so false means that the binding fits.
        EXPECT_FALSE(button->CheckContent());
        probe->calls.clear();
        Tap(kOnButton);
        EXPECT_EQ(probe->calls, c.calls);
    }
    // The listener heard exactly one click for each case.
    EXPECT_EQ(fingers.size(), std::size(cases));

    // An empty target is the button's own object.
    auto* own = button->gameObject().AddComponent<ButtonTestProbe>();
    button->target.Reset();
    button->method = "Ping";
    button->argument = "";
    probe->calls.clear();
    Tap(kOnButton);
    // The component name is unchanged, so the same lookup now finds the probe on the button itself
    // and the other one hears nothing.
    EXPECT_EQ(own->calls, "Ping");
    EXPECT_EQ(probe->calls, "");
}

TEST_F(ButtonTest, OnlyAPressAndReleaseOnTheSameVisibleInteractableButtonClicks) {
    using P = PointerEvent::Phase;
    // Down on the button, up elsewhere; down elsewhere, up on the button.
    Pointer(P::Down, kOnButton);
    Pointer(P::Up, kOffButton);
    Pointer(P::Down, kOffButton);
    Pointer(P::Up, kOnButton);
    // One check for both halves: neither a press that leaves nor a release that arrives makes a
    // click.
    EXPECT_EQ(probe->calls, "");
    // Sliding off and back before lifting still clicks.
    Pointer(P::Down, kOnButton);
    Pointer(P::Drag, kOffButton);
    Pointer(P::Up, kOnButton);
    EXPECT_EQ(probe->calls, "Ping");

    // Two fingers: each release counts only for the press of that finger.
    probe->calls.clear();
    fingers.clear();
    Pointer(P::Down, kOnButton, 1);
    Pointer(P::Down, kOffButton, 2);
    // Finger 2 lifts on the button but went down elsewhere. Finger 1 is still holding the button,
    // and its press must not be used up by this release.
    Pointer(P::Up, kOnButton, 2);
    EXPECT_EQ(probe->calls, "");
    Pointer(P::Up, kOnButton, 1);
    EXPECT_EQ(probe->calls, "Ping");
    EXPECT_EQ(fingers, std::vector<int>{1});

    probe->calls.clear();
    button->interactable = false;
    Tap(kOnButton);
    // A direct Click() is refused as well, so code cannot get round the interactable flag.
    button->Click();
    EXPECT_EQ(probe->calls, "");
    // Still the one entry from the two-finger part: the listener stays silent too, not just the
    // bound method.
    EXPECT_TRUE(fingers.size() == 1);
    button->interactable = true;

    // Hides the canvas and not the button, so the button must take its parent's state into
    // account.
    button->gameObject().parent()->SetActive(false);  // the panel is hidden
    Tap(kOnButton);
    EXPECT_EQ(probe->calls, "");
    button->gameObject().parent()->SetActive(true);
    Tap(kOnButton);
    EXPECT_EQ(probe->calls, "Ping");
}

TEST_F(ButtonTest, ABindingSetFromCodeThatDoesNotFitCallsNothing) {
    // In turn: an unknown method, an unknown component, text that is not an int, and an argument
    // for a method that takes none.
    for (auto [component, method, argument] : {std::tuple{"ButtonTestProbe", "Nope", ""},
                                               {"Nope", "Ping", ""},
                                               {"ButtonTestProbe", "Add", "x"},
                                               {"ButtonTestProbe", "Ping", "1"}}) {
        button->component = component;
        button->method = method;
        button->argument = argument;
        EXPECT_TRUE(button->CheckContent()) << method;
        Tap(kOnButton);
    }
    EXPECT_EQ(probe->calls, "");
    // Four taps, one for each bad binding.
    EXPECT_EQ(fingers.size(), 4u);  // code listeners still hear the click
}

TEST(ButtonContentTest, ABindingThatDoesNotFitIsAContentError) {
    struct Case {
        const char* scene;
        const char* object;
        const char* component;
        const char* field;
        const char* message;
    };
    const Case cases[] = {
        {"bad_method", "/Canvas/Start", "Button", "method", "Label has no bindable method Shine"},
        {"bad_component", "/Canvas/Start", "Button", "component",
         "unknown component type NoSuchThing"},
        {"bad_target", "/Canvas/Start", "Button", "component",
         "object Title has no ButtonTestProbe"},
        {"bad_argument", "/Canvas/Buy", "Button", "argument", "Add takes an int, got \"lots\""},
        {"bad_field_method", "/Canvas/Name", "InputField", "method",
         "ButtonTestProbe.Ping must take a string"},
    };
    World world;
    Content content(kContent);
    // The good scene is loaded first, so there is something in the world for the failed loads to
    // leave alone.
    EXPECT_NO_THROW(SceneLoader::Load(content, "menu"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        try {
            SceneLoader::Load(content, c.scene);
            // Reached only if the load accepted the broken scene.
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), Content::DisplayPath(content.ScenePath(c.scene)));
            EXPECT_EQ(e.objectPath(), c.object);
            EXPECT_EQ(e.component(), c.component);
            EXPECT_EQ(e.field(), c.field);
            // rfind with position 0 tests for a prefix, so the message may go on after the
            // expected text.
            EXPECT_EQ(e.message().rfind(c.message, 0), 0u) << e.message();
        }
    }
    // A load that throws commits nothing, so after five refusals the button loaded from the menu
    // must still be found.
    EXPECT_NE(GameObject::Find("/Canvas/Start"), nullptr);  // the menu still runs
}

// Has no world of its own, unlike ButtonTest: these tests start the program or RunSim and need
// only a directory for data, scripts and output.
class ButtonSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kw-buttontest-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override {
        // With an error code remove_all does not throw, so a failed clean-up cannot fail the test.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    fs::path dir_;
};

TEST_F(ButtonSimTest, TheProgramStopsWithStatus2OnABrokenBinding) {
    const fs::path err = dir_ / "stderr";
    // Normal output is thrown away and the error output goes to a file for the check below. No
    // scene is named on the command line, yet the broken one must be reported.
    const std::string command = std::string(KW_TEST_KEEPWATCH) + " --data-dir " +
                                (dir_ / "data").string() + " --content " + kContent.string() +
                                " sim --until 1 >/dev/null 2>" + err.string();
    const int status = std::system(command.c_str());
    // std::system returns a wait status and not the exit code, so it is first checked for a normal
    // exit and then unpacked.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("bad_method.json: /Canvas/Start: Button.method: Label has no "
                              "bindable method Shine"),
              std::string::npos)
        << text.str();
}

TEST_F(ButtonSimTest, ScriptTapsReachButtonsAndInputFields) {
    const fs::path script = dir_ / "menu.kws";
    // The first print comes before the name field is touched, so it shows the button's call alone.
    // Return hands the typed text to the field's bound method.
    std::ofstream(script)
        << "at 0.5 tap 540 960\n"
           "at 1 print field /Probe ButtonTestProbe calls\n"
           "at 1 tap 540 660\n"  // focuses the name field
           "at 1.5 call /Canvas/Name InputField TypeText \"Sir Robin the Brave\"\n"
           "at 1.5 key Return\n"
           "at 2 print field /Probe ButtonTestProbe calls\n";
    SimOptions o;
    o.dataDir = dir_ / "data";
    o.contentDir = kContent;
    // Named explicitly because the same folder also holds the broken scenes.
    o.scene = "menu";
    o.script = script;
    std::ostringstream out;
    EXPECT_EQ(RunSim(o, out), 0);
    // The menu's button is bound to Add with 5. The name arrives as "Sir Robi", the first 8
    // characters of what was typed, so the field cuts text that is too long and does not refuse
    // it.
    EXPECT_EQ(out.str(),
              "t=1.000 field /Probe ButtonTestProbe calls = \"Add 5\"\n"
              "t=2.000 field /Probe ButtonTestProbe calls = \"Add 5;Say Sir Robi\"\n");
}

}  // namespace
}  // namespace kw
