/*
 * Counts units per line and runs one panel shared by the lines. Opening it stores the line id,
 * hides the panel, moves it to that line's button, shows it again and starts a short routine that
 * sets isActive when its delay is over; until then Update ignores touches. The advert button is
 * worked out from the counter of the line in _lineId, both when the panel opens and when a unit is
 * added, so _lineId has to be set before RefreshAdsButton runs.
 */
#include "economy/AddWarriors.h"

#include <string>

#include "economy/Wallet.h"
#include "economy/WarriorsCoreUpgrade.h"
#include "flow/Tutorial.h"
#include "host/core/Input.h"
#include "host/core/World.h"
#include "host/media/Camera.h"
#include "host/platform/Log.h"
#include "host/ui/Button.h"
#include "host/ui/UI.h"
#include "host/ui/Widget.h"

namespace kw {

void AddWarriors::Start() {
    _wallet = FindObjectOfType<Wallet>();
}

void AddWarriors::Update() {
    // The delay before isActive keeps the touch that opened the panel from closing it;
    // during the tutorial the panel stays until a button of its own is used.
    if (isActive && Input::TouchCount() > 0 && !UI::IsPointerOverOverlay(Input::MousePosition()) &&
        Tutorial::isTutorial) {
        DisactivateWarriorButtonsWrapper();
    }
}

int AddWarriors::UnitCount(int lineID) const {
    // The sign is tested before the cast, because -1 as size_t would be a huge index. With two
    // counters, ids 0 and 1 are read and id 2 gives 0.
    if (lineID < 0 || static_cast<size_t>(lineID) >= lineCounter.size()) return 0;
    return lineCounter[static_cast<size_t>(lineID)];
}

void AddWarriors::AddUnit(int lineID) {
    if (lineID < 0 || static_cast<size_t>(lineID) >= lineCounter.size()) {
        log::Warning(log::Cat("AddWarriors: no unit counter for line ", lineID));
        return;
    }
    int& count = lineCounter[static_cast<size_t>(lineID)];
    // A call at 4 makes the count 5, and further calls change nothing. The refresh reads _lineId,
    // not lineID, so a unit for a line that is not selected leaves the button as it was.
    if (count < kMaxUnits) {
        ++count;
        RefreshAdsButton();
    }
}

void AddWarriors::ActivateWarriorButtonsWrapper(int id) {
    // The button and the panel are both checked before anything changes, so a refused call leaves
    // an open panel and _lineId as they were.
    if (id < 0 || static_cast<size_t>(id) >= _buttons.size() ||
        !_buttons[static_cast<size_t>(id)].Get()) {
        log::Warning(log::Cat("AddWarriors: no line button ", id, ", the line panel stays"));
        return;
    }
    GameObject* panel = _mainWarriorButtonsWrapper.Get();
    if (!panel) {
        log::Warning("AddWarriors: no line panel to open");
        return;
    }
    _lineId = id;
    // Closing first also stops a delay still running from an earlier opening. Left running, it
    // could set isActive too soon for this one, and the opening touch could then close the panel.
    DisactivateWarriorButtonsWrapper();
    Vec2 point;
    // Without a canvas point the panel still opens, at the place it had before.
    if (CanvasPointOf(*_buttons[static_cast<size_t>(id)].Get(), point)) MovePanelTo(*panel, point);
    panel->SetActive(true);
    allowClose_ = StartRoutine(AllowClose());
    RefreshAdsButton();
}

void AddWarriors::AdsAddRecruit() {
    // What this reward grants is not settled yet; the panel offers it while the selected
    // line has fewer than five units, so only the counter is read.
    log::Info(log::Cat("AddWarriors: add-warrior reward for line ", _lineId, " with ",
                       UnitCount(_lineId), " units; nothing granted"));
}

void AddWarriors::DisactivateWarriorButtonsWrapper() {
    if (allowClose_) StopRoutine(allowClose_);
    allowClose_ = {};
    if (GameObject* panel = _mainWarriorButtonsWrapper.Get()) panel->SetActive(false);
    isActive = false;
}

void AddWarriors::RefreshAdsButton() {
    if (Button* b = adsButton.Get()) b->interactable = UnitCount(_lineId) < kMaxUnits;
}

Routine AddWarriors::AllowClose() {
    co_await Wait(kCloseDelay);
    isActive = true;
    // The routine ends here, so its id is dropped and a later close has nothing to stop.
    allowClose_ = {};
}

bool AddWarriors::CanvasPointOf(const GameObject& object, Vec2& point) {
    if (const Widget* w = object.GetComponent<Widget>()) {
        const CanvasRect r = w->Rect();
        // The pivot is a fraction of the rect: xMin 100, xMax 300 and pivot.x 0.5 give x = 200.
        point = {r.xMin + (r.xMax - r.xMin) * w->pivot.x, r.yMin + (r.yMax - r.yMin) * w->pivot.y};
        return true;
    }
    const Camera* camera = Camera::Main();
    const Vec3 world = object.transform.Position();
    if (!camera || !camera->IsInFront(world)) return false;
    point = camera->WorldToScreenPoint(world);
    return true;
}

void AddWarriors::MovePanelTo(GameObject& panel, Vec2 point) {
    const std::vector<Widget*> widgets = panel.GetComponents<Widget>();
    if (widgets.empty()) {
        log::Warning(log::Cat("AddWarriors: panel ", panel.Path(), " has no widget to place"));
        return;
    }
    // An image and a pointer blocker on the same panel move together.
    for (Widget* w : widgets) {
        // The offset is taken from the parent's centre: point.x 500 under a parent centred at 400
        // gives 100. Without a parent the origin stays 0, 0 and the point is used unchanged.
        Vec2 origin{0, 0};
        if (const Widget* parent = w->ParentWidget()) origin = parent->Rect().Center();
        w->anchoredPosition.x = point.x - origin.x;
        w->anchoredPosition.y = point.y - origin.y;
    }
}

void AddWarriors::Reflect(TypeBuilder& t) {
    t.Field("_lineId", &AddWarriors::_lineId);
    t.Field("_buttons", &AddWarriors::_buttons);
    t.Field("_mainWarriorButtonsWrapper", &AddWarriors::_mainWarriorButtonsWrapper);
    t.Field("warriors", &AddWarriors::warriors);
    t.Field("adsButton", &AddWarriors::adsButton);
    t.Field("lineCounter", &AddWarriors::lineCounter);
    t.Field("isActive", &AddWarriors::isActive);
    t.Field("_wallet", &AddWarriors::_wallet);
    t.Method("AddUnit", &AddWarriors::AddUnit);
    t.Method("ActivateWarriorButtonsWrapper", &AddWarriors::ActivateWarriorButtonsWrapper);
    t.Method("AdsAddRecruit", &AddWarriors::AdsAddRecruit);
    t.Method("DisactivateWarriorButtonsWrapper", &AddWarriors::DisactivateWarriorButtonsWrapper);
}

KW_COMPONENT(AddWarriors)

}  // namespace kw
