/*
 * Breaks styled text runs into lines, then gives the lines and their pieces positions. Lines walks
 * each run as alternating spans of spaces and words, measures them through the font metrics and
 * holds spaces back until a word follows. Align needs the widths, ascents and descents that Lines
 * found; it overwrites positions only, so it can run again for another rectangle.
 */
#include "render/TextLayout.h"

#include <algorithm>

namespace kw {

TextLayout::TextLayout(const FontMetrics& metrics, float boldFrom)
    : metrics_(metrics), boldFrom_(boldFrom) {}

std::vector<TextLine> TextLayout::Lines(const std::vector<TextRun>& runs, float maxWidth) const {
    std::vector<TextLine> lines(1);
    std::vector<TextPiece> spaces;  // held back: dropped where a line breaks
    float spacesWidth = 0;
    bool wrapped = false;  // the current line began at a wrap (so it skips leading spaces)
    bool any = false;      // a run of some size was seen
    int lastFace = 0;
    float lastSize = 0;

    auto measure = [&](TextLine& line, int face, float size) {
        line.ascent = std::max(line.ascent, metrics_.Ascent(face, size));
        line.descent = std::max(line.descent, metrics_.Descent(face, size));
    };
    // A merged span has the face and size of the piece before it, so only a new piece can change
    // the line's height.
    auto append = [&](TextLine& line, const TextPiece& p) {
        if (!line.pieces.empty()) {
            TextPiece& last = line.pieces.back();
            // Spans that follow on in the same look draw as one.
            if (last.text.data() + last.text.size() == p.text.data() && last.face == p.face &&
                last.size == p.size && last.color == p.color && last.italic == p.italic) {
                // The test compares addresses, not letters: spans that touch in memory are joined
                // by widening the view, with no text copied. The words and spaces of "ab cd" in
                // one run thus end as one piece.
                last.text = std::string_view(last.text.data(), last.text.size() + p.text.size());
                last.width += p.width;
                line.width += p.width;
                return;
            }
        }
        line.pieces.push_back(p);
        line.width += p.width;
        measure(line, p.face, p.size);
    };
    auto breakLine = [&](int face, float size, bool atWrap) {
        // A line without pieces has no height yet, so it takes that of the font in force at the
        // break. Held spaces are dropped, so a line of spaces alone also counts as empty.
        if (lines.back().pieces.empty()) measure(lines.back(), face, size);
        spaces.clear();
        spacesWidth = 0;
        lines.emplace_back();
        wrapped = atWrap;
    };

    for (const TextRun& run : runs) {
        // Written as a negation so that NaN, which fails every comparison, is skipped too.
        if (!(run.fontSize > 0)) continue;  // a size of nothing (or a bad one) shows nothing
        const bool boldFace = run.bold || run.fontSize >= boldFrom_;
        const int face = metrics_.Face(run.fontSize, boldFace);
        const float size = metrics_.Size(run.fontSize);
        const char* s = run.text.data();
        const char* end = s + run.text.size();
        while (s < end) {
            if (*s == '\n') {
                breakLine(face, size, false);
                ++s;
                continue;
            }
            // Only the plain space separates words; a tab, for one, is part of the word around it.
            const bool space = *s == ' ';
            const char* e = s;
            while (e < end && *e != '\n' && ((*e == ' ') == space)) ++e;
            const std::string_view span(s, static_cast<size_t>(e - s));
            const float w = metrics_.Width(face, size, span);
            TextPiece p;
            p.text = span;
            p.face = face;
            p.size = size;
            p.color = run.color;
            p.italic = run.italic;
            p.width = w;
            if (space) {
                if (!(wrapped && lines.back().pieces.empty())) {
                    // Spaces at the end of the text never reach a line or its width, while those
                    // before the first word are added with it as an indent.
                    spaces.push_back(p);
                    spacesWidth += w;
                }
            } else {
                TextLine& line = lines.back();
                // With characters 10 wide and a limit of 50, "ab cd ef" puts "cd" on the first
                // line (20 + 10 + 20 is not over 50), then wraps before "ef" (50 + 10 + 20) and
                // drops the space between.
                if (!line.pieces.empty() && line.width + spacesWidth + w > maxWidth) {
                    breakLine(face, size, true);
                }
                for (const TextPiece& sp : spaces) append(lines.back(), sp);
                spaces.clear();
                spacesWidth = 0;
                append(lines.back(), p);
            }
            s = e;
        }
        any = true;
        lastFace = face;
        lastSize = size;
    }
    // A last line left empty (text ending in a line break) still takes its height.
    if (any && lines.back().pieces.empty()) measure(lines.back(), lastFace, lastSize);
    return lines;
}

void TextLayout::Align(std::vector<TextLine>& lines, Vec2 min, Vec2 max,
                       TextAlignment align) const {
    float total = 0;
    for (const TextLine& l : lines) total += l.ascent + l.descent;
    // The alignment's value counts along rows of three: 5 gives column 2 and row 1, right and
    // middle.
    const int column = static_cast<int>(align) % 3;  // left, centre, right
    const int row = static_cast<int>(align) / 3;     // upper, middle, lower
    // In a rectangle from 0 to 100, a centred block 40 high starts at 30; one 140 high starts at
    // -20 and overhangs both ends equally.
    float y = row == 0 ? min.y : row == 1 ? (min.y + max.y - total) * 0.5f : max.y - total;
    for (TextLine& line : lines) {
        line.baseline = y + line.ascent;
        line.x = column == 0   ? min.x
                 : column == 1 ? (min.x + max.x - line.width) * 0.5f
                               : max.x - line.width;
        float x = line.x;
        for (TextPiece& p : line.pieces) {
            p.x = x;
            // Pieces of different sizes share the baseline, not the top: with the baseline at 20,
            // a piece of ascent 12 has its top at 8.
            p.top = line.baseline - metrics_.Ascent(p.face, p.size);
            x += p.width;
        }
        y += line.ascent + line.descent;
    }
}

}  // namespace kw
