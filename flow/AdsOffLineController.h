#pragma once
// The stand-in for the premium chapter's advertisement when none can be had: a panel with its
// own countdown, during which it cannot be closed (the back key is off too); closing it then
// opens the chapter as the advertisement would have.

#include "engine/scene/GameObject.h"
#include "engine/scene/SingleInstance.h"
#include "menus/PanelInterface.h"

namespace zr {

class Button;
class Text;

class AdsOffLineController : public SingleInstance<AdsOffLineController, PanelInterface> {
    ZR_COMPONENT(AdsOffLineController)
public:
    ZR_INSTANCE_NAME(instance)
    // Seconds of the countdown (scene value) and what is left.
    float time = 5;
    float timing = 0;
    bool isCountDown = false;
    bool success = false;
    Ref<Text> countDownText;
    Ref<Button> closeButton;
    // The close cross, shown once the countdown is over.
    Ref<GameObject> xImage;

    void visit(FieldVisitor& v) override;
    void FixedUpdate() override;
    void Active() override;
    // The close button and the back key: the chapter opens, the music comes back.
    void ClosePanel() override;
    // Opens the premium notice's chapter and records it.
    void GetReward();
    void OnClickCloseBtn();
};

}  // namespace zr
