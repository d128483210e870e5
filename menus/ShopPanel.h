#pragma once
// The shop: skins for the people, bought with coins, and free coins for a rewarded advertisement.
// A skin is an outfit every person of a level wears (the people read the worn skin, "HumanSkin",
// when a level is set up). The skin buttons are made once, on the first opening, from a template.
// The coin page holds the skins; the other page is not there yet. One instance (`instance`).

#include <vector>

#include "engine/scene/SingleInstance.h"
#include "engine/time/Coroutine.h"
#include "menus/Panel.h"

namespace zr {

class ButtonShop;
class GameObject;

class ShopPanel : public SingleInstance<ShopPanel, Panel> {
    ZR_COMPONENT(ShopPanel)
public:
    ZR_INSTANCE_NAME(instance)

    // ---- Set in the scene.
    int totalSkin = 6;
    // Coin prices by skin id; entry 0 belongs to the free skin 0. At least totalSkin entries.
    std::vector<int> priceSkin;
    Ref<GameObject> parentOfButton;
    // The skin button's template.
    Ref<GameObject> button;
    // The two pages and their tabs.
    Ref<GameObject> shopCoin, shopBall, coinButton, ballButton;

    // The worn skin as last shown, and the skin buttons (index = skin id).
    int currentSkin = 0;
    std::vector<Ref<ButtonShop>> list;

    void visit(FieldVisitor& v) override;

    // Opens the shop (the home screen's shop button); a failure is logged and the shop stays as
    // it was.
    void Init() override;
    void SetUp() override;
    // Refreshes every skin button and marks the worn one.
    void UpdateButton();
    void OnClickCoinBtn();
    void OnClickBallBtn();
    void Close() override;

    // The price of skin id (0 outside the list, logged).
    int PriceOf(int id) const;
    // Rolls the top bar's coin counter from one balance to another.
    void ShowBalance(int from, int to);

private:
    Coroutine RollCoins(int from, int to);
    void OnBack();
};

}  // namespace zr
