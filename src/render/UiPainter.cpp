#include "render/UiPainter.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/media/Material.h"
#include "host/platform/Log.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/InputField.h"
#include "host/ui/Label.h"
#include "host/ui/Mask.h"
#include "host/ui/PointerRouter.h"

namespace kw {
namespace {

#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
constexpr const char* kGlslVersion = "#version 300 es";
#else
constexpr const char* kGlslVersion = "#version 330 core";
#endif

// Fingers whose presses give a button its pressed look (the mouse is finger 0).
constexpr int kFingersShown = 10;
// How far italic text leans: x moves by this much per unit of height above the baseline.
constexpr float kItalicSlant = 0.2f;
constexpr float kCaretWidth = 3.0f;  // canvas units

const char* const kFontDirs[] = {"/usr/share/fonts/truetype/dejavu"};
// Pixel sizes of the regular and bold faces kept in the font atlas.
constexpr float kLargestRegular = 56;
constexpr float kSmallestBold = 20;
// Canvas units of the largest text drawn sharp (the title); larger text is scaled up.
constexpr float kSharpestText = 112;

// How a sprite name is drawn: a filled rounded rectangle (or a disc) with an optional border,
// drop shadow and centred symbol.
struct SpriteLook {
    Color color;
    float rounding = 0;  // canvas units
    bool circle = false;
    bool hasBorder = false;
    Color border{0, 0, 0, 1};
    float borderWidth = 0;
    bool hasShadow = false;
    Color shadow{0, 0, 0, 0.4f};
    float shadowOffset = 0;
    std::string glyph;
    Color glyphColor;
    float glyphScale = 0.7f;  // of the rectangle's smaller side
    float aspect = 0;         // width over height for preserveAspect; 0: the rectangle's own
};

struct InputLook {
    SpriteLook box;
    Color text{0.125f, 0.125f, 0.125f, 1};
    Color placeholder{0.54f, 0.54f, 0.54f, 1};
    Color caret{0.125f, 0.125f, 0.125f, 1};
    float padding = 20;
};

// Colour changes for a control's state.
struct StateLook {
    float saturation = 1;
    float brightness = 1;
    float alpha = 1;
};

Color ReadColor(const nlohmann::json& j, const char* key, Color fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    Color c = fallback;
    if (!it->is_string() || !Label::ParseColor(it->get<std::string>(), c)) {
        log::Warning(log::Cat("ui.json: \"", key, "\" is not a colour: ", it->dump()));
    }
    return c;
}

float ReadNumber(const nlohmann::json& j, const char* key, float fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) {
        log::Warning(log::Cat("ui.json: \"", key, "\" is not a number: ", it->dump()));
        return fallback;
    }
    return it->get<float>();
}

std::string ReadString(const nlohmann::json& j, const char* key, std::string fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_string()) {
        log::Warning(log::Cat("ui.json: \"", key, "\" is not a text: ", it->dump()));
        return fallback;
    }
    return it->get<std::string>();
}

SpriteLook ReadSprite(const nlohmann::json& j) {
    SpriteLook s;
    if (!j.is_object()) return s;
    s.color = ReadColor(j, "color", s.color);
    s.rounding = std::max(0.0f, ReadNumber(j, "rounding", 0));
    s.circle = ReadString(j, "shape", "rect") == "circle";
    s.hasBorder = j.contains("border");
    s.border = ReadColor(j, "border", s.border);
    s.borderWidth = std::max(0.0f, ReadNumber(j, "borderWidth", s.hasBorder ? 4.0f : 0.0f));
    s.hasShadow = j.contains("shadow");
    s.shadow = ReadColor(j, "shadow", s.shadow);
    s.shadowOffset = ReadNumber(j, "shadowOffset", s.hasShadow ? 6.0f : 0.0f);
    s.glyph = ReadString(j, "glyph", "");
    s.glyphColor = ReadColor(j, "glyphColor", s.glyphColor);
    s.glyphScale = std::clamp(ReadNumber(j, "glyphScale", s.glyphScale), 0.05f, 2.0f);
    s.aspect = std::max(0.0f, ReadNumber(j, "aspect", s.circle ? 1.0f : 0.0f));
    return s;
}

