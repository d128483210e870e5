#pragma once
// The next-chapter notice shown at the end of a chapter. First cut: shows the chapter it opens
// and plays it; its look comes with the chapter-notices work.

#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class NotiNextChapter : public SingleInstance<NotiNextChapter> {
    ZR_COMPONENT(NotiNextChapter)
public:
    ZR_INSTANCE_NAME(instance)
    int chap = 2;
    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    void Active();
    void OnClickPlay();
};

}  // namespace zr
