#pragma once
// One skin of the shop: its preview, its name, and what pressing it does (wear an owned skin, or
// buy it when the coins are enough). The same class serves the free-coin button, whose press asks
// for a rewarded advertisement worth 100 coins.

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace zr {

class Button;
class GameObject;
class Image;
class Text;

class ButtonShop : public Component {
    ZR_COMPONENT(ButtonShop)
public:
    static constexpr int kFreeCoins = 100;

    // The skin's id and price (set by the shop).
    int id = 0;
    int price = 0;
    // ---- Set in the prefab.
    Ref<Image> preview;
    Ref<Text> nameTxt;
    // "USE" or the price; the in-use label shows instead on the worn skin.
    Ref<Text> useTxt;
    Ref<Text> usingTxt;
    Ref<GameObject> coinImg;
    Ref<Image> backGroundBtn;
    // Owned, buyable, and a spare picture for a button that cannot be used.
    SpritePtr white, green, gray;
    // Taken from the object when not set.
    Ref<Button> button;
    // How far right of the middle a price stands (beside its coin icon).
    float priceOffset = 12;

    void visit(FieldVisitor& v) override;
    void Awake() override;

    // The skin button pressed: wear it when owned, else buy it.
    void OnClick();
    // Refreshes the button for skin id at prices[id]: "USE" when owned, else the price with the
    // coin icon; pressable.
    void Check(int id, const std::vector<int>& prices);
    // Marks the button as the worn skin: the in-use label on the owned card's picture, no coin
    // icon, not pressable.
    void SetCurrentSkinButton();
    // The preview picture of skin id (the sprite manager's list) and the skin's name.
    void DisplayBall(int id);
    // The free-coin button pressed: a rewarded advertisement (at once with the developer switch).
    void FreeCoinRewrad();
    // The advertisement was watched: 100 coins.
    void OnRewardedFreeCoin();

    // The worn skin's button (true after SetCurrentSkinButton, false after Check).
    bool isWorn() const { return worn_; }

private:
    bool worn_ = false;
};

}  // namespace zr
