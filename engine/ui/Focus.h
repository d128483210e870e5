#pragma once
// Menus without a pointer: a visible focus ring on one button, moved by the arrow keys (a game
// controller's d-pad arrives as the arrows) to the nearest shown button in that direction, and
// Tab to the next one; Return (the controller's A) clicks it. Escape stays the back key. Only
// buttons a tap could reach count: shown, interactable and not covered by another element, so a
// popup keeps the focus inside itself. One navigator per scene (on an object that stays active).

#include <functional>

#include "engine/ui/Graphic.h"

namespace zr {

class Button;

class FocusNavigator : public Component {
    ZR_COMPONENT(FocusNavigator)
public:
    void Update() override;
    void OnDestroy() override;

    // While this answers true the arrows belong to something else (steering in play); Tab and
    // Return still move and press the focus. Null: never.
    static void SetArrowsTaken(std::function<bool()> taken);
    // The focused button, or null (none yet, or it can no longer be reached).
    static Button* focused();
    // Focus on that button (it must be reachable); false when it is not.
    static bool Focus(Button* button);
    // Whether a tap could reach the button now.
    static bool Reachable(const Button* button);
};

// The ring drawn around the focused button: a thick ink outline with a bright inner stroke, read
// on any background and by its shape. Made by the navigator as a child of the focused button.
class FocusRing : public Graphic {
    ZR_COMPONENT(FocusRing)
public:
    FocusRing() { raycastTarget = false; }
    void DrawGraphic(DrawContext& ctx, float alpha) override;
    bool Raycast(Vector2) const override { return false; }
};

}  // namespace zr
