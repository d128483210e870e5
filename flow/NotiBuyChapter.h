#pragma once
// The premium chapter notice. First cut: shows which chapter waits and goes home; its countdown
// and rewarded unlock come with the chapter-notices work.

#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class NotiBuyChapter : public SingleInstance<NotiBuyChapter> {
    ZR_COMPONENT(NotiBuyChapter)
public:
    ZR_INSTANCE_NAME(instance)
    int chap = 11;
    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    void Active();
    void Hide();
    // Prepares the in-game form of the notice.
    void DisplayInGame() {}
    void OnClickHome();
};

}  // namespace zr
