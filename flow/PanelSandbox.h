#pragma once
// Looks after the end panels in their sandbox scene (assets/scenes/panels_sandbox.json): shows the
// lose panel, the continue offer, the three-star offer (one star, then two) and the pause panel
// one after another, each for `period` seconds of real time, so each can be looked at and
// photographed without playing a level to that end (`--frames` picks the moment).

#include "engine/scene/Component.h"

namespace zr {

class PanelSandbox : public Component {
    ZR_COMPONENT(PanelSandbox)
public:
    static constexpr int kForms = 5;

    // Seconds each panel stays; 0 keeps the first one.
    float period = 3;
    // The panel shown first: 0 lose, 1 continue, 2 three stars for 1, 3 for 2, 4 pause.
    int first = 0;

    void visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void ShowForm(int form);

private:
    void HideAll();
    int shown_ = -1;
    double startedAt_ = 0;
};

}  // namespace zr
