#pragma once
// Pointer and key input. Mouse and touch are one pointer. Each frame's input stage applies the
// queued events in order: a press goes to every pointer-handling component of the topmost object
// under the pointer (UI elements first, then world objects by their colliders, through the
// world picker); moves and the release go to the object that got the press wherever the pointer
// is then; a release over that same object is also a click. A UI element that takes presses
// keeps them from what lies below even with no handler. Polling (position, pressed or released
// this frame, held, keys) reads the state after the input stage. Screen points are pixels from
// the bottom-left corner.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/ui/KeyCode.h"
#include "engine/ui/PointerEvent.h"

union SDL_Event;

namespace zr {

class GameObject;
class Graphic;
class InputField;

class Input {
public:
    // Hooks the input stage into the frame loop (once; safe to call again).
    static void Install();
    // Forgets pointer, key and queue state (tests, scene resets). The world picker stays.
    static void Reset();

    // Window events (pointer in window points, keys, typed text).
    static void HandleSdlEvent(const SDL_Event& e);
    // Queued input from scripts and tests, applied at the next input stage in call order.
    static void SimulatePointerDown(Vector2 screen);
    static void SimulatePointerMove(Vector2 screen);
    static void SimulatePointerUp(Vector2 screen);
    // Mouse wheel notches (x right, y away from the player), as one turn.
    static void SimulateScroll(Vector2 notches);
    static void SimulateKey(KeyCode key, bool down);
    // A key pressed and released (down this frame, up the next).
    static void SimulateKeyTap(KeyCode key);
    static void SimulateText(const std::string& utf8);
    // A game controller's left stick held in a direction (-1..1 each way, y up); zero lets go.
    static void SimulateStick(Vector2 direction);

    // ---- Polling.
    static Vector3 mousePosition();
    // Button 0 is the pointer (left mouse button or touch); 1 right, 2 middle.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static int touchCount();
    // Wheel notches turned this frame (y > 0: away from the player).
    static Vector2 mouseScrollDelta();
    // The held press stops being anyone's: its object gets its release now (no click), and the
    // real release later goes to nobody. A scroll view takes over a drag begun on a button.
    static void CancelPress();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    // The left stick of a game controller, -1..1 each way (y up); zero at rest or without one.
    // Its buttons arrive as keys: d-pad as the arrows, A as Return, B and Back as Escape, X as
    // Space.
    static Vector2 stick();
    // Text typed this frame (UTF-8).
    static const std::string& inputString();

    // ---- Routing.
    // Objects whose colliders lie under a world point, topmost first (installed by the physics layer).
    using WorldPicker = std::function<std::vector<GameObject*>(Vector2 world)>;
    static void SetWorldPicker(WorldPicker picker);
    struct Target {
        GameObject* object = nullptr;  // the object whose handlers get the press (null: none)
        Graphic* graphic = nullptr;    // the UI element hit, when the UI took the press
        bool ui = false;
    };
    // Where a press at a screen point would go, without pressing.
    static Target Pick(Vector2 screen);
    static bool IsPointerOverUI(Vector2 screen);
    // The object holding the current press (null when none, or when the UI swallowed it).
    static GameObject* pressedObject();
    // Where an object shows on screen: the centre of a UI element's rectangle, or a world
    // object's position through the main camera. Scripts tap objects by name through this.
    static bool ScreenPointOf(const GameObject* go, Vector2& out);
    // Screen point turned into the world through the main camera (z = 0).
    static Vector3 ScreenToWorld(Vector2 screen);

    // ---- Text entry (InputField).
    static void BeginTextInput(InputField* field);
    static void EndTextInput(InputField* field);
};

}  // namespace zr
