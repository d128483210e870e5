#pragma once
// Invisible walls just outside the left and right edges of what the main camera shows, on the
// layer "BackGround": people, balls and blocks stay on screen and beams end at the edge. The
// walls follow the visible area as the screen changes size or shape. One instance (`Instance`).

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class BoxCollider2D;
class Camera;

class ColliderWithScreenSize : public SingleInstance<ColliderWithScreenSize> {
    ZR_COMPONENT(ColliderWithScreenSize)
public:
    ZR_INSTANCE_NAME(Instance)

    float colDepth = 4;  // wall thickness, world units
    float zPosition = 0;
    Vector2 screenSize;                              // half the visible width and height, world units
    Ref<BoxCollider2D> topCollider, bottomCollider;  // not made: people leave at the top and bottom
    Ref<BoxCollider2D> leftCollider, rightCollider;
    Vector3 cameraPos;

    void visit(FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;

    // Measures the visible area again and moves the walls to its edges.
    void Fit();

private:
    BoxCollider2D* MakeWall(const char* name);
    Rect fitted_{};
};

}  // namespace zr
