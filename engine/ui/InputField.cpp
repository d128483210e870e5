/*
 * Turns polled input into edits of one string. A press or a call to ActivateInputField gives focus
 * and starts text input. While focused, Update applies typed characters, then Backspace, tells the
 * change listeners, and only then looks at the keys that end the edit. Ending through endEdit runs
 * the end listeners, while DeactivateInputField alone drops focus silently. The refresh step
 * copies the result into the text and placeholder objects.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Input.h"

namespace zr {

ZR_REGISTER_COMPONENT(InputField);

void InputField::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("text", text);
    v.field("characterLimit", characterLimit);
    v.field("interactable", interactable);
    v.field("textComponent", textComponent);
    v.field("placeholder", placeholder);
    v.field("onEndEdit", onEndEdit);
}

// Returns the listener count after adding, so the first one gets 1.
int InputField::AddEndEditListener(std::function<void(const std::string&)> fn) {
    endEdit_.push_back(std::move(fn));
    return static_cast<int>(endEdit_.size());
}

int InputField::AddValueChangedListener(std::function<void(const std::string&)> fn) {
    changed_.push_back(std::move(fn));
    return static_cast<int>(changed_.size());
}

void InputField::RemoveAllListeners() {
    endEdit_.clear();
    changed_.clear();
    onEndEdit.RemoveAllListeners();
}

void InputField::OnPointerDown(const PointerEvent&) {
    if (interactable) ActivateInputField();
}

void InputField::ActivateInputField() {
    if (focused_) return;
    focused_ = true;
    blink_ = 0;
    Input::BeginTextInput(this);
    refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    Input::EndTextInput(this);
    refresh();
}

void InputField::endEdit() {
    // Focus is dropped before the listeners run, so one that calls ActivateInputField keeps the
    // focus it asked for.
    DeactivateInputField();
    onEndEdit.Invoke();
    // Runs over a copy, since a listener may add or remove listeners and so invalidate the loop.
    auto listeners = endEdit_;
    for (auto& fn : listeners) fn(text);
}

void InputField::OnDisable() {
    DeactivateInputField();
}

// Counts UTF-8 characters (not bytes) for the limit.
static size_t CharCount(const std::string& s) {
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped: a two-byte character such as C3
    // A9 counts once.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void InputField::Update() {
    if (focused_) {
        // A press that went to another object ends the edit.
        if (Input::GetMouseButtonDown(0) && Input::pressedObject() != gameObject()) {
            endEdit();
            return;
        }
        bool changed = false;
        const std::string& typed = Input::inputString();
        size_t i = 0;
        while (i < typed.size()) {
            // The lead byte gives the length, so a character goes in whole or not at all. With a
            // limit of 3 and "ab" present, typing "cd" adds c and drops d.
            size_t len = 1;
            unsigned char c = static_cast<unsigned char>(typed[i]);
            if (c >= 0xF0)
                len = 4;
            else if (c >= 0xE0)
                len = 3;
            else if (c >= 0xC0)
                len = 2;
            if (characterLimit <= 0 || CharCount(text) < static_cast<size_t>(characterLimit)) {
                text += typed.substr(i, len);
                changed = true;
            }
            i += len;
        }
        if (Input::GetKeyDown(KeyCode::Backspace) && !text.empty()) {
            // Remove the last whole UTF-8 character.
            size_t cut = text.size() - 1;
            while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
            // For "a" plus a two-byte character, cut steps back from 2 to 1 and "a" stays.
            text.erase(cut);
            changed = true;
        }
        // One call per frame however many characters came in; assigning text from code does not
        // get here.
        if (changed) {
            auto listeners = changed_;
            for (auto& fn : listeners) fn(text);
        }
        if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Escape)) {
            endEdit();
            return;
        }
        // Real time, so the caret keeps blinking while game time stands still.
        blink_ += Time::unscaledDeltaTime();
    }
    // Runs without focus too, so text assigned from code shows up.
    refresh();
}

void InputField::refresh() {
    if (Text* t = textComponent.get()) {
        bool caret = focused_ && std::fmod(blink_, 1.0f) < 0.5f;
        t->text = text + (caret ? "|" : "");
        t->richText = false;
    }
    if (Graphic* p = placeholder.get()) p->gameObject()->SetActive(text.empty() && !focused_);
}

}  // namespace zr
