/*
 * Turns JSON nodes into trees of game objects and keeps the finished trees as templates by name.
 * Prefabs::Get reads a file on first use and passes its text to PrefabLoader::Build, which creates
 * each node, applies its keys and recurses into its children. A node that names a prefab calls
 * back into Get and starts from a clone of that template, so one load can trigger others. Errors
 * gather in the LoadContext while reading goes on, so one pass can report several, but a tree with
 * an error is discarded as a whole.
 */
#include "engine/scene/Prefab.h"
#include "engine/base/JsonText.h"
#include "engine/platform/Files.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Layers.h"

namespace zr {
namespace {

// Owns the templates. Get hands out raw pointers into this map, which stay valid while other
// prefabs are added but not after Clear or after Register replaces the same name.
struct Library {
    std::map<std::string, std::unique_ptr<GameObject>> templates;
    std::set<std::string> loading;  // guards against prefabs that contain themselves
    std::set<std::string> failed;   // reported once
};
// Never destroyed: templates are game objects whose components unregister from registries
// (object handles, canvases, layout groups) that the exit may already have taken down. Tests and
// scene changes empty it with Prefabs::Clear.
Library& Lib() {
    static auto* l = new Library();
    return *l;
}

// A key that ApplyNode or BuildNode reads must also be listed here, or ApplyNode reports it as
// unknown and the load fails.
const char* const kNodeKeys[] = {"name",  "tag",        "layer",    "active", "position", "rotation",
                                 "scale", "components", "children", "prefab", "set",      "override"};

bool IsNodeKey(const std::string& k) {
    for (const char* n : kNodeKeys)
        if (k == n) return true;
    return false;
}

// Keeps objectPath in step with the node being read and pops the name on every way out, including
// continue and early return. Build also relies on it: a path that is not empty tells it that it is
// working on a nested node.
struct PathScope {
    LoadContext& ctx;
    PathScope(LoadContext& c, const std::string& name) : ctx(c) { ctx.objectPath.push_back(name); }
    ~PathScope() { ctx.objectPath.pop_back(); }
};

// Accepts 2 to n numbers and leaves the rest of out as the caller preset it: [3, 4] read into {0,
// 0, 0} gives 3, 4, 0. On failure out may be partly written, so callers use it only when this
// returns true.
bool ReadFloatArray(const Json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() < 2 || j.size() > n) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number() || !IsAuthoredNumber(j[i].get<double>())) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// Runs with an empty ctx.field and puts the caller's value back afterwards. "type" is named
// separately because entries from a components list carry it to choose the class, not as a field.
bool ReadComponentFields(Component* c, const Json& fields, LoadContext& ctx) {
    std::string saved = ctx.field;
    ctx.field.clear();
    bool ok = ReadFieldsFromJson([c](FieldVisitor& v) { c->visit(v); }, fields, ctx, {"type"});
    ctx.field = saved;
    return ok;
}

// A bad entry is reported and skipped, so the remaining components are still read and their errors
// show up in the same load.
bool AddComponents(GameObject* go, const Json& list, LoadContext& ctx) {
    if (!list.is_array()) {
        ctx.field = "components";
        ctx.error("expected a list of components");
        ctx.field.clear();
        return false;
    }
    bool ok = true;
    for (const Json& cj : list) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ctx.field = "components";
            ctx.error("a component needs a \"type\", found " + cj.dump());
            ctx.field.clear();
            ok = false;
            continue;
        }
        std::string type = cj["type"].get<std::string>();
        std::unique_ptr<Component> c = ComponentRegistry::Create(type);
        if (!c) {
            ctx.field = "components";
            ctx.error("unknown component type \"" + type + "\"");
            ctx.field.clear();
            ok = false;
            continue;
        }
        Component* raw = go->AddComponent(std::move(c));
        // The call stands before "&& ok" on purpose: the other way round, an earlier failure would
        // short-circuit it and hide the errors of this component. The same order is used
        // throughout the loader.
        ok = ReadComponentFields(raw, cj, ctx) && ok;
    }
    return ok;
}

// Declared ahead because ApplyOverrides and ApplyNode call each other.
bool ApplyNode(GameObject* go, const Json& node, LoadContext& ctx, bool isInstance);

