/*
 * Splits tagged text into runs of one look each and reads colour values. ParseRichText goes from
 * one '<' to the next, emits the plain text before it, and offers what stands before the next '>'
 * to a RichTextReader, which either changes its current look or refuses the tag. Emit stamps the
 * look in force on each piece. Runs() and PlainText() go through the same path and keep nothing,
 * so each call on a rich label parses the text again.
 */
#include "host/ui/Label.h"

#include <cctype>
#include <cmath>

#include "host/platform/TextFormat.h"

namespace kw {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, and bytes above 127 can be
        // negative in a plain char, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The text between quotes, if the value is quoted (<color="red">).
std::string_view Unquote(std::string_view v) {
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

struct NamedColor {
    const char* name;
    Color color;
};

// "green" is the half-bright 128/255 and "lime" the full one, as in the CSS colour names.
constexpr NamedColor kNamedColors[] = {
    {"red", {1, 0, 0, 1}},
    {"green", {0, 128 / 255.0f, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"orange", {1, 165 / 255.0f, 0, 1}},
    {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
    {"gray", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
};

// The look in force while the text is read: one stack per kind of tag, so tags of
// different kinds need not close in order.
class RichTextReader {
public:
    RichTextReader(Color base, float fontSize) : colors_{base}, sizes_{fontSize} {}

    void Emit(std::string_view piece) {
        // Adjacent tags such as "<b><i>" give an empty piece between them, which must not become a
        // run.
        if (piece.empty()) return;
        TextRun look{{}, colors_.back(), sizes_.back(), bold_ > 0, italic_ > 0};
        // A piece in the same look joins the run before it. So "a<b" with no '>' arrives as "a",
        // "<" and "b" but ends up as one run.
        if (!runs_.empty()) {
            TextRun& last = runs_.back();
            if (last.color == look.color && last.fontSize == look.fontSize &&
                last.bold == look.bold && last.italic == look.italic) {
                last.text += piece;
                return;
            }
        }
        look.text = std::string(piece);
        runs_.push_back(std::move(look));
    }

    // Applies the tag between '<' and '>'; false if it is not a tag we know.
    bool Apply(std::string_view tag) {
        // Bold and italic are counted, not flagged: in "<b><b>x</b>y" the y is still bold, as one
        // <b> remains open.
        if (EqualsIgnoreCase(tag, "b")) return ++bold_, true;
        if (EqualsIgnoreCase(tag, "i")) return ++italic_, true;
        // With nothing open this is false before the decrement is reached, so the count cannot
        // fall below zero and the tag stays as text.
        if (EqualsIgnoreCase(tag, "/b")) return bold_ > 0 && (--bold_, true);
        if (EqualsIgnoreCase(tag, "/i")) return italic_ > 0 && (--italic_, true);
        if (EqualsIgnoreCase(tag, "/color")) return Pop(colors_);
        if (EqualsIgnoreCase(tag, "/size")) return Pop(sizes_);
        if (StartsWithIgnoreCase(tag, "color=")) {
            Color c;
            if (!Label::ParseColor(Unquote(tag.substr(6)), c)) return false;
            colors_.push_back(c);
            return true;
        }
        if (StartsWithIgnoreCase(tag, "size=")) {
            float s = 0;
            // Written as !(s > 0) so that NaN is refused too; s <= 0 would let it through.
            if (!ParseFloat(Unquote(tag.substr(5)), s) || !(s > 0) || std::isinf(s)) return false;
            sizes_.push_back(s);
            return true;
        }
        return false;
    }

    std::vector<TextRun> Take() { return std::move(runs_); }

private:
    template <class T>
    static bool Pop(std::vector<T>& stack) {
        if (stack.size() <= 1) return false;  // nothing open: the closing tag is text
        stack.pop_back();
        return true;
    }

    // The first entry of both stacks is the base look. Pop leaves it in place, so back() in Emit
    // has something to return even after surplus closing tags.
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    int bold_ = 0;
    int italic_ = 0;
    std::vector<TextRun> runs_;
};

}  // namespace

bool Label::ParseColor(std::string_view value, Color& out) {
    if (!value.empty() && value[0] == '#') {
        const std::string_view hex = value.substr(1);
        // Only these two lengths pass, so hex[i + 1] below stays in range. With six digits
        // parts[3] keeps its 1, which means opaque: "#FF8000" gives 1, 128/255, 0, 1.
        if (hex.size() != 6 && hex.size() != 8) return false;
        float parts[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < hex.size(); i += 2) {
            const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return false;
            parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        // Written only after each digit has been read, so a bad one late in the value leaves `out`
        // as it was.
        out = {parts[0], parts[1], parts[2], parts[3]};
        return true;
    }
    for (const NamedColor& n : kNamedColors) {
        if (EqualsIgnoreCase(value, n.name)) {
            out = n.color;
            return true;
        }
    }
    return false;
}

std::vector<TextRun> Label::ParseRichText(std::string_view text, Color base, float fontSize) {
    RichTextReader reader(base, fontSize);
    size_t i = 0;
    // For "a<b>c": open is 1, "a" is emitted, close is 3, Apply gets "b", and reading goes on at 4
    // with "c" in bold.
    while (i < text.size()) {
        const size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            reader.Emit(text.substr(i));
            break;
        }
        reader.Emit(text.substr(i, open - i));
        const size_t close = text.find('>', open + 1);
        if (close != std::string_view::npos &&
            reader.Apply(text.substr(open + 1, close - open - 1))) {
            i = close + 1;
        } else {
            // Not a tag: the '<' is text, and reading goes on right after it, so "<<b>"
            // still opens bold.
            reader.Emit("<");
            i = open + 1;
        }
    }
    return reader.Take();
}

std::vector<TextRun> Label::Runs() const {
    if (richText) return ParseRichText(text, color, fontSize);
    // Without this an empty plain label would give one empty run; the rich path gives none.
    if (text.empty()) return {};
    return {TextRun{text, color, fontSize, false, false}};
}

std::string Label::PlainText() const {
    std::string out;
    // Refused tags are part of the runs, so they remain here as written.
    for (const TextRun& r : Runs()) out += r.text;
    return out;
}

void Label::Reflect(TypeBuilder& t) {
    Widget::Reflect(t);
    t.Field("text", &Label::text);
    t.Field("color", &Label::color);
    t.Field("fontSize", &Label::fontSize);
    t.Field("alignment", &Label::alignment);
    t.Field("richText", &Label::richText);
}

KW_COMPONENT(Label)

}  // namespace kw
