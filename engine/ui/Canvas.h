#pragma once
// The UI's root: lays out its RectTransforms when they changed and draws its elements in hierarchy
// order as one entry of the frame's sorted list (its sorting layer and order), so a sprite on
// "UI" order 101 draws above a canvas at order 100. In ScreenSpaceCamera mode the canvas stands
// in the world in front of its camera, scaled so one canvas unit is one pixel of the reference
// resolution: UI elements have world positions, and world objects can meet them. A canvas
// inside another with overrideSorting takes its own place in the sorted list.

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace zr {

class Graphic;

enum class CanvasRenderMode { ScreenSpaceCamera, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
template <>
struct EnumNames<CanvasRenderMode> {
    static constexpr const char* const names[] = {"ScreenSpaceCamera", "WorldSpace"};
    static constexpr int count = 2;
};
template <>
struct EnumNames<CanvasScaleMode> {
    static constexpr const char* const names[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
    static constexpr int count = 2;
};

class Canvas final : public Renderer {
    ZR_COMPONENT(Canvas)
public:
    Canvas();
    ~Canvas() override;
    void visit(FieldVisitor& v) override;
    void Awake() override;
    void Render(DrawContext& ctx) override;

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceCamera;
    // The camera a screen-space canvas stands before (null: the main camera).
    Ref<Camera> worldCamera;
    float planeDistance = 10;      // world units in front of the camera
    bool overrideSorting = false;  // a nested canvas sorts on its own
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{540, 960};
    // 0 scales with the width, 1 with the height, in between a blend (in log space).
    float matchWidthOrHeight = 0.5f;
    float constantScale = 1;  // ConstantPixelSize: pixels per canvas unit
    // Art pixels of a sprite per canvas unit at 100 pixels per unit (9-slice borders).
    float referencePixelsPerUnit = 100;

    // Screen pixels per canvas unit (1 for a world-space canvas's own units).
    float scaleFactor() const;
    // The canvas size in canvas units (a screen-space canvas covers the screen).
    Vector2 canvasSize() const;
    Camera* camera() const;
    // True for a canvas drawn as its own list entry (a root, or nested with overrideSorting).
    bool isSortingRoot() const;
    // True when no canvas lies above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas();

    // Lays out every canvas whose layout may have changed since its last one (the renderer
    // runs this before drawing and before hit tests, the frame loop after the game's updates).
    static void UpdateAll();
    // The topmost element taking presses under a screen point, across every canvas; null if none.
    static Graphic* RaycastTop(Vector2 screen);
    // Every element this canvas draws, in drawing order (nested override canvases excluded).
    std::vector<Graphic*> GraphicsInOrder() const;

private:
    // What a layout of this canvas read besides its elements; a difference asks for another.
    struct Inputs {
        int screen = -1;
        uint64_t tree = 0;  // the version of the tree it stands in
        const Camera* camera = nullptr;
        uint64_t cameraPose = 0, ownPose = 0;
        float scale = 0, pixelsPerUnit = 0, planeDistance = 0;
        CanvasRenderMode renderMode{};
        bool operator==(const Inputs&) const = default;
    };
    Inputs inputs() const;
    void layout();

    Inputs laidOut_{};
    bool laidOutOnce_ = false;
    // Whether it is a root canvas, as of a tree version.
    mutable uint64_t rootCheckedAt_ = ~0ull;
    mutable bool root_ = true;
};

}  // namespace zr
