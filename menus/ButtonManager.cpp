/*
 * Collects a list screen's buttons and links them to each other and to the list.
 */
#include "menus/ButtonManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Fields.h"
#include "menus/ButtonAbstract.h"

namespace zr {

void ButtonManager::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("content", content);
    v.field("next", next);
    v.field("previous", previous);
}

void ButtonManager::Init() {
    // Without content isInit stays false, so a later call can still collect.
    if (isInit || !content) return;
    isInit = true;
    for (const auto& child : content->children()) {
        if (ButtonAbstract* button = child->GetComponent<ButtonAbstract>()) {
            button->manager = this;
            list.emplace_back(button);
        } else {
            Log::Warning("GAME: ", child->name(), " in ", gameObject()->name(),
                         " carries no list button; skipped");
        }
    }
    for (size_t i = 0; i < list.size(); ++i) {
        // With three buttons, index 2 links to (2 + 1) % 3 = 0. An empty list never reaches the
        // modulo.
        list[i]->next = list[(i + 1) % list.size()];
        list[i]->previous = i > 0 ? list[i - 1] : Ref<ButtonAbstract>();
    }
}

}  // namespace zr
