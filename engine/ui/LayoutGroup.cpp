#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

namespace zr {
namespace {
std::vector<LayoutGroup*>& Groups() {
    static std::vector<LayoutGroup*> all;
    return all;
}
}  // namespace

LayoutGroup::LayoutGroup() {
    Groups().push_back(this);
}

LayoutGroup::~LayoutGroup() {
    std::erase(Groups(), this);
}

LayoutGroup* LayoutGroup::On(const GameObject* go) {
    for (LayoutGroup* g : Groups())
        if (g->gameObject() == go && !g->pendingDestroy()) return g;
    return nullptr;
}

}  // namespace zr
