// The consent window: shown until accepted, its two pages opened without closing it, and
// hidden at every start once accepted.

#include <gtest/gtest.h>

#include "host/core/GameObject.h"
#include "host/core/Reflection.h"
#include "host/core/World.h"
#include "host/platform/Browser.h"
#include "host/platform/Prefs.h"
#include "host/services/ServiceSettings.h"
#include "services/gdpr.h"
#include "support/TempStore.h"

namespace kw::test {
namespace {

class GdprTest : public ::testing::Test {
protected:
    GdprTest() { StaticRegistry::ResetAll(); }
    ~GdprTest() override { StaticRegistry::ResetAll(); }
    // The window and its component, as a scene places them (the window active).
    gdpr* Build() {
        window = GameObject::Create("ConsentWindow");
        auto* g = GameObject::Create("Consent")->AddComponent<gdpr>();
        g->gdprWindow = Ref<GameObject>(window);
        world.Frame(1.0 / 60, 0);
        return g;
    }
    TempStore store;
    World world;
    GameObject* window = nullptr;
};

TEST_F(GdprTest, TheWindowShowsUntilAcceptedAndItsPagesOpenWithoutClosingIt) {
    gdpr* g = Build();
    EXPECT_TRUE(window->activeSelf());
    const size_t before = Browser::Opened().size();
    g->Terms();
    g->Policy();
    ASSERT_EQ(Browser::Opened().size(), before + 2);
    EXPECT_EQ(Browser::Opened()[before], settings::kTermsUrl);
    EXPECT_EQ(Browser::Opened()[before + 1], settings::kPolicyUrl);
    EXPECT_TRUE(window->activeSelf());
    EXPECT_FALSE(Prefs::HasKey("showWin"));

    g->Accept();
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(Prefs::GetInt("showWin"), 1);
}

TEST_F(GdprTest, AnAcceptanceHidesTheWindowAtEveryLaterStart) {
    Prefs::SetInt("showWin", 1);
    Build();
    EXPECT_FALSE(window->activeSelf());
}

}  // namespace
}  // namespace kw::test
