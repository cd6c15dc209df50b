#pragma once
// One item of the boss-progress panel: a boss's picture and a check mark.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class Image;

class BossItem : public Component {
public:
    // The boss's picture.
    Ref<Image> avatar;
    // The check mark.
    Ref<GameObject> checker;

    // Shows the picture in full colour, and the check mark when value is above 0.
    void Check(int value);

    static void Reflect(TypeBuilder& t);
};

}  // namespace kw
