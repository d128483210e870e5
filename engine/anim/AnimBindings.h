#pragma once
// Finds what a colour or sprite track of an object writes to: the first component deriving from
// AnimTarget, else the first component an adapter accepts. Adapters let the drawing layer's
// renderers take colour and sprite tracks without knowing the animator.

#include <functional>
#include <string>

#include "engine/base/Math.h"

namespace zr {

class Component;
class GameObject;

class AnimBindings {
public:
    // An adapter answers for the components it knows (false for any other). It is called with a
    // value to write, or with a place to read into (the other pointer null).
    using ColorAdapter = std::function<bool(Component&, const Color* write, Color* read)>;
    using SpriteAdapter = std::function<bool(Component&, const std::string* write, std::string* read)>;
    // Adds an adapter for the whole run (engine start-up code registers them once).
    static void AddColorAdapter(ColorAdapter adapter);
    static void AddSpriteAdapter(SpriteAdapter adapter);

    // Writes to, or reads from, the object's colour or sprite target; false when it has none.
    static bool WriteColor(GameObject* go, const Color& c);
    static bool ReadColor(GameObject* go, Color& out);
    static bool WriteSprite(GameObject* go, const std::string& name);
    static bool ReadSprite(GameObject* go, std::string& out);
};

}  // namespace zr
