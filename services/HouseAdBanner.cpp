/*
 * Cycles three short promotions on a strip, using the real clock so it keeps turning while the
 * game's time scale is zero. Fill draws the current promotion; Show and Update call it.
 */
#include "services/HouseAdBanner.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "services/LanguageComponent.h"

namespace zr {

ZR_REGISTER_COMPONENT(HouseAdBanner);

void HouseAdBanner::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("text", text);
    v.field("cycleSeconds", cycleSeconds);
}

void HouseAdBanner::Show() {
    // Gives the promotion a full interval again; promo_ is kept, so the cycle resumes where it
    // stopped.
    shownFor_ = 0;
    gameObject()->SetActive(true);
    Fill();
}

void HouseAdBanner::Hide() {
    gameObject()->SetActive(false);
}

void HouseAdBanner::Fill() {
    if (!text) return;
    static const TextKey promos[] = {
        {"house_ad_banner_challenge", "NEW: THREE CHALLENGES ON THE HOME SCREEN"},
        {"house_ad_banner_skin", "NEW LOOKS FOR YOUR RESCUERS IN THE SHOP"},
        {"house_ad_banner_chapter", "MORE CHAPTERS, MORE RESCUES"},
    };
    LanguageComponent::Show(text.get(), promos[promo_ % 3]);
}

void HouseAdBanner::Update() {
    // Zero or less keeps one promotion standing.
    if (cycleSeconds <= 0) return;
    shownFor_ += Time::unscaledDeltaTime();
    if (shownFor_ < cycleSeconds) return;
    shownFor_ = 0;
    promo_ = (promo_ + 1) % 3;
    Fill();
}

}  // namespace zr
