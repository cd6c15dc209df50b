#pragma once
// How the canvas widgets look, read from content/ui.json: each sprite name's shape and
// colours, the input field's box and text colours, the colour changes of a pressed or
// disabled control, and which font files and sizes text is drawn with. Only reads and
// resolves; drawing them is UiPainter's job. A value of the wrong kind is logged and its
// default kept; a file that is missing or not JSON leaves every sprite grey, with one log line.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/core/Math.h"

namespace kw {

class Component;
class GameObject;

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

// The font files (full paths, empty when not found) and the pixel sizes to bake, smallest
// first.
struct FontLook {
    std::string regularFile;
    std::string boldFile;
    std::vector<float> sizes;
    // Labels of this many canvas units and larger use the bold face.
    float boldFrom = 56;
};

// Component-wise product: a look's colour tinted by a widget's.
Color Multiply(Color a, Color b);
// A colour as a control in state `s` shows it.
Color ApplyState(Color c, const StateLook& s);

class WidgetLooks {
public:
    // The looks of contentDir/ui.json; fonts are looked up in contentDir/fonts, then the
    // system's DejaVu folder.
    static WidgetLooks Load(const std::filesystem::path& contentDir);

    // The look of an image's sprite: `plain` for none, `unknown` for a name the file lacks
    // (logged once per name).
    const SpriteLook& Sprite(const std::string& name);
    // The state look a control on `o` gives the graphics on that object, or null when they
    // show as they are; `pressedControls` are those a finger holds down.
    const StateLook* ControlState(const GameObject& o,
                                  const std::set<const Component*>& pressedControls) const;
    // Every symbol a look draws, so the font atlas can hold them.
    std::vector<std::string> Glyphs() const;

    SpriteLook unknown;  // a sprite name the file lacks
    SpriteLook plain;    // no sprite: a rectangle in the image's colour
    InputLook input;
    StateLook pressed{1, 0.72f, 1};
    StateLook disabled{0.15f, 0.7f, 0.85f};
    FontLook fonts;

private:
    std::map<std::string, SpriteLook, std::less<>> sprites_;
    std::set<std::string, std::less<>> unknownLogged_;
};

}  // namespace kw
