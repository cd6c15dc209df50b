#pragma once
// Lays out a label's rich-text runs: wraps them into lines at spaces to a width (a line break
// always breaks; a word wider than the width keeps a line of its own, unbroken), measures
// each line, and places the lines in a rectangle by the label's alignment. Pure arithmetic on
// the sizes a FontMetrics gives, in its layout units, y down (as the screen runs).

#include <string_view>
#include <vector>

#include "host/core/Math.h"
#include "host/ui/Label.h"
#include "render/FontMetrics.h"

namespace kw {

// A span of one run's text drawn in one face, size and colour.
struct TextPiece {
    std::string_view text;  // into the run's text: valid while the runs are
    int face = 0;
    float size = 0;  // layout units
    Color color;
    bool italic = false;
    float width = 0;
    // Set by Align: where the piece's left edge, and the top of its face, are.
    float x = 0;
    float top = 0;
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0;
    float ascent = 0;
    float descent = 0;
    // Set by Align: the line's left edge and its baseline.
    float x = 0;
    float baseline = 0;
};

class TextLayout {
public:
    // Measures with `metrics` (which must outlive the layout); runs `boldFrom` canvas units
    // and larger use the bold face.
    TextLayout(const FontMetrics& metrics, float boldFrom);

    // The runs in lines no wider than `maxWidth` where spaces allow. Spaces at a wrap are
    // dropped; runs of no size (or a bad one) show nothing. There is always one line; a line
    // with no text (an empty text, or one ending in a line break) still has its height.
    std::vector<TextLine> Lines(const std::vector<TextRun>& runs, float maxWidth) const;
    // The lines point into the runs' text, so runs about to vanish cannot be laid out.
    std::vector<TextLine> Lines(std::vector<TextRun>&& runs, float maxWidth) const = delete;
    // Places the lines in the rectangle from `min` to `max` (y down): the block by the
    // alignment's row, each line by its column. Text larger than the rectangle overhangs it.
    void Align(std::vector<TextLine>& lines, Vec2 min, Vec2 max, TextAlignment align) const;

private:
    const FontMetrics& metrics_;
    float boldFrom_;
};

}  // namespace kw
