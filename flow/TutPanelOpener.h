#pragma once
// The control in the first level that opens the level's tutorial card (the application
// controller's `tutlv1`) the first time the level is played on this installation, and closes it
// again if the level goes while the card is still up.

#include <string>

#include "engine/scene/Component.h"

namespace zr {

class TutPanelOpener : public Component {
    ZR_COMPONENT(TutPanelOpener)
public:
    void visit(FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;

    // The preference that records the card was shown (0 or absent: not yet).
    std::string s;

private:
    bool opened_ = false;
};

}  // namespace zr
