/*
 * Moves the fields a visit function lists to and from JSON, and remaps the references in them. One
 * private visitor serves each job and leaves the work on a value to its FieldType. Reading takes
 * two phases: values are stored at once, while object paths are queued in the LoadContext until
 * resolveRefs runs on the finished tree. Errors are logged and collected without stopping the
 * load, so one pass can report several. Failure comes back as false.
 */
#include "engine/scene/Fields.h"

#include <set>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

namespace zr {

void LoadContext::error(const std::string& message) {
    std::string line = file_ + ": " + where() + ": " + message;
    Log::Error("LOAD: ", line);
    errors_.push_back(std::move(line));
}

// With the object path "Level", "Door" and the field "speed" this gives Level/Door: field "speed".
std::string LoadContext::where() const {
    std::string p;
    for (const auto& part : objectPath) {
        if (!p.empty()) p += "/";
        p += part;
    }
    if (p.empty()) p = "(root)";
    if (!field.empty()) p += ": field \"" + field + "\"";
    return p;
}

void LoadContext::deferRef(const std::string& path, std::function<bool(GameObject*)> resolve) {
    // The place is turned into text now, because objectPath and field will have moved on by the
    // time the reference is resolved.
    pending_.push_back({path, where(), std::move(resolve)});
}

void LoadContext::resolveRefs(GameObject* root) {
    std::vector<Pending> todo;
    // Emptying the queue first means each reference is tried once, and anything a resolve function
    // defers waits for the next call. With a null root every queued path is reported as dangling.
    todo.swap(pending_);
    for (auto& p : todo) {
        GameObject* target = root ? root->FindChild(p.path) : nullptr;
        if (!target) {
            std::string line = file_ + ": " + p.where + ": dangling reference \"" + p.path + "\"";
            Log::Error("LOAD: ", line);
            errors_.push_back(std::move(line));
            continue;
        }
        if (!p.resolve(target)) {
            std::string line =
                file_ + ": " + p.where + ": \"" + p.path + "\" lacks the component the field needs";
            Log::Error("LOAD: ", line);
            errors_.push_back(std::move(line));
        }
    }
}

// Below the dumped root, child B of A gives "A/B", a Laser component on it gives "A/B:Laser", and
// the root gives ".". Null, or a component without an object, gives "?".
std::string DumpContext::pathOf(const Object* o) const {
    const GameObject* go = dynamic_cast<const GameObject*>(o);
    std::string suffix;
    if (!go) {
        if (auto* c = dynamic_cast<const Component*>(o)) {
            go = c->gameObject();
            suffix = std::string(":") + c->typeName();
        }
    }
    if (!go) return "?";
    std::string p;
    const GameObject* g = go;
    // Climbs from the object and puts each name in front. It ends at the root, or at null when the
    // object lies outside the dumped tree.
    for (; g && g != root; g = g->parent()) p = p.empty() ? g->name() : g->name() + "/" + p;
    if (g != root) p = "/" + p;  // outside the dumped tree: an absolute path
    if (p.empty()) p = ".";
    return p + suffix;
}

bool ReadNumber(const Json& j, double& out, LoadContext& ctx, const char* kind) {
    if (!j.is_number()) {
        ctx.error(std::string("expected ") + kind + ", found " + j.dump());
        return false;
    }
    // Written before the range check, so out is meaningful only when the result is true.
    out = j.get<double>();
    if (!IsAuthoredNumber(out)) {
        ctx.error(std::string("expected ") + kind + " between -1e6 and 1e6, found " + j.dump());
        return false;
    }
    return true;
}

bool FieldTraits<bool>::Read(bool& v, const Json& j, LoadContext& ctx) {
    if (j.is_boolean()) {
        v = j.get<bool>();
        return true;
    }
    // Flags written as 0/1 are accepted too.
    if (j.is_number_integer() && (j.get<int>() == 0 || j.get<int>() == 1)) {
        v = j.get<int>() == 1;
        return true;
    }
    ctx.error("expected true or false, found " + j.dump());
    return false;
}

bool FieldTraits<std::string>::Read(std::string& v, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) {
        ctx.error("expected a text, found " + j.dump());
        return false;
    }
    v = j.get<std::string>();
    return true;
}

namespace {
// Accepts minN to maxN numbers, and out must have room for maxN. Elements the list does not give
// keep the caller's defaults. A failure can come after some were written, so callers read into a
// local array and leave the field untouched.
bool ReadFloats(const Json& j, float* out, size_t minN, size_t maxN, LoadContext& ctx, const char* kind) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN) {
        ctx.error(std::string("expected ") + kind + ", found " + j.dump());
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number() || !IsAuthoredNumber(j[i].get<double>())) {
            ctx.error(std::string("expected ") + kind + " of numbers between -1e6 and 1e6, found " +
                      j.dump());
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}
}  // namespace

bool FieldTraits<Vector2>::Read(Vector2& v, const Json& j, LoadContext& ctx) {
    float f[2] = {0, 0};
    if (!ReadFloats(j, f, 2, 2, ctx, "[x, y]")) return false;
    v = {f[0], f[1]};
    return true;
}

