/*
 * Takes in each tagged coin that enters the trigger: puts it away, counts it on the win panel and
 * plays the feedback. Without a win panel the coin is still put away but not counted.
 */
#include "flow/Coin.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Tween.h"
#include "engine/ui/Text.h"
#include "flow/CoinController.h"
#include "flow/WinGamePanel.h"
#include "objects/ParticleController.h"

namespace zr {

void Coin::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("coinText", coinText);
    v.field("anim", anim);
}

void Coin::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->CompareTag(kCoinTag)) return;
    if (ParticleController::instance) ParticleController::instance->ActiveCoinParticle();
    Transform* coin = other->transform();
    // The tween is paused before the position is reset, or it could move the coin again.
    // Deactivating the coin also ends its flight in CoinController, which stops on an inactive
    // coin.
    Tweens::Pause(coin);
    coin->setLocalPosition({0, 0, 0});
    other->gameObject()->SetActive(false);
    if (WinGamePanel* panel = WinGamePanel::instance) {
        // Counted first, so the text read next includes this coin.
        panel->CountCoin(1);
        if (coinText) coinText->text = std::to_string(panel->totalCoin());
    }
    if (anim) anim->SetTrigger("Hit");
    if (CoinController::instance) CoinController::instance->SfxCoin();
}

ZR_REGISTER_COMPONENT(Coin);

}  // namespace zr