StateLook ReadState(const nlohmann::json& j, StateLook s) {
    if (!j.is_object()) return s;
    s.saturation = ReadNumber(j, "saturation", s.saturation);
    s.brightness = ReadNumber(j, "brightness", s.brightness);
    s.alpha = ReadNumber(j, "alpha", s.alpha);
    return s;
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A colour as a widget shows it: tinted, then changed by its control's state.
struct Tint {
    Color color;
    const StateLook* state = nullptr;
    Color operator()(Color c) const;
};

Color Apply(Color c, const StateLook& s) {
    const float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    auto one = [&](float v) { return (lum + (v - lum) * s.saturation) * s.brightness; };
    return {one(c.r), one(c.g), one(c.b), c.a * s.alpha};
}

Color Tint::operator()(Color c) const {
    const Color tinted = Multiply(c, color);
    return state ? Apply(tinted, *state) : tinted;
}

ImU32 ToImColor(Color c) {
    auto byte = [](float v) {
        return static_cast<ImU32>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// A rectangle minus another: the up to four bands of `r` outside `hole`.
void Subtract(const CanvasRect& r, const CanvasRect& hole, std::vector<CanvasRect>& out) {
    const CanvasRect h{std::max(r.xMin, hole.xMin), std::max(r.yMin, hole.yMin),
                       std::min(r.xMax, hole.xMax), std::min(r.yMax, hole.yMax)};
    if (h.xMin >= h.xMax || h.yMin >= h.yMax) {
        out.push_back(r);
        return;
    }
    if (r.yMin < h.yMin) out.push_back({r.xMin, r.yMin, r.xMax, h.yMin});  // below
    if (h.yMax < r.yMax) out.push_back({r.xMin, h.yMax, r.xMax, r.yMax});  // above
    if (r.xMin < h.xMin) out.push_back({r.xMin, h.yMin, h.xMin, h.yMax});  // left
    if (h.xMax < r.xMax) out.push_back({h.xMax, h.yMin, r.xMax, h.yMax});  // right
}

// One piece of a laid-out line: a span of a run's text in one font.
struct Piece {
    const char* begin;
    const char* end;
    const ImFont* font;
    float size;  // ImGui units
    ImU32 color;
    bool italic;
    float width;
};

struct Line {
    std::vector<Piece> pieces;
    float width = 0;
    float ascent = 0;
    float descent = 0;
};

}  // namespace

struct UiPainter::State {
    SDL_Window* window = nullptr;
    ImGuiContext* context = nullptr;
    bool sdlBackend = false;
    bool glBackend = false;

    std::map<std::string, SpriteLook, std::less<>> sprites;
    SpriteLook unknown;
    SpriteLook plain;  // no sprite: a rectangle in the image's colour
    InputLook input;
    StateLook pressed{1, 0.72f, 1};
    StateLook disabled{0.15f, 0.7f, 0.85f};
    std::set<std::string, std::less<>> unknownLogged;

    // Fonts by pixel size, smallest first; bold from `boldFrom` canvas units up.
    std::vector<ImFont*> regular;
    std::vector<ImFont*> bold;
    float boldFrom = 56;
    ImVector<ImWchar> glyphRanges;  // must outlive the atlas build
    ImVector<ImWchar> wideGlyphRanges;
    // What the atlas is built from, and the largest pixel size it holds so far (0: not
    // built). Rasterising the glyphs is most of the first frame's cost, and the large sizes
    // most of that, so the atlas holds only the sizes the window needs and grows with it.
    std::vector<float> fontSizes;
    std::string regularFile, boldFile;
    float atlasUpTo = 0;

    bool textInputOn = false;

    // Per frame.
    ImDrawList* draw = nullptr;
    Viewport vp;
    ImVec2 fbScale{1, 1};
    std::set<const Component*> pressedControls;
    bool masksRead = false;
    std::vector<CanvasRect> masks;

    void LoadLooks(const std::filesystem::path& contentDir);
    void LoadFonts(const std::filesystem::path& contentDir, const nlohmann::json& fonts);
    // (Re)builds the atlas with every size up to the first one that reaches `pixels`.
    void BuildAtlas(float pixels);

    // Canvas point (y up) to ImGui's coordinates (window points, y down).
    ImVec2 ToScreen(float cx, float cy) const {
        return {(vp.x + cx * vp.scale) / fbScale.x,
                (vp.windowHeight - (vp.y + cy * vp.scale)) / fbScale.y};
    }
    void ToScreen(const CanvasRect& r, ImVec2& min, ImVec2& max) const {
        min = ToScreen(r.xMin, r.yMax);
        max = ToScreen(r.xMax, r.yMin);
    }
    // Canvas length to ImGui units.
    float Length(float canvas) const { return canvas * vp.scale / fbScale.y; }

    const ImFont* PickFont(float canvasSize, bool boldFace) const {
        const std::vector<ImFont*>& set = boldFace && !bold.empty() ? bold : regular;
        if (set.empty()) return ImGui::GetFont();
        const float pixels = canvasSize * vp.scale;
        for (ImFont* f : set) {
            if (f->FontSize >= pixels * 0.95f) return f;
        }
        return set.back();
    }

    const SpriteLook& Look(const std::string& sprite) {
        if (sprite.empty()) return plain;
        auto it = sprites.find(sprite);
        if (it != sprites.end()) return it->second;
        if (unknownLogged.insert(sprite).second) {
            log::Warning(
                log::Cat("ui: no look for sprite \"", sprite, "\" in ui.json; drawn grey"));
        }
        return unknown;
    }

    void Walk(const GameObject& o);
    void DrawImage(Image& image);
    void DrawShape(const SpriteLook& look, ImVec2 min, ImVec2 max, const Tint& tint);
    void DrawRadial(ImVec2 min, ImVec2 max, float amount, FillOrigin origin, ImU32 color);
    void DrawLabel(const Label& label);
    void DrawInputField(const InputField& field);
    void DrawText(const std::vector<Line>& lines, ImVec2 min, ImVec2 max, TextAlignment align);
    std::vector<Line> Layout(const std::vector<TextRun>& runs, float maxWidth);
    // The look a control's state gives the graphics on its object.
    const StateLook* ControlState(const GameObject& o) const;
};

void UiPainter::State::LoadLooks(const std::filesystem::path& contentDir) {
    unknown.color = Color{0.5f, 0.5f, 0.5f, 1};
    input.box.color = Color{0.96f, 0.94f, 0.9f, 1};
    input.box.rounding = 14;
    nlohmann::json ui = nlohmann::json::object();
    const std::filesystem::path file = contentDir / "ui.json";
    std::ifstream in(file);
    if (!in) {
        log::Warning(log::Cat("ui: cannot read ", file.string(), "; every sprite is drawn grey"));
    } else {
        try {
            ui = nlohmann::json::parse(in);
        } catch (const nlohmann::json::exception& e) {
            log::Warning(log::Cat("ui: ", file.string(), " is not JSON (", e.what(),
                                  "); every sprite is drawn grey"));
            ui = nlohmann::json::object();
        }
    }
    if (!ui.is_object()) ui = nlohmann::json::object();
    if (auto it = ui.find("sprites"); it != ui.end() && it->is_object()) {
        for (const auto& [name, look] : it->items()) sprites[name] = ReadSprite(look);
    }
    if (auto it = ui.find("unknown"); it != ui.end()) unknown = ReadSprite(*it);
    if (auto it = ui.find("input"); it != ui.end() && it->is_object()) {
        input.box = ReadSprite(*it);
        input.text = ReadColor(*it, "textColor", input.text);
        input.placeholder = ReadColor(*it, "placeholderColor", input.placeholder);
        input.caret = ReadColor(*it, "caretColor", input.caret);
        input.padding = std::max(0.0f, ReadNumber(*it, "padding", input.padding));
    }
    pressed = ReadState(ui.value("pressed", nlohmann::json()), pressed);
    disabled = ReadState(ui.value("disabled", nlohmann::json()), disabled);
    const nlohmann::json fonts = ui.value("fonts", nlohmann::json::object());
    LoadFonts(contentDir, fonts.is_object() ? fonts : nlohmann::json::object());
}

void UiPainter::State::LoadFonts(const std::filesystem::path& contentDir,
                                 const nlohmann::json& fonts) {
    ImGuiIO& io = ImGui::GetIO();
    auto find = [&](const std::string& name) -> std::string {
        if (name.empty()) return {};
        std::vector<std::filesystem::path> candidates{contentDir / "fonts" / name};
        for (const char* dir : kFontDirs)
            candidates.emplace_back(std::filesystem::path(dir) / name);
        for (const auto& p : candidates) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(p, ec)) return p.string();
        }
        log::Warning(log::Cat("ui: font ", name, " not found in ", (contentDir / "fonts").string(),
                              " or ", kFontDirs[0]));
        return {};
    };
    std::vector<float> sizes;
    if (auto it = fonts.find("sizes"); it != fonts.end() && it->is_array()) {
        for (const auto& s : *it) {
            if (s.is_number() && s.get<float>() >= 6 && s.get<float>() <= 256) {
                sizes.push_back(s.get<float>());
            }
        }
    }
    if (sizes.empty()) sizes = {14, 20, 28, 40, 56, 80, 112};
    std::sort(sizes.begin(), sizes.end());
    boldFrom = ReadNumber(fonts, "boldFrom", boldFrom);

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
    for (const auto& [name, look] : sprites) common.AddText(look.glyph.c_str());
    common.AddText(unknown.glyph.c_str());
    common.AddText(input.box.glyph.c_str());
    ImFontGlyphRangesBuilder wide = common;
    wide.AddRanges(kExtended);
    common.BuildRanges(&glyphRanges);
    wide.BuildRanges(&wideGlyphRanges);

    regularFile = find(ReadString(fonts, "regular", "DejaVuSans.ttf"));
    boldFile = find(ReadString(fonts, "bold", "DejaVuSans-Bold.ttf"));
    fontSizes = sizes;
    // The atlas texture is as tall as its glyphs need, not the next power of two (which
    // can double its memory).
    io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
}

