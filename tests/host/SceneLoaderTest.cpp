// Building scenes and templates from their files: the tree and its fields, templates and
// their cache, keep-alive roots, hook order across a load, and broken files that must leave
// the running scene exactly as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/core/World.h"
#include "host/scene/Content.h"
#include "host/scene/ContentError.h"
#include "host/scene/SceneLoader.h"
#include "support/EveryFieldKind.h"
#include "support/TempDir.h"

namespace kw {
namespace {

using test::EveryFieldKind;
namespace fs = std::filesystem;

// Globals, because the loader creates the components and a test has no chance to hand them a place
// to write to. The fixture clears both before a test.
std::vector<std::string> g_hooks;
bool g_sawWholeScene = true;

// Records its Awake and OnDestroy; in Awake, checks that the whole new scene is in place.
class SceneTestHooks : public Component {
public:
    std::string tag;
    static void Reflect(TypeBuilder& t) { t.Field("tag", &SceneTestHooks::tag); }
    void Awake() override {
        g_hooks.push_back(tag + ".Awake");
        // The paths are those of the "hooks" scene. Once false the flag stays false, so a single
        // Awake that ran too early is not hidden by later ones.
        g_sawWholeScene = g_sawWholeScene && GameObject::Find("/A/B") && GameObject::Find("/C");
    }
    void OnDestroy() override { g_hooks.push_back(tag + ".OnDestroy"); }
};
KW_COMPONENT(SceneTestHooks)

bool Near(Vec3 a, Vec3 b) {
    // For directions and angles that went through trigonometry and so carry rounding; plain
    // positions are compared exactly.
    return Vec3::Distance(a, b) < 1e-4f;
}

// Keeps the order of the world's root list, which the tests compare along with the names.
std::vector<std::string> RootNames(const World& world) {
    std::vector<std::string> out;
    for (const auto& r : world.roots()) out.push_back(r->name);
    return out;
}

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_hooks.clear();
        g_sawWholeScene = true;
    }
    World world;
    // The tests' own small scenes, kept apart from the game's content so that a change to the game
    // does not break them.
    Content content{std::filesystem::path(KW_TEST_SOURCE_DIR) / "tests/host/content"};
};

