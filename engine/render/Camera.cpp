/*
 * Converts between world units and target pixels for a camera, keeps the list of cameras alive and
 * reads layer masks from data. A camera enters the list in its constructor and leaves it in its
 * destructor; a query filters and sorts that list afresh each time. The conversions share one view
 * size, widened for narrow targets, so a point taken to the screen and back returns to its place
 * up to rounding. Screen points have y up, while the matrix used for drawing has y down.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"

namespace zr {

ZR_REGISTER_COMPONENT(Camera);

// The mask is assigned only after the whole value has been read, so a failed read leaves the old
// one untouched.
bool FieldTraits<LayerBits>::Read(LayerBits& v, const Json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
        // Going through a signed 64-bit value lets -1 stand for all 32 bits set.
        v.value = static_cast<uint32_t>(j.get<int64_t>());
        return true;
    }
    if (j.is_array()) {
        uint32_t bits = 0;
        for (const auto& n : j) {
            // An entry that is not a string takes the same path as an unknown name, so a list
            // cannot mix in layer numbers.
            int layer = n.is_string() ? Layers::NameToLayer(n.get<std::string>()) : -1;
            if (layer < 0) {
                ctx.error("unknown layer " + n.dump());
                return false;
            }
            // Layers 0 and 3 give 1 | 8 = 9; a name listed twice changes nothing.
            bits |= 1u << layer;
        }
        v.value = bits;
        return true;
    }
    ctx.error("expected a layer mask (a number or a list of layer names), found " + j.dump());
    return false;
}

namespace {
// Every camera that exists, in creation order; the frame asks for the live ones often. Never
// destroyed, so a camera freed during shutdown may still take itself off.
std::vector<Camera*>& Registry() {
    static auto* all = new std::vector<Camera*>();
    return *all;
}
}  // namespace

Camera::Camera() {
    Registry().push_back(this);
}
Camera::~Camera() {
    std::erase(Registry(), this);
}

void Camera::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("orthographicSize", orthographicSize);
    v.field("backgroundColor", backgroundColor);
    v.field("clearFlags", clearFlags);
    v.field("cullingMask", cullingMask);
    v.field("depth", depth);
}

Camera* Camera::main() {
    // The list is already sorted by depth, so among several tagged cameras the lowest depth wins,
    // and so it does in the fallback.
    auto cams = allCameras();
    for (Camera* c : cams)
        if (c->CompareTag("MainCamera")) return c;
    return cams.empty() ? nullptr : cams.front();
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Registry())
        if (c->gameObject() && c->gameObject()->inWorld() && c->isActiveAndEnabled() && !c->pendingDestroy())
            out.push_back(c);
    // Stability matters: cameras of equal depth keep their creation order instead of swapping
    // between frames.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}
int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

namespace {
// The half-height drawn into a w x h target: a target narrower than the design shape keeps the
// design width, so a taller phone shows more above and below and never less at the sides.
float ViewSize(float orthographicSize, int w, int h) {
    // Zero, negative, NaN and infinite sizes all become 1e-4, which keeps the later divisions by
    // the size finite.
    float size = orthographicSize > 1e-4f && std::isfinite(orthographicSize) ? orthographicSize : 1e-4f;
    float design = Screen::designAspect();
    float aspect = static_cast<float>(w) / static_cast<float>(std::max(h, 1));
    // With a design aspect of 0.5 and a target of 0.4, size 5 becomes 6.25; the half-width is then
    // 6.25 * 0.4 = 2.5, the same as 5 * 0.5.
    if (design > 0 && aspect > 0 && aspect < design) size *= design / aspect;
    return size;
}
}  // namespace

float Camera::viewSize() const {
    return ViewSize(orthographicSize, pixelWidth(), pixelHeight());
}

float Camera::pixelsPerUnit() const {
    return static_cast<float>(pixelHeight()) / (2.0f * viewSize());
}

Affine2D Camera::worldToPixel(int w, int h) const {
    // Works from the size passed in, not from the camera's own target, so the widening follows the
    // picture really drawn.
    float ppu = static_cast<float>(h) / (2.0f * ViewSize(orthographicSize, w, h));
    Vector3 p = transform()->position();
    // x right, y down; the camera's position lands on the centre of the target.
    return {
        ppu, 0, 0, -ppu, static_cast<float>(w) * 0.5f - p.x * ppu, static_cast<float>(h) * 0.5f + p.y * ppu};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    float ppu = pixelsPerUnit();
    Vector3 p = transform()->position();
    // Inverse of WorldToScreenPoint: z in is the distance from the camera's plane, so a z of 0
    // gives the camera's own z.
    return {p.x + (s.x - static_cast<float>(pixelWidth()) * 0.5f) / ppu,
            p.y + (s.y - static_cast<float>(pixelHeight()) * 0.5f) / ppu, p.z + s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    float ppu = pixelsPerUnit();
    Vector3 p = transform()->position();
    return {(w.x - p.x) * ppu + static_cast<float>(pixelWidth()) * 0.5f,
            (w.y - p.y) * ppu + static_cast<float>(pixelHeight()) * 0.5f, w.z - p.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    Vector3 s = WorldToScreenPoint(w);
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    return ScreenToWorldPoint(
        {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z});
}

Rect Camera::worldRect() const {
    float h = viewSize() * 2.0f, w = h * aspect();
    Vector3 p = transform()->position();
    return {p.x - w * 0.5f, p.y - h * 0.5f, w, h};
}

void Camera::Render() {
    RenderSystem::RenderCamera(*this);
}

}  // namespace zr
