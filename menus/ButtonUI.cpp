/*
 * Plays the shared button sound through SoundManager when a scene press calls Sfx; without a sound
 * manager nothing happens.
 */
#include "menus/ButtonUI.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "services/SoundManager.h"

namespace zr {

void ButtonUI::visit(FieldVisitor& v) {
    Component::visit(v);
    v.op("Sfx", this, &ButtonUI::Sfx);
}

void ButtonUI::Sfx() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
}

ZR_REGISTER_COMPONENT(ButtonUI);

}  // namespace zr
