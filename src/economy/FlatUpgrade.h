#pragma once
// What the tap damage and the boost damage have in common: an int value saved under a key,
// written with its default when absent, raised by a fixed step per research level, shown
// on a label. The value is loaded once, on first need — at start or at the first Upgrade,
// whichever comes first — so a research that completes while the scene is being created
// raises the saved value, never the default.

#include <string>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class Label;

class FlatUpgrade : public Component {
public:
    void Start() override { EnsureLoaded(); }
    // One research step.
    void Upgrade();

protected:
    struct Rule {
        const char* key;
        int fallback;
        int step;
    };
    virtual Rule GetRule() const = 0;
    virtual int& Value() = 0;
    virtual Label* ValueLabel() const = 0;

    void EnsureLoaded();

private:
    void RefreshLabel();
    bool loaded_ = false;
};

}  // namespace kw
