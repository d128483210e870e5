#pragma once
// A key that holds its door open while the rope lies across it: the rope's trigger entering the
// key's trigger unlocks the door, leaving it locks the door again. The key sits on the "Key"
// layer, which meets only the rope's trigger (assets/prefabs/LAYERS.md).

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace zr {

class Door;
class SpriteRenderer;

class Key : public Component {
    ZR_COMPONENT(Key)
public:
    // The door this key opens; may be empty (the key only logs).
    Ref<Door> targetDoor;
    Ref<SpriteRenderer> keySpr;
    // 0 locked, 1 unlocked.
    std::vector<SpritePtr> sprites;
    // Shown while locked (the padlock).
    Ref<GameObject> lockEffect;
    // The rope lies across the key.
    bool isUnlocking = false;

    void visit(FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

private:
    void Show(bool unlocked);
};

}  // namespace zr
