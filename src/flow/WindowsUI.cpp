/*
 * Turns button presses into window changes: the public methods play the click, then toggle a
 * window or pick a page by index. What is open is remembered in _isopen and _isopengem and not
 * read from the objects, so a scene that starts with a window showing must set the matching flag.
 */
#include "flow/WindowsUI.h"

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/media/SoundSource.h"
#include "host/platform/Log.h"

namespace kw {
namespace {

void Show(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

void WindowsUI::Start() {
    _clickAudios = GetComponent<SoundSource>();
}

void WindowsUI::Click() {
    // The research items borrow the click from their own Start, which may come first.
    if (!_clickAudios.Get()) _clickAudios = GetComponent<SoundSource>();
    if (SoundSource* click = _clickAudios.Get()) click->Play();
}

void WindowsUI::UpgradeWindowsShow() {
    Click();
    // Uses the flag before it flips: closed (false) shows the window, and the next line records it
    // as open.
    Show(globalWindow, !_isopen);
    _isopen = !_isopen;
}

void WindowsUI::WindowTabs(int id) {
    Click();
    // A page that is not there leaves every page as it is, rather than none shown.
    if (id < 0 || static_cast<size_t>(id) >= UpgradeWindows.size()) {
        log::Warning(
            log::Cat("WindowsUI: no tab page ", id, " (", UpgradeWindows.size(), " pages)"));
        return;
    }
    // Highlights pair with pages by index; a page without one is still switched.
    for (size_t i = 0; i < UpgradeWindows.size(); ++i) {
        // The chosen page is switched off as well before it comes back on, so picking the page
        // already on view can still end routines its components run.
        Show(UpgradeWindows[i], false);
        if (i < _buttonActive.size()) Show(_buttonActive[i], false);
    }
    const size_t shown = static_cast<size_t>(id);
    Show(UpgradeWindows[shown], true);
    if (shown < _buttonActive.size()) Show(_buttonActive[shown], true);
}

void WindowsUI::ShowPage(int id) {
    // Comes first so that the window opens with the right page already chosen, and it plays the
    // click, which is why there is none here. After a bad id the window still opens, with its
    // pages as they were.
    WindowTabs(id);
    if (!_isopen) {
        Show(globalWindow, true);
        _isopen = true;
    }
}

void WindowsUI::GemShopOpen(int id) {
    Click();
    // Returns before the flag flips, so a bad id does not change what the next valid call does.
    if (id < 0 || static_cast<size_t>(id) >= ShopWindow.size()) {
        log::Warning(
            log::Cat("WindowsUI: no shop window ", id, " (", ShopWindow.size(), " windows)"));
        return;
    }
    Show(ShopWindow[static_cast<size_t>(id)], !_isopengem);
    _isopengem = !_isopengem;
}

void WindowsUI::Reflect(TypeBuilder& t) {
    t.Field("_buttonActive", &WindowsUI::_buttonActive);
    t.Field("globalWindow", &WindowsUI::globalWindow);
    t.Field("UpgradeWindows", &WindowsUI::UpgradeWindows);
    t.Field("ShopWindow", &WindowsUI::ShopWindow);
    t.Field("_isopen", &WindowsUI::_isopen);
    t.Field("_isopengem", &WindowsUI::_isopengem);
    t.Method("UpgradeWindowsShow", &WindowsUI::UpgradeWindowsShow);
    t.Method("WindowTabs", &WindowsUI::WindowTabs);
    t.Method("ShowPage", &WindowsUI::ShowPage);
    t.Method("GemShopOpen", &WindowsUI::GemShopOpen);
}

KW_COMPONENT(WindowsUI)

}  // namespace kw
