#pragma once
// An orthographic camera looking down +z at the x/y plane: it frames orthographicSize world
// units from its centre to the top edge, sees the layers of its culling mask and draws into the
// screen or its target texture. Parent it under a rig object to move it (shake, rounds, zoom);
// only its world position is used, not its rotation.

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

namespace zr {

class RenderTexture;

// A layer mask in data: a number (the bits) or a list of layer names.
struct LayerBits {
    uint32_t value = 0xFFFFFFFFu;
    bool contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1u); }
    constexpr bool operator==(const LayerBits&) const = default;
};
template <>
struct FieldTraits<LayerBits> {
    static constexpr const char* kKind = "layermask";
    static bool Read(LayerBits& v, const Json& j, LoadContext& ctx);
    static Json Write(const LayerBits& v, const DumpContext&) { return v.value; }
};

enum class CameraClearFlags { SolidColor, Nothing };
template <>
struct EnumNames<CameraClearFlags> {
    static constexpr const char* const names[] = {"SolidColor", "Nothing"};
    static constexpr int count = 2;
};

class Camera final : public Component {
    ZR_COMPONENT(Camera)
public:
    Camera();
    ~Camera() override;
    void visit(FieldVisitor& v) override;

    // World units from the centre to the top edge of the view (positive).
    float orthographicSize = 5.0f;
    Color backgroundColor = Color::Hex("#7EC8F2");
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    LayerBits cullingMask;
    // Cameras draw in increasing depth; the main camera is usually the lowest.
    float depth = 0;
    // Where this camera draws; null draws to the screen. The target is not owned.
    RenderTexture* targetTexture = nullptr;

    // The enabled camera tagged "MainCamera" (else the first enabled camera); null if none.
    static Camera* main();
    // Every enabled camera on an active object, by depth.
    static std::vector<Camera*> allCameras();

    // Size of what this camera draws into, in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // Pixels per world unit.
    float pixelsPerUnit() const;
    // World units from the centre to the top edge as drawn: orthographicSize, or more in a target
    // narrower than the screen's design shape, so the view keeps the design width.
    float viewSize() const;

    // Screen points are pixels from the bottom-left corner, x right and y up (z is carried
    // through for world points, which keep the camera's plane distance).
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Viewport points run from (0, 0) bottom-left to (1, 1) top-right.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // World-space rectangle the camera sees.
    Rect worldRect() const;
    // World units to target pixels with y down (what drawing uses), for a target of w x h pixels.
    Affine2D worldToPixel(int w, int h) const;

    // Draws the scene as this camera sees it into its target now (a camera kept disabled and
    // rendered by hand draws only then).
    void Render();
};

}  // namespace zr
