#include "flow/NotiBuyChapter.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "flow/Controller.h"

namespace zr {

void NotiBuyChapter::Awake() {}
void NotiBuyChapter::OnDestroy() {}

void NotiBuyChapter::visit(FieldVisitor& v) {
    Component::visit(v);
    v.op("OnClickHome", this, &NotiBuyChapter::OnClickHome);
}

void NotiBuyChapter::Active() {
    gameObject()->SetActive(true);
    ScreenStack::Open(this, screen::endchapter, Controller::HomeAction());
}

void NotiBuyChapter::Hide() {
    gameObject()->SetActive(false);
}

void NotiBuyChapter::OnClickHome() {
    Hide();
    if (Controller::Instance) Controller::Instance->OnClickButtonHome();
}

ZR_REGISTER_COMPONENT(NotiBuyChapter);

}  // namespace zr
