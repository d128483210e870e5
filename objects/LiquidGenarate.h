#pragma once
// Fills a liquid source with drops: at start it makes _numLiquid copies of the drop template as
// children at its own position (the drops' physics spreads them).

#include "engine/scene/Component.h"

namespace zr {

class LiquidGenarate : public Component {
    ZR_COMPONENT(LiquidGenarate)
public:
    int _numLiquid = 10;
    float _width = 1, _height = 1;  // not used
    Ref<GameObject> _dropTemplate;

    void visit(FieldVisitor& v) override;
    void Start() override;
};

}  // namespace zr
