#pragma once
// What text layout needs to know of the fonts: which face draws a run, and how wide and tall
// its glyphs are. The window answers from ImGui's font atlas (UiFonts); tests answer with
// fixed numbers, so laying out text needs neither a display nor a GL context.

#include <string_view>

namespace kw {

class FontMetrics {
public:
    virtual ~FontMetrics() = default;

    // The face that draws text `canvasSize` canvas units tall, bold or regular. Faces are
    // numbers of the metrics' own choosing; equal numbers are the same font.
    virtual int Face(float canvasSize, bool bold) const = 0;
    // The height of text `canvasSize` canvas units tall in layout units (those of widths and
    // of the rectangle text is laid out in).
    virtual float Size(float canvasSize) const = 0;
    // The advance of `text` (UTF-8, no line breaks) in `face` at `size` layout units.
    virtual float Width(int face, float size, std::string_view text) const = 0;
    // How far a line in `face` at `size` reaches above and below its baseline.
    virtual float Ascent(int face, float size) const = 0;
    virtual float Descent(int face, float size) const = 0;
};

}  // namespace kw
