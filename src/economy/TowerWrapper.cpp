/*
 * Builds on or clears a tower slot through two panels. ActivateTowerButtonsWrapper picks the slot
 * in towerId and opens the build or the remove panel; the build and delete methods then act on
 * that slot, update towersBusy and close the panels. towerId keeps its value after closing, so
 * UseTower and DeleteTower work on the slot opened last. isActive, set after a short wait, tells
 * Update that a touch outside may close the panel.
 */
#include "economy/TowerWrapper.h"

#include <string>

#include "economy/AddWarriors.h"
#include "economy/ButtonInfo.h"
#include "economy/Tower.h"
#include "economy/Wallet.h"
#include "flow/Tutorial.h"
#include "host/core/Input.h"
#include "host/core/World.h"
#include "host/platform/Log.h"
#include "host/ui/UI.h"

namespace kw {

namespace {

// Gives null for a negative index, one past the end or an empty reference, so callers need a
// single test.
template <class T>
T* At(const std::vector<Ref<T>>& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].Get();
}

}  // namespace

void TowerWrapper::Start() {
    _wallet = FindObjectOfType<Wallet>();
}

void TowerWrapper::Update() {
    // The delay before isActive keeps the touch that opened the panel from closing it;
    // during the tutorial the panel stays until a button of its own is used.
    if (isActive && Input::TouchCount() > 0 && !UI::IsPointerOverOverlay(Input::MousePosition()) &&
        Tutorial::isTutorial) {
        DisactivateTowerButtonsWrapper();
    }
}

Tower* TowerWrapper::SelectedTower() {
    // The towersBusy range is tested here because UseTower and DeleteTower write
    // towersBusy[towerId] without a check of their own.
    if (towerId < 0 || static_cast<size_t>(towerId) >= towersBusy.size()) return nullptr;
    return At(towers, towerId);
}

void TowerWrapper::ActivateTowerButtonsWrapper(int id) {
    // Tested before anything changes, so a refused call leaves the open panel and towerId as they
    // were; the button test also allows the dereference below.
    if (id < 0 || static_cast<size_t>(id) >= towersBusy.size() || !At(_buttons, id)) {
        log::Warning(log::Cat("TowerWrapper: no tower slot ", id, ", the panels stay"));
        return;
    }
    // towersBusy holds 0 or 1 unless someone wrote another value into it; a built slot
    // of any other value still gets the remove panel.
    const int which = towersBusy[static_cast<size_t>(id)] != 0 ? 1 : 0;
    GameObject* panel = At(_mainTowerButtonsWrapper, which);
    if (!panel) {
        log::Warning(
            log::Cat("TowerWrapper: no ", which == 0 ? "build" : "remove", " panel to open"));
        return;
    }
    towerId = id;
    // Hides the other panel and cancels a wait still pending. It has to come before the new panel
    // is shown, as it hides both.
    DisactivateTowerButtonsWrapper();
    Vec2 point;
    // Without a canvas point the panel still opens, at the place it last had.
    if (AddWarriors::CanvasPointOf(*At(_buttons, id), point)) {
        point.y += kPanelRaise;
        AddWarriors::MovePanelTo(*panel, point);
    }
    panel->SetActive(true);
    allowClose_ = StartRoutine(AllowClose());
}

void TowerWrapper::ActivateTower(int id) {
    ButtonInfo* info = At(_towerButtonInfo, id);
    if (!info || id >= Tower::kTypes) {
        log::Warning(log::Cat("TowerWrapper: no build button for tower type ", id));
        return;
    }
    Wallet* wallet = _wallet.Get();
    if (!wallet) wallet = (_wallet = FindObjectOfType<Wallet>()).Get();
    if (!wallet) {
        log::Warning("TowerWrapper: no Wallet in the scene, nothing is built");
        return;
    }
    // Refused before anything changes: a slot that cannot be built is never paid for.
    if (!SelectedTower()) {
        log::Warning(log::Cat("TowerWrapper: no tower on slot ", towerId, ", nothing is built"));
        return;
    }
    const int price = info->price;
    if (wallet->GetMoney() < price) return;
    // UseTower reports no failure, so the slot and type tests above must cover its own before the
    // charge that follows. With a price of 100, a wallet of exactly 100 is enough.
    UseTower(id);
    wallet->SetMoney(-static_cast<float>(price));
}