void UiPainter::State::BuildAtlas(float pixels) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    regular.clear();
    bold.clear();
    atlasUpTo = 0;
    for (float size : fontSizes) {
        if (atlasUpTo >= pixels) break;
        atlasUpTo = size;
        ImFontConfig cfg;
        // Sub-pixel oversampling only where glyphs are small enough for it to show.
        cfg.OversampleH = size < 24 ? 2 : 1;
        cfg.OversampleV = 1;
        const ImWchar* glyphs = size < 48 ? wideGlyphRanges.Data : glyphRanges.Data;
        for (const auto& [file, set] :
             {std::make_pair(&regularFile, &regular), std::make_pair(&boldFile, &bold)}) {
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
}

const StateLook* UiPainter::State::ControlState(const GameObject& o) const {
    if (const Button* b = o.GetComponent<Button>(); b && b->enabled()) {
        if (!b->interactable) return &disabled;
        if (pressedControls.count(b)) return &pressed;
    }
    if (const InputField* f = o.GetComponent<InputField>(); f && f->enabled() && !f->interactable) {
        return &disabled;
    }
    return nullptr;
}

void UiPainter::State::Walk(const GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
        auto* w = dynamic_cast<Widget*>(c.get());
        if (!w || !w->enabled()) continue;
        if (auto* image = dynamic_cast<Image*>(w)) {
            DrawImage(*image);
        } else if (auto* label = dynamic_cast<Label*>(w)) {
            DrawLabel(*label);
        } else if (auto* field = dynamic_cast<InputField*>(w)) {
            DrawInputField(*field);
        }
    }
    for (const auto& child : o.children()) Walk(*child);
}

