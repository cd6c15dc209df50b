// Animator parameters and their record; SkinnedRenderer's material choice.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/World.h"
#include "host/media/Animator.h"
#include "host/media/SkinnedRenderer.h"

namespace kw {
namespace {

// Drives an Animator through its trigger, bool and float calls, compares what it reports with the
// history of changes it keeps, and then checks which material a SkinnedRenderer picks. Members are
// built in the order they are declared, so the world has to stand before the animator for the
// knight to be created in it. Frame() moves the world on by a sixtieth of a second, which changes
// the frame number stamped on later events. One test calls the methods through the type's method
// table, by name, instead of directly.
class AnimatorTest : public ::testing::Test {
protected:
    void Frame() { world.Frame(1.0 / 60.0, 0); }
    World world;
    Animator* animator = GameObject::Create("knight")->AddComponent<Animator>();
};

TEST_F(AnimatorTest, TriggersAreCountedSetUntilResetOrConsumedAndRecordedWithTheirFrame) {
    animator->SetTrigger("Attack");
    Frame();
    animator->SetTrigger("Attack");
    animator->SetTrigger("Hit");
    animator->ResetTrigger("Hit");
    animator->ResetTrigger("Hit");    // not set: nothing to record
    animator->ResetTrigger("Never");  // unknown: nothing to record
    Frame();

    EXPECT_EQ(animator->TriggerCount("Attack"), 2);
    // The count is of times set, so resetting the trigger does not lower it, and LastTrigger still
    // names it.
    EXPECT_EQ(animator->TriggerCount("Hit"), 1);
    EXPECT_EQ(animator->TriggerCount("Never"), 0);
    EXPECT_EQ(animator->LastTrigger(), "Hit");
    EXPECT_TRUE(animator->IsTriggerSet("Attack"));
    EXPECT_FALSE(animator->IsTriggerSet("Hit"));
    // Consuming clears the trigger, so a second call finds nothing. It adds no event either: the
    // history compared below was read after this and holds only sets and one reset.
    EXPECT_TRUE(animator->ConsumeTrigger("Attack"));
    EXPECT_FALSE(animator->ConsumeTrigger("Attack"));
    EXPECT_FALSE(animator->IsTriggerSet("Attack"));

    using K = AnimatorEvent::Kind;
    struct Expected {
        K kind;
        std::string name;
        uint64_t frame;
    } expected[] = {{K::Trigger, "Attack", 0},
                    {K::Trigger, "Attack", 1},
                    {K::Trigger, "Hit", 1},
                    {K::ResetTrigger, "Hit", 1}};
    const auto& history = animator->History();
    // The loop uses the history's size to index the expected list, so a different length must stop
    // the test here.
    ASSERT_EQ(history.size(), std::size(expected));
    for (size_t i = 0; i < history.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(history[i].kind, expected[i].kind);
        EXPECT_EQ(history[i].name, expected[i].name);
        EXPECT_EQ(history[i].frame, expected[i].frame);
    }
}

TEST_F(AnimatorTest, BoolsRecordOnlyChangesAndPickTheStateByPriority) {
    // The order of the list is the priority: the first state whose bool is true wins, and the
    // default applies when none is.
    animator->states = {"Dead", "Attacking", "Walking"};
    animator->defaultState = "Idle";
    EXPECT_FALSE(animator->GetBool("Walking"));
    EXPECT_EQ(animator->State(), "Idle");

    // Dead hides Attacking, so switching Attacking off changes nothing visible; when Dead goes off
    // as well, Walking is still true and shows again.
    struct Step {
        const char* name;
        bool value;
        const char* state;  // State() after the step
    } steps[] = {
        {"Walking", false, "Idle"},  // unset already reads false: no change
        {"Walking", true, "Walking"},     {"Walking", true, "Walking"},  // no change
        {"Attacking", true, "Attacking"}, {"Dead", true, "Dead"},
        {"Attacking", false, "Dead"},     {"Dead", false, "Walking"},
        {"Unlisted", true, "Walking"},  // not a state: only a bool
    };
    for (const Step& s : steps) {
        animator->SetBool(s.name, s.value);
        EXPECT_EQ(animator->State(), s.state) << s.name << "=" << s.value;
    }
    std::vector<std::string> changes;
    for (const AnimatorEvent& e : animator->History()) {
        ASSERT_EQ(e.kind, AnimatorEvent::Kind::Bool);
        changes.push_back(e.name + (e.value ? "=1" : "=0"));
    }
    // Eight steps leave six events: the first false and the repeated true changed nothing.
    // Unlisted is recorded although it never affects the state.
    EXPECT_EQ(changes, (std::vector<std::string>{"Walking=1", "Attacking=1", "Dead=1",
                                                 "Attacking=0", "Dead=0", "Unlisted=1"}));

    animator->SetFloat("Speed", 2.5f);
    EXPECT_EQ(animator->GetFloat("Speed"), 2.5f);
    EXPECT_EQ(animator->GetFloat("Other"), 0.0f);
    EXPECT_EQ(animator->History().size(), changes.size());  // floats are not recorded
}

TEST_F(AnimatorTest, HistoryDropsTheOldestButCountsKeepEverything) {
    // The history keeps the last 1024 changes at least, and never twice that.
    const int fired = 1024 * 3 + 7;
    // Fires 3079 times, with i from 0 to 3078; the last i is even, so the last name is "B".
    for (int i = 0; i < fired; ++i) animator->SetTrigger(i % 2 ? "A" : "B");
    EXPECT_LE(animator->History().size(), 2048u);
    EXPECT_GE(animator->History().size(), 1024u);
    EXPECT_EQ(animator->History().back().name, "B");  // the last one fired is kept
    // Dropped history must not touch the counts: 1539 of "A" and 1540 of "B" still add up to 3079.
    EXPECT_EQ(animator->TriggerCount("A") + animator->TriggerCount("B"), fired);
}

TEST_F(AnimatorTest, BindableMethodsTakeTheirArgumentByName) {
    const MethodInfo* set = animator->Type().Method("SetTrigger");
    ASSERT_NE(set, nullptr);
    // The declared kind tells the caller which member of MethodArg to fill; here it is the string.
    ASSERT_EQ(set->arg, MethodArg::Kind::String);
    MethodArg arg;
    arg.kind = MethodArg::Kind::String;
    arg.s = "Cheer";
    // The table entry belongs to the type and not to one object, so the animator is passed in.
    set->call(animator, arg);
    EXPECT_EQ(animator->TriggerCount("Cheer"), 1);

    auto* renderer = animator->gameObject().AddComponent<SkinnedRenderer>();
    renderer->materials = {"plain", "flash"};
    const MethodInfo* material = renderer->Type().Method("SetMaterial");
    ASSERT_NE(material, nullptr);
    MethodArg index;
    index.kind = MethodArg::Kind::Int;
    index.i = 1;
    material->call(renderer, index);
    EXPECT_EQ(renderer->Material(), "flash");
}

TEST(SkinnedRendererTest, SetMaterialKeepsTheIndexWhenOutOfRange) {
    World world;
    auto* renderer = GameObject::Create("knight")->AddComponent<SkinnedRenderer>();
    renderer->materials = {"plain", "flash", "frozen"};
    struct Case {
        int index;
        int expected;  // materialIndex afterwards, starting from 1
    } cases[] = {{0, 0}, {2, 2}, {3, 1}, {-1, 1}, {1000, 1}};
    for (const Case& c : cases) {
        // Each case starts again from 1, so an index that is refused shows up as 1 and not as the
        // result of the case before.
        renderer->materialIndex = 1;
        renderer->SetMaterial(c.index);
        EXPECT_EQ(renderer->materialIndex, c.expected) << c.index;
    }
    // Assigning the field skips the range check in SetMaterial, so Material() has to cope with a
    // bad index itself and gives an empty name.
    renderer->materialIndex = 7;  // set directly past the list
    EXPECT_EQ(renderer->Material(), "");
}

TEST(SkinnedRendererTest, ContentCheckRejectsAnIndexPastTheMaterials) {
    World world;
    auto* renderer = GameObject::Create("knight")->AddComponent<SkinnedRenderer>();
    // Index 0 is accepted even with no materials, so a renderer with an empty list passes; any
    // other index must name an entry that exists.
    struct Case {
        std::vector<std::string> materials;
        int index;
        bool ok;
    } cases[] = {{{}, 0, true},     {{"a"}, 0, true},   {{"a", "b"}, 1, true},
                 {{"a"}, 1, false}, {{"a"}, -1, false}, {{}, 1, false}};
    for (const Case& c : cases) {
        renderer->materials = c.materials;
        renderer->materialIndex = c.index;
        auto problem = renderer->CheckContent();
        EXPECT_EQ(!problem, c.ok) << c.materials.size() << " materials, index " << c.index;
        if (problem) {
            EXPECT_EQ(problem->field, "materialIndex");
        }
    }
}

}  // namespace
}  // namespace kw
