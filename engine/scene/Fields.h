#pragma once
// The field visitor: each component lists its authored fields, object references and named
// operations once, in visit(). That single list drives prefab loading from JSON, cloning (with
// references into the cloned subtree remapped), debug dumps and calls by name (delayed calls,
// authored call lists). Field types plug in through FieldTraits<T>.

#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"

namespace zr {

class GameObject;
class Component;
class Transform;
using Json = nlohmann::json;

// Where a load is and what went wrong; references are resolved after the whole file is built.
class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}
    void error(const std::string& message);
    bool failed() const { return !errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }
    const std::string& file() const { return file_; }

    // The object path and field being read, for messages.
    std::vector<std::string> objectPath;
    std::string field;
    std::string where() const;

    // Queue a reference for resolution once the tree is complete. resolve gets the object found at
    // the path (relative to the file's root; "." is the root) and returns false if it is unsuitable.
    void deferRef(const std::string& path, std::function<bool(GameObject*)> resolve);
    // Resolves every queued reference against root; reports missing ones.
    void resolveRefs(GameObject* root);
    // A prefab reference ({"prefab": "Name"}) is looked up through this hook (set by the loader).
    std::function<GameObject*(const std::string&)> prefabLookup;

private:
    struct Pending {
        std::string path, where;
        std::function<bool(GameObject*)> resolve;
    };
    std::string file_;
    std::vector<std::string> errors_;
    std::vector<Pending> pending_;
};

// Turns objects into paths for dumps.
struct DumpContext {
    const GameObject* root = nullptr;
    std::string pathOf(const Object* o) const;
};

// Maps originals to their copies while cloning.
class RefRemap {
public:
    virtual ~RefRemap() = default;
    // The copy of o, or o itself when it lies outside the cloned subtree.
    virtual Object* map(Object* o) const = 0;
};

struct FieldType {
    const char* kind;
    void (*copy)(void* dst, const void* src);
    bool (*read)(void* dst, const Json& j, LoadContext& ctx);
    Json (*write)(const void* src, const DumpContext& ctx);
    void (*remap)(void* v, const RefRemap& r);
};

template <class T, class Enable = void>
struct FieldTraits;  // specialise: Read, Write, optional Remap

// Named values of an enum for data files; specialise with a table to allow names besides numbers.
template <class E>
struct EnumNames {
    static constexpr const char* const* names = nullptr;
    static constexpr int count = 0;
};

// The argument of a call by name (authored call lists, animation events).
struct CallArg {
    enum class Kind { None, Int, Float, Bool, String, Object } kind = Kind::None;
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Ref<Object> obj;

    static CallArg Int(int v) {
        CallArg a;
        a.kind = Kind::Int;
        a.i = v;
        a.f = static_cast<float>(v);
        return a;
    }
    static CallArg Float(float v) {
        CallArg a;
        a.kind = Kind::Float;
        a.f = v;
        return a;
    }
    static CallArg Bool(bool v) {
        CallArg a;
        a.kind = Kind::Bool;
        a.b = v;
        return a;
    }
    static CallArg String(std::string v) {
        CallArg a;
        a.kind = Kind::String;
        a.s = std::move(v);
        return a;
    }
    static CallArg ObjectRef(Object* o) {
        CallArg a;
        a.kind = Kind::Object;
        a.obj = o;
        return a;
    }
};
using OpFn = std::function<void(const CallArg&)>;

namespace detail {
template <class A>
bool ConvertArg(const CallArg& a, A& out);
void ReportBadArg(const CallArg& a);
}  // namespace detail

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void visitField(const char* name, void* ptr, const FieldType& type) = 0;
    // Operation lookup: only a visitor that returns true for a name gets its callable.
    virtual bool wantsOp(const char* /*name*/) { return false; }
    virtual void takeOp(OpFn /*fn*/) {}

    template <class T>
    void field(const char* name, T& value);

    // Named operations callable by Invoke and call lists. Methods take no argument or one of
    // int, float, bool, std::string (by value or const&), GameObject*.
    template <class C>
    void op(const char* name, C* self, void (C::*m)()) {
        if (wantsOp(name)) takeOp([self, m](const CallArg&) { (self->*m)(); });
    }
    template <class C, class A>
    void op(const char* name, C* self, void (C::*m)(A)) {
        if (wantsOp(name))
            takeOp([self, m](const CallArg& a) {
                std::decay_t<A> v{};
                if (detail::ConvertArg(a, v))
                    (self->*m)(v);
                else
                    detail::ReportBadArg(a);
            });
    }
};

