#pragma once
// The challenge screen: one card per challenge family, each with the player's progress in it.
// A card starts its family's next level, or says how many normal levels open it.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"
#include "engine/time/Coroutine.h"

namespace zr {

class ModeButton;

class ChallengeButtonManager : public SingleInstance<ChallengeButtonManager> {
    ZR_COMPONENT(ChallengeButtonManager)
public:
    ZR_INSTANCE_NAME(instance)
    std::vector<Ref<ModeButton>> listButton;

    void visit(FieldVisitor& v) override;
    // Shows the screen with the top bar's level variant and every card refreshed.
    void Show();
    // Hides the screen on the next frame.
    void Hide();
    void Active() { Show(); }
    void Deactive() { Hide(); }
    // Back home.
    void ToHome();
    void OnBack() { ToHome(); }

private:
    Coroutine HideNextFrame();
};

}  // namespace zr
