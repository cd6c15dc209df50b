// Frame order, hook order, activation, destruction and copying of the scene objects.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/core/HookFailures.h"
#include "host/core/Singleton.h"
#include "host/core/Time.h"
#include "host/core/World.h"

namespace kw {
namespace {

std::vector<std::string> g_log;

// Records every hook it receives as "name.Hook".
class Recorder : public Component {
public:
    std::string tag = "r";
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onStart;

    void Awake() override { g_log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override {
        g_log.push_back(tag + ".Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        g_log.push_back(tag + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void FixedUpdate() override { g_log.push_back(tag + ".FixedUpdate"); }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
};
KW_COMPONENT(Recorder)

// A template-shaped object: a field that points inside and one that points outside.
class Linker : public Component {
public:
    Ref<GameObject> inner;
    Ref<GameObject> outer;
    Ref<Recorder> innerRecorder;
    std::vector<Ref<GameObject>> list;
    int number = 0;
    int notAField = 0;

    static void Reflect(TypeBuilder& t) {
        t.Field("inner", &Linker::inner);
        t.Field("outer", &Linker::outer);
        t.Field("innerRecorder", &Linker::innerRecorder);
        t.Field("list", &Linker::list);
        t.Field("number", &Linker::number);
    }
};
KW_COMPONENT(Linker)

class Solo : public MonoSingleton<Solo> {};
KW_COMPONENT(Solo)

// Types with only one of the per-frame hooks, with none, and one that inherits both.
class UpdateOnly : public Component {
public:
    void Update() override { g_log.push_back(gameObject().name + ".Update"); }
};
KW_COMPONENT(UpdateOnly)
class FixedOnly : public Component {
public:
    void FixedUpdate() override { g_log.push_back(gameObject().name + ".FixedUpdate"); }
};
KW_COMPONENT(FixedOnly)
class NoFrameHooks : public Component {};
KW_COMPONENT(NoFrameHooks)
class InheritsHooks : public Recorder {};
KW_COMPONENT(InheritsHooks)

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0 / 60.0, 0);
    }
    Recorder* Make(const std::string& tag, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(tag, parent);
        auto* r = o->AddComponent<Recorder>();
        r->tag = tag;
        return r;
    }
    World world;
};

TEST_F(WorldTest, HooksRunInCreationOrderAndStartPrecedesFirstUpdate) {
    Make("a");  // Awake runs before the tag is set
    g_log.clear();
    Make("b")->onUpdate = [this](Recorder& self) {
        if (Time::FrameCount() == 0) Make("c");  // created during Update
        self.onUpdate = nullptr;
    };
    g_log.clear();
    Frames(2);
    // Frame 0: both start, then update; c wakes during b's Update (its tag is set after
    // Awake, hence "r") and waits a frame.
    ASSERT_GE(g_log.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(g_log.begin(), g_log.begin() + 6),
              (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "r.Awake",
                                        "r.OnEnable"}));
    // Frame 1: c starts before its first Update, after the fixed step of that frame.
    std::vector<std::string> frame1(g_log.begin() + 6, g_log.end());
    EXPECT_EQ(frame1,
              (std::vector<std::string>{"c.Start", "a.FixedUpdate", "b.FixedUpdate",
                                        "c.FixedUpdate", "a.Update", "b.Update", "c.Update"}));
}

TEST_F(WorldTest, PerFrameHooksKeepCreationOrderAcrossTypes) {
    // The frame loop visits only the types that have the hook; the order among those that
    // do is still creation order, through destructions and later creations.
    GameObject* u = GameObject::Create("u");
    u->AddComponent<UpdateOnly>();
    GameObject::Create("n")->AddComponent<NoFrameHooks>();
    GameObject::Create("f")->AddComponent<FixedOnly>();
    GameObject* i = GameObject::Create("i");
    i->AddComponent<InheritsHooks>()->tag = "i";
    GameObject::Create("u2")->AddComponent<UpdateOnly>();
    Frames(1);
    g_log.clear();
    Frames(1);  // the frame with a fixed step
    EXPECT_EQ(g_log, (std::vector<std::string>{"f.FixedUpdate", "i.FixedUpdate", "u.Update",
                                               "i.Update", "u2.Update"}));
    Destroy(u);
    Frames(1);
    GameObject* late = GameObject::Create("late");
    late->AddComponent<FixedOnly>();
    late->AddComponent<UpdateOnly>();
    Frames(1);  // late starts
    g_log.clear();
    Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"f.FixedUpdate", "i.FixedUpdate", "late.FixedUpdate",
                                               "i.Update", "u2.Update", "late.Update"}));
}