bool FieldTraits<Vector3>::Read(Vector3& v, const Json& j, LoadContext& ctx) {
    float f[3] = {0, 0, 0};
    // Two numbers are enough: [3, 4] becomes (3, 4, 0).
    if (!ReadFloats(j, f, 2, 3, ctx, "[x, y] or [x, y, z]")) return false;
    v = {f[0], f[1], f[2]};
    return true;
}

bool FieldTraits<Color>::Read(Color& v, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        if (Color::FromHex(j.get<std::string>(), v)) return true;
        ctx.error("bad colour " + j.dump() + " (expected \"#RRGGBB\" or \"#RRGGBBAA\")");
        return false;
    }
    // Alpha may be left out: [1, 0, 0] keeps the default 1 and is opaque red.
    float f[4] = {1, 1, 1, 1};
    if (!ReadFloats(j, f, 3, 4, ctx, "a colour")) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

// A true result for a path means only that it was queued; whether the object exists shows in
// resolveRefs. Null succeeds without calling assign, so a caller that wants the field cleared must
// do that first, as FieldTraits<Ref<T>>::Read does.
bool ReadObjectRef(const Json& j, LoadContext& ctx, std::function<bool(GameObject*)> assign) {
    if (j.is_null()) return true;
    if (j.is_string()) {
        ctx.deferRef(j.get<std::string>(), std::move(assign));
        return true;
    }
    if (j.is_object() && j.size() == 1 && j.contains("prefab") && j["prefab"].is_string()) {
        std::string name = j["prefab"].get<std::string>();
        GameObject* tmpl = ctx.prefabLookup ? ctx.prefabLookup(name) : nullptr;
        if (!tmpl) {
            ctx.error("unknown prefab \"" + name + "\"");
            return false;
        }
        // Prefab templates exist already, so they are assigned at once and a missing component is
        // reported here.
        if (!assign(tmpl)) {
            ctx.error("prefab \"" + name + "\" lacks the component the field needs");
            return false;
        }
        return true;
    }
    ctx.error("expected an object path, {\"prefab\": NAME} or null, found " + j.dump());
    return false;
}

namespace {

class JsonReader final : public FieldVisitor {
public:
    JsonReader(const Json& j, LoadContext& ctx) : j_(j), ctx_(ctx) {}
    void visitField(const char* name, void* ptr, const FieldType& type) override {
        // Noted even when the JSON lacks the key, and an absent key leaves the field at its
        // present value.
        seen.insert(name);
        auto it = j_.find(name);
        if (it == j_.end()) return;
        std::string saved = ctx_.field;
        // Nested fields join with dots: "b" inside "a" is reported as "a.b". The saved text is put
        // back afterwards so the next field starts from the same prefix.
        ctx_.field = saved.empty() ? name : saved + "." + name;
        if (!type.read(ptr, *it, ctx_)) ok = false;
        ctx_.field = saved;
    }
    std::set<std::string> seen;
    bool ok = true;

private:
    const Json& j_;
    LoadContext& ctx_;
};

class JsonWriter final : public FieldVisitor {
public:
    explicit JsonWriter(const DumpContext& ctx) : ctx_(ctx) {}
    void visitField(const char* name, void* ptr, const FieldType& type) override {
        out[name] = type.write(ptr, ctx_);
    }
    Json out = Json::object();

private:
    const DumpContext& ctx_;
};

class Remapper final : public FieldVisitor {
public:
    explicit Remapper(const RefRemap& r) : r_(r) {}
    void visitField(const char*, void* ptr, const FieldType& type) override { type.remap(ptr, r_); }

private:
    const RefRemap& r_;
};

}  // namespace

// First reads the listed fields, then goes over the keys of j to report those that were neither
// listed nor reserved, which catches misspelt names. The reserved keys are the caller's own to
// handle. j must be an object, since the second pass asks for keys.
bool ReadFieldsFromJson(const std::function<void(FieldVisitor&)>& visitFn, const Json& j, LoadContext& ctx,
                        std::initializer_list<const char*> reserved) {
    JsonReader reader(j, ctx);
    visitFn(reader);
    bool ok = reader.ok;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (reader.seen.contains(it.key())) continue;
        bool isReserved = false;
        for (const char* r : reserved) isReserved = isReserved || it.key() == r;
        if (isReserved) continue;
        std::string saved = ctx.field;
        ctx.field = saved.empty() ? it.key() : saved + "." + it.key();
        ctx.error("unknown field");
        ctx.field = saved;
        ok = false;
    }
    return ok;
}

Json WriteFieldsToJson(const std::function<void(FieldVisitor&)>& visitFn, const DumpContext& ctx) {
    JsonWriter writer(ctx);
    visitFn(writer);
    return writer.out;
}

void RemapFields(const std::function<void(FieldVisitor&)>& visitFn, const RefRemap& r) {
    Remapper remapper(r);
    visitFn(remapper);
}

namespace detail {
void ReportBadArg(const CallArg& a) {
    // Indexed by the kind's number, so the order must follow CallArg::Kind and a new kind needs a
    // text here.
    static const char* kinds[] = {"none", "integer", "number", "bool", "text", "object"};
    Log::Error("ENGINE: call by name got an argument of the wrong kind (", kinds[static_cast<int>(a.kind)],
               ")");
}
}  // namespace detail

}  // namespace zr
