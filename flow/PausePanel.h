#pragma once
// The pause panel. First cut: continue and home; its switches and animations come with the
// end-panels work.

#include "engine/scene/Component.h"

namespace zr {

class PausePanel : public Component {
    ZR_COMPONENT(PausePanel)
public:
    static inline PausePanel* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    void Active();
    // Closes the panel and resumes the level.
    void ReturnGame();
    // Leaves the level for home.
    void MoveToHome();
};

}  // namespace zr
