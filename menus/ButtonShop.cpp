/*
 * Runs one skin card of the shop: its look, its purchase and the free-coin offer. Check puts the
 * card in its owned or for-sale state, and SetCurrentSkinButton then overrides that look for the
 * worn skin. OnClick wears or buys the skin, changes the stored coins and ownership, and asks
 * ShopPanel to refresh the buttons. The rewarded offer adds its coins later, in a callback.
 */
#include "menus/ButtonShop.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/MessageController.h"
#include "menus/ShopPanel.h"
#include "objects/SpriteManager.h"
#include "services/Analytics.h"
#include "services/LanguageComponent.h"
#include "services/MasterControl.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"
#include "services/PrefKeys.h"
#include "services/SoundManager.h"

namespace zr {

ZR_REGISTER_COMPONENT(ButtonShop);

void ButtonShop::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("id", id);
    v.field("price", price);
    v.field("preview", preview);
    v.field("nameTxt", nameTxt);
    v.field("useTxt", useTxt);
    v.field("usingTxt", usingTxt);
    v.field("coinImg", coinImg);
    v.field("backGroundBtn", backGroundBtn);
    v.field("white", white);
    v.field("green", green);
    v.field("gray", gray);
    v.field("button", button);
    v.field("priceOffset", priceOffset);
    v.op("OnClick", this, &ButtonShop::OnClick);
    v.op("FreeCoinRewrad", this, &ButtonShop::FreeCoinRewrad);
}

void ButtonShop::Awake() {
    // A button set in the prefab is kept.
    if (!button) button = GetComponent<Button>();
}

// Resets everything SetCurrentSkinButton changes, so for the worn skin that call must come after
// this one.
void ButtonShop::Check(int skin, const std::vector<int>& prices) {
    id = skin;
    // The skin id is the index into the prices: with {0, 100, 250}, skin 2 costs 250, and ids such
    // as -1 or 3 get 0.
    price = skin >= 0 && skin < static_cast<int>(prices.size()) ? prices[static_cast<size_t>(skin)] : 0;
    const bool owned = PrefInfo1::Instance()->GetSkin(skin) != 0;
    if (owned)
        LanguageComponent::Show(useTxt.get(), {"use", "USE"});
    else
        LanguageComponent::Show(useTxt.get(), std::to_string(price));
    SetShown(coinImg, !owned);
    // A price sits beside its coin; "USE" stands in the middle.
    if (useTxt)
        if (RectTransform* r = useTxt->rectTransform())
            r->setAnchoredPosition({owned ? 0.0f : priceOffset, r->anchoredPosition().y});
    if (backGroundBtn) backGroundBtn->sprite = owned ? white : green;
    if (usingTxt) usingTxt->gameObject()->SetActive(false);
    if (useTxt) useTxt->gameObject()->SetActive(true);
    if (button) button->interactable = true;
    worn_ = false;
}

// Disables the button, so the worn skin cannot be pressed again until Check enables it.
void ButtonShop::SetCurrentSkinButton() {
    // A skin worn on trial is not owned: its card turns white too, so the label reads.
    if (backGroundBtn) backGroundBtn->sprite = white;
    if (useTxt) useTxt->gameObject()->SetActive(false);
    if (usingTxt) usingTxt->gameObject()->SetActive(true);
    SetShown(coinImg, false);
    if (button) button->interactable = false;
    worn_ = true;
}

void ButtonShop::DisplayBall(int skin) {
    SpritePtr picture = SpriteManager::instance ? SpriteManager::instance->Preview(skin) : nullptr;
    if (!picture) Log::Warning("UI: no preview picture for skin ", skin);
    // Without a picture the card keeps the one it had.
    if (preview && picture) preview->sprite = picture;
    // Skin 3 gets the key "skin_name_3" with the text "SKIN 3".
    LanguageComponent::Show(nameTxt.get(),
                            {"skin_name_" + std::to_string(skin), "SKIN " + std::to_string(skin)});
}

void ButtonShop::OnClick() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    ShopPanel* shop = ShopPanel::instance;
    // Ownership is tested before the price, so an owned skin is worn at no cost.
    if (PrefInfo1::Instance()->GetSkin(id) != 0) {
        PrefInfo::SetHumanSkinID(id);
        if (shop) shop->UpdateButton();
        return;
    }
    const int coins = PrefInfo::GetCoin();
    // Widened so that the subtraction cannot overflow. With 300 coins and a price of 250 the
    // balance is 50 and the purchase goes on; with 200 it is -50, and the popup shows with nothing
    // stored.
    const long long balance = static_cast<long long>(coins) - price;
    if (balance < 0) {
        if (MessageController* popup = MessageController::Shared())
            popup->SetUp({"message_title", "Message"}, {"not_enough_coin", "Not enough coin"});
        return;
    }
    PrefInfo::SetCoin(static_cast<int>(balance));
    PrefInfo1::Instance()->SaveSkin(id);
    PrefInfo::SetHumanSkinID(id);
    if (shop) {
        // The panel gets both the old and the new balance, as the store already holds the new one.
        shop->ShowBalance(coins, static_cast<int>(balance));
        shop->UpdateButton();
    }
    Analytics::LogEvent("shop_ball_" + std::to_string(id));
}

void ButtonShop::FreeCoinRewrad() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    MasterControl* ads = MasterControl::Instance;
    if (!ads) {
        Log::Warning("ADS: no advertisement facade; no free coins");
        return;
    }
    Ref<ButtonShop> self = this;
    // The press itself pays nothing: coins are added only when grant runs, and failed just shows a
    // message.
    ads->OfferReward({.placement = "shop free coins",
                      .owner = this,
                      .grant = [self] { self->OnRewardedFreeCoin(); },
                      .failed =
                          [] {
                              if (MessageController* popup = MessageController::Shared())
                                  popup->SetUp(
                                      {"message", "MESSAGE"},
                                      {"no_video_now", "No video right now.\nPlease try again later."});
                          }});
}

void ButtonShop::OnRewardedFreeCoin() {
    Analytics::LogEvent("Ads_Rewarded_FreeCoin_Shop");
    const int coins = PrefInfo::GetCoin();
    // The limit is tested before adding, because the sum itself could overflow. A balance too
    // close to 2147483647 ends at exactly that value.
    const int total = coins > INT32_MAX - kFreeCoins ? INT32_MAX : coins + kFreeCoins;
    PrefInfo::SetCoin(total);
    if (ShopPanel* shop = ShopPanel::instance) shop->ShowBalance(coins, total);
}

}  // namespace zr
