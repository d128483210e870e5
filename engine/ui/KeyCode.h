#pragma once
// Keys the game and its developer tools read. Escape is also the phone's back key.

#include "engine/scene/Fields.h"

namespace zr {

enum class KeyCode {
    None,
    Escape,  // the back key
    Return,
    Backspace,
    Tab,
    Space,
    Delete,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// Name of a key as scripts write it ("Escape", "Back", "C", "F1", "Alpha3"); KeyCode::None if unknown.
KeyCode KeyFromName(const std::string& name);
const char* KeyName(KeyCode key);

}  // namespace zr
