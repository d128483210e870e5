#pragma once
// The rating prompt shown after the levels of "level_show_rate": five stars, OK once a star is
// chosen (five stars also open the game's store page), a thank-you note, and "later" (or a press
// on the dark backdrop) to close it. Every way out plays on with the next level. One instance
// (`instance`).

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/SingleInstance.h"
#include "engine/time/Coroutine.h"
#include "menus/PanelInterface.h"

namespace zr {

class Button;
class GameObject;
class Image;

class RatePanel : public SingleInstance<RatePanel, PanelInterface> {
    ZR_COMPONENT(RatePanel)
public:
    ZR_INSTANCE_NAME(instance)

    // ---- Set in the prefab.
    // The five stars, first to last, and their two pictures.
    std::vector<Ref<Image>> listStar;
    SpritePtr enableSprite, disableSprite;
    Ref<Button> okButton;
    // The prompt's own card and backdrop, and the thank-you note shown after a rating.
    Ref<GameObject> card, filter, thankPanel;
    // Seconds the thank-you note stays.
    float thankSeconds = 1.5f;

    // Stars chosen, 0 to 5.
    int numberRate = 0;

    void visit(FieldVisitor& v) override;

    // Every star off and OK not pressable (before each showing).
    void resetState();
    // Shows the prompt as the end-of-chapter screen: the back key goes home.
    void Active() override;
    // Star id chosen (1 to 5; 0 clears): stars 1 to id lit, OK pressable.
    void OnClickStar(int id);
    // OK: five stars open the store page; the rating is stored, the thank-you note shows and play
    // goes on.
    void OnClickRate();
    // The close button and the backdrop: closes without rating and plays on.
    void ClosePanel() override;
    void OnClickLater() { ClosePanel(); }

private:
    void PlayOn();
    Coroutine ThankThenHide();
};

}  // namespace zr
