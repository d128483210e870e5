#pragma once
// What a pointer callback (OnPointerDown/Drag/Up/Click) learns about the pointer: where it is on
// the screen and in the world, where it was pressed, and which objects are involved.

#include "engine/base/Math.h"
#include "engine/scene/Object.h"

namespace zr {

class GameObject;

struct PointerEvent {
    Vector2 position;         // screen pixels from the bottom-left corner
    Vector2 delta;            // movement since the previous event, pixels
    Vector2 pressPosition;    // where the press began, pixels
    Vector3 worldPosition;    // position through the main camera (z = 0)
    int pointerId = 0;        // the mouse and the first touch are one pointer: 0
    Ref<GameObject> pressed;  // the object that got the press
    Ref<GameObject> over;     // the topmost handling object under the pointer now (may be null)
};

}  // namespace zr
