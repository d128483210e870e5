#pragma once
// A loose block of a level: a rigid body with a sprite that falls under normal gravity or under
// a gravity of its own (up, left or right, with its texture drifting while it flies), floats or
// sinks in water by its material, and can get a one-time push at start.

#include "engine/base/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

namespace zr {

class Rigidbody2D;
class SpriteRenderer;

// The block's look; nothing branches on it.
enum class BlockType {
    Default = 0,
    BrownWood = 1,
    Yellow = 2,
    Orange = 3,
    BlueBery = 4,
    Green = 5,
    Lavender = 6,
    Red = 7,
    Grass = 8,
    Brown = 9,
    Wood = 10
};
// What the block is made of: decides how it behaves in water.
enum class BlockMaterial { Metal = 0, Plastic = 1, Wood = 2 };

template <>
struct EnumNames<BlockType> {
    static constexpr const char* kNames[] = {"Default",  "BrownWood", "Yellow", "Orange", "BlueBery", "Green",
                                             "Lavender", "Red",       "Grass",  "Brown",  "Wood"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 11;
};
template <>
struct EnumNames<BlockMaterial> {
    static constexpr const char* kNames[] = {"Metal", "Plastic", "Wood"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 3;
};

class Block : public Component {
    ZR_COMPONENT(Block)
public:
    enum class GravityType { Up = 0, Down = 1, Left = 2, Right = 3 };
    // The tag of the water volume that sinks or floats blocks.
    static constexpr const char* kUnderwaterTag = "Underwater";
    // World units per second squared, the pull of a block's own gravity.
    static constexpr float kGravity = 9.81f;

    // Authored as "blockType" ("type" names the component in data files).
    BlockType type = BlockType::Default;
    bool isCutable = true;
    bool canMakeSound = false;
    // True once Start found a gravity other than Down.
    bool isEffectByCustomGravity = false;
    GravityType gravityType = GravityType::Down;
    Ref<Rigidbody2D> rb2d;
    Ref<Transform> _transform;
    // The block's own gravity acceleration (world units per second squared).
    Vector3 newGravity{};
    // A floating icon and its drift: authored for the look, read by no behaviour.
    Ref<GameObject> floatIcon;
    Vector3 floatVector{};
    // May be null: a block without a sprite is accepted.
    Ref<SpriteRenderer> sr;
    BlockMaterial material = BlockMaterial::Plastic;
    // A push given once at start (world units per second; degrees per second), then zeroed.
    Vector3 initVelocity{};
    float initAngularVelocity = 0;
    // The texture drift of a block under its own gravity, in texture heights.
    Vector2 scrollVel{};
    float scrollSpeed = 0.1f;
    // The shared material whose texture drifts: every block with it drifts together.
    MaterialPtr flyMat;
    bool canDropSFX = true;

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    // Adds the block's own gravity and drifts its texture (custom gravity only).
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

    void SetBody(Rigidbody2D* body);
    Rigidbody2D* GetBody() const;
    // Puts the body back into the simulation.
    void Wake();
    // Deactivates the block 0.1 s of game time from now.
    void Destroy();
    void DelayDestroy();
    // Deactivates the block after delay seconds of game time.
    void DelayDeactive(float delay);
    void Active();
    void Deactive();
    // In water: drag, angular drag and gravity scale by material (metal sinks, plastic hovers,
    // wood rises). Out of it: no drag, angular drag 0.05, the gravity scale the water gave.
    void Watered();
    void ExitWater();
    void DropTimerReset() { canDropSFX = true; }

private:
    // Holds the body out of the simulation until the first frame the game is not paused.
    Coroutine WaitForUnpause();
};

template <>
struct EnumNames<Block::GravityType> {
    static constexpr const char* kNames[] = {"Up", "Down", "Left", "Right"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 4;
};

}  // namespace zr
