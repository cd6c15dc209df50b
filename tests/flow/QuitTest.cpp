// The back key: Escape going down asks the application to quit, in the menu as during a
// level; other keys, and a frame without a key, ask nothing.

#include <gtest/gtest.h>

#include "flow/FlowTestScene.h"
#include "flow/Quit.h"
#include "host/core/Input.h"
#include "host/platform/Application.h"
#include "support/TempStore.h"

namespace kw {
namespace {

TEST(QuitTest, EscapeAsksToQuitInTheMenuAndDuringALevel) {
    for (bool playing : {false, true}) {
        SCOPED_TRACE(playing ? "during a level" : "in the menu");
        test::TempStore store;
        World world;
        Application::ClearQuitRequest();
        test::FlowTestScene s = test::FlowTestScene::Build(world, false);
        GameObject::Create("Quit")->AddComponent<Quit>();
        world.Frame(1.0 / 60.0, 0);
        if (playing) s.menu->StartGame();
        for (const char* key : {"N", "Back", "Return"}) {
            Input::QueueKey(key);
            world.Frame(1.0 / 60.0, 0);
        }
        world.Frame(1.0 / 60.0, 0);
        EXPECT_FALSE(Application::QuitRequested());
        Input::QueueKey("Escape");
        world.Frame(1.0 / 60.0, 0);
        EXPECT_TRUE(Application::QuitRequested());
        Application::ClearQuitRequest();
        Input::Driver::Reset();
    }
}

}  // namespace
}  // namespace kw
