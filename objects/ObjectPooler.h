#pragma once
// A pool of copies of one template, kept as inactive children. Items are never destroyed; an
// item is free while its object is inactive, and the caller activates what it takes.

#include <vector>

#include "engine/scene/Component.h"

namespace zr {

class ObjectPooler : public Component {
    ZR_COMPONENT(ObjectPooler)
public:
    Ref<GameObject> poolObjects;  // the template
    int poolAmount = 5;
    std::vector<Ref<GameObject>> listPools;

    void visit(FieldVisitor& v) override;
    void Awake() override;
    // The first inactive copy, or a new one appended when all are in use; null without a template.
    GameObject* getPoolObject();
    void DisableAllPool();

private:
    GameObject* MakeCopy();
};

}  // namespace zr
