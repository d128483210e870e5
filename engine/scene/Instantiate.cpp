// Cloning in three passes: build the object tree with fresh components (recording original ->
// copy), copy each component's fields pairwise by visiting original and copy in the same order,
// then remap references through the recorded table. Visiting both sides keeps a single list of
// fields per class (visit) as the only place that knows a component's data.

#include "engine/scene/Instantiate.h"

#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/World.h"

namespace zr {
namespace {

// Records the address and type of each field in the order visit() reports them. The position in
// slots is what pairs a field of the original with the same field of the copy.
class Collector final : public FieldVisitor {
public:
    void visitField(const char*, void* ptr, const FieldType& type) override { slots.push_back({ptr, &type}); }
    struct Slot {
        void* ptr;
        const FieldType* type;
    };
    std::vector<Slot> slots;
};

class TableRemap final : public RefRemap {
public:
    std::unordered_map<const Object*, Object*> table;
    // An object missing from the table comes back as itself: a reference leaving the subtree keeps
    // its target, and null stays null because it is never a key.
    Object* map(Object* o) const override {
        auto it = table.find(o);
        return it == table.end() ? o : it->second;
    }
};

struct Pair {
    Component* src;
    Component* dst;
};

// Builds one node and recurses into its children, depth first. Component fields are not copied
// yet: each original and its copy go into pairs, for CloneTree to fill in once the whole tree has
// its table entries.
std::unique_ptr<GameObject> BuildCopy(const GameObject* src, TableRemap& remap, std::vector<Pair>& pairs) {
    auto dst = std::make_unique<GameObject>(src->name());
    dst->setTag(src->tag());
    dst->setLayer(src->layer());
    dst->SetActive(src->activeSelf());
    Transform* st = src->transform();
    Transform* dt = dst->transform();
    dt->setLocalPosition(st->localPosition());
    dt->setLocalRotation(st->localRotation());
    dt->setLocalScale(st->localScale());
    remap.table[src] = dst.get();
    remap.table[st] = dt;
    const auto& comps = src->components();
    // Starts at 1 because the new GameObject already has its transform, whose pose was set above.
    for (size_t i = 1; i < comps.size(); ++i) {
        const Component* c = comps[i].get();
        if (c->pendingDestroy()) continue;
        std::unique_ptr<Component> copy = c->newInstance();
        Component* raw = copy.get();
        remap.table[c] = raw;
        // const_cast because visit() hands out writable field addresses; CloneTree uses those of
        // the original only as the source of the copy.
        pairs.push_back({const_cast<Component*>(c), raw});
        dst->AddComponent(std::move(copy));
    }
    for (const auto& ch : src->children()) {
        if (ch->pendingDestroy()) continue;
        dst->AddChild(BuildCopy(ch.get(), remap, pairs));
    }
    return dst;
}

}  // namespace

std::unique_ptr<GameObject> CloneTree(const GameObject* original) {
    if (!original) return nullptr;
    thread_local TableRemap remap;
    thread_local std::vector<Pair> pairs;
    thread_local Collector a, b;
    // The buffers outlive the call to reuse their memory. Old entries must go first: a key from an
    // earlier clone could equal the address of a new object and redirect a reference into the
    // wrong tree.
    remap.table.clear();
    pairs.clear();
    auto copy = BuildCopy(original, remap, pairs);
    for (const Pair& p : pairs) {
        a.slots.clear();
        b.slots.clear();
        p.src->visit(a);
        p.dst->visit(b);
        // Slots are paired by index, so 5 fields against 4 could put data in the wrong field. The
        // copy then keeps the values newInstance() gave it.
        if (a.slots.size() != b.slots.size()) {
            Log::Error("ENGINE: ", p.src->typeName(),
                       " lists its fields differently per instance; copy skipped");
            continue;
        }
        for (size_t i = 0; i < a.slots.size(); ++i) {
            if (a.slots[i].type != b.slots[i].type) continue;
            a.slots[i].type->copy(b.slots[i].ptr, a.slots[i].ptr);
            // Must follow the copy, which brings over a reference still aimed at the original.
            b.slots[i].type->remap(b.slots[i].ptr, remap);
        }
    }
    return copy;
}

GameObject* Instantiate(const GameObject* original, GameObject* parent) {
    auto copy = CloneTree(original);
    if (!copy) return nullptr;
    if (parent) return parent->AddChild(std::move(copy));
    return World::AddRoot(std::move(copy));
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        GameObject* parent) {
    auto copy = CloneTree(original);
    if (!copy) return nullptr;
    // Place before it joins the world so Awake sees the final pose.
    Transform* t = copy->transform();
    if (parent) {
        Transform* pt = parent->transform();
        t->setLocalPosition(pt->InverseTransformPoint(position));
        // World rotation is parent times local, so local is the parent's inverse times world: with
        // the parent at 90 degrees about z and 120 wanted, the copy gets 30.
        t->setLocalRotation(pt->rotation().inverse() * rotation);
        return parent->AddChild(std::move(copy));
    }
    t->setLocalPosition(position);
    t->setLocalRotation(rotation);
    return World::AddRoot(std::move(copy));
}

namespace {
Json DumpNode(const GameObject* go, const DumpContext& ctx) {
    Json j;
    j["name"] = go->name();
    j["tag"] = go->tag();
    j["layer"] = go->layer();
    j["active"] = go->activeSelf();
    Transform* t = go->transform();
    Vector3 p = t->localPosition(), e = t->localEulerAngles(), s = t->localScale();
    j["position"] = {p.x, p.y, p.z};
    j["rotation"] = {e.x, e.y, e.z};
    j["scale"] = {s.x, s.y, s.z};
    Json comps = Json::array();
    for (size_t i = 1; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        Json cj = WriteFieldsToJson([c](FieldVisitor& v) { c->visit(v); }, ctx);
        // Set after the fields, so the type name wins over a field called "type".
        cj["type"] = c->typeName();
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    Json kids = Json::array();
    for (const auto& ch : go->children()) kids.push_back(DumpNode(ch.get(), ctx));
    if (!kids.empty()) j["children"] = std::move(kids);
    return j;
}
}  // namespace

Json DumpTree(const GameObject* root) {
    if (!root) return nullptr;
    DumpContext ctx{root};
    return DumpNode(root, ctx);
}

}  // namespace zr
