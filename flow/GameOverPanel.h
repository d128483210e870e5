#pragma once
// The lose panel: "TRY AGAIN", with a replay button and a skip button paid by a rewarded
// advertisement (free with the developer switch). One instance (`instance`, the first created).

#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class GameObject;
class Text;

class GameOverPanel : public SingleInstance<GameOverPanel> {
    ZR_COMPONENT(GameOverPanel)
public:
    ZR_INSTANCE_NAME(instance)

    Ref<GameObject> replayButton, skipButton;
    Ref<Text> levelText;

    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    // Shows the panel over the lost level and hides the in-game screen.
    void Active();
    void Deactive();
    // Starts the level over.
    void OnClickReplayButton();
    // Skips the level for a watched advertisement: marked skipped, stored as the mode's current
    // level, counted, and play moves on. Not watched: nothing happens.
    void OnClickSkipButton();
    // The first cut's names (tests and older callers use them).
    void OnClickReplay() { OnClickReplayButton(); }
    void OnClickSkip() { OnClickSkipButton(); }

private:
    void Skip();
};

}  // namespace zr
