// Reading looks.json: parts and their extents, the errors a designer can make, and the
// shipped file covering every material the content names.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "host/scene/ContentError.h"
#include "render/Looks.h"

namespace kw {
namespace {

// Parses looks from literals and from the shipped looks.json, then checks the result through
// Looks::Find and the scene-wide fields, or through the field and file of the ContentError thrown.
// The last test walks the scene and template JSON with CollectMaterials, which gathers names into
// one set, so a material worn in many places is looked up once. That test reads the source tree's
// content folder; the others need nothing on disk.
TEST(LooksTest, PartsKeepTheirMeshSizeOffsetColourAndReach) {
    Looks looks = Looks::Parse(R"({
        "sky": "#102030", "light": {"direction": [0, -2, 0], "ambient": 0.3},
        "looks": {"raider": [
            {"mesh": "capsule", "size": [0.8, 1.6, 0.8], "offset": [0, 0.8, 0], "colour": "#ff0000"},
            {"mesh": "sphere", "size": [0.5, 0.5, 0.5], "offset": [1, 1.75, 0], "colour": "#00ff00",
             "glow": true}]}})",
                               "looks.json");
    const Look* raider = looks.Find("raider");
    ASSERT_NE(raider, nullptr);
    ASSERT_EQ(raider->parts.size(), 2u);
    EXPECT_EQ(raider->parts[0].mesh, MeshKind::Capsule);
    EXPECT_FLOAT_EQ(raider->parts[0].size.y, 1.6f);
    EXPECT_FLOAT_EQ(raider->parts[0].colour.r, 1.0f);
    EXPECT_FALSE(raider->parts[0].glow);
    EXPECT_TRUE(raider->parts[1].glow);
    // The highest offset.y + size.y / 2 of the parts: the capsule reaches 0.8 + 0.8 = 1.6, the
    // sphere 1.75 + 0.25 = 2.0.
    EXPECT_FLOAT_EQ(raider->top, 2.0f);    // the head's top
    // Twice the furthest reach from the object's own axis, not the span between the outer edges:
    // the sphere reaches 1 + 0.25 = 1.25, so 2.5, while the capsule reaches only 0.4.
    EXPECT_FLOAT_EQ(raider->width, 2.5f);  // the head sits 1 m to the side
    EXPECT_EQ(looks.Find("runner"), nullptr);
    EXPECT_NEAR(looks.sky.b, 0x30 / 255.0f, 1e-6);
    // The direction (0, -2, 0) has length 2, so dividing by it leaves y at -1.
    EXPECT_FLOAT_EQ(looks.lightDirection.y, -1.0f);  // normalised
    EXPECT_FLOAT_EQ(looks.ambient, 0.3f);
}

