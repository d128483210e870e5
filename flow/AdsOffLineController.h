#pragma once
// The offline notice. First cut: shows and closes; the chapter-notices work builds it.

#include "engine/scene/Component.h"

namespace zr {

class AdsOffLineController : public Component {
    ZR_COMPONENT(AdsOffLineController)
public:
    static inline AdsOffLineController* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    void Active();
    void ClosePanel();
};

}  // namespace zr
