#pragma once
// One star of the win panel's row. Its own appearance animation calls Sound, HideFadedStar and
// Active at its key moments; Active then shows the next star of the win or, after the last one,
// starts the panel's coin display, so the stars appear one after the other.

#include "engine/scene/Component.h"

namespace zr {

class Animator;
class GameObject;

class StarImgWinGame : public Component {
    ZR_COMPONENT(StarImgWinGame)
public:
    // The star's place in the row, 1 to 3.
    int idStar = 1;
    Ref<StarImgWinGame> next;
    // Its animation (the bool "Activated" makes it glow); the star's own Animator when not set.
    Ref<Animator> anim;
    // The grey star behind it.
    Ref<GameObject> fadedStar;

    void visit(FieldVisitor& v) override;
    void Awake() override;

    // The star has landed: glow, play the star particles here, then the next star or the coins.
    void Active();
    // The star sound.
    void Sound();
    // Switches the grey star behind this one off.
    void HideFadedStar();
};

}  // namespace zr
