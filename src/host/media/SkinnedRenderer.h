#pragma once
// The look of an animated model: which of its materials it shows and whether it is drawn.
// A material is only a name here; the renderer maps names to what it draws.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Component.h"

namespace kw {

class SkinnedRenderer : public Component {
public:
    // The material names the model can wear (e.g. normal, hit flash, frozen).
    std::vector<std::string> materials;
    // Index into `materials` of the one shown.
    int32_t materialIndex = 0;
    // Drawn or not (the object must also be active).
    bool visible = true;

    static void Reflect(TypeBuilder& t);
    // An index outside `materials` in a scene file is a content error.
    std::optional<ContentProblem> CheckContent() const override;

    // Shows material `index`; out of range: one log line and nothing changes.
    void SetMaterial(int index);
    // Shows the material of that name; unknown: one log line and nothing changes.
    bool SetMaterial(std::string_view name);
    bool HasMaterial(std::string_view name) const;
    // A content problem for `field` naming the first of `names` that the body does not
    // have, if any (designers refer to materials by name).
    std::optional<ContentProblem> CheckNames(const char* field,
                                             const std::vector<std::string>& names) const;
    // The name of the material shown, or empty when there is none at that index.
    const std::string& Material() const;
};

}  // namespace kw
