#include "engine/scene/Object.h"

#include <vector>

namespace zr {
namespace {

// Slot map: a slot's generation changes when its object dies, so stale handles read null.
struct Slots {
    std::vector<uint32_t> generation;
    std::vector<uint32_t> freeList;
    size_t live = 0;
    uint64_t nextId = 1;
};

// Never destroyed, so objects that die during the exit (in static holders) still find it.
Slots& S() {
    static auto* s = new Slots();
    return *s;
}

}  // namespace

Object::Object() {
    Slots& s = S();
    if (!s.freeList.empty()) {
        slot_ = s.freeList.back();
        s.freeList.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(s.generation.size());
        s.generation.push_back(1);
        handles_ = {s.generation.data(), s.generation.size()};
    }
    gen_ = s.generation[slot_];
    id_ = s.nextId++;
    ++s.live;
}

Object::~Object() {
    Slots& s = S();
    ++s.generation[slot_];
    s.freeList.push_back(slot_);
    --s.live;
}

size_t Object::LiveCount() {
    return S().live;
}

}  // namespace zr
