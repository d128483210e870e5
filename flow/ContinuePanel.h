#pragma once
// The timed family's continue offer: a five-second countdown during which the player may watch
// a rewarded advertisement to revive the people and go on. It answers its callback exactly once:
// true after a watched advertisement, false after the refusal or when the countdown runs out.
// The countdown stands still while an advertisement is asked for and goes on if none was watched.

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class GameObject;
class Image;

class ContinuePanel : public SingleInstance<ContinuePanel> {
    ZR_COMPONENT(ContinuePanel)
public:
    ZR_INSTANCE_NAME(instance)
    // The length of the countdown, seconds of game time.
    static constexpr float kSeconds = 5;
    // The refusal shows while more than this is left (from the first frame on).
    static constexpr float kNoButtonAfter = 3;

    Ref<Image> progressImg;
    Ref<GameObject> noBtn;
    // Seconds left.
    float timer = kSeconds;
    // The countdown runs.
    bool active = false;
    // The answer; called once, then forgotten.
    std::function<void(bool)> callback;

    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    void Update() override;

    // Keeps the callback, starts the countdown, hides the refusal and shows the panel.
    void SetUp(std::function<void(bool)> onAnswer);
    // The continue button: a rewarded advertisement (free with the developer switch).
    void Continue();
    // The refusal: answers false at once.
    void NoThankClick();
    // Hides the panel at once.
    void ClosePanel();
    // The first cut's names (tests and older callers use them).
    void OnClickContinue() { Continue(); }
    void OnClickNoThanks() { NoThankClick(); }

private:
    void Answer(bool yes);
};

}  // namespace zr
