#pragma once
// The coming-soon notice after the last level of a family. First cut: shows and goes home; its
// look comes with the chapter-notices work.
#include "core/GameMode.h"

#include "engine/scene/Component.h"

namespace zr {

class NotiComingSoon : public Component {
    ZR_COMPONENT(NotiComingSoon)
public:
    static inline NotiComingSoon* instance = nullptr;
    GameMode mode = GameMode::Normal;
    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    void SetUp(GameMode mode);
    void Hide();
    void OnClickHome();
};

}  // namespace zr
