/*
 * Carries out the steps of a rocket's flight as its animation calls them by name. isSound silences
 * the bang and the cheer but not the whistle, so several rockets can burst together with one of
 * them heard.
 */
#include "objects/FireWorkEndGameController.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "services/SoundManager.h"

namespace zr {

void FireWorkEndGameController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("par", par);
    v.field("trail", trail);
    v.field("isSound", isSound);
    // The animation reaches the methods by these names, so they must stay as its events spell
    // them.
    v.op("FlySound", this, &FireWorkEndGameController::FlySound);
    v.op("Active", this, &FireWorkEndGameController::Active);
    v.op("Yay", this, &FireWorkEndGameController::Yay);
    v.op("HideObject", this, &FireWorkEndGameController::HideObject);
}

void FireWorkEndGameController::FlySound() {
    if (SoundManager::Instance) SoundManager::Instance->FireWorkFly();
}

void FireWorkEndGameController::Active() {
    // The burst plays whatever isSound says.
    if (par) par->Play();
    if (isSound && SoundManager::Instance) SoundManager::Instance->FireWorkActive();
}

void FireWorkEndGameController::Yay() {
    if (isSound && SoundManager::Instance) SoundManager::Instance->EndChapter();
}

void FireWorkEndGameController::HideObject() {
    gameObject()->SetActive(false);
}

ZR_REGISTER_COMPONENT(FireWorkEndGameController);

}  // namespace zr