void UiPainter::State::DrawShape(const SpriteLook& look, ImVec2 min, ImVec2 max, const Tint& tint) {
    const float w = max.x - min.x, h = max.y - min.y;
    if (w <= 0 || h <= 0) return;
    const float half = std::min(w, h) * 0.5f;
    const float rounding = look.circle ? half : std::min(Length(look.rounding), half);
    if (look.hasShadow && look.shadowOffset != 0) {
        const float d = Length(look.shadowOffset);
        draw->AddRectFilled({min.x, min.y + d}, {max.x, max.y + d},
                            ToImColor(Multiply(look.shadow, {1, 1, 1, tint.color.a})), rounding);
    }
    const Color body = tint(look.color);
    if (body.a > 0) draw->AddRectFilled(min, max, ToImColor(body), rounding);
    if (look.hasBorder && look.borderWidth > 0) {
        // Whole pixels: ImGui then draws the anti-aliased outline from the atlas's baked
        // lines, a third of the triangles of a stroked one.
        const float bw = std::max(1.0f, std::round(std::min(Length(look.borderWidth), half)));
        const float inset = bw * 0.5f;
        draw->AddRect({min.x + inset, min.y + inset}, {max.x - inset, max.y - inset},
                      ToImColor(tint(look.border)), std::max(0.0f, rounding - inset), 0, bw);
    }
    if (!look.glyph.empty()) {
        const float size = std::min(w, h) * look.glyphScale;
        const ImFont* font = PickFont(size * fbScale.y / std::max(vp.scale, 1e-6f), false);
        const char* b = look.glyph.data();
        const char* e = b + look.glyph.size();
        const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, b, e);
        draw->AddText(font, size, {min.x + (w - extent.x) * 0.5f, min.y + (h - extent.y) * 0.5f},
                      ToImColor(tint(look.glyphColor)), b, e);
    }
}

