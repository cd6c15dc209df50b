/*
 * Feeds made-up paths and source text straight to CheckFile, so no file has to exist on disk and
 * CheckTree's folder walk is not exercised. A table of cases drives one parameterised test, each
 * case pairing an including file with one include line and the expected verdict. Two plain tests
 * cover what a single line cannot show: a report that comes from the path alone, and several
 * reports from one text.
 */
#include <gtest/gtest.h>

#include <string>

#include "structure/IncludeRules.h"

namespace kw::structure {
namespace {

struct IncludeCase {
    const char* file;
    // The whole line rather than just the header name, so a case can also vary the spacing and
    // choose between quotes and angle brackets.
    const char* include;
    // Matched as a substring, so it should be a phrase that tells the expected rule from the
    // others.
    const char* broken;  // part of the message, or "" when the line keeps the rules
};

class IncludeRulesTest : public ::testing::TestWithParam<IncludeCase> {};

TEST_P(IncludeRulesTest, JudgesOneLine) {
    const IncludeCase& c = GetParam();
    std::string text = "// a file\n#pragma once\n" + std::string(c.include) + "\n";
    auto found = CheckFile(c.file, text);
    if (std::string(c.broken).empty()) {
        // The streamed text is evaluated only when the expectation fails, and then found has an
        // element, so found[0] is not reached on an empty vector.
        EXPECT_TRUE(found.empty()) << c.file << ": " << c.include << " -> " << found[0].message;
        return;
    }
    // ASSERT rather than EXPECT, because the lines after it index found[0] and must not run when
    // nothing was reported. It also demands exactly one violation for the line.
    ASSERT_EQ(found.size(), 1u) << c.file << ": " << c.include;
    EXPECT_EQ(found[0].file, c.file);
    EXPECT_EQ(found[0].line, 3);
    EXPECT_NE(found[0].message.find(c.broken), std::string::npos) << found[0].message;
}

// Each entry runs as its own test, so one failure does not hide the rest. The cases pair allowed
// and refused directions around a boundary: services (rank 2) may include core (1), but core
// including services is refused. The library cases also cover a header from the wrong engine
// folder, Recast.h in physics/, and a spaced-out directive that the pattern still has to
// recognise. The last case shows that a header matching no library prefix passes.
INSTANTIATE_TEST_SUITE_P(
    Rules, IncludeRulesTest,
    ::testing::Values(
        // The engine's folders, lowest first: downwards and sideways are fine.
        IncludeCase{"src/host/core/World.cpp", "#include \"host/platform/Log.h\"", ""},
        IncludeCase{"src/host/core/World.cpp", "#include \"host/core/Time.h\"", ""},
        IncludeCase{"src/host/sim/Sim.cpp", "#include \"host/scene/Content.h\"", ""},
        IncludeCase{"src/host/platform/Store.cpp", "#include \"host/core/World.h\"",
                    "only folders below it"},
        IncludeCase{"src/host/physics/Collider.h", "#include \"host/ui/Widget.h\"",
                    "only folders below it"},
        // The outside services sit just above core: the frame's post queue is core's, and
        // everything from physics up (the sim too) may reach the services.
        IncludeCase{"src/host/services/LocalAdNetwork.cpp", "#include \"host/core/MainThread.h\"",
                    ""},
        IncludeCase{"src/host/sim/ScriptRunner.cpp", "#include \"host/services/Services.h\"", ""},
        IncludeCase{"src/host/core/World.cpp", "#include \"host/services/Services.h\"",
                    "only folders below it"},
        IncludeCase{"src/host/core/World.h", "#include \"host/Loose.h\"", "subsystem folder"},
        IncludeCase{"src/host/core/World.h", "#include \"battle/Enemy.h\"", "knows no game code"},
        IncludeCase{"src/host/ui/Label.cpp", "#include \"render/UiPainter.h\"",
                    "knows no game code"},
        IncludeCase{"src/host/nav/NavAgent.cpp", "#include \"testbed/WalkTo.h\"",
                    "knows no game code"},
        // Game code: the engine below the sim and other game folders.
        IncludeCase{"src/battle/Enemy.cpp", "#include \"economy/Wallet.h\"", ""},
        IncludeCase{"src/flow/MenuUI.cpp", "#include \"host/ui/Button.h\"", ""},
        IncludeCase{"src/flow/MenuUI.cpp", "#include \"host/sim/Sim.h\"", "never includes the sim"},
        IncludeCase{"src/economy/Wallet.cpp", "#include \"render/Looks.h\"",
                    "never includes the front end"},
        IncludeCase{"src/battle/Boss.cpp", "#include \"app/StoreCommand.h\"",
                    "never includes the program"},
        IncludeCase{"src/battle/Boss.cpp", "#include \"testbed/CrowdSpawner.h\"",
                    "never includes the test bed"},
        IncludeCase{"bench/testbed/WalkTo.cpp", "#include \"battle/Enemy.h\"", "engine only"},
        // The front end draws the engine's objects; the program may include anything.
        IncludeCase{"src/render/PlayLoop.cpp", "#include \"host/sim/ScriptRunner.h\"", ""},
        IncludeCase{"src/render/SceneCollector.cpp", "#include \"battle/Enemy.h\"",
                    "knows no game code"},
        IncludeCase{"src/app/main.cpp", "#include \"render/PlayLoop.h\"", ""},
        // Each outside library from the folder that wraps it.
        IncludeCase{"src/render/Gl.h", "#include <GL/gl.h>", ""},
        IncludeCase{"src/host/physics/PhysicsWorld.cpp", "#include <btBulletCollisionCommon.h>",
                    ""},
        IncludeCase{"src/battle/Enemy.cpp", "#include <SDL2/SDL.h>", "SDL is reached only"},
        IncludeCase{"src/host/ui/Widget.cpp", "  #  include <imgui.h>", "Dear ImGui"},
        IncludeCase{"src/host/nav/NavAgent.cpp", "#include <btBulletDynamicsCommon.h>",
                    "Bullet is reached only from host/physics/"},
        IncludeCase{"src/economy/Wallet.cpp", "#include <sqlite3.h>", "SQLite"},
        IncludeCase{"src/host/physics/Physics.cpp", "#include <Recast.h>", "Recast"},
        IncludeCase{"src/host/sim/Sim.cpp", "#include <CLI/CLI.hpp>", "CLI11"},
        IncludeCase{"src/host/core/World.cpp", "#include <vector>", ""}));

// The text has no include line at all, so the one report can come only from the file's place
// directly under src/host/.
TEST(IncludeRules, LooseEngineFileIsReported) {
    auto found = CheckFile("src/host/Loose.h", "#pragma once\n");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].message.find("subsystem folder"), std::string::npos);
}

TEST(IncludeRules, ReportsEveryBrokenLineWithItsNumber) {
    auto found = CheckFile("src/battle/Enemy.cpp",
                           "#include \"host/core/World.h\"\n"
                           "#include \"render/Gl.h\"\n"
                           "// #include notes do not count unless they are include lines\n"
                           "#include \"host/sim/Script.h\"\n");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].line, 2);
    EXPECT_EQ(found[1].line, 4);
}

}  // namespace
}  // namespace kw::structure
