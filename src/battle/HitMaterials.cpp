/*
 * Checks and applies the normal and hit materials; names after the second are not checked.
 */
#include "battle/HitMaterials.h"

#include "host/media/SkinnedRenderer.h"
#include "host/platform/Log.h"

namespace kw {

std::optional<ContentProblem> CheckHitMaterials(const std::vector<std::string>& names,
                                                const SkinnedRenderer* body) {
    if (names.size() < 2) {
        return ContentProblem{
            "_enemyMaterial",
            log::Cat("needs the normal and the hit material, has ", names.size(), " entries")};
    }
    // With no body there is nothing to compare the names with, so only their number is checked.
    if (!body) return std::nullopt;
    return body->CheckNames("_enemyMaterial", {names[0], names[1]});
}

void ShowHitMaterial(SkinnedRenderer* body, const std::vector<std::string>& names, size_t entry) {
    // A missing body or entry leaves the look unchanged.
    if (body && entry < names.size()) body->SetMaterial(names[entry]);
}

}  // namespace kw
