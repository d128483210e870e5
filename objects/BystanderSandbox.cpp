/*
 * Cycles through the acts with one clock and one flag. Show replaces the copy on display and
 * resets both; Update then calls React when the before phase ends and Show for the next act when
 * the after phase ends. Both phases refresh the caption through Caption.
 */
#include "objects/BystanderSandbox.h"

#include <functional>

#include "engine/render/TextMesh.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/time/Time.h"
#include "objects/StickAnimController.h"
#include "objects/StickAnimController2.h"

namespace zr {

namespace {
template <class T>
void Each(GameObject* go, const std::function<void(T*)>& fn) {
    // Walks the tree parent first, passing fn at most one T from each object; a null root is
    // simply skipped.
    if (!go) return;
    if (T* c = go->GetComponent<T>()) fn(c);
    for (int i = 0; i < go->childCount(); ++i) Each<T>(go->child(i), fn);
}
}  // namespace

void BystanderSandbox::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("acts", acts);
    v.field("caption", caption);
    v.field("before", before);
    v.field("after", after);
    v.op("React", this, &BystanderSandbox::React);
}

int BystanderSandbox::ActCount() const {
    return acts ? acts->childCount() : 0;
}

void BystanderSandbox::Start() {
    // The originals serve only as sources to copy, so their holder is kept inactive.
    if (acts) acts->SetActive(false);
    Show(0);
}

void BystanderSandbox::Update() {
    if (ActCount() == 0) return;
    clock_ += Time::deltaTime();
    // With the defaults, the reaction comes at 7.5 seconds and the next act at 7.5 + 3.5 = 11.
    if (!reacted_ && clock_ >= before) {
        React();
    } else if (reacted_ && clock_ >= before + after) {
        // The remainder wraps the index: with three acts, act 2 is followed by (2 + 1) % 3 = 0.
        Show((act_ + 1) % ActCount());
    }
}

void BystanderSandbox::Show(int index) {
    if (index < 0 || index >= ActCount()) return;
    if (shown_) GameObject::Destroy(shown_.get());
    act_ = index;
    reacted_ = false;
    clock_ = 0;
    // A fresh copy each time, so every act starts from its before state.
    const GameObject* source = acts->child(index);
    // The copy is parented here and not under the inactive holder, where it could not become
    // active in the hierarchy.
    GameObject* copy = Instantiate(source, gameObject());
    copy->setName(source->name());
    copy->SetActive(true);
    shown_ = copy;
    Caption();
}

void BystanderSandbox::React() {
    if (act_ < 0 || act_ >= ActCount()) return;
    reacted_ = true;
    // Moving the clock to the end of the before phase gives an early call the full after phase:
    // reacting at 2 seconds sets 7.5, so the next act still comes 3.5 seconds later.
    clock_ = before;
    GameObject* shown = shown_.get();
    Each<StickAnimController>(shown, [](StickAnimController* c) { c->Active(); });
    Each<StickAnimController2>(shown, [](StickAnimController2* c) { c->Active(); });
    Caption();
}

void BystanderSandbox::Caption() {
    if (!caption || act_ < 0) return;
    caption->text = acts->child(act_)->name() + (reacted_ ? "\nAFTER" : "\nBEFORE");
}

ZR_REGISTER_COMPONENT(BystanderSandbox);

}  // namespace zr
