#pragma once
// Developer capture tool for taking pictures of every level on a desktop build (only while the
// developer switch is on): F1 a screenshot of width x height, F2 automatic mode off, F3 on, F4
// teleports the people. In automatic mode each level is pictured once `timeScreenshot` seconds in
// and the next level starts `timeDelay` seconds later, up to 192 levels.

#include "engine/scene/Component.h"

namespace zr {

class GameHandler : public Component {
    ZR_COMPONENT(GameHandler)
public:
    int width = 1080;
    int height = 1920;
    float timeDelay = 1.0f;
    float timeScreenshot = 2.0f;
    bool isAuto = false;
    // Levels moved on to in automatic mode.
    int count = 0;

    void visit(FieldVisitor& v) override;
    void Update() override;
    // Writes shot-<family>-<level>[-n].png into the data folder; false when it could not.
    bool TakeScreenshot();

private:
    int shotLevel_ = -1;
    double levelStart_ = 0;
    double nextAt_ = -1;
    int lastLevel_ = -1;
    int shots_ = 0;
};

}  // namespace zr