void UiPainter::State::DrawRadial(ImVec2 min, ImVec2 max, float amount, FillOrigin origin,
                                  ImU32 color) {
    constexpr float kPi = 3.14159265358979f;
    const ImVec2 c{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    const float hw = (max.x - min.x) * 0.5f, hh = (max.y - min.y) * 0.5f;
    // Screen y points down, so a growing angle sweeps clockwise on screen.
    float start = 0;
    switch (origin) {
        case FillOrigin::Right:
            start = 0;
            break;
        case FillOrigin::Bottom:
            start = kPi * 0.5f;
            break;
        case FillOrigin::Left:
            start = kPi;
            break;
        case FillOrigin::Top:
            start = -kPi * 0.5f;
            break;
    }
    const float sweep = amount * 2 * kPi;
    auto onEdge = [&](float a) {
        const float dx = std::cos(a), dy = std::sin(a);
        const float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : FLT_MAX,
                                 std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : FLT_MAX);
        return ImVec2{c.x + dx * t, c.y + dy * t};
    };
    // Between two neighbouring angles the edge is straight once the corners are in the list.
    std::vector<float> angles{0};
    const float corners[] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                             std::atan2(-hh, hw)};
    for (float corner : corners) {
        float rel = std::fmod(corner - start + 4 * kPi, 2 * kPi);
        if (rel > 0 && rel < sweep) angles.push_back(rel);
    }
    angles.push_back(sweep);
    std::sort(angles.begin(), angles.end());
    // Edge anti-aliasing would leave faint seams between the fan's triangles.
    const ImDrawListFlags flags = draw->Flags;
    draw->Flags &= ~ImDrawListFlags_AntiAliasedFill;
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        draw->AddTriangleFilled(c, onEdge(start + angles[i]), onEdge(start + angles[i + 1]), color);
    }
    draw->Flags = flags;
}

