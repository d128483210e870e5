#include "core/HumanController.h"

#include "core/Human.h"
#include "engine/base/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void HumanController::Awake() {
    if (!instance) instance = this;
}

void HumanController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void HumanController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("reloadTime", reloadTime);
    v.field("firedHouse", firedHouse);
}

void HumanController::OnStart() {
    wasConnected = false;
    humen.clear();
    if (firedHouse)
        for (int i = 0; i < firedHouse->childCount(); ++i)
            if (Human* h = firedHouse->child(i)->GetComponent<Human>()) humen.emplace_back(h);
    defaultList = humen;
}

void HumanController::OnCreate(int total, bool isRight, bool, bool) {
    isCallSpider = true;
    totalMan = total;
    wayHumen.clear();
    wasConnected = false;
    loadingTime = 0;
    currentHuman = 0;
    humen = defaultList;
    for (size_t i = 0; i < humen.size(); ++i) {
        Human* h = humen[i].get();
        if (!h) continue;
        if (static_cast<int>(i) < totalMan) {
            float x = isRight ? Random::Range(-1.5f, 0.9f) : Random::Range(-0.9f, 1.5f);
            h->transform()->setLocalPosition({x, 0, 0});
            h->isStartHuman = true;
            h->isWaiting = true;
            h->isMoving = h->isDead = h->wasReach = h->isWaitingForOther = false;
            h->Show();
        } else {
            h->Hide();
        }
    }
}

void HumanController::OnClear() {
    wasConnected = false;
    loadingTime = 0;
    currentHuman = 0;
}

void HumanController::SetHumanAmbulance(bool active) {
    for (auto& h : humen)
        if (h) h->canGoToAmbulance = active;
}

int HumanController::GetTotalManWasReach() const {
    int n = 0;
    for (int i = 0; i < totalMan && i < static_cast<int>(humen.size()); ++i) {
        const Human* h = humen[static_cast<size_t>(i)].get();
        if (h && h->active && (h->isWaitingForOther || h->isDead)) ++n;
    }
    return n;
}

bool HumanController::IsHumenMoving() const {
    auto moving = [](const Human* h) { return h && h->active && !h->isDead && h->isMoving; };
    for (int i = 0; i < totalMan && i < static_cast<int>(humen.size()); ++i)
        if (moving(humen[static_cast<size_t>(i)].get())) return true;
    for (auto& h : wayHumen)
        if (moving(h.get())) return true;
    return false;
}

int HumanController::GetTotalManInHouse() const {
    return totalMan - GetTotalManWasReach();
}

ZR_REGISTER_COMPONENT(HumanController);

}  // namespace zr
