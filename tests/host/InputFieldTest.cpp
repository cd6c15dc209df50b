// Text entry: focus by tap, typing up to the limit in characters (not bytes), Back, and the
// end of editing (a tap elsewhere, Return, another field) handing the text to the binding.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/Input.h"
#include "host/core/World.h"
#include "host/ui/InputField.h"

namespace kw {
namespace {

// Stands in for the game code behind a field: it keeps each text handed over, in order, so tests
// see both what was sent and how often.
class InputFieldTestProfile : public Component {
public:
    std::vector<std::string> names;
    void Rename(const std::string& name) { names.push_back(name); }
    // Makes Rename reachable by its name, which is how the fields' method string refers to it.
    static void Reflect(TypeBuilder& t) { t.Method("Rename", &InputFieldTestProfile::Rename); }
};
KW_COMPONENT(InputFieldTestProfile)

class InputFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile = GameObject::Create("Profile")->AddComponent<InputFieldTestProfile>();
        name = AddField("Name", {540, 1000});
        other = AddField("Other", {540, 600});
    }
    // Both fields are bound to the same Rename, so the profile's one list shows the order of calls
    // across fields.
    InputField* AddField(const char* objectName, Vec2 at) {
        auto* f = GameObject::Create(objectName)->AddComponent<InputField>();
        f->Place(at, {600, 100});
        f->target = Ref<GameObject>(&profile->gameObject());
        f->component = "InputFieldTestProfile";
        f->method = "Rename";
        return f;
    }
    // Queueing alone changes nothing; the frames that follow deliver the tap. The zero passed to
    // each is no part of the tap's position.
    void Tap(Vec2 p) {
        Input::QueueTap(p);
        world.Frame(1 / 60.0, 0);
        world.Frame(1 / 60.0, 0);
    }
    void Key(const char* key) {
        Input::QueueKey(key);
        world.Frame(1 / 60.0, 0);
    }

    World world;
    InputFieldTestProfile* profile = nullptr;
    InputField* name = nullptr;
    InputField* other = nullptr;
};

TEST_F(InputFieldTest, TypingStopsAtTheLimitInCharacters) {
    struct Case {
        int32_t limit;
        std::vector<std::string> typed;
        const char* text;
    };
    // A limit of 0 means no limit. With limit 3, the first "éé" fits whole and only one character
    // of the second is added, giving "ééé", which is six bytes.
    const Case cases[] = {
        {0, {"Sir ", "Robin"}, "Sir Robin"},
        {5, {"Sir ", "Robin"}, "Sir R"},
        {3, {"éé", "éé"}, "ééé"},     // two bytes each
        {2, {"a", "日本語"}, "a日"},  // three bytes each
        {4, {"abcd", "e"}, "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        name->text.clear();
        name->characterLimit = c.limit;
        for (const std::string& t : c.typed) name->TypeText(t);
        EXPECT_EQ(name->text, c.text);
    }
    // Starts from the last case's "abcd", whose limit of 4 also cuts the SetText below to "abcd".
    name->Backspace();  // a whole character, never half of one
    EXPECT_EQ(name->text, "abc");
    name->text = "ab日";
    name->Backspace();
    EXPECT_EQ(name->text, "ab");
    name->SetText("abcdefgh");
    EXPECT_EQ(name->text, "abcd");
    EXPECT_TRUE(profile->names.empty());  // none of this ends the edit
}

TEST_F(InputFieldTest, EditingEndsWithATapElsewhereReturnOrAnotherField) {
    Tap({540, 1000});
    ASSERT_TRUE(name->focused());
    name->TypeText("Robin");
    // Back removes the "n", so the tap elsewhere hands over "Robi".
    Key("Back");
    Tap({100, 100});  // nothing there
    EXPECT_EQ(InputField::Focused(), nullptr);
    EXPECT_EQ(profile->names, std::vector<std::string>{"Robi"});

    Tap({540, 1000});
    Tap({540, 1000});  // tapping the focused field keeps it focused
    EXPECT_TRUE(name->focused());
    EXPECT_EQ(profile->names.size(), 1u);
    // Moving to another field ends the edit of the first. Its text has not changed since, yet it
    // is sent again, hence the second "Robi" in the list.
    Tap({540, 600});
    EXPECT_TRUE(other->focused());
    other->TypeText("Lancelot");
    Key("Return");
    EXPECT_EQ(profile->names, (std::vector<std::string>{"Robi", "Robi", "Lancelot"}));

    std::string heard;
    other->onEndEdit.AddListener([&](std::string text) { heard = text; });
    // A field that is not interactable takes neither focus nor text: the "x" is missing from the
    // final "Lancelot!?".
    other->interactable = false;
    Tap({540, 600});
    other->TypeText("x");
    EXPECT_EQ(InputField::Focused(), nullptr);
    other->interactable = true;
    other->TypeText("!");                  // typing focuses
    other->gameObject().SetActive(false);  // hiding drops focus without a call
    EXPECT_EQ(InputField::Focused(), nullptr);
    EXPECT_EQ(profile->names.size(), 3u);
    // Hiding kept the typed "!", so the "?" is added after it. EndEdit then reaches both the
    // listener and the bound method.
    other->gameObject().SetActive(true);
    other->TypeText("?");
    other->EndEdit();
    EXPECT_EQ(heard, "Lancelot!?");
    EXPECT_EQ(profile->names.back(), "Lancelot!?");
}

}  // namespace
}  // namespace kw
