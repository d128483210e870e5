#include "flow/AdsOffLineController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "flow/Controller.h"

namespace zr {

void AdsOffLineController::Awake() {
    if (!instance) instance = this;
}
void AdsOffLineController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AdsOffLineController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.op("ClosePanel", this, &AdsOffLineController::ClosePanel);
}

void AdsOffLineController::Active() {
    gameObject()->SetActive(true);
    if (Controller::Instance) Controller::Instance->current = screen::adsOffLine;
}

void AdsOffLineController::ClosePanel() {
    gameObject()->SetActive(false);
}

ZR_REGISTER_COMPONENT(AdsOffLineController);

}  // namespace zr