TEST(LooksTest, AWrongEntryIsAContentErrorNamingIt) {
    struct Case {
        const char* text;
        const char* field;
    };
    // The field is a path from the root, with dots between keys and [i] for a place in a list.
    // Unknown keys are errors too, so a misspelling such as "skye" is reported instead of being
    // ignored. An all-zero light direction is refused because it has no length to normalise by.
    const Case cases[] = {
        {R"({"looks": {"a": [{"mesh": "torus", "colour": "#ffffff"}]}})", "looks.a[0].mesh"},
        {R"({"looks": {"a": [{"mesh": "box"}]}})", "looks.a[0].colour"},
        {R"({"looks": {"a": [{"mesh": "box", "colour": "red"}]}})", "looks.a[0].colour"},
        {R"({"looks": {"a": [{"mesh": "box", "colour": "#fff"}]}})", "looks.a[0].colour"},
        {R"({"looks": {"a": [{"mesh": "box", "colour": "#ffffff", "size": [1, 2]}]}})",
         "looks.a[0].size"},
        {R"({"looks": {"a": [{"mesh": "box", "colour": "#ffffff", "size": [1, -2, 1]}]}})",
         "looks.a[0].size"},
        {R"({"looks": {"a": [{"mesh": "box", "colour": "#ffffff", "colour2": 1}]}})",
         "looks.a[0].colour2"},
        {R"({"looks": {"a": []}})", "looks.a"},
        {R"({"looks": {"a": [{"mesh": "box", "colour": "#ffffff"}]}, "skye": "#000000"})", "skye"},
        {R"({"light": {"direction": [0, 0, 0]}})", "light.direction"},
        {R"({"light": {"ambient": 2}})", "light.ambient"},
    };
    for (const Case& c : cases) {
        try {
            Looks::Parse(c.text, "looks.json");
            // Reached only when Parse returns without throwing. It records the failure and lets
            // the loop go on to the remaining cases.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.field(), c.field) << c.text << ": " << e.what();
            EXPECT_EQ(e.file(), "looks.json");
        }
    }
    // Broken JSON has to arrive as a ContentError as well; the JSON library's own parse exception
    // getting out would fail this.
    EXPECT_THROW(Looks::Parse("{not json", "looks.json"), ContentError);
}

TEST(LooksTest, HexColoursReadWithOrWithoutAlpha) {
    Color c;
    ASSERT_TRUE(ParseHexColour("#FF8000", c));
    EXPECT_FLOAT_EQ(c.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    // Eight digits carry alpha in the last two: 0x80 is 128, so 128 / 255. With six digits alpha
    // is 1.
    ASSERT_TRUE(ParseHexColour("#00000080", c));
    EXPECT_FLOAT_EQ(c.a, 128 / 255.0f);
    // "#ff80001" has seven digits, between the two accepted lengths, and "ff8000" lacks the
    // leading #.
    for (const char* bad : {"", "#", "ff8000", "#ff80zz", "#ff80001"}) {
        EXPECT_FALSE(ParseHexColour(bad, c)) << bad;
    }
}

// Every material a scene or template names has a look, so nothing in the game draws as a
// magenta box.
void CollectMaterials(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        auto type = j.find("type");
        auto materials = j.find("materials");
        // Both iterators are compared with end() before they are dereferenced, since most objects
        // in a scene need not have these keys.
        if (type != j.end() && *type == "SkinnedRenderer" && materials != j.end()) {
            for (const auto& m : *materials) out.insert(m.get<std::string>());
        }
        // Descends even after a match, so renderers nested at any depth are found. Values that are
        // neither object nor array end the recursion.
        for (const auto& [key, value] : j.items()) CollectMaterials(value, out);
    } else if (j.is_array()) {
        for (const auto& v : j) CollectMaterials(v, out);
    }
}

TEST(LooksTest, TheGamesLooksCoverEveryMaterialItsContentWears) {
    const std::filesystem::path content = std::filesystem::path(KW_TEST_SOURCE_DIR) / "content";
    Looks looks = Looks::Load(content / "looks.json");
    std::set<std::string> materials;
    for (const char* folder : {"scenes", "templates"}) {
        for (const auto& entry : std::filesystem::directory_iterator(content / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            CollectMaterials(nlohmann::json::parse(in), materials);
        }
    }
    // Keeps the loop below from passing on an empty or tiny set, as it would if the walk stopped
    // recognising renderers.
    EXPECT_GT(materials.size(), 20u);
    for (const std::string& m : materials) {
        EXPECT_NE(looks.Find(m), nullptr) << "no look for the material " << m;
    }
    // A promoted warrior looks different from the one before it.
    for (const char* line : {"soldier", "archer"}) {
        // Each level is compared with the one just before it: soldier_1 with soldier, then
        // soldier_2 with soldier_1, up to level 5.
        std::string previous = line;
        for (int level = 1; level <= 5; ++level) {
            const std::string name = std::string(line) + "_" + std::to_string(level);
            ASSERT_NE(looks.Find(name), nullptr) << name;
            EXPECT_GT(looks.Find(name)->parts.size(), looks.Find(previous)->parts.size())
                << name << " adds nothing to " << previous;
            previous = name;
        }
    }
}

}  // namespace
}  // namespace kw
