#pragma once
// The three-star offer after a win of one or two stars: a countdown during which the player may
// watch a rewarded advertisement for all three stars. It ends exactly one way each time it opens
// (time out, close button, back key or reward), always hands over to the win screen at once, and
// then plays its closing animation. The back key is off while it is open.

#include <string>
#include <vector>
#include "engine/scene/SingleInstance.h"

#include "menus/PanelInterface.h"
#include "services/LanguageComponent.h"

namespace zr {

class GameObject;
class Image;
class Text;

class Get3StarController : public SingleInstance<Get3StarController, PanelInterface> {
    ZR_COMPONENT(Get3StarController)
public:
    ZR_INSTANCE_NAME(instance)

    // The stars of the win being offered the upgrade.
    int star = 1;
    Ref<Text> subText;
    // The three star pictures; the first `star` of them show.
    std::vector<Ref<GameObject>> listStar;
    bool isCountDown = false;
    // The countdown's length (scene value) and what is left of it, seconds.
    float time = 5.0f;
    float timing = 0;
    Ref<Image> progressImg;
    // The offer ended by the player (close button) or by the reward.
    bool success = false;

    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    // The countdown, by 0.02 s per physics step.
    void FixedUpdate() override;

    // Opens the offer for a win of `stars` stars.
    void Offer(int stars);
    void Active() override;
    // Ends the offer: stars hidden, closing animation started, win screen shown at once.
    // Ignored when the offer is not open.
    void Deactive() override;
    // End of the closing animation: hides the panel and switches the back key on.
    void ClosePanel() override;
    // The close button.
    void OnClickBackBtn();
    // The watch button: a rewarded advertisement for three stars (at once with the developer
    // switch); the countdown stands still while it is out and goes on if none could be shown.
    void OnClickGet3Star();
    // The first cut's name for the close button (tests use it).
    void OnClickNoThanks() { OnClickBackBtn(); }
    // The offer's text for a win of `stars` stars.
    static std::string SubText(int stars);
    static TextKey SubTextKey(int stars);
    // Open and not yet ended.
    bool isOpen() const { return open_; }

private:
    void Rewarded();
    bool open_ = false;
};

}  // namespace zr
