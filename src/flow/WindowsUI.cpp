#include "flow/WindowsUI.h"

#include <algorithm>

#include "host/GameObject.h"
#include "host/Log.h"
#include "host/SoundSource.h"
#include "host/World.h"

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
    if (SoundSource* click = _clickAudios.Get()) click->Play();
}

void WindowsUI::UpgradeWindowsShow() {
    Click();
    Show(globalWindow, !_isopen);
    _isopen = !_isopen;
}

void WindowsUI::WindowTabs(int id) {
    Click();
    // Pages and highlights are paired by index; a page without a highlight (or the reverse)
    // is still switched.
    const size_t count = std::max(UpgradeWindows.size(), _buttonActive.size());
    for (size_t i = 0; i < count; ++i) {
        if (i < UpgradeWindows.size()) Show(UpgradeWindows[i], false);
        if (i < _buttonActive.size()) Show(_buttonActive[i], false);
    }
    if (id < 0 || static_cast<size_t>(id) >= UpgradeWindows.size()) {
        log::Warning(
            log::Cat("WindowsUI: no tab page ", id, " (", UpgradeWindows.size(), " pages)"));
        return;
    }
    Show(UpgradeWindows[static_cast<size_t>(id)], true);
    if (static_cast<size_t>(id) < _buttonActive.size()) {
        Show(_buttonActive[static_cast<size_t>(id)], true);
    }
}

void WindowsUI::GemShopOpen(int id) {
    Click();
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
    t.Method("GemShopOpen", &WindowsUI::GemShopOpen);
}

KW_COMPONENT(WindowsUI)

}  // namespace kw
