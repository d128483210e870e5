/*
 * Moves a colour or picture name to or from whichever component of an object accepts it. The four
 * public calls share one search, Apply, and tell it the direction by which of the two pointers is
 * set. Adapters registered earlier sit in function-local lists, built on first use, so
 * registration works even during static initialisation.
 */
#include "engine/anim/AnimBindings.h"

#include <vector>

#include "engine/anim/AnimTarget.h"
#include "engine/scene/GameObject.h"

namespace zr {

namespace {
std::vector<AnimBindings::ColorAdapter>& ColorAdapters() {
    static std::vector<AnimBindings::ColorAdapter> list;
    return list;
}
std::vector<AnimBindings::SpriteAdapter>& SpriteAdapters() {
    static std::vector<AnimBindings::SpriteAdapter> list;
    return list;
}

// Direct targets first, then adapters, each over the object's components in order.
template <class V>
bool Apply(GameObject* go, const V* write, V* read, bool (*direct)(AnimTarget&, const V*, V*),
           const std::vector<std::function<bool(Component&, const V*, V*)>>& adapters) {
    if (!go) return false;
    for (const auto& c : go->components()) {
        if (c->pendingDestroy()) continue;
        // A target that answers false does not end the search, so a component without a colour
        // lets a later one take the value.
        if (auto* t = dynamic_cast<AnimTarget*>(c.get()); t && direct(*t, write, read)) return true;
    }
    // Registration order outranks component order here: with adapters A then B, and components X
    // (taken by B) then Y (taken by A), Y gets the value.
    for (const auto& adapter : adapters)
        for (const auto& c : go->components())
            if (!c->pendingDestroy() && adapter(*c, write, read)) return true;
    return false;
}

bool DirectColor(AnimTarget& t, const Color* write, Color* read) {
    // Relies on exactly one pointer being set: read is dereferenced whenever write is null.
    return write ? t.SetAnimatedColor(*write) : t.GetAnimatedColor(*read);
}
bool DirectSprite(AnimTarget& t, const std::string* write, std::string* read) {
    return write ? t.SetAnimatedSprite(*write) : t.GetAnimatedSprite(*read);
}
}  // namespace

void AnimBindings::AddColorAdapter(ColorAdapter adapter) {
    ColorAdapters().push_back(std::move(adapter));
}
void AnimBindings::AddSpriteAdapter(SpriteAdapter adapter) {
    SpriteAdapters().push_back(std::move(adapter));
}

bool AnimBindings::WriteColor(GameObject* go, const Color& c) {
    return Apply<Color>(go, &c, nullptr, DirectColor, ColorAdapters());
}
bool AnimBindings::ReadColor(GameObject* go, Color& out) {
    return Apply<Color>(go, nullptr, &out, DirectColor, ColorAdapters());
}
bool AnimBindings::WriteSprite(GameObject* go, const std::string& name) {
    return Apply<std::string>(go, &name, nullptr, DirectSprite, SpriteAdapters());
}
bool AnimBindings::ReadSprite(GameObject* go, std::string& out) {
    return Apply<std::string>(go, nullptr, &out, DirectSprite, SpriteAdapters());
}

}  // namespace zr
