/*
 * Builds its copies in Awake through MakeCopy; getPoolObject reuses an idle one or calls MakeCopy
 * again, so the list grows with peak demand and does not shrink.
 */
#include "objects/ObjectPooler.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Instantiate.h"

namespace zr {

void ObjectPooler::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("poolObjects", poolObjects);
}

void ObjectPooler::Awake() {
    // Overwrites any value set earlier, so a pool starts with 5 copies.
    poolAmount = 5;
    if (!poolObjects) {
        Log::Error("ENGINE: pool ", gameObject()->path(), " has no template");
        return;
    }
    for (int i = 0; i < poolAmount; ++i) MakeCopy();
}

GameObject* ObjectPooler::MakeCopy() {
    if (!poolObjects) return nullptr;
    auto copy = CloneTree(poolObjects.get());
    // Switched off before it joins the pool's children, so it enters as a free item.
    copy->SetActive(false);
    GameObject* raw = gameObject()->AddChild(std::move(copy));
    listPools.emplace_back(raw);
    return raw;
}

GameObject* ObjectPooler::getPoolObject() {
    // Taking an item does not mark it: until the caller activates it, a second call returns the
    // same one.
    for (auto& item : listPools)
        if (item && !item->activeSelf()) return item.get();
    return MakeCopy();
}

void ObjectPooler::DisableAllPool() {
    for (auto& item : listPools)
        if (item) item->SetActive(false);
}

ZR_REGISTER_COMPONENT(ObjectPooler);

}  // namespace zr
