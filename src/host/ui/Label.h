#pragma once
// A line or block of text on the canvas. With richText on, the text may carry tags that
// change the look of a part of it:
//     <color=#RRGGBB>..</color>  <color=#RRGGBBAA>..</color>  <color=red>..</color>
//     <b>..</b>  <i>..</i>  <size=48>..</size>
// Tags nest; a tag left open runs to the end of the text; anything that is not one of these
// tags exactly (an unknown name, a bad colour, a closing tag with nothing open) stays in the
// text as written. Runs() splits the text into pieces of one look each, for drawing.

#include <string>
#include <string_view>
#include <vector>

#include "host/ui/Widget.h"

namespace kw {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A piece of text drawn in one look.
struct TextRun {
    std::string text;
    Color color;
    float fontSize = 0;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

class Label : public Widget {
public:
    std::string text;
    Color color;
    float fontSize = 36;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    // Whether tags in the text are read as tags (off: the text is drawn as written).
    bool richText = true;

    // The text in pieces of one look each, in order; none for an empty text.
    std::vector<TextRun> Runs() const;
    // The text as it reads on screen, tags removed.
    std::string PlainText() const;

    // Splits tagged text into runs, starting from the given colour and size.
    static std::vector<TextRun> ParseRichText(std::string_view text, Color base, float fontSize);
    // Reads "#RRGGBB", "#RRGGBBAA" or a colour name (red, green, blue, yellow, white, black,
    // orange, grey/gray, cyan, magenta, lime, in any letter case); false leaves `out` untouched.
    static bool ParseColor(std::string_view value, Color& out);

    static void Reflect(TypeBuilder& t);
};

}  // namespace kw

KW_ENUM_NAMES(kw::TextAlignment, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
              "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")
