/*
 * Keeps a list of the living layout groups, which join on construction and leave on destruction,
 * so that the static queries search it instead of the scene.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

namespace zr {
namespace {
std::vector<LayoutGroup*>& Groups() {
    // Never destroyed: components of static prefab libraries leave it during the exit.
    static auto* all = new std::vector<LayoutGroup*>();
    return *all;
}
}  // namespace

LayoutGroup::LayoutGroup() {
    Groups().push_back(this);
}

LayoutGroup::~LayoutGroup() {
    std::erase(Groups(), this);
}

bool LayoutGroup::AnyChanged() {
    for (const LayoutGroup* g : Groups()) {
        const GameObject* go = g->gameObject();
        if (go && go->activeInHierarchy() && g->enabled() && g->SettingsChanged()) return true;
    }
    return false;
}

// A disabled group is still returned; only one waiting for destruction is passed over.
LayoutGroup* LayoutGroup::On(const GameObject* go) {
    for (LayoutGroup* g : Groups())
        if (g->gameObject() == go && !g->pendingDestroy()) return g;
    return nullptr;
}

}  // namespace zr
