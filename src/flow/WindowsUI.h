#pragma once
// The upgrade window of the base screen: opens and closes it, switches its tab pages and
// toggles the gem shop windows, each with a click. The research items borrow its click.

#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class GameObject;
class SoundSource;

class WindowsUI : public Component {
public:
    // The highlight of each tab button, indexed like the pages.
    std::vector<Ref<GameObject>> _buttonActive;
    // The upgrade window.
    Ref<GameObject> globalWindow;
    // The tab pages.
    std::vector<Ref<GameObject>> UpgradeWindows;
    // The gem shop windows.
    std::vector<Ref<GameObject>> ShopWindow;
    // The click, on this component's own object (taken at start, or at the first click).
    Ref<SoundSource> _clickAudios;
    // The upgrade window is open.
    bool _isopen = false;
    // A shop window was opened last; one flag for every shop window.
    bool _isopengem = false;

    // Opens the upgrade window, or closes it.
    void UpgradeWindowsShow();
    // Shows tab page `id` and its highlight and hides the others.
    void WindowTabs(int id);
    // Opens the upgrade window (if it is not open) on tab page `id`: a shortcut from an
    // upgrade's price shown elsewhere to the page where it is bought.
    void ShowPage(int id);
    // Toggles shop window `id` (a line purchase short of money asks for 0).
    void GemShopOpen(int id);
    // The click sound (also the research items').
    void Click();

    void Start() override;
    static void Reflect(TypeBuilder& t);
};

}  // namespace kw
