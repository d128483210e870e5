// Colour and sprite tracks on the drawing layer's components: sprites, lines and world text in
// the world, images and texts on the canvas. Registered once at start-up; each adapter answers
// only for its own component type. A sprite track names art as Sprites does ("ui/star").

#include "engine/anim/AnimBindings.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace zr {

namespace {

bool ColorOf(Component& c, const Color* write, Color* read) {
    Color* slot = nullptr;
    if (auto* s = dynamic_cast<SpriteRenderer*>(&c))
        slot = &s->color;
    else if (auto* g = dynamic_cast<Graphic*>(&c))
        slot = &g->color;
    else if (auto* t = dynamic_cast<TextMesh*>(&c))
        slot = &t->color;
    if (slot) {
        if (write)
            *slot = *write;
        else
            *read = *slot;
        return true;
    }
    // A line takes one colour along its whole length.
    if (auto* l = dynamic_cast<LineRenderer*>(&c)) {
        if (write)
            l->startColor = l->endColor = *write;
        else
            *read = l->startColor;
        return true;
    }
    return false;
}

bool SpriteOf(Component& c, const std::string* write, std::string* read) {
    SpritePtr* slot = nullptr;
    if (auto* s = dynamic_cast<SpriteRenderer*>(&c))
        slot = &s->sprite;
    else if (auto* i = dynamic_cast<Image*>(&c))
        slot = &i->sprite;
    if (!slot) return false;
    if (write) {
        // Missing art is reported by Sprites and shows as its placeholder.
        *slot = write->empty() ? nullptr : Sprites::Get(*write);
        return true;
    }
    *read = *slot ? (*slot)->name() : std::string();
    return true;
}

[[maybe_unused]] const bool kRegistered = [] {
    AnimBindings::AddColorAdapter(ColorOf);
    AnimBindings::AddSpriteAdapter(SpriteOf);
    return true;
}();

}  // namespace

}  // namespace zr
