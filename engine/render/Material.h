#pragma once
// How a renderer paints: a shader (a named way of drawing), a colour, a main texture with offset
// and scale, and named vector, float, colour and texture properties ("_Offset", "_LiquidTex").
// Materials are shared by name (Materials::Get) or owned by one renderer as its own copy, so a
// scrolling beam can move its texture without moving every beam's.

#include <map>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Fields.h"

namespace zr {

class RenderTexture;

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vector4&) const = default;
};

template <>
struct FieldTraits<Vector4> {
    static constexpr const char* kKind = "vector4";
    static bool Read(Vector4& v, const Json& j, LoadContext& ctx);
    static Json Write(const Vector4& v, const DumpContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};

class Material {
public:
    // Shaders the renderer knows: "Sprite" (texture x colour, the default), "Additive" (adds
    // light), "Scroll" (shifts the texture by "_Offset".x along u and .z along v, in texture
    // widths), "Liquid" (a full-screen pass: where "_LiquidTex" is dense enough, water of
    // "_Color" with a "_EdgeColor" rim over the frame; "_Threshold" and "_Edge" in alpha units).
    explicit Material(std::string shader = "Sprite");
    std::shared_ptr<Material> Clone() const;

    std::string name;
    const std::string& shader() const { return shader_; }
    void setShader(const std::string& shader);

    Color color = Color::white();
    SpritePtr mainTexture;
    // In texture widths/heights; the offset grows without bound and the texture repeats.
    Vector2 mainTextureOffset{};
    Vector2 mainTextureScale{1, 1};

    void SetVector(const std::string& prop, Vector4 v) { vectors_[prop] = v; }
    Vector4 GetVector(const std::string& prop) const;
    bool HasVector(const std::string& prop) const { return vectors_.contains(prop); }
    void SetFloat(const std::string& prop, float v) { floats_[prop] = v; }
    float GetFloat(const std::string& prop, float fallback = 0) const;
    void SetColor(const std::string& prop, Color c);
    Color GetColor(const std::string& prop) const;
    // Texture properties hold a sprite or a render target (a camera's picture).
    void SetTexture(const std::string& prop, SpritePtr sprite);
    void SetTexture(const std::string& prop, RenderTexture* target);
    RenderTexture* GetRenderTexture(const std::string& prop) const;
    SpritePtr GetSprite(const std::string& prop) const;

    // True for shaders that add light instead of covering.
    bool additive() const { return shader_ == "Additive"; }
    // Total texture shift in texture units: the main offset plus what the shader adds.
    Vector2 effectiveOffset() const;
    // Loads a material file's JSON ({"shader", "color", "texture", "offset", "scale", "vectors",
    // "floats", "colors"}); false with errors in ctx.
    bool ReadJson(const Json& j, LoadContext& ctx);

private:
    std::string shader_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, float> floats_;
    std::map<std::string, SpritePtr> sprites_;
    std::map<std::string, RenderTexture*> targets_;
};

using MaterialPtr = std::shared_ptr<Material>;

// Shared materials by name: assets/materials/NAME.json, loaded on first use; "Default" is the
// plain sprite material.
class Materials {
public:
    static MaterialPtr Get(const std::string& name);
    static MaterialPtr Find(const std::string& name);
    static void Register(const std::string& name, MaterialPtr material);
    static void Clear();
};

template <>
struct FieldTraits<MaterialPtr> {
    static constexpr const char* kKind = "material";
    static bool Read(MaterialPtr& v, const Json& j, LoadContext& ctx);
    static Json Write(const MaterialPtr& v, const DumpContext&) {
        return v ? Json(v->name.empty() ? "Default" : v->name) : Json(nullptr);
    }
};

}  // namespace zr
