#pragma once
// The accessibility panel, opened from the settings panel: reduced motion and the hold as a
// toggle (each a switch), and the text size (three buttons, the chosen one green). A press stores
// the choice and applies it at once; the panel closes back onto the settings panel.

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/SingleInstance.h"
#include "menus/Panel.h"

namespace zr {

class Image;

class AccessibilityPanel : public SingleInstance<AccessibilityPanel, Panel> {
    ZR_COMPONENT(AccessibilityPanel)
public:
    ZR_INSTANCE_NAME(instance)

    // ---- Set in the prefab.
    Ref<Image> reducedMotionSwitch, holdToggleSwitch;
    SpritePtr switchOnSprite, switchOffSprite;
    // Small, normal, large.
    std::vector<Ref<Image>> textSizeButtons;
    SpritePtr selectedSprite, normalSprite;

    void visit(FieldVisitor& v) override;
    void OnDestroy() override;

    // Shows the panel over the settings panel; the back key closes it.
    void Active() override;
    void Deactive() override;
    // Shows every switch and the chosen size as they stand.
    void DisplayButton();

    void OnClickReducedMotion();
    void OnClickHoldToggle();
    // 0 small, 1 normal, 2 large.
    void OnClickTextSize(int size);
    void OnClickClose();

private:
    int changedListener_ = 0;
};

}  // namespace zr
