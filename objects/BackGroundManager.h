#pragma once
// The level backgrounds: one picture per chapter (home and premium variants). First cut: keeps
// the index asked for; the effects work draws the variants.

#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class BackGroundManager : public SingleInstance<BackGroundManager> {
    ZR_COMPONENT(BackGroundManager)
public:
    ZR_INSTANCE_NAME(instance)
    int index = 0;
    bool premium = false;
    bool home = true;
    // The seasonal event layer is shown (home turns it on, a level's HUD turns it off).
    bool eventShown = false;
    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    void SetGameBG(int index, bool premium, bool home);
    // Shows or hides the seasonal event layer over the level background.
    void EnableEventBg() { eventShown = true; }
    void DisableEventBg() { eventShown = false; }
};

}  // namespace zr
