/*
 * Implements materials, the JSON reading that fills them, and the name-to-material library that
 * shares them. A lookup by name goes to the library first, then to a JSON file whose keys are read
 * into a new material, and the result is stored so that later lookups get the same object.
 * Component fields that name a material resolve through the same lookup. The fields color and
 * mainTexture double as the "_Color" and "_MainTex" properties, so those two names are
 * special-cased in the getters and setters.
 */
#include "engine/render/Material.h"
#include "engine/base/JsonText.h"
#include "engine/platform/Files.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Prefab.h"

namespace zr {

// Accepts one to four numbers; missing trailing components become 0, so [0.5, 0.25] reads as (0.5,
// 0.25, 0, 0). The values are collected in a local array first, so a failed read leaves v
// unchanged.
bool FieldTraits<Vector4>::Read(Vector4& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || j.empty() || j.size() > 4) {
        ctx.error("expected [x, y, z, w], found " + j.dump());
        return false;
    }
    float out[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            ctx.error("expected numbers in a vector, found " + j.dump());
            return false;
        }
        out[i] = j[i].get<float>();
    }
    v = {out[0], out[1], out[2], out[3]};
    return true;
}

Material::Material(std::string shader) {
    setShader(shader);
}

std::shared_ptr<Material> Material::Clone() const {
    return std::make_shared<Material>(*this);
}

// The name must match one of the four exactly, including case. Anything else is logged and stored
// as "Sprite", so shader_ always holds a known name and the string comparisons in additive() and
// effectiveOffset() can rely on it.
void Material::setShader(const std::string& shader) {
    static const char* known[] = {"Sprite", "Additive", "Scroll", "Liquid"};
    for (const char* k : known)
        if (shader == k) {
            shader_ = shader;
            return;
        }
    Log::Error("RENDER: unknown shader \"", shader, "\"; drawing as \"Sprite\"");
    shader_ = "Sprite";
}

Vector4 Material::GetVector(const std::string& prop) const {
    auto it = vectors_.find(prop);
    return it == vectors_.end() ? Vector4{} : it->second;
}

float Material::GetFloat(const std::string& prop, float fallback) const {
    auto it = floats_.find(prop);
    return it == floats_.end() ? fallback : it->second;
}

// Under "_Color" the value goes both to the color field and to the vector map, so GetVector sees
// it too. Other colours live only in the vector map, sharing names with SetVector.
void Material::SetColor(const std::string& prop, Color c) {
    if (prop == "_Color") color = c;
    vectors_[prop] = {c.r, c.g, c.b, c.a};
}

Color Material::GetColor(const std::string& prop) const {
    // The field answers for "_Color", so a direct assignment to color is seen here as well.
    if (prop == "_Color") return color;
    auto it = vectors_.find(prop);
    // An unset colour is white, which leaves whatever it multiplies unchanged, while an unset
    // vector is all zeros.
    if (it == vectors_.end()) return Color::white();
    return {it->second.x, it->second.y, it->second.z, it->second.w};
}

void Material::SetTexture(const std::string& prop, SpritePtr sprite) {
    // This copy has to come before the move into the map below, which empties the parameter.
    if (prop == "_MainTex") mainTexture = sprite;
    // A property holds either a sprite or a render target; each overload erases the other kind, so
    // the latest call wins.
    targets_.erase(prop);
    sprites_[prop] = std::move(sprite);
}

// Only the raw pointer is stored, so the material does not keep the target alive. Setting
// "_MainTex" this way leaves mainTexture as it was.
void Material::SetTexture(const std::string& prop, RenderTexture* target) {
    sprites_.erase(prop);
    targets_[prop] = target;
}

RenderTexture* Material::GetRenderTexture(const std::string& prop) const {
    auto it = targets_.find(prop);
    return it == targets_.end() ? nullptr : it->second;
}

SpritePtr Material::GetSprite(const std::string& prop) const {
    if (prop == "_MainTex") return mainTexture;
    auto it = sprites_.find(prop);
    return it == sprites_.end() ? nullptr : it->second;
}

// With the "Scroll" shader, an offset of (0.25, 0) and "_Offset" of (0.5, 0, 0.1, 0) give (0.75,
// 0.1). An unset "_Offset" reads as zeros and adds nothing.
Vector2 Material::effectiveOffset() const {
    Vector2 o = mainTextureOffset;
    if (shader_ == "Scroll") {
        Vector4 s = GetVector("_Offset");
        o += Vector2{s.x, s.z};
    }
    return o;
}

