#pragma once
// The quit dialog, opened by the back key on the home screen: quit asks the platform to end the
// game (falling back to moving it to the background), cancel closes the dialog. One instance
// (`instance`).

#include "engine/scene/SingleInstance.h"
#include "menus/Panel.h"

namespace zr {

class Exit : public SingleInstance<Exit, Panel> {
    ZR_COMPONENT(Exit)
public:
    ZR_INSTANCE_NAME(instance)

    void visit(FieldVisitor& v) override;
    // Shows the dialog as the quit screen; the back key closes it again.
    void SetUp() override;
    // The quit button: the platform's exit, or the background when it refuses.
    void Quit();
    // The cancel button: hides the dialog at once.
    void OnClose();
    // The back key: the closing animation (at once without one).
    void Deactive() override;
    // The end of the closing animation.
    void ClosePanel();
};

}  // namespace zr