void UiPainter::State::DrawImage(Image& image) {
    const GameObject& o = image.gameObject();
    if (const Mask* m = o.GetComponent<Mask>(); m && m->enabled() && !m->showMaskGraphic) return;
    const SpriteLook& look = Look(image.sprite);
    const Tint tint{image.color, ControlState(o)};
    CanvasRect rect = image.Rect();

    if (image.GetMaterialForRendering().GetInt(Material::kStencilComp) ==
        Material::kStencilNotEqual) {
        if (!masksRead) {
            masks = Mask::VisibleRects();
            masksRead = true;
        }
        std::vector<CanvasRect> pieces{rect}, next;
        for (const CanvasRect& hole : masks) {
            next.clear();
            for (const CanvasRect& p : pieces) Subtract(p, hole, next);
            pieces.swap(next);
        }
        const ImU32 col = ToImColor(tint(look.color));
        for (const CanvasRect& p : pieces) {
            ImVec2 min, max;
            ToScreen(p, min, max);
            draw->AddRectFilled(min, max, col);
        }
        return;
    }

    if (image.preserveAspect && look.aspect > 0) {
        const Vec2 size = rect.Size();
        const Vec2 c = rect.Center();
        float w = size.x, h = size.y;
        if (w > h * look.aspect) {
            w = h * look.aspect;
        } else {
            h = w / look.aspect;
        }
        rect = {c.x - w * 0.5f, c.y - h * 0.5f, c.x + w * 0.5f, c.y + h * 0.5f};
    }
    ImVec2 min, max;
    ToScreen(rect, min, max);
    const float amount = image.FillAmount();
    if (image.fillMethod == FillMethod::None || amount >= 1.0f) {
        DrawShape(look, min, max, tint);
        return;
    }
    if (amount <= 0) return;
    if (image.fillMethod == FillMethod::Radial) {
        DrawRadial(min, max, amount, image.fillOrigin, ToImColor(tint(look.color)));
        return;
    }
    // A partial bar: the whole shape, cut to the filled part.
    ImVec2 cmin = min, cmax = max;
    const float w = max.x - min.x, h = max.y - min.y;
    if (image.fillMethod == FillMethod::Horizontal) {
        if (image.fillOrigin == FillOrigin::Right) {
            cmin.x = max.x - w * amount;
        } else {
            cmax.x = min.x + w * amount;
        }
    } else if (image.fillOrigin == FillOrigin::Top) {
        cmax.y = min.y + h * amount;
    } else {
        cmin.y = max.y - h * amount;
    }
    draw->PushClipRect(cmin, cmax, true);
    DrawShape(look, min, max, tint);
    draw->PopClipRect();
}

std::vector<Line> UiPainter::State::Layout(const std::vector<TextRun>& runs, float maxWidth) {
    std::vector<Line> lines(1);
    std::vector<Piece> spaces;  // held back: dropped where a line breaks
    float spacesWidth = 0;
    bool wrapped = false;  // the current line began at a wrap (so it skips leading spaces)
    const ImFont* lastFont = nullptr;
    float lastSize = 0;

    auto metrics = [](Line& line, const ImFont* font, float size) {
        const float k = size / font->FontSize;
        line.ascent = std::max(line.ascent, font->Ascent * k);
        line.descent = std::max(line.descent, -font->Descent * k);
    };
    auto append = [&](Line& line, const Piece& p) {
        if (!line.pieces.empty()) {
            Piece& last = line.pieces.back();
            if (last.end == p.begin && last.font == p.font && last.size == p.size &&
                last.color == p.color && last.italic == p.italic) {
                last.end = p.end;
                last.width += p.width;
                line.width += p.width;
                return;
            }
        }
        line.pieces.push_back(p);
        line.width += p.width;
        metrics(line, p.font, p.size);
    };
    auto breakLine = [&](const ImFont* font, float size, bool atWrap) {
        if (lines.back().pieces.empty()) metrics(lines.back(), font, size);
        spaces.clear();
        spacesWidth = 0;
        lines.emplace_back();
        wrapped = atWrap;
    };

    for (const TextRun& run : runs) {
        if (!(run.fontSize > 0)) continue;  // a size of nothing (or a bad one) shows nothing
        const bool boldFace = run.bold || run.fontSize >= boldFrom;
        const ImFont* font = PickFont(run.fontSize, boldFace);
        const float size = Length(run.fontSize);
        const ImU32 color = ToImColor(run.color);
        const char* s = run.text.data();
        const char* end = s + run.text.size();
        while (s < end) {
            if (*s == '\n') {
                breakLine(font, size, false);
                ++s;
                continue;
            }
            const bool space = *s == ' ';
            const char* e = s;
            while (e < end && *e != '\n' && ((*e == ' ') == space)) ++e;
            const float w = font->CalcTextSizeA(size, FLT_MAX, 0, s, e).x;
            Piece p{s, e, font, size, color, run.italic, w};
            if (space) {
                if (!(wrapped && lines.back().pieces.empty())) {
                    spaces.push_back(p);
                    spacesWidth += w;
                }
            } else {
                Line& line = lines.back();
                if (!line.pieces.empty() && line.width + spacesWidth + w > maxWidth) {
                    breakLine(font, size, true);
                }
                for (const Piece& sp : spaces) append(lines.back(), sp);
                spaces.clear();
                spacesWidth = 0;
                append(lines.back(), p);
            }
            s = e;
        }
        lastFont = font;
        lastSize = size;
    }
    // A last line left empty (text ending in a line break) still takes its height.
    if (lastFont && lines.back().pieces.empty()) metrics(lines.back(), lastFont, lastSize);
    return lines;
}

