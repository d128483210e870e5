#pragma once
// The coming-soon notice after the last level of a family: the normal family waits for more
// levels; a challenge family offers the next normal level instead.

#include "engine/scene/GameObject.h"
#include "engine/scene/SingleInstance.h"
#include "menus/PanelInterface.h"
#include "services/GameMode.h"

namespace zr {

class Text;

class NotiComingSoon : public SingleInstance<NotiComingSoon, PanelInterface> {
    ZR_COMPONENT(NotiComingSoon)
public:
    ZR_INSTANCE_NAME(instance)
    GameMode mode = GameMode::Normal;
    Ref<Text> okText;

    void visit(FieldVisitor& v) override;
    using PanelInterface::SetUp;
    // Fills the notice for the family that ran out of levels and shows it.
    void SetUp(GameMode mode);
    // The main button: for the normal family it closes; for a challenge it plays normal mode.
    void OnClickMain();
    void OnClickOK();
    void OnClickOkButton();
    void ClosePanel() override;
    void OnClickHome();
};

}  // namespace zr