// A struct with `void visit(FieldVisitor&)` reads and writes as a JSON object of its fields.
template <class T, class = void>
struct IsVisitable : std::false_type {};
template <class T>
struct IsVisitable<T, std::void_t<decltype(std::declval<T&>().visit(std::declval<FieldVisitor&>()))>>
    : std::true_type {};

template <class T>
const FieldType& FieldTypeOf() {
    using Tr = FieldTraits<T>;
    static const FieldType type = {
        Tr::kKind,
        [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); },
        [](void* d, const Json& j, LoadContext& ctx) { return Tr::Read(*static_cast<T*>(d), j, ctx); },
        [](const void* s, const DumpContext& ctx) { return Tr::Write(*static_cast<const T*>(s), ctx); },
        [](void* v, const RefRemap& r) {
            if constexpr (requires(T & x) { Tr::Remap(x, r); }) Tr::Remap(*static_cast<T*>(v), r);
        },
    };
    return type;
}

template <class T>
void FieldVisitor::field(const char* name, T& value) {
    visitField(name, &value, FieldTypeOf<T>());
}

// ---- Built-in field types ----

// Authored numbers are finite and at most this large (the largest shipped one is about 1000), so
// nothing from a file can push a NaN, an infinity or an overflow into physics or layout.
constexpr double kMaxAuthoredNumber = 1e6;
// Whether d is a number a file may author.
inline bool IsAuthoredNumber(double d) {
    return d >= -kMaxAuthoredNumber && d <= kMaxAuthoredNumber;
}
// Reads a number that IsAuthoredNumber accepts; reports anything else.
bool ReadNumber(const Json& j, double& out, LoadContext& ctx, const char* kind);

template <>
struct FieldTraits<bool> {
    static constexpr const char* kKind = "bool";
    static bool Read(bool& v, const Json& j, LoadContext& ctx);
    static Json Write(bool v, const DumpContext&) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* kKind = "int";
    static bool Read(T& v, const Json& j, LoadContext& ctx) {
        double d;
        if (!ReadNumber(j, d, ctx, "an integer")) return false;
        if (d != std::floor(d) || d < static_cast<double>(std::numeric_limits<T>::lowest()) ||
            d > static_cast<double>(std::numeric_limits<T>::max())) {
            ctx.error("expected an integer, found " + j.dump());
            return false;
        }
        v = static_cast<T>(d);
        return true;
    }
    static Json Write(T v, const DumpContext&) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr const char* kKind = "float";
    static bool Read(T& v, const Json& j, LoadContext& ctx) {
        double d;
        if (!ReadNumber(j, d, ctx, "a number")) return false;
        v = static_cast<T>(d);
        return true;
    }
    static Json Write(T v, const DumpContext&) { return v; }
};

template <>
struct FieldTraits<std::string> {
    static constexpr const char* kKind = "string";
    static bool Read(std::string& v, const Json& j, LoadContext& ctx);
    static Json Write(const std::string& v, const DumpContext&) { return v; }
};

template <>
struct FieldTraits<Vector2> {
    static constexpr const char* kKind = "vector2";
    static bool Read(Vector2& v, const Json& j, LoadContext& ctx);
    static Json Write(const Vector2& v, const DumpContext&) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<Vector3> {
    static constexpr const char* kKind = "vector3";
    static bool Read(Vector3& v, const Json& j, LoadContext& ctx);
    static Json Write(const Vector3& v, const DumpContext&) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldTraits<Color> {
    static constexpr const char* kKind = "color";
    static bool Read(Color& v, const Json& j, LoadContext& ctx);
    static Json Write(const Color& v, const DumpContext&) { return v.ToHex(); }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* kKind = "enum";
    static bool Read(E& v, const Json& j, LoadContext& ctx) {
        if (j.is_string()) {
            for (int i = 0; i < EnumNames<E>::count; ++i)
                if (j.get<std::string>() == EnumNames<E>::names[i]) {
                    v = static_cast<E>(i);
                    return true;
                }
            ctx.error("unknown value " + j.dump());
            return false;
        }
        int n;
        if (!FieldTraits<int>::Read(n, j, ctx)) return false;
        v = static_cast<E>(n);
        return true;
    }
    static Json Write(E v, const DumpContext&) {
        int n = static_cast<int>(v);
        if (n >= 0 && n < EnumNames<E>::count) return EnumNames<E>::names[n];
        return n;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static constexpr const char* kKind = "list";
    static bool Read(std::vector<T>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.error("expected a list, found " + j.dump());
            return false;
        }
        v.clear();
        v.resize(j.size());
        bool ok = true;
        std::string base = ctx.field;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.field = base + "[" + std::to_string(i) + "]";
            ok = FieldTraits<T>::Read(v[i], j[i], ctx) && ok;
        }
        ctx.field = base;
        return ok;
    }
    static Json Write(const std::vector<T>& v, const DumpContext& ctx) {
        Json out = Json::array();
        for (const auto& x : v) out.push_back(FieldTraits<T>::Write(x, ctx));
        return out;
    }
    static void Remap(std::vector<T>& v, const RefRemap& r) {
        if constexpr (requires(T & x) { FieldTraits<T>::Remap(x, r); })
            for (auto& x : v) FieldTraits<T>::Remap(x, r);
    }
};

// Object references: a path inside the file ("Child/Grandchild", "." for the root), a prefab
// ({"prefab": "Name"}), or null.
bool ReadObjectRef(const Json& j, LoadContext& ctx, std::function<bool(GameObject*)> assign);

template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr const char* kKind = "ref";
    static bool Read(Ref<T>& v, const Json& j, LoadContext& ctx);
    static Json Write(const Ref<T>& v, const DumpContext& ctx) {
        T* p = v.get();
        return p ? Json(ctx.pathOf(p)) : Json(nullptr);
    }
    static void Remap(Ref<T>& v, const RefRemap& r) {
        if (T* p = v.get()) v.reset(static_cast<T*>(r.map(p)));
    }
};