void UiPainter::State::DrawText(const std::vector<Line>& lines, ImVec2 min, ImVec2 max,
                                TextAlignment align) {
    float total = 0;
    for (const Line& l : lines) total += l.ascent + l.descent;
    const int column = static_cast<int>(align) % 3;  // left, centre, right
    const int row = static_cast<int>(align) / 3;     // upper, middle, lower
    float y = row == 0 ? min.y : row == 1 ? (min.y + max.y - total) * 0.5f : max.y - total;
    for (const Line& line : lines) {
        const float baseline = y + line.ascent;
        float x = column == 0   ? min.x
                  : column == 1 ? (min.x + max.x - line.width) * 0.5f
                                : max.x - line.width;
        for (const Piece& p : line.pieces) {
            const float top = baseline - p.font->Ascent * (p.size / p.font->FontSize);
            const int first = draw->VtxBuffer.Size;
            draw->AddText(p.font, p.size, {x, top}, p.color, p.begin, p.end);
            if (p.italic) {
                for (int i = first; i < draw->VtxBuffer.Size; ++i) {
                    ImDrawVert& v = draw->VtxBuffer[i];
                    v.pos.x += (baseline - v.pos.y) * kItalicSlant;
                }
            }
            x += p.width;
        }
        y += line.ascent + line.descent;
    }
}

void UiPainter::State::DrawLabel(const Label& label) {
    const std::vector<TextRun> runs = label.Runs();
    if (runs.empty()) return;
    ImVec2 min, max;
    ToScreen(label.Rect(), min, max);
    DrawText(Layout(runs, max.x - min.x), min, max, label.alignment);
}

void UiPainter::State::DrawInputField(const InputField& field) {
    const GameObject& o = field.gameObject();
    const Tint tint{{1, 1, 1, 1}, field.interactable ? nullptr : &disabled};
    ImVec2 min, max;
    ToScreen(field.Rect(), min, max);
    // An image on the same object is the field's box; else the box from ui.json.
    if (!o.GetComponent<Image>()) DrawShape(input.box, min, max, tint);

    const float pad = Length(input.padding);
    const ImVec2 imin{min.x + pad, min.y}, imax{max.x - pad, max.y};
    if (imax.x <= imin.x || imax.y <= imin.y) return;
    const float canvasSize = std::clamp(field.size.y * 0.45f, 12.0f, 72.0f);
    const float size = Length(canvasSize);
    const ImFont* font = PickFont(canvasSize, false);
    const bool empty = field.text.empty();
    const std::string& shown = empty ? field.placeholder : field.text;
    const char* b = shown.data();
    const char* e = b + shown.size();
    const float width = font->CalcTextSizeA(size, FLT_MAX, 0, b, e).x;
    const float caretW = Length(kCaretWidth);
    // Long text shows its end, where the caret is.
    const float x = empty ? imin.x : std::min(imin.x, imax.x - caretW - width);
    const float y = (min.y + max.y - size) * 0.5f;
    draw->PushClipRect(imin, imax, true);
    if (!shown.empty()) {
        draw->AddText(font, size, {x, y}, ToImColor(tint(empty ? input.placeholder : input.text)),
                      b, e);
    }
    if (field.focused()) {
        const float cx = empty ? imin.x : x + width + caretW;
        draw->AddRectFilled({cx, y + size * 0.1f}, {cx + caretW, y + size * 0.95f},
                            ToImColor(tint(input.caret)));
    }
    draw->PopClipRect();
}

