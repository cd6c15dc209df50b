#pragma once
// The game's own consent window: the terms-of-use and privacy-policy buttons open their
// pages in the browser, the accept button closes the window for good. The acceptance is
// kept in the store under "showWin".

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class GameObject;

class gdpr : public Component {
public:
    static constexpr const char* kAcceptedKey = "showWin";

    // Designer: the consent window.
    Ref<GameObject> gdprWindow;

    // The buttons of the window.
    void Terms();
    void Policy();
    void Accept();

    void Start() override;
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);

private:
    // The stored acceptance as read at start: 1 once accepted.
    int showWin = 0;
};

}  // namespace kw