// Changes what a cloned prefab brought along: "set" edits fields of components on the object
// itself, "override" applies a whole node to a child found by its path. A name that matches
// nothing is an error, so a renamed child or removed component in the prefab does not go
// unnoticed.
bool ApplyOverrides(GameObject* go, const Json& node, LoadContext& ctx) {
    bool ok = true;
    if (node.contains("set")) {
        const Json& set = node["set"];
        if (!set.is_object()) {
            ctx.field = "set";
            ctx.error("expected an object of component types");
            ctx.field.clear();
            return false;
        }
        for (auto it = set.begin(); it != set.end(); ++it) {
            Component* c = go->GetComponentByTypeName(it.key());
            if (!c) {
                ctx.field = "set";
                ctx.error("the object has no component \"" + it.key() + "\"");
                ctx.field.clear();
                ok = false;
                continue;
            }
            if (!it.value().is_object()) {
                ctx.field = "set." + it.key();
                ctx.error("expected an object of fields");
                ctx.field.clear();
                ok = false;
                continue;
            }
            ok = ReadComponentFields(c, it.value(), ctx) && ok;
        }
    }
    if (node.contains("override")) {
        const Json& ov = node["override"];
        if (!ov.is_object()) {
            ctx.field = "override";
            ctx.error("expected an object of child paths");
            ctx.field.clear();
            return false;
        }
        for (auto it = ov.begin(); it != ov.end(); ++it) {
            GameObject* target = go->FindChild(it.key());
            if (!target) {
                ctx.field = "override";
                ctx.error("no child \"" + it.key() + "\" in the prefab");
                ctx.field.clear();
                ok = false;
                continue;
            }
            PathScope scope(ctx, it.key());
            // Passing true lets the child's node use "set" and "override" in turn, since the child
            // also came from the prefab.
            ok = ApplyNode(target, it.value(), ctx, true) && ok;
        }
    }
    return ok;
}

// Applies the keys of a node to an existing object; keys that are absent leave the object as it
// is, so an instance keeps its template's values. Returns false if anything failed, though the
// valid keys have been applied by then. The caller must discard the object in that case.
bool ApplyNode(GameObject* go, const Json& node, LoadContext& ctx, bool isInstance) {
    if (!node.is_object()) {
        ctx.error("expected an object node, found " + node.dump());
        return false;
    }
    bool ok = true;
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (!IsNodeKey(it.key())) {
            ctx.field = it.key();
            ctx.error("unknown key");
            ctx.field.clear();
            ok = false;
        }
    }
    if (node.contains("name")) {
        if (node["name"].is_string())
            go->setName(node["name"].get<std::string>());
        else {
            ctx.field = "name";
            ctx.error("expected a text");
            ctx.field.clear();
            ok = false;
        }
    }
    if (node.contains("tag")) {
        if (node["tag"].is_string())
            go->setTag(node["tag"].get<std::string>());
        else {
            ctx.field = "tag";
            ctx.error("expected a text");
            ctx.field.clear();
            ok = false;
        }
    }
    if (node.contains("layer")) {
        const Json& l = node["layer"];
        // Stays -1 for an unknown name or a value that is neither text nor integer, so one range
        // check below covers each of these cases.
        int layer = -1;
        if (l.is_string()) layer = Layers::NameToLayer(l.get<std::string>());
        if (l.is_number_integer()) layer = l.get<int>();
        if (layer < 0 || layer >= Layers::kCount) {
            ctx.field = "layer";
            ctx.error("unknown layer " + l.dump());
            ctx.field.clear();
            ok = false;
        } else {
            go->setLayer(layer);
        }
    }
    if (node.contains("active")) {
        if (node["active"].is_boolean())
            go->SetActive(node["active"].get<bool>());
        else {
            ctx.field = "active";
            ctx.error("expected true or false");
            ctx.field.clear();
            ok = false;
        }
    }
    ok = PrefabLoader::ReadTransform(node, go->transform(), ctx) && ok;
    // Runs before "components" and "children" are added, so "set" and "override" address only what
    // the prefab contained, not what this node adds.
    if (isInstance) ok = ApplyOverrides(go, node, ctx) && ok;
    if (node.contains("components")) ok = AddComponents(go, node["components"], ctx) && ok;
    if (node.contains("children")) {
        const Json& kids = node["children"];
        if (!kids.is_array()) {
            ctx.field = "children";
            ctx.error("expected a list of nodes");
            ctx.field.clear();
            return false;
        }
        for (const Json& k : kids) {
            LoadContext& c = ctx;
            // Name used in error paths: the child's own name, else its prefab's name, else "?". It
            // has to cope with malformed nodes because Build has not checked this one yet.
            std::string childName = k.is_object() && k.contains("name") && k["name"].is_string()
                                        ? k["name"].get<std::string>()
                                        : (k.is_object() && k.contains("prefab") && k["prefab"].is_string()
                                               ? k["prefab"].get<std::string>()
                                               : "?");
            // Must be in place before Build: with an empty path, Build would take the child for
            // the root and resolve references before the rest of the tree exists.
            PathScope scope(c, childName);
            auto child = PrefabLoader::Build(k, c);
            if (!child) {
                // The loop goes on to collect errors from the other children, but the false result
                // makes BuildNode drop this parent too, and so on up to the root.
                ok = false;
                continue;
            }
            go->AddChild(std::move(child));
        }
    }
    if (!isInstance && (node.contains("set") || node.contains("override"))) {
        ctx.error("\"set\" and \"override\" belong to prefab instances");
        ok = false;
    }
    return ok;
}