UiPainter::UiPainter(SDL_Window* window, SDL_GLContext gl, const std::filesystem::path& contentDir)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.window = window;
    IMGUI_CHECKVERSION();
    s.context = ImGui::CreateContext();
    ImGui::SetCurrentContext(s.context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // ImGui only draws: the game's pointer goes through the host's router.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouse | ImGuiConfigFlags_NoMouseCursorChange;
    // Coarser arcs: rounded corners stay smooth at phone sizes with far fewer triangles,
    // which a software rasteriser pays for one by one.
    ImGui::GetStyle().CircleTessellationMaxError = 0.5f;
    s.sdlBackend = ImGui_ImplSDL2_InitForOpenGL(window, gl);
    s.glBackend = ImGui_ImplOpenGL3_Init(kGlslVersion);
    if (!s.sdlBackend || !s.glBackend) log::Error("ui: ImGui could not start; no widgets drawn");
    s.LoadLooks(contentDir);
    // Typing starts when a field is focused (SDL turns text input on by default).
    SDL_StopTextInput();
}

UiPainter::~UiPainter() {
    ImGui::SetCurrentContext(state_->context);
    if (state_->glBackend) ImGui_ImplOpenGL3_Shutdown();
    if (state_->sdlBackend) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(state_->context);
    if (state_->textInputOn) SDL_StopTextInput();
}

bool UiPainter::HandleEvent(const SDL_Event& e) {
    InputField* field = InputField::Focused();
    if (!field) return false;
    switch (e.type) {
        case SDL_TEXTINPUT:
            field->TypeText(e.text.text);
            return true;
        case SDL_TEXTEDITING:
            return true;
        case SDL_KEYDOWN: {
            // Printable keys are the field's text; Return and Backspace still reach the host.
            const SDL_Keycode key = e.key.keysym.sym;
            const bool command = (e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0;
            return !command && key >= SDLK_SPACE && key < SDLK_DELETE;
        }
        default:
            return false;
    }
}

void UiPainter::Draw(World& world, const Viewport& vp) {
    State& s = *state_;
    if (!s.sdlBackend || !s.glBackend) return;
    ImGui::SetCurrentContext(s.context);

    InputField* focused = InputField::Focused();
    if ((focused != nullptr) != s.textInputOn) {
        s.textInputOn = focused != nullptr;
        if (s.textInputOn) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }

    // The atlas holds the sizes this window needs; a window grown past them rebuilds it.
    const float wanted = kSharpestText * vp.scale;
    if (s.atlasUpTo == 0 || (wanted > s.atlasUpTo && s.atlasUpTo < s.fontSizes.back())) {
        const bool uploaded = s.atlasUpTo > 0;
        s.BuildAtlas(wanted);
        if (uploaded) {
            ImGui_ImplOpenGL3_DestroyFontsTexture();
            ImGui_ImplOpenGL3_CreateFontsTexture();
        }
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    s.vp = vp;
    s.fbScale = io.DisplayFramebufferScale;
    if (s.fbScale.x <= 0 || s.fbScale.y <= 0) s.fbScale = {1, 1};
    s.pressedControls.clear();
    PointerRouter& router = world.System<PointerRouter>();
    for (int finger = 0; finger < kFingersShown; ++finger) {
        if (const Component* c = router.PressedControl(finger)) s.pressedControls.insert(c);
    }
    s.masksRead = false;

    if (focused) {
        ImVec2 min, max;
        s.ToScreen(focused->Rect(), min, max);
        SDL_Rect r{static_cast<int>(min.x), static_cast<int>(min.y),
                   static_cast<int>(max.x - min.x), static_cast<int>(max.y - min.y)};
        SDL_SetTextInputRect(&r);
    }

    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
    ImGui::Begin("##canvas", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                     ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing);
    s.draw = ImGui::GetWindowDrawList();
    // Nothing spills into the letterbox bars.
    s.draw->PushClipRect(s.ToScreen(0, Viewport::kCanvasHeight),
                         s.ToScreen(Viewport::kCanvasWidth, 0), true);
    for (const auto& root : world.roots()) s.Walk(*root);
    s.draw->PopClipRect();
    ImGui::End();
    ImGui::PopStyleVar(3);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    s.draw = nullptr;
    // The first frame has uploaded the font atlas; its CPU copies (alpha and RGBA) are
    // tens of megabytes that nothing reads again.
    if (io.Fonts->TexPixelsAlpha8 || io.Fonts->TexPixelsRGBA32) io.Fonts->ClearTexData();
}

}  // namespace kw
