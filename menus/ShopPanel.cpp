/*
 * Opens the shop, keeps its skin buttons in step with the worn skin and rolls the coin counter.
 * Init runs SetUp, which turns to the coin page, hands the screen stack its back action, makes the
 * buttons still needed and refreshes them before calling Active. A button's place in list, its
 * price's place in priceSkin and its skin id are one number, so list has to grow in id order.
 */
#include "menus/ShopPanel.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "flow/GameUI.h"
#include "menus/ButtonShop.h"
#include "menus/MessageController.h"
#include "services/PrefInfo.h"
#include "services/SoundManager.h"

namespace zr {

ZR_REGISTER_COMPONENT(ShopPanel);

void ShopPanel::visit(FieldVisitor& v) {
    Panel::visit(v);
    v.field("totalSkin", totalSkin);
    v.field("priceSkin", priceSkin);
    v.field("parentOfButton", parentOfButton);
    v.field("button", button);
    v.field("shopCoin", shopCoin);
    v.field("shopBall", shopBall);
    v.field("coinButton", coinButton);
    v.field("ballButton", ballButton);
    v.op("UpdateButton", this, &ShopPanel::UpdateButton);
    v.op("OnClickCoinBtn", this, &ShopPanel::OnClickCoinBtn);
    v.op("OnClickBallBtn", this, &ShopPanel::OnClickBallBtn);
}

void ShopPanel::Init() {
    try {
        SetUp();
    } catch (const std::exception& e) {
        Log::Error("UI: the shop's set-up failed: ", e.what());
    }
}

int ShopPanel::PriceOf(int id) const {
    if (id < 0 || id >= static_cast<int>(priceSkin.size())) {
        Log::Warning("UI: the shop has no price for skin ", id, " (", priceSkin.size(), " prices)");
        return 0;
    }
    return priceSkin[static_cast<size_t>(id)];
}

void ShopPanel::SetUp() {
    OnClickCoinBtn();
    Ref<ShopPanel> self = this;
    ScreenStack::Open(this, screen::shop, [self] {
        if (self) self->OnBack();
    });
    // A skin without a price is dropped rather than offered at 0. With totalSkin 6 and 4 prices,
    // totalSkin becomes 4 and ids 0 to 3 remain; the lowered count stays for later openings.
    if (static_cast<int>(priceSkin.size()) < totalSkin) {
        Log::Warning("UI: the shop offers ", totalSkin, " skins but has ", priceSkin.size(),
                     " prices; the others are not offered");
        totalSkin = static_cast<int>(priceSkin.size());
    }
    if (parentOfButton && button) {
        // Counting from the children already there makes a second opening add nothing: with 6
        // children and totalSkin 6 the loop does not run. The container must start empty, because
        // a child placed there beforehand would shift the ids away from the places in list.
        for (int i = parentOfButton->childCount(); i < totalSkin; ++i) {
            GameObject* made = Instantiate(button.get(), parentOfButton.get());
            ButtonShop* b = made ? made->GetComponent<ButtonShop>() : nullptr;
            if (!b) {
                Log::Error("UI: the shop's skin button template has no ButtonShop");
                // Each pass uses the same template, so the remaining ones are given up too; the
                // buttons made so far stay in list.
                break;
            }
            made->SetActive(true);
            made->setName("Skin" + std::to_string(i));
            b->id = i;
            b->DisplayBall(i);
            b->Check(i, priceSkin);
            list.emplace_back(b);
        }
    } else {
        Log::Error("UI: the shop has no button container or template");
    }
    UpdateButton();
    Active();
}

void ShopPanel::UpdateButton() {
    currentSkin = PrefInfo::GetHumanSkinID();
    for (size_t i = 0; i < list.size() && static_cast<int>(i) < totalSkin; ++i)
        if (list[i]) list[i]->Check(static_cast<int>(i), priceSkin);
    // The stored id may lie outside the list, for example when totalSkin was lowered, so it is
    // checked before it is used as an index. SetCurrentSkinButton comes after the Check calls, on
    // the worn skin's button only.
    if (currentSkin >= 0 && currentSkin < static_cast<int>(list.size()) &&
        list[static_cast<size_t>(currentSkin)])
        list[static_cast<size_t>(currentSkin)]->SetCurrentSkinButton();
    else
        Log::Warning("UI: the worn skin ", currentSkin, " has no button in the shop");
}

void ShopPanel::OnClickCoinBtn() {
    // SetUp calls this too, so the button sound also plays on opening.
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    SetShown(shopCoin, true);
    SetShown(shopBall, false);
    SetShown(coinButton, false);
    SetShown(ballButton, true);
}

void ShopPanel::OnClickBallBtn() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    if (MessageController* popup = MessageController::Shared())
        popup->SetUp({"oops", "OOPS!"}, {"feature_coming_soon", "This feature is coming soon!!!"});
}

void ShopPanel::Close() {
    gameObject()->SetActive(false);
}

void ShopPanel::OnBack() {
    // Over a level the shop only closes; from home it goes home.
    GameUI* hud = GameUI::instance;
    if (hud && hud->gameObject()->activeInHierarchy()) {
        Close();
        return;
    }
    if (Controller::Instance)
        Controller::Instance->OnClickButtonHome();
    else
        Close();
}

void ShopPanel::ShowBalance(int from, int to) {
    // An earlier roll is stopped first, otherwise two rolls would write different numbers into the
    // same texts.
    StopAllCoroutines();
    // The roll runs as a coroutine of this object, so it is started only while the object is
    // active; otherwise the counter is refreshed without rolling.
    if (gameObject()->activeInHierarchy())
        StartCoroutine(RollCoins(from, to));
    else if (Controller::Instance)
        Controller::Instance->RefreshCoins();
}

Coroutine ShopPanel::RollCoins(int from, int to) {
    Controller* app = Controller::Instance;
    if (!app) co_return;
    // The counter rolls to the new balance over half a second, then shows the stored one.
    constexpr float kSeconds = 0.5f;
    for (float t = 0; t < kSeconds;) {
        co_await NextFrame{};
        t += static_cast<float>(Time::unscaledDeltaTime());
        // The last frame may pass half a second, so the share is capped at 1. Rolling from 100 to
        // 200, t = 0.25 gives 0.5 and shows 150. The difference is taken in double, so far-apart
        // balances cannot overflow an int.
        const double k = std::min(1.0, static_cast<double>(t / kSeconds));
        const std::string shown =
            std::to_string(static_cast<long long>(std::llround(from + (static_cast<double>(to) - from) * k)));
        if (app->topUI)
            for (Text* text : app->topUI->GetComponentsInChildren<Text>(true))
                if (text->gameObject()->name() == "CoinText") text->text = shown;
        if (app->coinText) app->coinText->text = shown;
    }
    app->RefreshCoins();
}

}  // namespace zr
