#include "flow/NotiNextChapter.h"

#include "core/GameMode.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "flow/Controller.h"
#include "services/PrefInfo1.h"

namespace zr {

void NotiNextChapter::Awake() {
    if (!instance) instance = this;
}
void NotiNextChapter::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void NotiNextChapter::visit(FieldVisitor& v) {
    Component::visit(v);
    v.op("OnClickPlay", this, &NotiNextChapter::OnClickPlay);
}

void NotiNextChapter::Active() {
    gameObject()->SetActive(true);
    if (Controller::Instance) Controller::Instance->current = screen::endchapter;
}

void NotiNextChapter::OnClickPlay() {
    gameObject()->SetActive(false);
    PrefInfo1::Instance()->SetChapterState(chap);
    if (Controller::Instance)
        Controller::Instance->StartLevel(GameMode::Normal, 12 * chap - 11, screen::menuchap);
}

ZR_REGISTER_COMPONENT(NotiNextChapter);

}  // namespace zr
