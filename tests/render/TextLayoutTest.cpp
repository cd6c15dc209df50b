// Laying out label text on fixed font metrics: no display, no GL. Every byte of the regular
// face advances half the text's size and the bold face 0.6 of it; a line reaches 0.8 of the
// size above its baseline and 0.2 below. So at size 10 a letter is 5 wide and a line 10 tall.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/ui/Label.h"
#include "render/FontMetrics.h"
#include "render/TextLayout.h"

namespace kw {
namespace {

constexpr int kRegular = 0;
constexpr int kBold = 1;

class FixedMetrics : public FontMetrics {
public:
    int Face(float, bool bold) const override { return bold ? kBold : kRegular; }
    float Size(float canvasSize) const override { return canvasSize; }
    float Width(int face, float size, std::string_view text) const override {
        return static_cast<float>(text.size()) * size * (face == kBold ? 0.6f : 0.5f);
    }
    float Ascent(int, float size) const override { return 0.8f * size; }
    float Descent(int, float size) const override { return 0.2f * size; }
};

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};

std::vector<TextRun> Plain(const std::string& text, float size = 10) {
    return {TextRun{text, kWhite, size, false, false}};
}

// Each line's text, its pieces joined.
std::vector<std::string> Texts(const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (const TextLine& line : lines) {
        std::string s;
        for (const TextPiece& p : line.pieces) s += p.text;
        out.push_back(s);
    }
    return out;
}

class TextLayoutTest : public ::testing::Test {
protected:
    FixedMetrics metrics_;
    TextLayout layout_{metrics_, 30};
};

// Lines break at spaces once the next word would pass the width; a line break always breaks;
// a word wider than the width keeps a line of its own. Every line, even an empty one, is
// one line tall, and as wide as its letters (dropped spaces take no room).
TEST_F(TextLayoutTest, WrapsTextIntoLines) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"one two", 100, {"one two"}},
        {"one two three four", 50, {"one two", "three four"}},  // 50 fills the line exactly
        {"one two three four", 49, {"one two", "three", "four"}},
        {"one    two", 20, {"one", "two"}},
        {"one\ntwo", 100, {"one", "two"}},
        {"one\n  two", 100, {"one", "  two"}},  // spaces after a line break are the text's own
        {"one\n", 100, {"one", ""}},
        {"\n\n", 100, {"", "", ""}},
        {"a extraordinary b", 30, {"a", "extraordinary", "b"}},
        {"extraordinary", 10, {"extraordinary"}},
        {"", 100, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" in " << c.width);
        const std::vector<TextRun> runs = Plain(c.text);
        const std::vector<TextLine> lines = layout_.Lines(runs, c.width);
        EXPECT_EQ(Texts(lines), c.lines);
        for (size_t i = 0; i < lines.size() && i < c.lines.size(); ++i) {
            EXPECT_FLOAT_EQ(lines[i].width, 5.0f * static_cast<float>(c.lines[i].size()));
            EXPECT_FLOAT_EQ(lines[i].ascent, 8);
            EXPECT_FLOAT_EQ(lines[i].descent, 2);
        }
    }
}

TEST_F(TextLayoutTest, NothingToShowTakesNoHeight) {
    for (const std::vector<TextRun>& runs :
         {std::vector<TextRun>{}, Plain("hidden", 0), Plain("hidden", -4)}) {
        const std::vector<TextLine> lines = layout_.Lines(runs, 100);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].pieces.empty());
        EXPECT_FLOAT_EQ(lines[0].ascent + lines[0].descent, 0);
    }
}

