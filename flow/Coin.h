#pragma once
// The coin counter that receives the win panel's flying coins. Its trigger area meets the
// triggers of the flying coins (UI elements tagged "CoinUI"): each coin that enters is put away
// and adds one to the counter, with a sparkle and the coin sound.

#include "engine/scene/Component.h"

namespace zr {

class Animator;
class Text;

class Coin : public Component {
    ZR_COMPONENT(Coin)
public:
    static constexpr const char* kCoinTag = "CoinUI";

    // The counter's text: the game controller's totalCoin.
    Ref<Text> coinText;
    // Optional: pulsed (trigger "Hit") as each coin lands.
    Ref<Animator> anim;

    void visit(FieldVisitor& v) override;
    void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace zr
