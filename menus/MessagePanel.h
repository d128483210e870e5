#pragma once
// A second popup for a message with a link: its title, its text and one of the game's own
// addresses (a store page, the social page). "Open" closes it and opens the link; "OK" and the
// end of its closing animation close it; each way out starts play now.

#include <string>

#include "menus/PanelInterface.h"
#include "services/LanguageComponent.h"

namespace zr {

class Text;

class MessagePanel : public PanelInterface {
    ZR_COMPONENT(MessagePanel)
public:
    Ref<Text> titleText, messageText;
    // Only the game's own addresses open (the ads facade refuses any other).
    std::string url;

    void visit(FieldVisitor& v) override;

    using PanelInterface::SetUp;
    void SetUp(const TextKey& title, const TextKey& message, const std::string& link);
    void OpenLink();
    void OK();
    void ClosePanel() override;

private:
    void Leave();
    void PlayNow();
};

}  // namespace zr