TEST_F(SceneLoaderTest, BuildsTheTreeWithEveryFieldKindAndForwardReferences) {
    SceneLoader::Load(content, "main");
    EXPECT_EQ(RootNames(world), (std::vector<std::string>{"Field", "Canvas", "Keeper"}));

    GameObject* field = GameObject::Find("/Field");
    GameObject* gate = GameObject::Find("/Field/Gate");
    GameObject* canvas = GameObject::Find("/Canvas");
    // The pointers are used without a check from here on, so a missing object ends the test
    // instead of crashing it.
    ASSERT_TRUE(field && gate && canvas);
    EXPECT_EQ(field->transform.localPosition, (Vec3{1, 2, 3}));
    EXPECT_TRUE(Near(field->transform.Forward(), Vec3{1, 0, 0}));  // 90 degrees about y
    EXPECT_EQ(field->transform.localScale, (Vec3{2, 2, 2}));
    EXPECT_FALSE(gate->activeSelf());
    EXPECT_TRUE(GameObject::Find("/Keeper")->keepAlive());

    auto all = field->GetComponents<EveryFieldKind>();
    ASSERT_EQ(all.size(), 2u);  // in listed order
    EveryFieldKind* a = all[0];
    EXPECT_EQ(all[1]->label, "second of its kind");
    EXPECT_EQ(a->count, 42);
    EXPECT_FLOAT_EQ(a->speed, 2.5f);
    EXPECT_TRUE(a->flag);
    EXPECT_EQ(a->label, "north gate");
    EXPECT_EQ(a->offset, (Vec3{1, -2, 0.5f}));
    EXPECT_TRUE(Near(a->facing.ToEuler(), Vec3{0, 45, 0}));
    EXPECT_FLOAT_EQ(a->tint.r, 1.0f);
    EXPECT_FLOAT_EQ(a->tint.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(a->tint.b, 0.0f);
    EXPECT_EQ(a->mood, EveryFieldKind::Mood::Angry);
    EXPECT_EQ(a->waves, (std::vector<int32_t>{3, 5, 8}));
    // References to objects later in the file, to a component on one, and to a template.
    EXPECT_EQ(a->target.Get(), gate);
    // A component reference is written against an object and resolves to the component of the
    // field's type on it.
    EXPECT_EQ(a->gate.Get(), gate->GetComponent<EveryFieldKind>());
    EXPECT_EQ(a->unit.Get(), world.FindTemplate("Unit"));
    ASSERT_EQ(a->points.size(), 3u);
    EXPECT_EQ(a->points[0].Get(), gate);
    EXPECT_EQ(a->points[1].Get(), canvas);
    // An empty reference keeps its slot, so the array still has three elements and the later
    // indexes hold.
    EXPECT_FALSE(a->points[2]);

    EveryFieldKind* g = gate->GetComponent<EveryFieldKind>();
    // A component listed as disabled is still built and has its fields filled.
    EXPECT_FALSE(g->enabled());
    EXPECT_EQ(g->count, 1);
    EveryFieldKind* c = canvas->GetComponent<EveryFieldKind>();
    EXPECT_EQ(c->mood, EveryFieldKind::Mood::Calm);
    EXPECT_EQ(c->tint, (Color{0.5f, 0.5f, 0.5f, 0.25f}));
    // Only active objects' components are live; the inactive gate's waits.
    EXPECT_EQ(world.FindObjectsOfType<EveryFieldKind>().size(), 3u);
}

// Follows references through three stages: inside the loaded template, inside its copies, and
// after the scene has been loaded again.
TEST_F(SceneLoaderTest, TemplatesLoadOnceAndCopiesPointInsideThemselves) {
    SceneLoader::Load(content, "main");
    GameObject* unit = world.FindTemplate("Unit");
    GameObject* shot = world.FindTemplate("Shot");
    ASSERT_TRUE(unit && shot);  // Shot came in through Unit, and refers back to it
    // A template lives outside the scene: it is not active, and a path lookup does not find it.
    EXPECT_FALSE(unit->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("/Unit"), nullptr);
    auto* u = unit->GetComponent<EveryFieldKind>();
    EXPECT_EQ(u->target.Get(), unit->Child("Body"));
    EXPECT_EQ(u->gate.Get(), u);
    EXPECT_EQ(u->unit.Get(), shot);
    EXPECT_EQ(u->points[1].Get(), unit);  // a template may name itself
    // Unit and Shot name each other, so loading has to cope with a cycle: a template must be known
    // before its references are resolved.
    EXPECT_EQ(shot->GetComponent<EveryFieldKind>()->unit.Get(), unit);
    EXPECT_EQ(shot->GetComponent<EveryFieldKind>()->target.Get(), shot);

    // Two copies are made so that a reference leading to the other copy, or back to the template,
    // would show.
    GameObject* a = Instantiate(*unit, {5, 0, 0}, {});
    GameObject* b = Instantiate(*unit, {-5, 0, 0}, {});
    for (GameObject* copy : {a, b}) {
        auto* s = copy->GetComponent<EveryFieldKind>();
        // References to something inside the template are turned to the matching part of the copy.
        // Left as they were, a copy would act on the shared template and so on its siblings.
        EXPECT_EQ(s->target.Get(), copy->Child("Body"));
        EXPECT_EQ(s->gate.Get(), s);
        EXPECT_EQ(s->points[0].Get(), copy->Child("Body")->Child("Gun"));
        EXPECT_EQ(s->unit.Get(), shot);  // other templates stay templates
        // The field names the template's own root, so it counts as internal and follows the copy,
        // unlike the reference to Shot above it.
        EXPECT_EQ(s->points[1].Get(), copy);
    }

    // Another load, and the direct way in, see the very same templates.
    SceneLoader::Load(content, "main");
    // Same pointer, not just the same name: reading the file anew would leave earlier references
    // pointing at an outdated object.
    EXPECT_EQ(world.FindTemplate("Unit"), unit);
    EXPECT_EQ(GameObject::Find("/Field")->GetComponent<EveryFieldKind>()->unit.Get(), unit);
    EXPECT_EQ(SceneLoader::LoadTemplate(content, "Unit"), unit);
    // Not one of the two templates seen above, so this takes the direct way in, with no scene
    // asking for it.
    GameObject* helper = SceneLoader::LoadTemplate(content, "Helper");
    ASSERT_NE(helper, nullptr);
    EXPECT_NE(helper->Child("Part"), nullptr);
    EXPECT_THROW(SceneLoader::LoadTemplate(content, "Nope"), ContentError);
    // The name is a name and not a path: one that climbs out of the templates folder is refused
    // even though it leads to an existing scene.
    EXPECT_THROW(SceneLoader::LoadTemplate(content, "../scenes/main"), ContentError);
}

TEST_F(SceneLoaderTest, KeepAliveRootsSurviveTheNextLoad) {
    SceneLoader::Load(content, "main");
    // A Ref turns empty once its object is destroyed, so it can be tested after the load, where a
    // plain pointer could not.
    Ref<GameObject> keeper(GameObject::Find("/Keeper"));
    Ref<GameObject> field(GameObject::Find("/Field"));
    SceneLoader::Load(content, "second");
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(field);
    // The survivor keeps its place ahead of the new root. The "second" scene brings no Keeper of
    // its own, so this is the old one.
    EXPECT_EQ(RootNames(world), (std::vector<std::string>{"Keeper", "Second"}));
}

TEST_F(SceneLoaderTest, TheOldSceneIsDestroyedBeforeTheNewOneWakesInFileOrder) {
    SceneLoader::Load(content, "hooks");
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"a1.Awake", "a2.Awake", "b.Awake", "c.Awake"}));
    g_hooks.clear();
    SceneLoader::Load(content, "hooks");
    // The two phases must not mix: an Awake that ran before the last OnDestroy could still find
    // objects of the scene that is going away.
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"a1.OnDestroy", "a2.OnDestroy", "b.OnDestroy",
                                                 "c.OnDestroy", "a1.Awake", "a2.Awake", "b.Awake",
                                                 "c.Awake"}));
    EXPECT_TRUE(g_sawWholeScene);  // every Awake found the objects after it in the file
    // The old A and C are gone from the root list, not merely inactive beside the new ones.
    EXPECT_EQ(world.roots().size(), 2u);

    // Staged but not committed: the running scene sees nothing, and dropping it frees all.
    const uint32_t live = Object::LiveCount();
    {
        // The constructor reads and builds the scene but does not put it in the world. Leaving the
        // block without a commit throws the staged objects away.
        SceneLoader staged(content, "main");
        EXPECT_EQ(RootNames(world), (std::vector<std::string>{"A", "C"}));
        EXPECT_EQ(GameObject::Find("/Field"), nullptr);
        EXPECT_EQ(world.FindObjectsOfType<EveryFieldKind>().size(), 0u);
    }
    // A frame is run so that anything left over from the dropped scene would have its chance to
    // appear.
    world.Frame(1.0 / 60, 0);
    EXPECT_EQ(RootNames(world), (std::vector<std::string>{"A", "C"}));
    // Only the templates it read stay cached.
    EXPECT_EQ(Object::LiveCount(), live + 6);  // Unit, Body, Gun, Shot and their two components
}

