#pragma once
// The single popup for short messages, in three forms: plain (title and message), the free-trial
// form with a skin preview, and the challenge form with a play button that starts the next normal
// level. While it is shown the back key is off; when it hides the back key comes back, or, when
// the three-star offer is open behind it, that offer's countdown resumes instead.

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/CallList.h"
#include "menus/PanelInterface.h"
#include "services/LanguageComponent.h"

namespace zr {

class GameObject;
class Image;
class Text;

class MessageController : public PanelInterface {
    ZR_COMPONENT(MessageController)
public:
    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- Parts of the popup (set in its prefab).
    Ref<Text> titleText;
    // Only one of the two message texts shows: the rich one (colour and size tags) or the plain.
    Ref<Text> messageText;
    Ref<Text> messageTextPlain;
    // The first OK button is used alone; the second sits beside the play button.
    Ref<GameObject> okButton;
    Ref<GameObject> okButton2;
    Ref<GameObject> playButton;
    Ref<Text> playText;
    Ref<GameObject> shopButton;
    Ref<Image> skinPreview;
    // Skin preview pictures, indexed by skin id.
    std::vector<SpritePtr> listSkinSprite;
    // What the play button starts after the popup closes (the scene wires the challenge screen's
    // hide and play-now here).
    CallList playNormalMode;

    using PanelInterface::SetUp;
    // Plain form: title and rich message; only the first OK button.
    void SetUp(const TextKey& title, const TextKey& message);
    // Free-trial form: title and plain message, the first OK button and the preview of skinId
    // (an id without a picture hides the preview, with a log line).
    void SetUp(const TextKey& title, const TextKey& message, int skinId);
    // Challenge form (isChallenge true): title and rich message; the second OK button and a play
    // button for the next normal level, or only the first OK button once every normal level is
    // reached. With isChallenge false this is the plain form.
    void SetUp(const TextKey& title, const TextKey& message, bool isChallenge);

    // The OK buttons: closes the popup (through its closing animation when it has one).
    void OnClickOkButton();
    // The play button: closes the popup, records "Click_PlayNormalMode", runs playNormalMode.
    void PlayNormalMode();
    // Hides the popup at once (the end of its closing animation).
    void ClosePanel() override;

    // The application's message popup (the application controller's messagePanel); null, logged,
    // when the scene has none.
    static MessageController* Shared();

    // The play button's text for a next level: "PLAY\n<size=30>(LEVEL n)</size>".
    static TextKey PlayLabel(int nextLevel);

private:
    // Shows only the parts a form uses and fills the title and message.
    void Fill(const TextKey& title, const TextKey& message, bool rich);
};

}  // namespace zr
