#pragma once
// Our own banner: a strip along the bottom of the screen with a short promotion, tapped to do
// nothing more than a banner should (it is not a button). The home screen and the HUD make room
// for it while the banner area is shown.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace zr {

class Text;

class HouseAdBanner : public Component {
    ZR_COMPONENT(HouseAdBanner)
public:
    Ref<Text> text;
    // Seconds between the promotions it cycles through.
    float cycleSeconds = 6.0f;

    void visit(FieldVisitor& v) override;
    void Update() override;

    void Show();
    void Hide();
    bool isShown() const { return gameObject()->activeSelf(); }
    // The promotion on show (0..2).
    int promo() const { return promo_; }

private:
    void Fill();
    int promo_ = 0;
    float shownFor_ = 0;
};

}  // namespace zr
