// Rich text: how tagged text splits into runs of one look, and what stays literal text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/World.h"
#include "host/ui/Label.h"

namespace kw {
namespace {

// Differs from every colour the tags below name, so a run that lost or wrongly kept its colour
// shows up.
constexpr Color kBase{0.2f, 0.3f, 0.4f, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kOrange{1, 165 / 255.0f, 0, 1};

// The defaults are the base look that the first test passes to ParseRichText, so a case spells out
// only what its tags change.
TextRun R(std::string text, Color color = kBase, float size = 30, bool bold = false,
          bool italic = false) {
    return {std::move(text), color, size, bold, italic};
}

TEST(LabelTest, RichTextSplitsIntoRuns) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // Colours nest: closing blue inside red goes back to red, not to the base. Different kinds of
    // tag may cross, so </b> ends bold while italic goes on. Tags with no text between them give
    // no run. In "<<b>x" only the first "<" stays literal.
    const Case cases[] = {
        {"", {}},
        {"plain", {R("plain")}},
        {"a<color=#FF0000>b</color>c", {R("a"), R("b", kRed), R("c")}},
        {"<color=#00ff0080>half", {R("half", {0, 1, 0, 128 / 255.0f})}},  // unclosed: to end
        {"<color=red>r<color=blue>b</color>r</color>x",
         {R("r", kRed), R("b", kBlue), R("r", kRed), R("x")}},
        {"<COLOR=Orange>o</color>", {R("o", kOrange)}},
        {"<color=\"red\">q", {R("q", kRed)}},
        {"<color=red></color>", {}},
        {"<b>B<i>BI</b>I</i>.",
         {R("B", kBase, 30, true), R("BI", kBase, 30, true, true), R("I", kBase, 30, false, true),
          R(".")}},
        {"<size=48>big</size>", {R("big", kBase, 48)}},
        // Not tags: left in the text as written, next to what follows.
        {"<colour=red>x", {R("<colour=red>x")}},
        {"<color=#12345>x", {R("<color=#12345>x")}},
        {"<color=#GG0000>x", {R("<color=#GG0000>x")}},
        {"<color=nope>x", {R("<color=nope>x")}},
        {"<color=>x", {R("<color=>x")}},
        {"</color>x</b>", {R("</color>x</b>")}},
        {"<size=-2>x<size=big>", {R("<size=-2>x<size=big>")}},
        {"a < b > c", {R("a < b > c")}},
        {"1 < 2", {R("1 < 2")}},
        {"<<b>x", {R("<"), R("x", kBase, 30, true)}},
        {"<color=red>5 <i>x</color> y",
         {R("5 ", kRed), R("x", kRed, 30, false, true), R(" y", kBase, 30, false, true)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Label::ParseRichText(c.text, kBase, 30), c.runs);
    }
}

TEST(LabelTest, RunsUseTheLabelsLookAndRichTextCanBeOff) {
    World world;
    auto* label = GameObject::Create("Title")->AddComponent<Label>();
    label->text = "Gold: <color=yellow>12</color>";
    label->color = kBase;
    label->fontSize = 40;
    // A tag changes only its own property: the "12" turns yellow but keeps the label's size of 40.
    EXPECT_EQ(label->Runs(),
              (std::vector<TextRun>{R("Gold: ", kBase, 40), R("12", {1, 1, 0, 1}, 40)}));
    EXPECT_EQ(label->PlainText(), "Gold: 12");
    // With rich text off the tags are ordinary characters, so the whole string comes back as one
    // run in the label's look.
    label->richText = false;
    EXPECT_EQ(label->Runs(), std::vector<TextRun>{R(label->text, kBase, 40)});
}

}  // namespace
}  // namespace kw
