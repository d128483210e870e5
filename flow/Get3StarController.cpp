#include "flow/Get3StarController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "flow/Controller.h"
#include "flow/GameController.h"

namespace zr {

void Get3StarController::Awake() {
    if (!instance) instance = this;
}
void Get3StarController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Get3StarController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("time", time);
    v.op("OnClickGet3Star", this, &Get3StarController::OnClickGet3Star);
    v.op("OnClickNoThanks", this, &Get3StarController::OnClickNoThanks);
}

void Get3StarController::Active() {
    success = false;
    left_ = time;
    isCountDown = true;
    gameObject()->SetActive(true);
    if (Controller::Instance) Controller::Instance->current = screen::get3star;
}

void Get3StarController::Update() {
    if (!isCountDown) return;
    left_ -= Time::unscaledDeltaTime();
    if (left_ <= 0) {
        isCountDown = false;
        Deactive();
    }
}

void Get3StarController::Deactive() {
    isCountDown = false;
    if (!gameObject()->activeSelf()) return;
    gameObject()->SetActive(false);
    if (GameController::instance) GameController::instance->DisplayWinGame();
}

void Get3StarController::OnClickGet3Star() {
    if (Controller::Instance) Controller::Instance->OnClick3Star();
}

void Get3StarController::OnClickNoThanks() {
    Deactive();
}

ZR_REGISTER_COMPONENT(Get3StarController);

}  // namespace zr
