#include "flow/AdsOffLineController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "flow/Controller.h"

namespace zr {

void AdsOffLineController::Awake() {}
void AdsOffLineController::OnDestroy() {}

void AdsOffLineController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.op("ClosePanel", this, &AdsOffLineController::ClosePanel);
}

void AdsOffLineController::Active() {
    gameObject()->SetActive(true);
    Ref<AdsOffLineController> self = this;
    ScreenStack::Open(this, screen::adsOffLine, [self] {
        if (self) self->ClosePanel();
    });
}

void AdsOffLineController::ClosePanel() {
    gameObject()->SetActive(false);
}

ZR_REGISTER_COMPONENT(AdsOffLineController);

}  // namespace zr
