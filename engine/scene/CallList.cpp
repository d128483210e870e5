/*
 * Runs a list of authored calls plus listeners added by code, and turns the authored part to and
 * from JSON. Invoke goes from an entry's target to a component by type name and then to
 * Component::CallOperation. Read fills the plain texts at once but only queues the object
 * references, which LoadContext::resolveRefs later writes through pointers into the calls vector.
 * Until then the list must not be moved, resized or destroyed. Write and Remap handle authored
 * calls only, so listeners are neither saved nor remapped.
 */
#include "engine/scene/CallList.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

namespace zr {

void CallList::Invoke() {
    // Copies: a call may change this list (a button removing its own listeners).
    std::vector<CallEntry> authored = calls;
    for (auto& e : authored) {
        GameObject* go = e.target.get();
        if (!go) {
            Log::Error("ENGINE: call \"", e.operation, "\" has no target (destroyed or never set)");
            continue;
        }
        // Looked up afresh on each Invoke, so a missing target or component skips just this entry
        // and the later ones still run.
        Component* c = go->GetComponentByTypeName(e.component);
        if (!c) {
            Log::Error("ENGINE: call \"", e.operation, "\": ", go->path(), " has no ", e.component);
            continue;
        }
        c->CallOperation(e.operation, e.arg);
    }
    // Taken after the authored calls, so a listener added by one of them still runs this time. One
    // added by another listener waits for the next Invoke, and one removed by another listener
    // still runs once more.
    auto snapshot = listeners_;
    for (auto& [id, fn] : snapshot)
        if (fn) fn();
}

int CallList::AddListener(std::function<void()> fn) {
    // Ids count up from 1 and are not reused after a removal: add gives 1, remove it, and the next
    // add gives 2. A stale id therefore matches nothing in RemoveListener.
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void CallList::RemoveListener(int id) {
    std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
}

void CallList::RemoveAllListeners() {
    listeners_.clear();
}

bool FieldTraits<CallList>::Read(CallList& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.error("expected a list of calls, found " + j.dump());
        return false;
    }
    v.calls.clear();
    // Sized once before the loop, because the deferred lambdas keep pointers to the elements and
    // growing the vector would leave them dangling.
    v.calls.resize(j.size());
    bool ok = true;
    std::string base = ctx.field;
    for (size_t i = 0; i < j.size(); ++i) {
        // Errors name the entry: the third call of a field "onClick" is reported as "onClick[2]".
        ctx.field = base + "[" + std::to_string(i) + "]";
        const Json& e = j[i];
        CallEntry& entry = v.calls[i];
        if (!e.is_object() || !e.contains("call") || !e["call"].is_string() || !e.contains("component") ||
            !e["component"].is_string()) {
            // A malformed entry stays in the list with its default values, so the entries after it
            // keep their positions.
            ctx.error("a call needs \"component\" and \"call\" texts, found " + e.dump());
            ok = false;
            continue;
        }
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "call" && it.key() != "arg") {
                ctx.error("unknown key \"" + it.key() + "\" in a call");
                ok = false;
            }
        entry.component = e["component"].get<std::string>();
        entry.operation = e["call"].get<std::string>();
        CallEntry* slot = &entry;
        // A target that is absent or not a text becomes ".", the path DumpContext::pathOf writes
        // for the root itself.
        std::string target =
            e.contains("target") && e["target"].is_string() ? e["target"].get<std::string>() : ".";
        ctx.deferRef(target, [slot](GameObject* go) {
            slot->target = go;
            return true;
        });
        if (e.contains("arg")) {
            const Json& a = e["arg"];
            if (a.is_boolean())
                entry.arg = CallArg::Bool(a.get<bool>());
            else if (a.is_number_integer())
                entry.arg = CallArg::Int(a.get<int>());
            else if (a.is_number())
                entry.arg = CallArg::Float(a.get<float>());
            else if (a.is_string())
                entry.arg = CallArg::String(a.get<std::string>());
            else if (a.is_object() && a.contains("object") && a["object"].is_string()) {
                // The kind is set now and the object only when references are resolved, so a
                // dangling path leaves an Object argument with no object.
                entry.arg.kind = CallArg::Kind::Object;
                ctx.deferRef(a["object"].get<std::string>(), [slot](GameObject* go) {
                    slot->arg.obj = go;
                    return true;
                });
            } else if (!a.is_null()) {
                ctx.error("bad call argument " + a.dump());
                ok = false;
            }
        }
    }
    ctx.field = base;
    return ok;
}

Json FieldTraits<CallList>::Write(const CallList& v, const DumpContext& ctx) {
    Json out = Json::array();
    for (const auto& e : v.calls) {
        Json j = {{"target", e.target ? Json(ctx.pathOf(e.target.get())) : Json(nullptr)},
                  {"component", e.component},
                  {"call", e.operation}};
        switch (e.arg.kind) {
            case CallArg::Kind::Int:
                j["arg"] = e.arg.i;
                break;
            case CallArg::Kind::Float:
                j["arg"] = e.arg.f;
                break;
            case CallArg::Kind::Bool:
                j["arg"] = e.arg.b;
                break;
            case CallArg::Kind::String:
                j["arg"] = e.arg.s;
                break;
            case CallArg::Kind::Object:
                j["arg"] = {{"object", e.arg.obj ? ctx.pathOf(e.arg.obj.get()) : "?"}};
                break;
            default:
                break;
        }
        out.push_back(std::move(j));
    }
    return out;
}

void FieldTraits<CallList>::Remap(CallList& v, const RefRemap& r) {
    for (auto& e : v.calls) {
        // The cast relies on map giving back a GameObject for a GameObject.
        if (GameObject* go = e.target.get()) e.target = static_cast<GameObject*>(r.map(go));
        if (Object* o = e.arg.obj.get()) e.arg.obj = r.map(o);
    }
}

}  // namespace zr
