#pragma once
// A breakable glass, tea cup, cup or bottle: a loose body that shatters into its shards when its
// body or foot (BodyController, FootGlassController) reports a hard enough impact. In a level that
// requires nobody, breaking it wins the level. Shows a hint the first time each kind appears.

#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace zr {

class Rigidbody2D;

class GlassController : public Component {
    ZR_COMPONENT(GlassController)
public:
    // The shards a glass needs at least (its prefab holds this many under "Pieces").
    static constexpr int kPieces = 7;

    // The intact drawing: its children 0 and 1 hide on the break.
    Ref<GameObject> glass;
    // The shards, inactive until the break; each has its own body.
    std::vector<Ref<GameObject>> listPiece;
    // The push each shard gets along the break's direction.
    float force = 0;
    bool isBreak = false;
    Ref<GameObject> tut;
    bool isGlass = false;
    bool isTeaCup = false;
    bool isCup = false;
    bool isBottle = false;
    Ref<Rigidbody2D> rigid;

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    // Shatters towards dir (a unit vector, or zero for no push): hides the drawing, turns off
    // the glass's own colliders, stops its body and frees the shards.
    void GlassBreak(Vector2 dir);
    // Shows the hint when this kind has never been shown before, and remembers that it has.
    void DisplayTut();

    // ---- For the body and foot colliders.
    void HideTut();
    // isBreak, then GlassBreak along the body's current motion.
    void Break();
    // Break, the break sound, then the win check.
    void BreakAndCheckWin();
    // A level that requires nobody is won now (the game controller takes it from here).
    static void WinCheck();
    // True in a level in play whose required-people count is 0.
    static bool RequiresNobody();
    // 0.5 x mass x speed squared.
    static float Energy(float mass, Vector2 velocity) { return 0.5f * mass * velocity.sqrMagnitude(); }
};

}  // namespace zr
