// Masks and materials: the painter's list of holes holds exactly the visible masks, a mask
// takes no taps unless asked to, and a material's copy changes independently of it.

#include <gtest/gtest.h>

#include <vector>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/media/Material.h"
#include "host/ui/Mask.h"

namespace kw {
namespace {

TEST(MaskTest, OnlyVisibleMasksAreHoles) {
    World world;
    auto make = [](const char* name, Vec2 at) {
        auto* m = GameObject::Create(name)->AddComponent<Mask>();
        m->Place(at, {100, 50});
        return m;
    };
    make("Shown", {200, 300});
    Mask* off = make("Disabled", {500, 500});
    Mask* hidden = make("Hidden", {700, 700});
    off->SetEnabled(false);
    hidden->gameObject().SetActive(false);
    EXPECT_EQ(Mask::VisibleRects(), (std::vector<CanvasRect>{{150, 275, 250, 325}}));
    off->SetEnabled(true);
    EXPECT_EQ(Mask::VisibleRects().size(), 2u);
    EXPECT_FALSE(off->raycastTarget);  // what shows through a hole can still be tapped
}

TEST(MaterialTest, ACopyChangesOnItsOwn) {
    Material base("UI/Default");
    base.SetInt("_Stencil", 2);
    Material copy(base);
    copy.SetInt("_Stencil", 5);
    copy.SetInt(Material::kStencilComp, Material::kStencilNotEqual);
    EXPECT_EQ(base.GetInt("_Stencil"), 2);
    EXPECT_FALSE(base.HasProperty(Material::kStencilComp));
    EXPECT_EQ(base.GetInt(Material::kStencilComp), 0);  // never set reads 0
    EXPECT_EQ(copy.GetInt("_Stencil"), 5);
    EXPECT_EQ(copy.GetInt(Material::kStencilComp), 6);
    EXPECT_EQ(copy.name(), "UI/Default");
}

}  // namespace
}  // namespace kw