TEST_F(SceneLoaderTest, BrokenFilesNameTheFaultAndLeaveTheRunningSceneAsItWas) {
    // What one broken file must report. The parts mirror those of ContentError, and an empty
    // string means that the error must leave that part empty, not that it goes unchecked.
    struct Case {
        const char* scene;
        const char* templateFile;  // the file at fault, when not the scene itself
        const char* object;
        const char* component;
        const char* field;
        const char* message;  // the start of it
    };
    const Case cases[] = {
        {"bad_syntax", "", "", "", "", "parse error at line 3"},
        {"no_such_scene", "", "", "", "", "cannot open the file"},
        {"bad_root_key", "", "", "", "lights", "unknown key (known: objects)"},
        {"bad_objects_type", "", "", "", "objects", "expected an array of objects"},
        {"bad_missing_name", "", "objects[1]", "", "name", "missing"},
        {"bad_slash_name", "", "objects[0]", "", "name", "\"A/B\" has a '/' in it"},
        {"bad_duplicate", "", "/Field/Gate", "", "name", "another object at the same level"},
        {"bad_object_key", "", "/A", "", "postion", "unknown key (known: name, active,"},
        {"bad_position", "", "/A/B", "", "position", "expected 3 numbers, got [1,2]"},
        {"bad_active", "", "/A", "", "active", "expected true or false, got \"yes\""},
        {"bad_keepalive_child", "", "/A/B", "", "keepAlive", "only a root object"},
        {"bad_component_entry", "", "/A", "components[0]", "type", "missing"},
        {"bad_unknown_type", "", "/A", "SceneTestNope", "", "unknown component type"},
        {"bad_unknown_field", "", "/A", "SceneTestHooks", "tga", "unknown field (known: tag)"},
        {"bad_field_value", "", "/Field/Base", "EveryFieldKind", "speed",
         "expected a number, got \"x\""},
        {"bad_enum", "", "/A", "EveryFieldKind", "mood", "unknown value \"Sleepy\""},
        {"bad_missing_ref", "", "/A", "EveryFieldKind", "target", "no object at /Nowhere"},
        {"bad_component_ref", "", "/A", "EveryFieldKind", "gate", "/B has no EveryFieldKind"},
        {"bad_array_element", "", "/A", "EveryFieldKind", "waves",
         "[1]: expected an integer, got \"two\""},
        {"bad_missing_template", "", "/A", "EveryFieldKind", "unit", "no template \"Nope\""},
        {"bad_in_template", "BadInner", "/BadInner/Body", "EveryFieldKind", "count",
         "expected an integer, got 1.5"},
        {"bad_template_scene_path", "BadScenePath", "/BadScenePath", "EveryFieldKind", "target",
         "a template can refer only to its own objects (/BadScenePath/...)"},
        {"bad_template_root_name", "BadRootName", "object", "", "name",
         "a template's root is named after its file"},
    };

    SceneLoader::Load(content, "hooks");
    // Drops the Awake entries of the load above, so that what is recorded from here on comes from
    // the failing loads.
    g_hooks.clear();
    // Pointers are kept, not names, so a scene that was torn down and built again the same way
    // would not pass.
    std::vector<const GameObject*> before;
    for (const auto& r : world.roots()) before.push_back(r.get());
    const uint32_t live = Object::LiveCount();
    const size_t components = world.ComponentCount();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // A fault inside a template is reported against the template's file, not the scene that
        // asked for it.
        const std::string file = Content::DisplayPath(
            *c.templateFile ? content.TemplatePath(c.templateFile) : content.ScenePath(c.scene));
        try {
            SceneLoader::Load(content, c.scene);
            // Reached just when the load got through; it records a failure without throwing, so
            // the checks below still run.
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), file);
            EXPECT_EQ(e.objectPath(), c.object);
            EXPECT_EQ(e.component(), c.component);
            EXPECT_EQ(e.field(), c.field);
            // Searching backwards from position 0 can match just at the start, which makes this a
            // prefix test. The rest of a message, such as a list of known keys, may change freely.
            EXPECT_EQ(e.message().rfind(c.message, 0), 0u) << e.message();
            EXPECT_EQ(std::string(e.what()).rfind(file + ": ", 0), 0u) << e.what();
        }
        std::vector<const GameObject*> after;
        for (const auto& r : world.roots()) after.push_back(r.get());
        // Checked after each case, so the first file that disturbs the running scene is the one
        // named in the failure.
        EXPECT_EQ(after, before);
        EXPECT_EQ(Object::LiveCount(), live);  // the templates it read are gone too
        EXPECT_EQ(world.ComponentCount(), components);
        // A failed load must not leave a template behind that later lookups would find.
        EXPECT_EQ(world.FindTemplate("Helper"), nullptr);
    }
    EXPECT_TRUE(g_hooks.empty());  // the running scene never noticed
}