TEST_F(WorldTest, FiftyHertzFixedStepsInSixtyHertzFrames) {
    Make("a");
    struct Case {
        float scale;
        int frames;
        int fixedSteps;
    };
    for (Case c :
         {Case{1, 6, 5}, Case{1, 60, 50}, Case{2, 6, 10}, Case{0, 60, 0}, Case{0.5f, 12, 5}}) {
        Time::SetTimeScale(c.scale);
        g_log.clear();
        Frames(c.frames);
        int fixed = 0;
        for (auto& s : g_log) fixed += s == "a.FixedUpdate";
        EXPECT_EQ(fixed, c.fixedSteps) << "scale " << c.scale << " frames " << c.frames;
    }
    Time::SetTimeScale(1);
}

TEST_F(WorldTest, DestroyDuringIterationIsDeferredToTheEndOfTheFrame) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    Ref<Recorder> refB(b);
    a->onUpdate = [&](Recorder&) { Destroy(&b->gameObject()); };
    g_log.clear();
    Frames(1);
    // b still updates in the frame it was destroyed in, then goes away at the frame's end.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update",
                                               "b.OnDisable", "b.OnDestroy"}));
    EXPECT_FALSE(refB);
    EXPECT_EQ(refB.Get(), nullptr);
    EXPECT_THROW(refB->tag, MissingReference);
    EXPECT_EQ(world.ComponentCount(), 1u);
}

TEST_F(WorldTest, DelayedDestroyFollowsGameTime) {
    Recorder* a = Make("a");
    Ref<GameObject> obj(&a->gameObject());
    Destroy(&a->gameObject(), 2.0f);
    Frames(119);
    EXPECT_TRUE(obj);
    Frames(1);
    EXPECT_FALSE(obj);
}

TEST_F(WorldTest, DeactivationSkipsUpdatesAndStopsRoutines) {
    Recorder* parent = Make("p");
    Recorder* child = Make("c", &parent->gameObject());
    int ticks = 0;
    auto counter = [&]() -> Routine {
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    };
    child->StartRoutine(counter());
    Frames(3);  // one tick at the start, then one per frame
    EXPECT_EQ(ticks, 4);
    g_log.clear();
    parent->gameObject().SetActive(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    EXPECT_TRUE(child->gameObject().activeSelf());
    g_log.clear();
    Frames(3);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(world.scheduler().Count(), 0u);
    parent->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(ticks, 4);  // the routine ended; it does not come back
    EXPECT_EQ(g_log.back(), "c.Update");
}

TEST_F(WorldTest, ObjectsCreatedInactiveWakeWhenFirstActivated) {
    GameObject* o = GameObject::Create("o");
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    EXPECT_TRUE(g_log.empty());
    r->tag = "o";
    o->SetActive(true);
    Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"o.Awake", "o.OnEnable", "o.Start", "o.Update"}));
}

TEST_F(WorldTest, InstantiateRemapsInnerReferencesAndKeepsOuterOnes) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* tpl = world.CreateTemplate("unit");
    GameObject* body = GameObject::Create("Body", tpl);
    body->layer = 9;
    auto* rec = body->AddComponent<Recorder>();
    rec->tag = "body";
    auto* link = tpl->AddComponent<Linker>();
    link->inner = body;
    link->outer = outside;
    link->innerRecorder = rec;
    link->list = {body, outside, nullptr};
    link->number = 7;
    link->notAField = 9;
    EXPECT_TRUE(g_log.empty());  // templates never wake

    GameObject* a = Instantiate(*tpl, {1, 2, 3}, {});
    GameObject* b = Instantiate(*tpl, {4, 5, 6}, {});
    for (GameObject* copy : {a, b}) {
        auto* l = copy->GetComponent<Linker>();
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->inner.Get(), copy->Child("Body"));
        EXPECT_EQ(l->innerRecorder.Get(), copy->Child("Body")->GetComponent<Recorder>());
        EXPECT_EQ(l->outer.Get(), outside);
        ASSERT_EQ(l->list.size(), 3u);
        EXPECT_EQ(l->list[0].Get(), copy->Child("Body"));
        EXPECT_EQ(l->list[1].Get(), outside);
        EXPECT_FALSE(l->list[2]);
        EXPECT_EQ(l->number, 7);
        EXPECT_EQ(l->notAField, 0);  // only designer fields are copied
        EXPECT_EQ(copy->Child("Body")->GetComponent<Recorder>()->tag, "r");
        EXPECT_EQ(copy->Child("Body")->layer, 9);
    }
    EXPECT_EQ(a->transform.Position(), (Vec3{1, 2, 3}));
    // Copying a live copy remaps into the new copy, not into the template.
    GameObject* c = Instantiate(*a, {0, 0, 0}, {});
    EXPECT_EQ(c->GetComponent<Linker>()->inner.Get(), c->Child("Body"));
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "r.Awake"), 3);
    EXPECT_EQ(world.FindObjectsOfType<Linker>().size(), 3u);
}

