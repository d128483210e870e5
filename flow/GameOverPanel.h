#pragma once
// The lose panel ("TRY AGAIN") with replay and skip. First cut: shows itself and replays or
// skips; its animations and the skip's advertisement come with the end-panels work.

#include "engine/scene/Component.h"

namespace zr {

class GameOverPanel : public Component {
    ZR_COMPONENT(GameOverPanel)
public:
    static inline GameOverPanel* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    void Active();
    void Deactive();
    void OnClickReplay();
    // Skips the level (for a rewarded advertisement; free with the developer switch).
    void OnClickSkip();
};

}  // namespace zr
