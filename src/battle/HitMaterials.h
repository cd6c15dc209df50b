#pragma once
// The two materials an enemy or the boss wears: entry 0 normally, entry 1 while a hit
// flashes. Designers name them; the body must have both.

#include <optional>
#include <string>
#include <vector>

#include "host/core/Component.h"

namespace kw {

class SkinnedRenderer;

// A content problem for "_enemyMaterial" unless there are two names the body wears.
std::optional<ContentProblem> CheckHitMaterials(const std::vector<std::string>& names,
                                                const SkinnedRenderer* body);
// Shows entry 0 (normal) or 1 (hit) on the body, if both are there.
void ShowHitMaterial(SkinnedRenderer* body, const std::vector<std::string>& names, size_t entry);

}  // namespace kw