// Nested plain structs with their own visit().
template <class T>
struct FieldTraits<T, std::enable_if_t<IsVisitable<T>::value && !std::is_base_of_v<Object, T>>> {
    static constexpr const char* kKind = "struct";
    static bool Read(T& v, const Json& j, LoadContext& ctx);
    static Json Write(const T& v, const DumpContext& ctx);
    static void Remap(T& v, const RefRemap& r);
};

// Generic visitors (used by the struct traits, the loader, cloning and dumps).
// Reads the keys of j into the visited fields; keys that name no field are errors, except the
// reserved ones (such as "type").
bool ReadFieldsFromJson(const std::function<void(FieldVisitor&)>& visitFn, const Json& j, LoadContext& ctx,
                        std::initializer_list<const char*> reserved = {});
Json WriteFieldsToJson(const std::function<void(FieldVisitor&)>& visitFn, const DumpContext& ctx);
void RemapFields(const std::function<void(FieldVisitor&)>& visitFn, const RefRemap& r);

template <class T>
bool FieldTraits<T, std::enable_if_t<IsVisitable<T>::value && !std::is_base_of_v<Object, T>>>::Read(
    T& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.error("expected an object, found " + j.dump());
        return false;
    }
    return ReadFieldsFromJson([&v](FieldVisitor& fv) { v.visit(fv); }, j, ctx);
}
template <class T>
Json FieldTraits<T, std::enable_if_t<IsVisitable<T>::value && !std::is_base_of_v<Object, T>>>::Write(
    const T& v, const DumpContext& ctx) {
    T& m = const_cast<T&>(v);
    return WriteFieldsToJson([&m](FieldVisitor& fv) { m.visit(fv); }, ctx);
}
template <class T>
void FieldTraits<T, std::enable_if_t<IsVisitable<T>::value && !std::is_base_of_v<Object, T>>>::Remap(
    T& v, const RefRemap& r) {
    RemapFields([&v](FieldVisitor& fv) { v.visit(fv); }, r);
}

namespace detail {
template <class A>
bool ConvertArg(const CallArg& a, A& out) {
    using CA = CallArg::Kind;
    if constexpr (std::is_same_v<A, bool>) {
        if (a.kind == CA::Bool) return out = a.b, true;
        if (a.kind == CA::Int) return out = a.i != 0, true;
    } else if constexpr (std::is_integral_v<A>) {
        if (a.kind == CA::Int) return out = static_cast<A>(a.i), true;
        if (a.kind == CA::Bool) return out = a.b ? 1 : 0, true;
    } else if constexpr (std::is_floating_point_v<A>) {
        if (a.kind == CA::Float || a.kind == CA::Int) return out = static_cast<A>(a.f), true;
    } else if constexpr (std::is_same_v<A, std::string>) {
        if (a.kind == CA::String) return out = a.s, true;
    } else if constexpr (std::is_pointer_v<A>) {
        if (a.kind == CA::Object || a.kind == CA::None) {
            out = dynamic_cast<A>(a.obj.get());
            return true;
        }
    }
    return false;
}
}  // namespace detail

}  // namespace zr

#include "engine/scene/FieldRefs.h"
