#pragma once
// The coming-soon notice after the last level of a family. First cut: shows and goes home; its
// look comes with the chapter-notices work.
#include "services/GameMode.h"

#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class NotiComingSoon : public SingleInstance<NotiComingSoon> {
    ZR_COMPONENT(NotiComingSoon)
public:
    ZR_INSTANCE_NAME(instance)
    GameMode mode = GameMode::Normal;
    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    void SetUp(GameMode mode);
    void Hide();
    void OnClickHome();
};

}  // namespace zr