// Builds free of charge; ActivateTower adds the price. It is registered as an entry of its own, so
// it repeats the slot and type tests.
void TowerWrapper::UseTower(int id) {
    Tower* tower = SelectedTower();
    if (!tower || id < 0 || id >= Tower::kTypes) {
        log::Warning(log::Cat("TowerWrapper: cannot build tower type ", id, " on slot ", towerId));
        return;
    }
    tower->ActivateTower(id);
    DisactivateTowerButtonsWrapper();
    towersBusy[static_cast<size_t>(towerId)] = 1;
    ShowSlotMarker(false);
}

void TowerWrapper::ShowSlotMarker(bool shown) {
    if (towerId < 0 || static_cast<size_t>(towerId) >= slotMarkers.size()) return;
    if (GameObject* marker = slotMarkers[static_cast<size_t>(towerId)].Get()) {
        marker->SetActive(shown);
    }
}

// Removing gives no money back: the wallet is not touched.
void TowerWrapper::DeleteTower() {
    Tower* tower = SelectedTower();
    if (!tower) {
        log::Warning(log::Cat("TowerWrapper: no tower on slot ", towerId, " to remove"));
        return;
    }
    tower->DeleteTower();
    towersBusy[static_cast<size_t>(towerId)] = 0;
    ShowSlotMarker(true);
    DisactivateTowerButtonsWrapper();
}

void TowerWrapper::DisactivateTowerButtonsWrapper() {
    // A wait left running from an earlier opening would set isActive too soon for the next panel,
    // and the touch that opened it could close it.
    if (allowClose_) StopRoutine(allowClose_);
    allowClose_ = {};
    for (const Ref<GameObject>& panel : _mainTowerButtonsWrapper) {
        if (GameObject* p = panel.Get()) p->SetActive(false);
    }
    isActive = false;
}

Routine TowerWrapper::AllowClose() {
    co_await Wait(kCloseDelay);
    isActive = true;
    allowClose_ = {};
}

std::optional<ContentProblem> TowerWrapper::CheckContent() const {
    if (towersBusy.size() != static_cast<size_t>(kSlots)) {
        return ContentProblem{"towersBusy", "must hold one entry per slot (4)"};
    }
    if (_mainTowerButtonsWrapper.size() != 2) {
        return ContentProblem{"_mainTowerButtonsWrapper",
                              "must hold the build panel and the remove panel"};
    }
    // Fewer towers than slots is accepted: SelectedTower yields null for the rest, and nothing is
    // built or charged there.
    if (towers.size() > static_cast<size_t>(kSlots)) {
        return ContentProblem{"towers", "more towers than slots (4)"};
    }
    if (_towerButtonInfo.size() > static_cast<size_t>(Tower::kTypes)) {
        return ContentProblem{"_towerButtonInfo", "more build buttons than tower types (3)"};
    }
    for (size_t i = 0; i < _towerButtonInfo.size(); ++i) {
        const ButtonInfo* info = _towerButtonInfo[i].Get();
        // A negative price would add to the wallet on building. Empty entries are skipped, as
        // ActivateTower refuses them.
        if (info && info->price < 0) {
            return ContentProblem{"_towerButtonInfo",
                                  log::Cat("entry ", i, ": a tower price cannot be negative")};
        }
    }
    return std::nullopt;
}

void TowerWrapper::Reflect(TypeBuilder& t) {
    t.Field("towerId", &TowerWrapper::towerId);
    t.Field("towersBusy", &TowerWrapper::towersBusy);
    t.Field("_buttons", &TowerWrapper::_buttons);
    t.Field("_mainTowerButtonsWrapper", &TowerWrapper::_mainTowerButtonsWrapper);
    t.Field("towers", &TowerWrapper::towers);
    t.Field("_towerButtonInfo", &TowerWrapper::_towerButtonInfo);
    t.Field("slotMarkers", &TowerWrapper::slotMarkers);
    t.Field("isActive", &TowerWrapper::isActive);
    t.Field("_wallet", &TowerWrapper::_wallet);
    t.Method("ActivateTowerButtonsWrapper", &TowerWrapper::ActivateTowerButtonsWrapper);
    t.Method("ActivateTower", &TowerWrapper::ActivateTower);
    t.Method("UseTower", &TowerWrapper::UseTower);
    t.Method("DeleteTower", &TowerWrapper::DeleteTower);
    t.Method("DisactivateTowerButtonsWrapper", &TowerWrapper::DisactivateTowerButtonsWrapper);
}

KW_COMPONENT(TowerWrapper)

}  // namespace kw
