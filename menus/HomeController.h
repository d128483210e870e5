#pragma once
// The home screen. Placeholder until the home-screen work: the title, a play button that starts
// the next normal level to play, and a chapters button.

#include "core/ICleanable.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class Text;

class HomeController : public SingleInstance<HomeController>, public ICleanable {
    ZR_COMPONENT(HomeController)
public:
    ZR_INSTANCE_NAME(instance)
    // The top part (title), hidden while a level plays.
    Ref<GameObject> top;
    Ref<Text> playText;

    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    void Clean() override {}
    // Shows home with the next level to play on its play button.
    void SetUp();
    void Show() { gameObject()->SetActive(true); }
    void Hide() { gameObject()->SetActive(false); }
    void HideTop();
    void OnShowBanner() {}
    void OnHideBanner() {}
    // The next normal level to play: the stored current level + 1, at most the family's last.
    static int NextLevelToPlay();
    void OnClickPlay();
    void OnClickChapters();
};

}  // namespace zr
