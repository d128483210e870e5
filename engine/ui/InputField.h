#pragma once
// A one-line text entry for the developer tools: a press focuses it, typed characters go in
// (up to characterLimit), Backspace deletes, Return or Escape ends the edit (running onEndEdit),
// a press elsewhere ends it too. It shows its text (with a blinking caret while focused) in
// textComponent, and the placeholder while empty.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/CallList.h"
#include "engine/ui/Text.h"

namespace zr {

class InputField : public Component {
    ZR_COMPONENT(InputField)
public:
    void visit(FieldVisitor& v) override;
    void Update() override;
    void OnDisable() override;

    bool handlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;

    std::string text;
    int characterLimit = 0;  // 0: no limit
    bool interactable = true;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    CallList onEndEdit;
    // Code listeners that want the text.
    int AddEndEditListener(std::function<void(const std::string&)> fn);
    int AddValueChangedListener(std::function<void(const std::string&)> fn);
    void RemoveAllListeners();

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

private:
    void endEdit();
    void refresh();

    bool focused_ = false;
    float blink_ = 0;
    std::vector<std::function<void(const std::string&)>> endEdit_, changed_;
};

}  // namespace zr