// The full form is file, object path, component.field and message, with a colon and a space
// between. The dot appears just when both component and field are given, and an empty part takes
// its separator with it.
TEST(ContentErrorTest, LeavesOutThePartsThatDoNotApply) {
    EXPECT_STREQ(ContentError("content/scenes/battle.json", "/Field/Base", "MainBuild", "maxHealth",
                              "expected a number, got \"x\"")
                     .what(),
                 "content/scenes/battle.json: /Field/Base: MainBuild.maxHealth: expected a "
                 "number, got \"x\"");
    EXPECT_STREQ(ContentError("b.json", "", "", "scenes", "missing").what(),
                 "b.json: scenes: missing");
    EXPECT_STREQ(ContentError("s.json", "/A", "Nope", "", "unknown component type").what(),
                 "s.json: /A: Nope: unknown component type");
}

// Runs over the game's own content, so a typing error in a scene or template file fails here and
// not when a player gets there.
TEST(ShippedContentTest, EveryBuiltSceneAndEveryTemplateLoads) {
    World world;
    Content content(std::filesystem::path(KW_TEST_SOURCE_DIR) / "content");
    // Without this an empty scene list would make the loop below pass with nothing tried.
    ASSERT_GE(content.SceneCount(), 2);
    // The scenes go through one world in turn, so each load after the first also replaces a scene,
    // as in the game.
    for (int i = 0; i < content.SceneCount(); ++i) {
        EXPECT_NO_THROW(SceneLoader::Load(content, content.SceneName(i))) << i;
        // The battle holds the field; the loading screen does not.
        if (content.SceneName(i) == "battle") {
            EXPECT_NE(GameObject::Find("/Field/Base"), nullptr);
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(content.dir() / "templates")) {
        // The template name is the file name without its extension. Walking the folder also
        // reaches templates that no scene refers to.
        EXPECT_NO_THROW(SceneLoader::LoadTemplate(content, entry.path().stem().string()))
            << entry.path();
    }
}

// Nesting that would exhaust the stack in building, copying, reading or printing is a content
// error naming the file and the place, and the running scene stays as it was.
TEST(SceneLoaderDepthTest, DeepNestingIsAContentErrorNotACrash) {
    World world;
    // Stands for the running scene: a failed load must leave it as the one root.
    GameObject::Create("Running");
    // Wraps the leaf in arrays: nested(2, "1") gives [[1]]. With an empty leaf the innermost array
    // is empty.
    auto nested = [](int depth, const std::string& leaf) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += "[";
        s += leaf;
        for (int i = 0; i < depth; ++i) s += "]";
        return s;
    };
    // Objects `depth` deep, each the only child of the one above.
    auto chain = [](int depth) {
        // The leaf adds a level, so chain(1) is an N with a Leaf in it, two levels deep.
        std::string s;
        for (int i = 0; i < depth; ++i) s += R"({"name": "N", "children": [)";
        s += R"({"name": "Leaf"})";
        for (int i = 0; i < depth; ++i) s += "]}";
        return s;
    };
    // The path of the deepest object allowed. The error names it because its children are the ones
    // refused.
    std::string path64;
    for (int i = 0; i < 64; ++i) path64 += "/N";
    const struct {
        const char* what;
        std::string objects;
        // Comparing the end pins the place and the reason, while the start, with the temporary dir
        // in it, is checked for the file name alone.
        std::string error;  // what the message ends with
    } cases[] = {
        {"objects 20,000 deep", chain(20000),
         path64 + ": children: objects nest more than 64 levels deep"},
        {"a field 100,000 deep",
         R"({"name": "A", "components": [{"type": "EveryFieldKind", "grid": )" +
             nested(100000, "1") + "}]}",
         "/A: EveryFieldKind.grid: the value nests more than 32 levels deep"},
        {"an object key 100,000 deep", R"({"name": "A", "position": )" + nested(100000, "") + "}",
         "/A: position: the value nests more than 32 levels deep"},
        {"a name 100,000 deep", R"({"name": )" + nested(100000, "") + "}",
         "objects[0]: name: expected a non-empty string, got [...] (nested too deep to show)"},
    };
    const fs::path dir = test::FreshTempDir("deep-content");
    fs::create_directories(dir / "scenes");
    // Written once, since the list of scenes stays the same while deep.json is replaced for each
    // case.
    std::ofstream(dir / "build.json") << R"({"scenes": ["deep"]})";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir / "scenes" / "deep.json") << R"({"objects": [)" << c.objects << "]}";
        // Made anew after the file is written, so no state of an earlier case can stand in for
        // reading this one.
        const Content content(dir);
        try {
            SceneLoader::Load(content, "deep");
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("deep.json: "), std::string::npos) << what;
            // The smaller of the two sizes is taken off, because a message shorter than the
            // expected end would otherwise make the unsigned position wrap and substr throw.
            EXPECT_EQ(what.substr(what.size() - std::min(what.size(), c.error.size())), c.error);
        }
        EXPECT_EQ(RootNames(world), (std::vector<std::string>{"Running"}));
    }
    // Exactly at the limits loads.
    std::ofstream(dir / "scenes" / "deep.json") << R"({"objects": [)" << chain(63) << "]}";
    SceneLoader::Load(Content(dir), "deep");
    // "/N" is two characters, so the first 126 of the path are 63 levels, and the leaf below them
    // is the 64th.
    EXPECT_NE(GameObject::Find(path64.substr(0, 63 * 2) + "/Leaf"), nullptr);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kw
