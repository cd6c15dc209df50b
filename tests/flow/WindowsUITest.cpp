// The upgrade window: the window and shop toggles with their one shared shop flag, the tab
// pages with their highlights, a click on every press, and ids or arrays that do not match
// leaving everything past the arrays alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/WindowsUI.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/media/SoundSource.h"

namespace kw {
namespace {

struct Windows {
    WindowsUI* ui = nullptr;
    SoundSource* click = nullptr;
    GameObject* window = nullptr;
    std::vector<GameObject*> pages, highlights, shops;

    size_t Clicks() const { return click->Plays().size(); }
    static std::vector<bool> Shown(const std::vector<GameObject*>& objects) {
        std::vector<bool> out;
        for (GameObject* o : objects) out.push_back(o->activeSelf());
        return out;
    }
};

// The window with `pages` pages, `highlights` tab highlights and `shops` shop windows; page
// 0 and its highlight shown, everything else hidden.
Windows Build(World& world, size_t pages = 3, size_t highlights = 3, size_t shops = 2) {
    Windows w;
    World::AwakeBatch batch(world);
    GameObject* object = GameObject::Create("Windows");
    w.click = object->AddComponent<SoundSource>();
    w.click->clip = "sfx/click";
    w.ui = object->AddComponent<WindowsUI>();
    w.window = GameObject::Create("UpgradeWindow");
    w.window->SetActive(false);
    w.ui->globalWindow = w.window;
    auto make = [&](const std::string& name, size_t count, std::vector<GameObject*>& into,
                    std::vector<Ref<GameObject>>& field) {
        for (size_t i = 0; i < count; ++i) {
            GameObject* o = GameObject::Create(name + std::to_string(i), w.window);
            o->SetActive(i == 0 && name != "Shop");
            into.push_back(o);
            field.emplace_back(o);
        }
    };
    make("Page", pages, w.pages, w.ui->UpgradeWindows);
    make("Highlight", highlights, w.highlights, w.ui->_buttonActive);
    make("Shop", shops, w.shops, w.ui->ShopWindow);
    return w;
}

void Frame(World& world) {
    world.Frame(1.0 / 60.0, 0);
}

TEST(WindowsUITest, TheUpgradeButtonOpensThenClosesTheWindowWithAClickEachTime) {
    World world;
    Windows w = Build(world);
    Frame(world);
    w.ui->UpgradeWindowsShow();
    EXPECT_TRUE(w.window->activeSelf());
    EXPECT_TRUE(w.ui->_isopen);
    w.ui->UpgradeWindowsShow();
    EXPECT_FALSE(w.window->activeSelf());
    EXPECT_FALSE(w.ui->_isopen);
    EXPECT_EQ(w.Clicks(), 2u);

    // Hidden by something else, the window keeps its flag: the next press hides it again.
    w.ui->UpgradeWindowsShow();
    w.window->SetActive(false);
    w.ui->UpgradeWindowsShow();
    EXPECT_FALSE(w.window->activeSelf());
    w.ui->UpgradeWindowsShow();
    EXPECT_TRUE(w.window->activeSelf());
}

TEST(WindowsUITest, AllShopWindowsShareOneOpenFlag) {
    World world;
    Windows w = Build(world);
    Frame(world);
    w.ui->GemShopOpen(0);
    EXPECT_EQ(Windows::Shown(w.shops), (std::vector<bool>{true, false}));
    // Another shop while shop 0 is open: it is "closed" (it already was) and the flag drops.
    w.ui->GemShopOpen(1);
    EXPECT_EQ(Windows::Shown(w.shops), (std::vector<bool>{true, false}));
    EXPECT_FALSE(w.ui->_isopengem);
    w.ui->GemShopOpen(1);
    EXPECT_EQ(Windows::Shown(w.shops), (std::vector<bool>{true, true}));
    // A line purchase short of money asks for shop 0 while it is open: it closes.
    w.ui->GemShopOpen(0);
    EXPECT_EQ(Windows::Shown(w.shops), (std::vector<bool>{false, true}));
    EXPECT_EQ(w.Clicks(), 4u);
}

TEST(WindowsUITest, ATabShowsOnlyItsPageAndItsHighlight) {
    World world;
    Windows w = Build(world);
    Frame(world);
    w.ui->WindowTabs(2);
    EXPECT_EQ(Windows::Shown(w.pages), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Windows::Shown(w.highlights), (std::vector<bool>{false, false, true}));
    w.ui->WindowTabs(1);
    EXPECT_EQ(Windows::Shown(w.pages), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Windows::Shown(w.highlights), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(w.Clicks(), 2u);
}

TEST(WindowsUITest, IdsPastTheArraysChangeNothingButClick) {
    World world;
    Windows w = Build(world);
    Frame(world);
    w.ui->WindowTabs(1);
    for (int id : {-1, 3, 1000}) {
        SCOPED_TRACE(id);
        w.ui->WindowTabs(id);
        EXPECT_EQ(Windows::Shown(w.pages), (std::vector<bool>{false, true, false}));
        EXPECT_EQ(Windows::Shown(w.highlights), (std::vector<bool>{false, true, false}));
        w.ui->GemShopOpen(id);
        EXPECT_EQ(Windows::Shown(w.shops), (std::vector<bool>{false, false}));
        EXPECT_FALSE(w.ui->_isopengem);
    }
    EXPECT_EQ(w.Clicks(), 7u);
}

TEST(WindowsUITest, PagesAndHighlightsOfUnequalLengthsSwitchWhatTheyHave) {
    struct Case {
        const char* what;
        size_t pages, highlights;
        int tab;
        std::vector<bool> pagesShown, highlightsShown;
    } cases[] = {
        // The last page has no highlight: the page still switches.
        {"fewer highlights", 3, 2, 2, {false, false, true}, {false, false}},
        {"fewer highlights, a paired tab", 3, 2, 1, {false, true, false}, {false, true}},
        // A highlight without a page is not a tab: it stays as it was.
        {"more highlights", 2, 3, 1, {false, true}, {false, true, false}},
        {"no highlights", 2, 0, 1, {false, true}, {}},
        {"no pages", 0, 2, 0, {}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        Windows w = Build(world, c.pages, c.highlights, 0);
        Frame(world);
        w.ui->WindowTabs(c.tab);
        EXPECT_EQ(Windows::Shown(w.pages), c.pagesShown);
        EXPECT_EQ(Windows::Shown(w.highlights), c.highlightsShown);
        w.ui->GemShopOpen(0);  // no shop windows at all
        EXPECT_FALSE(w.ui->_isopengem);
    }
}

TEST(WindowsUITest, TheClickCanBeBorrowedBeforeTheWindowsStart) {
    World world;
    Windows w = Build(world);
    w.ui->Click();  // a research item's Start, earlier in the frame than ours
    EXPECT_EQ(w.Clicks(), 1u);
}

}  // namespace
}  // namespace kw
