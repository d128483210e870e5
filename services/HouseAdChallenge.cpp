/*
 * Fills the promotion screen for one challenge family, moving to the next at each showing. The
 * base screen calls Fill when it opens; picture and texts come from one table row, and a reference
 * the scene leaves unset is skipped.
 */
#include "services/HouseAdChallenge.h"

#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/LanguageComponent.h"

namespace zr {

ZR_REGISTER_COMPONENT(HouseAdChallenge);

namespace {

struct Promo {
    const char* sprite;
    TextKey title, message;
};

const Promo& PromoOf(int family) {
    static const Promo promos[] = {
        {"ui/plane_challenge",
         {"house_ad_rounds_title", "PLAY THE ROUNDS!"},
         {"house_ad_rounds_text", "Round after round, save them all!"}},
        {"ui/icon_clock",
         {"house_ad_time_title", "BEAT THE CLOCK!"},
         {"house_ad_time_text", "Save everyone before the time runs out."}},
        {"ui/icon_rope",
         {"house_ad_limit_title", "ONE SHORT ROPE!"},
         {"house_ad_limit_text", "Every bit of rope counts. Can you reach?"}},
    };
    return promos[family % 3];
}

}  // namespace

void HouseAdChallenge::Fill() {
    // Advances before reading, so the initial -1 gives row 0 at the first showing; 2 wraps back to
    // 0.
    family = (family + 1) % 3;
    const Promo& p = PromoOf(family);
    if (picture) picture->sprite = Sprites::Get(p.sprite);
    if (title) LanguageComponent::Show(title.get(), p.title);
    if (message) LanguageComponent::Show(message.get(), p.message);
}

}  // namespace zr
