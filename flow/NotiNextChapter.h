#pragma once
// The next-chapter notice shown at the end of a chapter. First cut: shows the chapter it opens
// and plays it; its look comes with the chapter-notices work.

#include "engine/scene/Component.h"

namespace zr {

class NotiNextChapter : public Component {
    ZR_COMPONENT(NotiNextChapter)
public:
    static inline NotiNextChapter* instance = nullptr;
    int chap = 2;
    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    void Active();
    void OnClickPlay();
};

}  // namespace zr