// Reads on after a bad entry so that one load reports every problem; entries that did read stay
// applied even when the result is false. An unknown shader name does not count as a failure,
// because setShader falls back by itself.
bool Material::ReadJson(const Json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.error("a material is a JSON object");
        return false;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ctx.field = it.key();
        const Json& v = it.value();
        if (it.key() == "shader" && v.is_string()) {
            setShader(v.get<std::string>());
        } else if (it.key() == "color") {
            // The read stands before "&& ok" so that it still runs after an earlier failure; the
            // other order would skip it.
            ok = FieldTraits<Color>::Read(color, v, ctx) && ok;
        } else if (it.key() == "texture") {
            ok = FieldTraits<SpritePtr>::Read(mainTexture, v, ctx) && ok;
        } else if (it.key() == "offset") {
            ok = FieldTraits<Vector2>::Read(mainTextureOffset, v, ctx) && ok;
        } else if (it.key() == "scale") {
            ok = FieldTraits<Vector2>::Read(mainTextureScale, v, ctx) && ok;
        } else if (it.key() == "vectors" && v.is_object()) {
            for (auto p = v.begin(); p != v.end(); ++p) {
                Vector4 vec;
                if (FieldTraits<Vector4>::Read(vec, p.value(), ctx))
                    vectors_[p.key()] = vec;
                else
                    ok = false;
            }
        } else if (it.key() == "floats" && v.is_object()) {
            for (auto p = v.begin(); p != v.end(); ++p) {
                float f = 0;
                if (FieldTraits<float>::Read(f, p.value(), ctx))
                    floats_[p.key()] = f;
                else
                    ok = false;
            }
        } else if (it.key() == "colors" && v.is_object()) {
            for (auto p = v.begin(); p != v.end(); ++p) {
                Color c;
                if (FieldTraits<Color>::Read(c, p.value(), ctx))
                    SetColor(p.key(), c);
                else
                    ok = false;
            }
        } else {
            // Known keys whose value has the wrong JSON type, such as a "vectors" that is not an
            // object, also end up here.
            ctx.error("unknown material key");
            ok = false;
        }
    }
    ctx.field.clear();
    return ok;
}

namespace {
// The map is created on first call, so it is ready whenever the first lookup or registration
// happens.
std::map<std::string, MaterialPtr>& Lib() {
    static std::map<std::string, MaterialPtr> lib;
    return lib;
}
}  // namespace

MaterialPtr Materials::Find(const std::string& name) {
    auto& lib = Lib();
    if (auto it = lib.find(name); it != lib.end()) return it->second;
    MaterialPtr m;
    if (name == "Default") {
        m = std::make_shared<Material>();
    } else if (!name.empty() && name.find("..") == std::string::npos) {
        std::string path = Paths::Asset("materials/" + name + ".json");
        std::string text;
        // A missing file is not remembered, so a later lookup checks the disk again.
        if (!Files::IsFile(path) || !ReadTextFile(path, text)) return nullptr;
        Json j;
        JsonText::Parse(text, j);
        LoadContext ctx(path);
        m = std::make_shared<Material>();
        if (j.is_discarded() || !m->ReadJson(j, ctx)) {
            Log::Error("RENDER: material ", path, " is broken; using the default material");
            // The half-read material is thrown away for a fresh one. It is stored under the
            // requested name, so the file is neither parsed nor reported again until Clear().
            m = std::make_shared<Material>();
        }
    } else {
        return nullptr;
    }
    // The material carries its lookup name because that is what gets written when a field holding
    // it is saved.
    m->name = name;
    lib[name] = m;
    return m;
}

MaterialPtr Materials::Get(const std::string& name) {
    MaterialPtr m = Find(name);
    if (!m)
        Log::Error("RENDER: no material named \"", name, "\" (looked for assets/materials/", name, ".json)");
    return m;
}

// Replaces an entry of the same name; holders of the old material keep it through their shared
// pointers. Null is ignored, so the library never holds an empty entry.
void Materials::Register(const std::string& name, MaterialPtr material) {
    if (!material) return;
    material->name = name;
    Lib()[name] = std::move(material);
}

void Materials::Clear() {
    Lib().clear();
}

// JSON null clears the field. An unknown name still succeeds with the default material, so only a
// value of the wrong type fails the read.
bool FieldTraits<MaterialPtr>::Read(MaterialPtr& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return true;
    }
    if (!j.is_string()) {
        ctx.error("expected the name of a material, found " + j.dump());
        return false;
    }
    v = Materials::Find(j.get<std::string>());
    if (!v) {
        Log::Error("RENDER: ", ctx.file(), ": ", ctx.where(), ": no material named ", j.dump(),
                   "; using the default");
        v = Materials::Find("Default");
    }
    return true;
}

}  // namespace zr