// Each run keeps its colour, face, size and slant on whichever line its words land, and a
// line is as tall as its largest text.
TEST_F(TextLayoutTest, RichTextRunsKeepTheirLookAcrossWraps) {
    const std::vector<TextRun> runs = Label::ParseRichText(
        "<color=red>one two three</color> four <b>Bold</b> <i><size=20>big</size></i>", kWhite, 10);
    const std::vector<TextLine> lines = layout_.Lines(runs, 50);
    struct Piece {
        std::string text;
        Color color;
        int face;
        float size;
        bool italic;
    };
    const std::vector<std::vector<Piece>> expected = {
        {{"one two", kRed, kRegular, 10, false}},
        {{"three", kRed, kRegular, 10, false}, {" four", kWhite, kRegular, 10, false}},
        {{"Bold", kWhite, kBold, 10, false}},  // the space before "big" fell at a wrap
        {{"big", kWhite, kRegular, 20, true}},
    };
    ASSERT_EQ(lines.size(), expected.size()) << testing::PrintToString(Texts(lines));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(lines[i].pieces.size(), expected[i].size());
        for (size_t j = 0; j < expected[i].size(); ++j) {
            const TextPiece& got = lines[i].pieces[j];
            const Piece& want = expected[i][j];
            EXPECT_EQ(got.text, want.text);
            EXPECT_EQ(got.color, want.color);
            EXPECT_EQ(got.face, want.face);
            EXPECT_EQ(got.size, want.size);
            EXPECT_EQ(got.italic, want.italic);
        }
    }
    EXPECT_FLOAT_EQ(lines[2].width, 4 * 6.0f) << "bold letters are wider";
    EXPECT_FLOAT_EQ(lines[3].ascent, 16);
    // Text from `boldFrom` units up is bold without a tag.
    for (float size : {29.0f, 30.0f}) {
        const std::vector<TextRun> title = Plain("Title", size);
        EXPECT_EQ(layout_.Lines(title, 1000)[0].pieces[0].face, size >= 30 ? kBold : kRegular);
    }
}

// The block of lines sits in the rectangle (100,200)-(300,400) by the alignment's row; each
// line by its column. Lines "ab" (10 wide) and "abcd" (20 wide), each 10 tall.
TEST_F(TextLayoutTest, AlignsLinesInTheRectangle) {
    struct Case {
        TextAlignment align;
        float x0, x1;  // the lines' left edges
        float top;     // of the block
    };
    const std::vector<Case> cases = {
        {TextAlignment::UpperLeft, 100, 100, 200},    {TextAlignment::UpperRight, 290, 280, 200},
        {TextAlignment::MiddleCenter, 195, 190, 290}, {TextAlignment::MiddleRight, 290, 280, 290},
        {TextAlignment::LowerLeft, 100, 100, 380},    {TextAlignment::LowerCenter, 195, 190, 380},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        const std::vector<TextRun> runs = Plain("ab\nabcd");
        std::vector<TextLine> lines = layout_.Lines(runs, 1000);
        ASSERT_EQ(lines.size(), 2u);
        layout_.Align(lines, {100, 200}, {300, 400}, c.align);
        EXPECT_FLOAT_EQ(lines[0].x, c.x0);
        EXPECT_FLOAT_EQ(lines[1].x, c.x1);
        EXPECT_FLOAT_EQ(lines[0].baseline, c.top + 8);
        EXPECT_FLOAT_EQ(lines[1].baseline, c.top + 18);
        EXPECT_FLOAT_EQ(lines[0].pieces[0].x, c.x0);
        EXPECT_FLOAT_EQ(lines[0].pieces[0].top, c.top);
    }
}

// Pieces follow one another along the line, each hanging from the shared baseline by its own
// size; text taller than the rectangle overhangs it evenly.
TEST_F(TextLayoutTest, PiecesShareTheBaseline) {
    const std::vector<TextRun> runs = Label::ParseRichText("ab<size=20>cd</size>", kWhite, 10);
    std::vector<TextLine> lines = layout_.Lines(runs, 1000);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].pieces.size(), 2u);
    layout_.Align(lines, {0, 0}, {100, 10}, TextAlignment::MiddleLeft);
    // The line is 16 + 4 tall in a rectangle 10 tall: its top 5 above the rectangle's.
    EXPECT_FLOAT_EQ(lines[0].baseline, -5 + 16);
    EXPECT_FLOAT_EQ(lines[0].pieces[0].x, 0);
    EXPECT_FLOAT_EQ(lines[0].pieces[0].top, 11 - 8);
    EXPECT_FLOAT_EQ(lines[0].pieces[1].x, 10);
    EXPECT_FLOAT_EQ(lines[0].pieces[1].top, 11 - 16);
}

}  // namespace
}  // namespace kw
