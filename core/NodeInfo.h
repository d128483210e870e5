#pragma once
// One bend of the rope around an obstacle: which obstacle, where the rope came from, the two
// points the bend put in just before the head, and the contact that made it.

#include "core/ObstanceTag.h"
#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"

namespace zr {

struct NodeInfo {
    // The obstacle the rope bends around.
    Ref<GameObject> obstance;
    // Kept for the shape of the record; the rope never sets it.
    ObstanceTag tag = ObstanceTag::Circle;
    // The fixed point before the free segment when the bend was made.
    Vector2 prePos;
    // The contact point pushed out from the obstacle's outline.
    Vector2 linearPos1;
    // A hair further along the incoming direction, also pushed out; the new free segment starts here.
    Vector2 linearPos2;
    // The contact point used (on the circle when the contact lay inside it).
    Vector2 collisionPosition;
};

}  // namespace zr