// Creates the object for a node, either empty or cloned from a prefab, and applies the node to it.
// Returns null on any error; the unique_ptr then frees the partly built object with the children
// already attached.
std::unique_ptr<GameObject> BuildNode(const Json& node, LoadContext& ctx) {
    if (!node.is_object()) {
        ctx.error("expected an object node, found " + node.dump());
        return nullptr;
    }
    std::unique_ptr<GameObject> go;
    bool isInstance = node.contains("prefab");
    if (isInstance) {
        if (!node["prefab"].is_string()) {
            ctx.field = "prefab";
            ctx.error("expected a prefab name");
            ctx.field.clear();
            return nullptr;
        }
        std::string name = node["prefab"].get<std::string>();
        // May load another file in the middle of this one. That load goes through FromText and
        // gets its own LoadContext, so its errors and object path do not mix with those here.
        GameObject* tmpl = Prefabs::Get(name);
        if (!tmpl) {
            ctx.field = "prefab";
            ctx.error("unknown or broken prefab \"" + name + "\"");
            ctx.field.clear();
            return nullptr;
        }
        // Works on a clone because ApplyNode writes to the object, and the template has to stay
        // unchanged for later instances.
        go = CloneTree(tmpl);
    } else {
        go = std::make_unique<GameObject>("GameObject");
    }
    if (!ApplyNode(go.get(), node, ctx, isInstance)) return nullptr;
    return go;
}

}  // namespace

bool PrefabLoader::ReadTransform(const Json& node, Transform* t, LoadContext& ctx) {
    bool ok = true;
    if (node.contains("position")) {
        float f[3] = {0, 0, 0};
        if (ReadFloatArray(node["position"], f, 3)) {
            t->setLocalPosition({f[0], f[1], f[2]});
        } else {
            ctx.field = "position";
            ctx.error("expected [x, y] or [x, y, z] (numbers between -1e6 and 1e6), found " +
                      node["position"].dump());
            ctx.field.clear();
            ok = false;
        }
    }
    if (node.contains("rotation")) {
        const Json& r = node["rotation"];
        float f[3] = {0, 0, 0};
        // A single number turns about z, so 90 becomes Euler(0, 0, 90). A list needs all three
        // angles: [10, 20] passes ReadFloatArray but fails the size check.
        if (r.is_number() && IsAuthoredNumber(r.get<double>())) {
            t->setLocalRotation(Quaternion::Euler(0, 0, r.get<float>()));
        } else if (ReadFloatArray(r, f, 3) && r.size() == 3) {
            t->setLocalRotation(Quaternion::Euler(f[0], f[1], f[2]));
        } else {
            ctx.field = "rotation";
            ctx.error("expected degrees about z or [x, y, z] (between -1e6 and 1e6), found " + r.dump());
            ctx.field.clear();
            ok = false;
        }
    }
    if (node.contains("scale")) {
        const Json& s = node["scale"];
        float f[3] = {1, 1, 1};
        // A single number scales all three axes, so 2 gives (2, 2, 2), while a pair leaves z at 1,
        // so [2, 3] gives (2, 3, 1).
        if (s.is_number() && IsAuthoredNumber(s.get<double>())) {
            float v = s.get<float>();
            t->setLocalScale({v, v, v});
        } else if (ReadFloatArray(s, f, 3)) {
            t->setLocalScale({f[0], f[1], s.size() == 3 ? f[2] : 1.0f});
        } else {
            ctx.field = "scale";
            ctx.error("expected a number, [sx, sy] or [sx, sy, sz] (between -1e6 and 1e6), found " +
                      s.dump());
            ctx.field.clear();
            ok = false;
        }
    }
    return ok;
}

