#pragma once
// The next-chapter notice at the end of a chapter whose next chapter is not premium: the next
// chapter opens the moment it shows; it names both chapters, shows the finished one's stars and
// starts the next level, once, whether by its button or the end of its closing animation.

#include "engine/scene/GameObject.h"
#include "engine/scene/SingleInstance.h"
#include "menus/PanelInterface.h"

namespace zr {

class Text;

class NotiNextChapter : public SingleInstance<NotiNextChapter, PanelInterface> {
    ZR_COMPONENT(NotiNextChapter)
public:
    ZR_INSTANCE_NAME(instance)
    // The chapter being opened.
    int chap = 2;
    Ref<Text> currentChapterTmp, nextChapterTmp, starTmp;
    Ref<GameObject> donateBtn;

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void LateUpdate() override;
    void Active() override;
    void OnClickStartNowBtn();
    // The donate button: a rewarded advertisement, thanked with a message.
    void WatchAd();
    void ClosePanel() override;
    void OnClose();
    // The level was started from this showing.
    bool levelStarted() const { return levelStarted_; }

private:
    void StartNext();
    bool isWaiting = false;
    bool levelStarted_ = false;
};

}  // namespace zr
