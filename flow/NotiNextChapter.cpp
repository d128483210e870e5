#include "flow/NotiNextChapter.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "flow/Controller.h"
#include "services/GameMode.h"
#include "services/LevelCatalogue.h"
#include "services/PrefInfo1.h"

namespace zr {

void NotiNextChapter::Awake() {}
void NotiNextChapter::OnDestroy() {}

void NotiNextChapter::visit(FieldVisitor& v) {
    Component::visit(v);
    v.op("OnClickPlay", this, &NotiNextChapter::OnClickPlay);
}

void NotiNextChapter::Active() {
    gameObject()->SetActive(true);
    ScreenStack::Open(this, screen::endchapter, Controller::HomeAction());
}

void NotiNextChapter::OnClickPlay() {
    gameObject()->SetActive(false);
    PrefInfo1::Instance()->SetChapterState(chap);
    if (Controller::Instance)
        Controller::Instance->StartLevel(GameMode::Normal, LevelCatalogue::FirstLevelOf(chap),
                                         screen::menuchap);
}

ZR_REGISTER_COMPONENT(NotiNextChapter);

}  // namespace zr
