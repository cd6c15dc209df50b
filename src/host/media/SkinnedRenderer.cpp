/*
 * Holds an animated model's look as a list of material names and an index into it. The name
 * overload of SetMaterial finds the name's position and hands it to the index overload, which
 * checks the range before it writes. The fields are public and reflected, so the index can also
 * change without that check; Material therefore tests the range again on each read.
 */
#include "host/media/SkinnedRenderer.h"

#include <algorithm>

#include "host/core/GameObject.h"
#include "host/platform/Log.h"

namespace kw {

void SkinnedRenderer::Reflect(TypeBuilder& t) {
    t.Field("materials", &SkinnedRenderer::materials);
    t.Field("materialIndex", &SkinnedRenderer::materialIndex);
    t.Field("visible", &SkinnedRenderer::visible);
    t.Method("SetMaterial", &SkinnedRenderer::SetMaterial);
}

std::optional<ContentProblem> SkinnedRenderer::CheckContent() const {
    // No materials at all is allowed (a placeholder model); an index past them is not.
    if (materials.empty() && materialIndex == 0) return std::nullopt;
    // The sign is tested before the cast to size_t. With three materials 0 to 2 pass and 3 is
    // reported; with none, 1 is reported.
    if (materialIndex < 0 || static_cast<size_t>(materialIndex) >= materials.size()) {
        return ContentProblem{"materialIndex", log::Cat(materialIndex, " is outside the ",
                                                        materials.size(), " materials")};
    }
    return std::nullopt;
}

bool SkinnedRenderer::HasMaterial(std::string_view name) const {
    return std::find(materials.begin(), materials.end(), name) != materials.end();
}

bool SkinnedRenderer::SetMaterial(std::string_view name) {
    // With duplicate names the first one wins.
    auto it = std::find(materials.begin(), materials.end(), name);
    if (it == materials.end()) {
        log::Warning(log::Cat("SkinnedRenderer on ", gameObject().Path(), ": no material ", name));
        return false;
    }
    SetMaterial(static_cast<int>(it - materials.begin()));
    return true;
}

std::optional<ContentProblem> SkinnedRenderer::CheckNames(
    const char* field, const std::vector<std::string>& names) const {
    for (const std::string& name : names) {
        if (!HasMaterial(name)) {
            return ContentProblem{field, log::Cat("the body has no material ", name)};
        }
    }
    return std::nullopt;
}

void SkinnedRenderer::SetMaterial(int index) {
    if (index < 0 || static_cast<size_t>(index) >= materials.size()) {
        log::Warning(log::Cat("SkinnedRenderer on ", gameObject().Path(), ": material ", index,
                              " is outside the ", materials.size(), " materials"));
        return;
    }
    materialIndex = index;
}

const std::string& SkinnedRenderer::Material() const {
    // Static, because the method returns a reference that must outlive the call. The other return
    // refers into `materials`, so it lasts only until that list changes.
    static const std::string kNone;
    if (materialIndex < 0 || static_cast<size_t>(materialIndex) >= materials.size()) return kNone;
    return materials[static_cast<size_t>(materialIndex)];
}

KW_COMPONENT(SkinnedRenderer)

}  // namespace kw
