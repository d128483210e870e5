#pragma once
// The knock of a block: plays the object-on-object sound when a contact begins with another
// block or with the ground (objects tagged "Block" or "Ground").

#include "engine/scene/Component.h"

namespace zr {

class BlockController : public Component {
    ZR_COMPONENT(BlockController)
public:
    void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace zr
