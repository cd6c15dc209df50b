#include "render/UiPainter.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/media/Material.h"
#include "host/platform/Log.h"
#include "host/ui/Image.h"
#include "host/ui/InputField.h"
#include "host/ui/Label.h"
#include "host/ui/Mask.h"
#include "host/ui/PointerRouter.h"
#include "render/TextLayout.h"
#include "render/UiFonts.h"
#include "render/WidgetLooks.h"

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

// Canvas units of the largest text drawn sharp (the title); larger text is scaled up.
constexpr float kSharpestText = 112;

// A colour as a widget shows it: tinted, then changed by its control's state.
struct Tint {
    Color color;
    const StateLook* state = nullptr;
    Color operator()(Color c) const;
};

Color Tint::operator()(Color c) const {
    const Color tinted = Multiply(c, color);
    return state ? ApplyState(tinted, *state) : tinted;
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

}  // namespace

struct UiPainter::State {
    SDL_Window* window = nullptr;
    ImGuiContext* context = nullptr;
    bool sdlBackend = false;
    bool glBackend = false;

    WidgetLooks looks;
    std::unique_ptr<UiFonts> fonts;  // made once the ImGui context is
    bool textInputOn = false;

    // Per frame.
    ImDrawList* draw = nullptr;
    Viewport vp;
    ImVec2 fbScale{1, 1};
    std::set<const Component*> pressedControls;
    bool masksRead = false;
    std::vector<CanvasRect> masks;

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
    // The regular font that shows text `canvasSize` canvas units tall sharp.
    const ImFont* RegularFont(float canvasSize) const {
        return fonts->Font(fonts->Face(canvasSize, false));
    }

    void Walk(const GameObject& o);
    void DrawImage(Image& image);
    void DrawShape(const SpriteLook& look, ImVec2 min, ImVec2 max, const Tint& tint);
    void DrawRadial(ImVec2 min, ImVec2 max, float amount, FillOrigin origin, ImU32 color);
    void DrawLabel(const Label& label);
    void DrawInputField(const InputField& field);
    void DrawText(const std::vector<TextLine>& lines);
};

void UiPainter::State::Walk(const GameObject& o) {
    if (!o.activeInHierarchy()) return;
    const int first = draw->VtxBuffer.Size;
    const Widget* pivot = o.GetComponent<Widget>();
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
    // An object turned about the screen's normal turns its widgets and its children's with
    // it, about its first widget's pivot (a pointing hand that points down, say).
    const float turn = o.transform.localRotation.ToEuler().z;
    if (!pivot || std::fabs(std::remainder(turn, 360.0f)) < 1e-3f) return;
    const Vec3 p = pivot->anchoredPosition;
    Vec2 at{p.x, p.y};
    if (const Widget* parent = pivot->ParentWidget()) at = at + parent->Rect().Center();
    const ImVec2 c = ToScreen(at.x, at.y);
    // Counter-clockwise on the canvas is clockwise on the screen, whose y points down.
    const float rad = turn * 3.14159265f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    for (int i = first; i < draw->VtxBuffer.Size; ++i) {
        ImVec2& v = draw->VtxBuffer[i].pos;
        const float dx = v.x - c.x, dy = v.y - c.y;
        v = {c.x + cs * dx + sn * dy, c.y - sn * dx + cs * dy};
    }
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
        const ImFont* font = RegularFont(size * fbScale.y / std::max(vp.scale, 1e-6f));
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
    const SpriteLook& look = looks.Sprite(image.sprite);
    const Tint tint{image.color, looks.ControlState(o, pressedControls)};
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

void UiPainter::State::DrawText(const std::vector<TextLine>& lines) {
    for (const TextLine& line : lines) {
        for (const TextPiece& p : line.pieces) {
            const int first = draw->VtxBuffer.Size;
            draw->AddText(fonts->Font(p.face), p.size, {p.x, p.top}, ToImColor(p.color),
                          p.text.data(), p.text.data() + p.text.size());
            if (p.italic) {
                for (int i = first; i < draw->VtxBuffer.Size; ++i) {
                    ImDrawVert& v = draw->VtxBuffer[i];
                    v.pos.x += (line.baseline - v.pos.y) * kItalicSlant;
                }
            }
        }
    }
}

void UiPainter::State::DrawLabel(const Label& label) {
    const std::vector<TextRun> runs = label.Runs();
    if (runs.empty()) return;
    ImVec2 min, max;
    ToScreen(label.Rect(), min, max);
    const TextLayout layout(*fonts, looks.fonts.boldFrom);
    std::vector<TextLine> lines = layout.Lines(runs, max.x - min.x);
    layout.Align(lines, {min.x, min.y}, {max.x, max.y}, label.alignment);
    DrawText(lines);
}

void UiPainter::State::DrawInputField(const InputField& field) {
    const GameObject& o = field.gameObject();
    const Tint tint{{1, 1, 1, 1}, field.interactable ? nullptr : &looks.disabled};
    ImVec2 min, max;
    ToScreen(field.Rect(), min, max);
    // An image on the same object is the field's box; else the box from ui.json.
    if (!o.GetComponent<Image>()) DrawShape(looks.input.box, min, max, tint);

    const float pad = Length(looks.input.padding);
    const ImVec2 imin{min.x + pad, min.y}, imax{max.x - pad, max.y};
    if (imax.x <= imin.x || imax.y <= imin.y) return;
    const float canvasSize = std::clamp(field.size.y * 0.45f, 12.0f, 72.0f);
    const float size = Length(canvasSize);
    const ImFont* font = RegularFont(canvasSize);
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
        draw->AddText(font, size, {x, y},
                      ToImColor(tint(empty ? looks.input.placeholder : looks.input.text)), b, e);
    }
    if (field.focused()) {
        const float cx = empty ? imin.x : x + width + caretW;
        draw->AddRectFilled({cx, y + size * 0.1f}, {cx + caretW, y + size * 0.95f},
                            ToImColor(tint(looks.input.caret)));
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
    s.looks = WidgetLooks::Load(contentDir);
    s.fonts = std::make_unique<UiFonts>(s.looks);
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
    if (s.fonts->NeedsAtlas(wanted)) {
        const bool uploaded = s.fonts->Baked();
        s.fonts->BuildAtlas(wanted);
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
    s.fonts->SetScale(s.vp.scale, s.fbScale.y);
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
