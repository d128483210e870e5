#include "core/SpiderMan.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void SpiderMan::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("startTrans", startTrans);
    v.field("startArm", startArm);
}

void SpiderMan::OnStart() {
    isFinish = false;
}

void SpiderMan::SetUp(bool right) {
    isMove = false;
    isFinish = false;
    isRight = right;
    if (startTrans) transform()->setPosition(startTrans->transform()->position());
    constexpr float s = 0.18962f;
    transform()->setLocalScale({right ? -s : s, s, s});
    gameObject()->SetActive(true);
}

void SpiderMan::MoveFinish(std::function<void(bool)> action) {
    if (isMove) return;
    actionnn = std::move(action);
    isMove = true;
}

Vector3 SpiderMan::ArmPosition() const {
    return startArm ? startArm->transform()->position() : transform()->position();
}

ZR_REGISTER_COMPONENT(SpiderMan);

}  // namespace zr