TEST_F(WorldTest, MonoSingletonInstanceReadsEmptyAfterItsObjectIsDestroyed) {
    GameObject* first = GameObject::Create("first");
    first->AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance.Get(), first->GetComponent<Solo>());
    GameObject* second = GameObject::Create("second");
    second->AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance.Get(), second->GetComponent<Solo>());  // a later one replaces it
    Destroy(second);
    Frames(1);
    EXPECT_FALSE(Solo::Instance);  // not the first one again: nothing checks for duplicates
}

TEST_F(WorldTest, FindsWalkTheHierarchy) {
    Recorder* root = Make("Root");
    Recorder* mid = Make("Mid", &root->gameObject());
    GameObject* leaf = GameObject::Create("Leaf", &mid->gameObject());
    EXPECT_EQ(GameObject::Find("/Root/Mid/Leaf"), leaf);
    EXPECT_EQ(GameObject::Find("/Root/Nope"), nullptr);
    EXPECT_EQ(leaf->Path(), "/Root/Mid/Leaf");
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), mid);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), root);
    EXPECT_EQ(root->gameObject().GetComponentsInChildren<Recorder>().size(), 2u);
    mid->gameObject().SetActive(false);
    EXPECT_EQ(root->gameObject().GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->gameObject().GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
}

TEST_F(WorldTest, KeepAliveObjectsSurviveASceneUnload) {
    Recorder* kept = Make("kept");
    Recorder* child = Make("child", &Make("scene")->gameObject());
    child->gameObject().KeepAlive();
    Ref<Recorder> k(kept), c(child);
    kept->gameObject().KeepAlive();
    world.UnloadScene();
    EXPECT_TRUE(k);
    EXPECT_TRUE(c);
    EXPECT_EQ(child->gameObject().parent(), nullptr);
    EXPECT_EQ(world.roots().size(), 2u);
}

Routine FailAfterAFrame() {
    co_await NextFrame();
    throw std::runtime_error("routine gave up");
}

TEST_F(WorldTest, AFailingHookFailsOnlyThatCall) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    a->onUpdate = [](Recorder&) {
        Ref<GameObject> empty;
        empty->name = "x";  // reaching through an empty reference
    };
    g_log.clear();
    const uint64_t before = HookFailures::Count();
    Frames(2);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "b.Update"), 2);
    EXPECT_EQ(HookFailures::Count() - before, 2u) << "one failed Update a frame";
    (void)b;
}

TEST_F(WorldTest, FailedRoutinesAndDelayedCallsAreCountedOnceEach) {
    Recorder* r = Make("r");
    r->StartRoutine(FailAfterAFrame());
    r->Invoke([] { throw std::runtime_error("call gave up"); }, 0);
    r->Invoke([] {}, 0);  // a call that works is not counted
    const uint64_t before = HookFailures::Count();
    Frames(3);
    EXPECT_EQ(HookFailures::Count() - before, 2u);
    EXPECT_EQ(world.scheduler().Count(), 0u) << "both ended with their failure";
}

// Objects taken out of a list (destroyed, moved to another parent, kept alive) leave the
// others in their order, and every later find, move and listing sees no gap.
TEST(WorldListTest, TakingObjectsOutKeepsTheOthersInOrder) {
    World world;
    auto names = [](const std::vector<std::unique_ptr<GameObject>>& list) {
        std::string out;
        for (const auto& o : list) out += o->name;
        return out;
    };
    GameObject* holder = GameObject::Create("H");
    std::vector<GameObject*> made;
    for (const char* n : {"a", "b", "c", "d", "e", "f"})
        made.push_back(GameObject::Create(n, holder));
    made[1]->SetParent(nullptr);  // b to the roots
    world.Destroy(made[3]);       // d
    world.Frame(1.0 / 60.0, 0);
    made[4]->KeepAlive();  // e to the roots
    EXPECT_EQ(names(holder->children()), "acf");
    EXPECT_EQ(names(world.roots()), "Hbe");
    GameObject::Create("g", holder);
    made[0]->SetParent(nullptr);
    made[0]->SetParent(holder);  // a to the end
    EXPECT_EQ(names(holder->children()), "cfga");
    EXPECT_EQ(GameObject::Find("/H/g")->parent(), holder);
    // Many taken out with no read between them: the list does not grow with its holes.
    for (int i = 0; i < 1000; ++i) world.Destroy(GameObject::Create("x"));
    world.Frame(1.0 / 60.0, 0);
    EXPECT_EQ(names(world.roots()), "Hbe");
}

}  // namespace
}  // namespace kw
