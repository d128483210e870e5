#pragma once
// The bystanders' sandbox: its acts (the children of `acts`, an inactive holder, each a group of
// bystanders) play one at a time, each as a fresh copy: the act shows in its before state for
// `before` seconds, every bystander in it reacts (Active), and `after` seconds later the next
// act comes; after the last, the first again. The caption names the act and its phase.

#include <string>

#include "engine/scene/Component.h"

namespace zr {

class TextMesh;

class BystanderSandbox : public Component {
    ZR_COMPONENT(BystanderSandbox)
public:
    Ref<GameObject> acts;
    Ref<TextMesh> caption;
    float before = 7.5f;
    float after = 3.5f;

    void visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    // Shows act `index` from its start (its bystanders fresh, in their before state).
    void Show(int index);
    // Every bystander of the act shown reacts now.
    void React();
    int act() const { return act_; }
    // The copy of the act on show (null before the first).
    GameObject* shown() const { return shown_.get(); }
    bool reacted() const { return reacted_; }
    int ActCount() const;

private:
    void Caption();

    Ref<GameObject> shown_;
    int act_ = -1;
    bool reacted_ = false;
    float clock_ = 0;
};

}  // namespace zr