// Entry point for a whole tree and also the recursive step for children. The outermost call is
// recognised by its empty objectPath; it alone sets up the prefab lookup, resolves references and
// decides whether the load failed.
std::unique_ptr<GameObject> PrefabLoader::Build(const Json& node, LoadContext& ctx) {
    bool top = ctx.objectPath.empty();
    if (top) {
        ctx.prefabLookup = [](const std::string& n) { return Prefabs::Get(n); };
        std::string rootName = node.is_object() && node.contains("name") && node["name"].is_string()
                                   ? node["name"].get<std::string>()
                                   : "(root)";
        ctx.objectPath.push_back(rootName);
    }
    auto go = BuildNode(node, ctx);
    if (top) {
        ctx.objectPath.clear();
        // Done once the whole tree is built, because a reference may name an object that comes
        // later in the file. The failure check follows so that it also counts errors raised here.
        if (go) ctx.resolveRefs(go.get());
        if (ctx.failed()) return nullptr;
    }
    return go;
}

std::unique_ptr<GameObject> PrefabLoader::FromText(const std::string& text, const std::string& fileName,
                                                   std::vector<std::string>* errors) {
    LoadContext ctx(fileName);
    Json j;
    std::string why;
    if (!JsonText::Parse(text, j, &why, true)) {
        ctx.error(why);
        if (errors) *errors = ctx.errors();
        return nullptr;
    }
    auto go = Build(j, ctx);
    // Replaces the caller's list on success as well, so errors from an earlier load do not linger
    // in it.
    if (errors) *errors = ctx.errors();
    return go;
}

std::unique_ptr<GameObject> PrefabLoader::FromFile(const std::string& path,
                                                   std::vector<std::string>* errors) {
    std::string text, why;
    if (!ReadTextFile(path, text, &why)) {
        std::string line = path + ": cannot read the file (" + why + ")";
        Log::Error("LOAD: ", line);
        if (errors) *errors = {line};
        return nullptr;
    }
    return FromText(text, path, errors);
}

bool ReadTextFile(const std::string& path, std::string& out, std::string* why) {
    return Files::Read(path, out, why);
}

// Returns the template itself, still owned by the library; callers clone it instead of changing
// it. The order of the checks matters: ready templates first, then known failures, which return
// null without a second report, then names still being loaded.
GameObject* Prefabs::Get(const std::string& name) {
    auto& lib = Lib();
    auto it = lib.templates.find(name);
    if (it != lib.templates.end()) return it->second.get();
    if (lib.failed.contains(name)) return nullptr;
    // If A contains B and B contains A, loading A asks for B, which asks for A again and ends
    // here. B then fails, A fails with it, and both land in failed as the calls return.
    if (lib.loading.contains(name)) {
        Log::Error("LOAD: prefab \"", name, "\" contains itself");
        return nullptr;
    }
    // Prefab names stay inside the prefabs folder, as art and material names do.
    if (name.empty() || name.find("..") != std::string::npos) {
        Log::Error("LOAD: prefab name \"", name, "\" is not a name inside the prefabs folder");
        lib.failed.insert(name);
        return nullptr;
    }
    lib.loading.insert(name);
    auto tmpl = PrefabLoader::FromFile(Paths::Asset("prefabs/" + name + ".json"));
    // Erased on success and failure alike; a name left behind would make the next Get report a
    // prefab that contains itself.
    lib.loading.erase(name);
    if (!tmpl) {
        lib.failed.insert(name);
        return nullptr;
    }
    GameObject* raw = tmpl.get();
    lib.templates[name] = std::move(tmpl);
    return raw;
}

// Adds or replaces a template without reading a file. A replaced template is destroyed, so
// pointers to it from Get end here.
void Prefabs::Register(const std::string& name, std::unique_ptr<GameObject> templ) {
    Lib().failed.erase(name);
    Lib().templates[name] = std::move(templ);
}

GameObject* Prefabs::Instantiate(const std::string& name, GameObject* parent) {
    GameObject* tmpl = Get(name);
    if (!tmpl) return nullptr;
    // Qualified with zr:: because the plain name would find this member function and hide the free
    // one.
    return zr::Instantiate(tmpl, parent);
}

// Pointers from Get dangle after this, while instances live on as separate copies. Emptying failed
// as well lets the next Get try those files again.
void Prefabs::Clear() {
    Lib().templates.clear();
    Lib().failed.clear();
}

}  // namespace zr
