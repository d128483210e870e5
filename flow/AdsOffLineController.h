#pragma once
// The offline notice. First cut: shows and closes; the chapter-notices work builds it.

#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class AdsOffLineController : public SingleInstance<AdsOffLineController> {
    ZR_COMPONENT(AdsOffLineController)
public:
    ZR_INSTANCE_NAME(instance)

    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    void Active();
    void ClosePanel();
};

}  // namespace zr
