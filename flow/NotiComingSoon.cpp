#include "flow/NotiComingSoon.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "flow/Controller.h"

namespace zr {

void NotiComingSoon::Awake() {}
void NotiComingSoon::OnDestroy() {}

void NotiComingSoon::visit(FieldVisitor& v) {
    Component::visit(v);
    v.op("OnClickHome", this, &NotiComingSoon::OnClickHome);
}

void NotiComingSoon::SetUp(GameMode m) {
    mode = m;
    gameObject()->SetActive(true);
    ScreenStack::Open(this, screen::endchapter, Controller::HomeAction());
}

void NotiComingSoon::Hide() {
    gameObject()->SetActive(false);
}

void NotiComingSoon::OnClickHome() {
    Hide();
    if (Controller::Instance) Controller::Instance->OnClickButtonHome();
}

ZR_REGISTER_COMPONENT(NotiComingSoon);

}  // namespace zr
