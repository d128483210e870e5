/*
 * Shows the stored accessibility settings as sprites and writes each press back through
 * Accessibility. Each setting handler stores its value and then calls DisplayButton, which reads
 * the settings afresh, so the panel keeps no copy of them. Active opens the panel and starts
 * listening for changes; closing only hides it, and the listener stays until OnDestroy.
 */
#include "menus/AccessibilityPanel.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "services/Accessibility.h"
#include "services/ScreenStack.h"
#include "services/SoundManager.h"

namespace zr {

ZR_REGISTER_COMPONENT(AccessibilityPanel);

void AccessibilityPanel::visit(FieldVisitor& v) {
    Panel::visit(v);
    v.field("reducedMotionSwitch", reducedMotionSwitch);
    v.field("holdToggleSwitch", holdToggleSwitch);
    v.field("switchOnSprite", switchOnSprite);
    v.field("switchOffSprite", switchOffSprite);
    v.field("textSizeButtons", textSizeButtons);
    v.field("selectedSprite", selectedSprite);
    v.field("normalSprite", normalSprite);
    v.op("OnClickReducedMotion", this, &AccessibilityPanel::OnClickReducedMotion);
    v.op("OnClickHoldToggle", this, &AccessibilityPanel::OnClickHoldToggle);
    v.op("OnClickTextSize", this, &AccessibilityPanel::OnClickTextSize);
    v.op("OnClickClose", this, &AccessibilityPanel::OnClickClose);
}

void AccessibilityPanel::OnDestroy() {
    // The listener captures this panel, so it must be removed before the panel is gone. An id of 0
    // means none was added, as when the panel was never opened.
    if (changedListener_) Accessibility::changed().Remove(changedListener_);
    changedListener_ = 0;
}

void AccessibilityPanel::Active() {
    // A setting changed elsewhere (the command line, another screen) shows here at once.
    if (!changedListener_) changedListener_ = Accessibility::changed().Add([this] { DisplayButton(); });
    // Sprites are set before the object is activated, so the panel does not appear with those of
    // an earlier opening.
    DisplayButton();
    gameObject()->SetActive(true);
    ScreenStack::Open(this, screen::setting, [this] { OnClickClose(); });
}

void AccessibilityPanel::Deactive() {
    ScreenStack::Close(this);
    gameObject()->SetActive(false);
}

void AccessibilityPanel::DisplayButton() {
    auto showSwitch = [this](const Ref<Image>& image, bool on) {
        if (Image* i = image.get()) i->sprite = on ? switchOnSprite : switchOffSprite;
    };
    showSwitch(reducedMotionSwitch, Accessibility::ReducedMotion());
    showSwitch(holdToggleSwitch, Accessibility::HoldToggle());
    const int chosen = static_cast<int>(Accessibility::GetTextSize());
    // The index in the list is compared with the number of the stored size: with size 1, button 1
    // gets selectedSprite while 0 and 2 get normalSprite. Empty references are skipped.
    for (size_t i = 0; i < textSizeButtons.size(); ++i)
        if (Image* button = textSizeButtons[i].get())
            button->sprite = static_cast<int>(i) == chosen ? selectedSprite : normalSprite;
}

// The buttons play their sound through their own binding; the handlers stay silent.
void AccessibilityPanel::OnClickReducedMotion() {
    Accessibility::SetReducedMotion(!Accessibility::ReducedMotion());
    DisplayButton();
}

void AccessibilityPanel::OnClickHoldToggle() {
    Accessibility::SetHoldToggle(!Accessibility::HoldToggle());
    DisplayButton();
}

void AccessibilityPanel::OnClickTextSize(int size) {
    // The range is checked before the cast, so 3 or -1 is logged and never stored as a TextSize.
    if (size < 0 || size > 2) {
        Log::Warning("UI: no text size ", size, "; the size stays");
        return;
    }
    Accessibility::SetTextSize(static_cast<TextSize>(size));
    DisplayButton();
}

void AccessibilityPanel::OnClickClose() {
    // This handler plays the sound itself, as Active also hands it to ScreenStack as the way to
    // close.
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    Deactive();
}

}  // namespace zr
