/*
 * Builds two box walls under this object and keeps them at the sides of the camera's view. Start
 * creates them and calls Fit; LateUpdate then compares the camera's current rectangle with the one
 * last fitted and calls Fit again only when they differ. A camera that moves therefore carries the
 * walls along, as does a change of size.
 */
#include "objects/ColliderWithScreenSize.h"

#include "engine/base/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

namespace zr {

void ColliderWithScreenSize::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("colDepth", colDepth);
    v.field("zPosition", zPosition);
}

BoxCollider2D* ColliderWithScreenSize::MakeWall(const char* name) {
    GameObject* go = GameObject::Create(name, gameObject());
    go->setLayer(Layers::NameToLayer("BackGround"));
    return go->AddComponent<BoxCollider2D>();
}

void ColliderWithScreenSize::Start() {
    // A wall that already exists is kept and only fitted again.
    if (!rightCollider) rightCollider = MakeWall("RightCollider");
    if (!leftCollider) leftCollider = MakeWall("LeftCollider");
    Fit();
}

void ColliderWithScreenSize::LateUpdate() {
    Camera* cam = Camera::main();
    if (cam && !(cam->worldRect() == fitted_)) Fit();
}

void ColliderWithScreenSize::Fit() {
    Camera* cam = Camera::main();
    if (!cam) {
        Log::Warning("RENDER: ", gameObject()->path(), ": no main camera to fit the screen walls to");
        return;
    }
    // Remembering the rectangle is what stops LateUpdate from fitting again every frame.
    fitted_ = cam->worldRect();
    screenSize = {fitted_.width * 0.5f, fitted_.height * 0.5f};
    cameraPos = cam->transform()->position();
    Vector3 scale{colDepth, 2 * screenSize.y, colDepth};
    // Half the view plus half the thickness puts the inner face on the edge, taking the box as one
    // unit wide before scaling. A view 10 wide with colDepth 4 gives 5 + 2 = 7, so the right wall
    // spans 5 to 9 from the centre.
    float x = screenSize.x + scale.x * 0.5f;
    Vector2 centre{fitted_.x + screenSize.x, fitted_.y + screenSize.y};
    if (rightCollider) {
        Transform* t = rightCollider->transform();
        t->setLocalScale(scale);
        t->setPosition({centre.x + x, centre.y, zPosition});
    }
    if (leftCollider) {
        Transform* t = leftCollider->transform();
        t->setLocalScale(scale);
        t->setPosition({centre.x - x, centre.y, zPosition});
    }
}

ZR_REGISTER_COMPONENT(ColliderWithScreenSize);

}  // namespace zr
