/*
 * Cycles through the end panels on a real-time clock. Update turns the elapsed time into a step
 * number and hands it to ShowForm, which wraps it into range, ignores a repeat, hides the other
 * panels and opens the chosen one.
 */
#include "flow/PanelSandbox.h"

#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "flow/ContinuePanel.h"
#include "flow/GameOverPanel.h"
#include "flow/Get3StarController.h"
#include "flow/PausePanel.h"

namespace zr {

namespace {

// HideAll switches the panels off, so the search has to reach inactive objects too.
template <class T>
T* Panel() {
    return World::FindObjectOfType<T>(true);
}
template <class T>
void Hide() {
    if (T* p = Panel<T>()) p->gameObject()->SetActive(false);
}

}  // namespace

void PanelSandbox::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("period", period);
    v.field("first", first);
    v.op("ShowForm", this, &PanelSandbox::ShowForm);
}

void PanelSandbox::Start() {
    startedAt_ = Time::unscaledTime();
    ShowForm(first);
}

void PanelSandbox::Update() {
    if (!(period > 0)) return;
    // With period 3 and first 0, 7.5 seconds give floor(2.5) = 2, the first three-star offer.
    const int step = static_cast<int>(std::floor((Time::unscaledTime() - startedAt_) / period));
    ShowForm(first + step);
}

void PanelSandbox::HideAll() {
    Hide<GameOverPanel>();
    Hide<ContinuePanel>();
    Hide<Get3StarController>();
    Hide<PausePanel>();
}

void PanelSandbox::ShowForm(int form) {
    // The second remainder handles negative numbers: -1 becomes 4, and 7 becomes 2.
    form = ((form % kForms) + kForms) % kForms;
    // Update asks on each frame; without this test the panel would be reopened each time.
    if (form == shown_) return;
    shown_ = form;
    HideAll();
    switch (form) {
        case 0:
            if (auto* p = Panel<GameOverPanel>()) p->Active();
            break;
        case 1:
            if (auto* p = Panel<ContinuePanel>()) p->SetUp([](bool) {});
            break;
        case 2:
        case 3:
            // Forms 2 and 3 become offers for 1 and 2 stars.
            if (auto* p = Panel<Get3StarController>()) p->Offer(form - 1);
            break;
        default:
            if (auto* p = Panel<PausePanel>()) p->Active();
            break;
    }
}

ZR_REGISTER_COMPONENT(PanelSandbox);

}  // namespace zr
