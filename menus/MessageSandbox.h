#pragma once
// Looks after the message popup in its sandbox scene (assets/scenes/message_sandbox.json): shows
// its forms one after another, each for `period` seconds of real time, so every form can be
// looked at and photographed (`--frames` picks the moment).

#include "engine/scene/Component.h"

namespace zr {

class MessageController;

class MessageSandbox : public Component {
    ZR_COMPONENT(MessageSandbox)
public:
    void visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    // The popup to drive (null: the first MessageController in the world, shown or not).
    Ref<MessageController> popup;
    // Seconds each form stays; 0 keeps the first form.
    float period = 2;
    // The form shown first: 0 plain, 1 free trial, 2 challenge, 3 a long two-line message.
    int first = 0;

    static constexpr int kForms = 4;
    void ShowForm(int form);

private:
    int shown_ = -1;
    double startedAt_ = 0;
};

}  // namespace zr
