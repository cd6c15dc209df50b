#include "render/UiFonts.h"

#include <cfloat>
#include <utility>

#include "host/platform/Log.h"

namespace kw {
namespace {

// Pixel sizes of the regular and bold faces kept in the font atlas.
constexpr float kLargestRegular = 56;
constexpr float kSmallestBold = 20;

}  // namespace

UiFonts::UiFonts(const WidgetLooks& looks) : look_(looks.fonts) {
    // Every size has the Latin letters, common punctuation and the sprites' symbols; the
    // smaller sizes, where a typed name shows, also Latin Extended-A. Each glyph of each size
    // takes atlas space (the texture is RGBA), so the large sizes carry only what titles and
    // figures use.
    static const ImWchar kCommon[] = {
        0x0020, 0x00FF,  // Basic Latin and Latin-1
        0x2010, 0x2027,  // dashes, quotes, bullets, ellipsis
        0x2030, 0x203A,  // per mille, primes, angle quotes
        0x20AC, 0x20AC,  // euro
        0x2190, 0x2195,  // arrows
        0x2713, 0x2717,  // check marks and crosses
        0,
    };
    static const ImWchar kExtended[] = {0x0100, 0x017F, 0};  // Latin Extended-A
    ImFontGlyphRangesBuilder common;
    common.AddRanges(kCommon);
    for (const std::string& glyph : looks.Glyphs()) common.AddText(glyph.c_str());
    ImFontGlyphRangesBuilder wide = common;
    wide.AddRanges(kExtended);
    common.BuildRanges(&glyphRanges_);
    wide.BuildRanges(&wideGlyphRanges_);
    // The atlas texture is as tall as its glyphs need, not the next power of two (which
    // can double its memory).
    ImGui::GetIO().Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
}

bool UiFonts::NeedsAtlas(float pixels) const {
    return atlasUpTo_ == 0 || (pixels > atlasUpTo_ && atlasUpTo_ < look_.sizes.back());
}

void UiFonts::BuildAtlas(float pixels) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    std::vector<ImFont*> regular, bold;
    atlasUpTo_ = 0;
    for (float size : look_.sizes) {
        if (atlasUpTo_ >= pixels) break;
        atlasUpTo_ = size;
        ImFontConfig cfg;
        // Sub-pixel oversampling only where glyphs are small enough for it to show.
        cfg.OversampleH = size < 24 ? 2 : 1;
        cfg.OversampleV = 1;
        const ImWchar* glyphs = size < 48 ? wideGlyphRanges_.Data : glyphRanges_.Data;
        for (const auto& [file, set] : {std::make_pair(&look_.regularFile, &regular),
                                        std::make_pair(&look_.boldFile, &bold)}) {
            if (file->empty()) continue;
            // Large text is bold and small text regular (bold runs in small text are rare),
            // so the atlas leaves out the large regular and the smallest bold sizes: the
            // atlas is a texture of several megabytes that stays in memory.
            if (set == &regular && size > kLargestRegular) continue;
            if (set == &bold && size < kSmallestBold) continue;
            if (ImFont* f = io.Fonts->AddFontFromFileTTF(file->c_str(), size, &cfg, glyphs)) {
                set->push_back(f);
            }
        }
    }
    if (regular.empty()) {
        log::Warning("ui: no text font; labels use ImGui's built-in font");
        regular.push_back(io.Fonts->AddFontDefault());
    }
    faces_ = regular;
    faces_.insert(faces_.end(), bold.begin(), bold.end());
    regularCount_ = static_cast<int>(regular.size());
}

void UiFonts::SetScale(float canvasScale, float framebufferScale) {
    canvasScale_ = canvasScale;
    framebufferScale_ = framebufferScale;
}

const ImFont* UiFonts::Font(int face) const {
    if (face < 0 || face >= static_cast<int>(faces_.size())) return ImGui::GetFont();
    return faces_[static_cast<size_t>(face)];
}

int UiFonts::Face(float canvasSize, bool bold) const {
    const int boldCount = static_cast<int>(faces_.size()) - regularCount_;
    const bool useBold = bold && boldCount > 0;
    const int first = useBold ? regularCount_ : 0;
    const int count = useBold ? boldCount : regularCount_;
    if (count == 0) return -1;  // nothing baked: ImGui's own font
    const float pixels = canvasSize * canvasScale_;
    for (int i = first; i < first + count; ++i) {
        if (faces_[static_cast<size_t>(i)]->FontSize >= pixels * 0.95f) return i;
    }
    return first + count - 1;
}

float UiFonts::Size(float canvasSize) const {
    return canvasSize * canvasScale_ / framebufferScale_;
}

float UiFonts::Width(int face, float size, std::string_view text) const {
    return Font(face)->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size()).x;
}

float UiFonts::Ascent(int face, float size) const {
    const ImFont* f = Font(face);
    return f->Ascent * (size / f->FontSize);
}

float UiFonts::Descent(int face, float size) const {
    const ImFont* f = Font(face);
    return -f->Descent * (size / f->FontSize);
}

}  // namespace kw
