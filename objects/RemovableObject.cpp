#include "objects/RemovableObject.h"

#include <algorithm>

#include "core/GameplayController.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "objects/AnimObject.h"
#include "objects/ObjectPooler.h"

namespace zr {

void RemovableObject::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("action", action);
    v.op("OnActiveErase", this, &RemovableObject::OnActiveErase);
    v.op("OnDeactiveErase", this, &RemovableObject::OnDeactiveErase);
    v.op("DeactiveObject", this, &RemovableObject::DeactiveObject);
}

void RemovableObject::OnEnable() {
    GameplayController* gc = GameplayController::instance;
    if (!gc) return;
    gc->listRemovableObjectInLevel.push_back(this);
    eraseSub_ = gc->onErase.Add([this] { OnActiveErase(); });
    deactiveSub_ = gc->onDeactiveErase.Add([this] { OnDeactiveErase(); });
}

void RemovableObject::OnDisable() {
    isActive = false;
    GameplayController* gc = GameplayController::instance;
    if (!gc) return;
    std::erase(gc->listRemovableObjectInLevel, this);
    gc->onErase.Remove(eraseSub_);
    gc->onDeactiveErase.Remove(deactiveSub_);
}

void RemovableObject::HideObject(std::function<void()> done) {
    action.Invoke();
    Ref<RemovableObject> self = this;
    auto finish = [self, done] {
        if (done) done();
        if (self) self->DeactiveObject();
    };
    GameplayController* gc = GameplayController::instance;
    GameObject* fx = gc && gc->erasePooler ? gc->erasePooler->getPoolObject() : nullptr;
    AnimObject* anim = fx ? fx->GetComponent<AnimObject>() : nullptr;
    if (!anim) {
        finish();
        return;
    }
    anim->SetActionOnHide(finish);
    Vector3 p = transform()->position();
    fx->transform()->setPosition({p.x, p.y, -3});
    fx->SetActive(true);
}

void RemovableObject::DeactiveObject() {
    gameObject()->SetActive(false);
}

ZR_REGISTER_COMPONENT(RemovableObject);

}  // namespace zr
