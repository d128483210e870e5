#include "flow/ContinuePanel.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace zr {

void ContinuePanel::Awake() {
    if (!instance) instance = this;
}
void ContinuePanel::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ContinuePanel::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("time", time);
    v.op("OnClickContinue", this, &ContinuePanel::OnClickContinue);
    v.op("OnClickNoThanks", this, &ContinuePanel::OnClickNoThanks);
}

void ContinuePanel::SetUp(std::function<void(bool)> onAnswer) {
    callback = std::move(onAnswer);
    left_ = time;
    gameObject()->SetActive(true);
}

void ContinuePanel::Update() {
    left_ -= Time::unscaledDeltaTime();
    if (left_ <= 0) Answer(false);
}

void ContinuePanel::OnClickContinue() {
    Answer(true);
}

void ContinuePanel::OnClickNoThanks() {
    Answer(false);
}

void ContinuePanel::Answer(bool yes) {
    auto fn = std::move(callback);
    callback = nullptr;
    gameObject()->SetActive(false);
    if (fn) fn(yes);
}

ZR_REGISTER_COMPONENT(ContinuePanel);

}  // namespace zr
