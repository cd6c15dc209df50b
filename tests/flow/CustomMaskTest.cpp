// The inverse mask: every request for its material makes a new copy of the ordinary image
// material set to compare the stencil not-equal (6); the image keeps only the latest copy,
// and the ordinary material is never touched.

#include <gtest/gtest.h>

#include "flow/CustomMask.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/media/Material.h"
#include "host/ui/Image.h"

namespace kw {
namespace {

TEST(CustomMaskTest, EachRequestCopiesTheImageMaterialWithStencilNotEqual) {
    World world;
    auto* dim = GameObject::Create("Dim")->AddComponent<CustomMask>();
    dim->material.SetInt("_Stencil", 1);
    Image& asImage = *dim;  // the painter sees an Image
    const size_t live = Material::LiveCount();
    for (int request = 0; request < 5; ++request) {
        const Material& drawn = asImage.GetMaterialForRendering();
        EXPECT_NE(&drawn, &dim->material);
        EXPECT_EQ(drawn.name(), Material::kDefaultUi);
        EXPECT_EQ(drawn.GetInt(Material::kStencilComp), 6);
        EXPECT_EQ(drawn.GetInt("_Stencil"), 1);
        EXPECT_EQ(Material::LiveCount(), live + 1) << "earlier copies are released";
    }
    EXPECT_FALSE(dim->material.HasProperty(Material::kStencilComp));

    // A later change of the ordinary material shows in the next copy.
    dim->material.SetInt(Material::kStencilComp, 3);
    EXPECT_EQ(asImage.GetMaterialForRendering().GetInt(Material::kStencilComp), 6);
    EXPECT_EQ(dim->material.GetInt(Material::kStencilComp), 3);

    // The copy goes with the image.
    Destroy(&dim->gameObject());
    world.Frame(1.0 / 60.0, 0);
    EXPECT_EQ(Material::LiveCount(), live - 1);
}

TEST(CustomMaskTest, AnOrdinaryImageDrawsWithItsOwnMaterial) {
    World world;
    auto* image = GameObject::Create("Plain")->AddComponent<Image>();
    const size_t live = Material::LiveCount();
    EXPECT_EQ(&image->GetMaterialForRendering(), &image->material);
    EXPECT_FALSE(image->GetMaterialForRendering().HasProperty(Material::kStencilComp));
    EXPECT_EQ(Material::LiveCount(), live);
}

}  // namespace
}  // namespace kw
