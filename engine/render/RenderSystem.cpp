/*
 * Turns the active scene into pictures, for the window each frame or for a capture on request.
 * RenderFrame runs the pre-render hooks, gathers the enabled renderers once, then lets each camera
 * filter, sort, cull and draw that shared list. Capture does the same at another screen size and
 * puts the size back. One State object holds the list, the frame picture, the hooks and the
 * counters, so the order of these steps matters.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Painter.h"
#include "engine/render/PostEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace zr {
namespace {

// A snapshot of the sort keys taken by Gather(). It holds a plain pointer, so the renderer must
// outlive the drawing that uses the list.
struct Entry {
    Renderer* renderer;
    int layer;     // sorting layer index
    int order;     // sorting order
    float z;       // world z (farther first)
    int sequence;  // scene order
    int objectLayer;
};

struct State {
    bool installed = false;
    RenderSystem::Mode mode = RenderSystem::Mode::OnDemand;
    std::unique_ptr<RenderTexture> frame;
    std::vector<std::pair<int, std::function<void()>>> preRender;
    int nextId = 1;
    std::function<void(RenderTexture&)> presenter;
    RenderSystem::Stats stats;
    std::vector<Entry> gathered;
    bool inFrame = false;
    bool exact = false;
    int drawCalls = 0;
    Color letterbox = Color::Hex("#1E2230");
};
// Built on first use, so hooks can be registered from another file's static start-up.
State& S() {
    static State s;
    return s;
}

void Gather() {
    State& s = S();
    s.gathered.clear();
    int seq = 0;
    World::ForEachObject([&](GameObject* go) {
        if (!go->activeInHierarchy()) return;
        for (const auto& c : go->components()) {
            auto* r = dynamic_cast<Renderer*>(c.get());
            if (!r || !r->enabled() || r->pendingDestroy()) continue;
            s.gathered.push_back({r, r->sortingLayerIndex(), r->sortingOrder, go->transform()->position().z,
                                  seq++, go->layer()});
        }
    });
}

// The list points into s.gathered, which must not change until the loop ends. That is why
// RenderCamera doesn't gather again inside a frame.
void DrawList(DrawContext& ctx, const Camera& cam) {
    State& s = S();
    std::vector<const Entry*> list;
    list.reserve(s.gathered.size());
    for (const Entry& e : s.gathered)
        if (cam.cullingMask.contains(e.objectLayer)) list.push_back(&e);
    std::stable_sort(list.begin(), list.end(), [](const Entry* a, const Entry* b) {
        if (a->layer != b->layer) return a->layer < b->layer;
        if (a->order != b->order) return a->order < b->order;
        if (a->z != b->z) return a->z > b->z;
        // The sequence number is unique, so full ties keep scene order and don't flicker between
        // frames.
        return a->sequence < b->sequence;
    });
    Rect view = cam.worldRect();
    for (const Entry* e : list) {
        Renderer* r = e->renderer;
        Rect b;
        // A renderer that reports no bounds is drawn, not culled. Bounds that only touch the edge
        // of the view count as visible.
        if (r->WorldBounds(b) && (b.x > view.x + view.width || b.x + b.width < view.x ||
                                  b.y > view.y + view.height || b.y + b.height < view.y))
            continue;
        // Set anew for each renderer, since Render may change the model, as World particles do.
        ctx.SetModel(r->transform()->localToWorldMatrix());
        r->Render(ctx);
        ++s.stats.renderers;
    }
}

void Draw(Camera& cam, RenderTexture& target) {
    State& s = S();
    Painter painter(target);
    // With other clear flags the target keeps its content, so this camera draws over the ones
    // before it.
    if (cam.clearFlags == CameraClearFlags::SolidColor) painter.Clear(cam.backgroundColor);
    DrawContext ctx(painter, cam.worldToPixel(target.width(), target.height()), &cam);
    ctx.exactRasters = s.exact;
    DrawList(ctx, cam);
    s.stats.drawCalls += ctx.drawCalls;
    // Effects run in component order, and only for cameras drawing without a target texture. They
    // work on the whole target, including what earlier cameras left there.
    if (!cam.targetTexture) {
        for (const auto& c : cam.gameObject()->components()) {
            auto* fx = dynamic_cast<PostEffect*>(c.get());
            if (fx && fx->isActiveAndEnabled()) fx->OnRenderImage(target);
        }
    }
}

}  // namespace

void RenderSystem::Install() {
    State& s = S();
    if (s.installed) return;
    s.installed = true;
    FrameLoop::AddHook(FrameLoop::Stage::Render, [] {
        // The mode is read on every frame, so SetMode also works after Install.
        if (S().mode != Mode::EveryFrame) return;
        RenderFrame();
        if (S().presenter) S().presenter(Frame());
    });
}

void RenderSystem::SetMode(Mode mode) {
    S().mode = mode;
}
RenderSystem::Mode RenderSystem::mode() {
    return S().mode;
}

// Replaces the picture when the screen's size has changed, so a reference kept from before such a
// change is no longer valid.
RenderTexture& RenderSystem::Frame() {
    State& s = S();
    if (!s.frame || s.frame->width() != Screen::width() || s.frame->height() != Screen::height())
        s.frame = std::make_unique<RenderTexture>(Screen::width(), Screen::height());
    return *s.frame;
}

void RenderSystem::RenderFrame() {
    State& s = S();
    auto start = std::chrono::steady_clock::now();
    s.stats = {};
    try {
        // Runs before Gather() so that changes the hooks make to the scene reach this frame.
        // inFrame is still false here, so a hook calling RenderCamera gathers its own list.
        RunPreRender();
        s.inFrame = true;
        Gather();
        RenderTexture& frame = Frame();
        auto cams = Camera::allCameras();
        bool screenDrawn = false;
        for (Camera* c : cams) {
            Draw(*c, c->targetTexture ? *c->targetTexture : frame);
            screenDrawn = screenDrawn || !c->targetTexture;
            ++s.stats.cameras;
        }
        // Without a camera on the screen the previous picture would remain.
        if (!screenDrawn) frame.Clear(Color::Hex("#1E2230"));
    } catch (const std::exception& e) {
        Log::Error("RENDER: drawing the frame failed: ", e.what());
    }
    // Reset outside the try block, so that after a logged failure RenderCamera gathers again
    // instead of using an old list.
    s.inFrame = false;
    s.stats.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void RenderSystem::RenderCamera(Camera& camera) {
    State& s = S();
    // Inside a frame the renderer list is already gathered; a camera rendered on its own gathers.
    if (!s.inFrame) Gather();
    Draw(camera, camera.targetTexture ? *camera.targetTexture : Frame());
}

// Resizes the screen itself, so layout and cameras see the requested size. If either dimension is
// zero or negative, both fall back to the current output size.
std::unique_ptr<RenderTexture> RenderSystem::Capture(int width, int height) {
    State& s = S();
    int oldW = Screen::outputWidth(), oldH = Screen::outputHeight();
    float density = Screen::density();
    if (width <= 0 || height <= 0) width = oldW, height = oldH;
    if (width != oldW || height != oldH) Screen::SetSize(width, height, density);
    s.exact = true;
    RenderFrame();
    s.exact = false;
    auto out = std::make_unique<RenderTexture>(width, height);
    // The screen may keep a frame smaller than the output. The picture is then filled with the
    // letterbox colour first and the frame copied in at its offset.
    if (Screen::width() == width && Screen::height() == height) {
        out->CopyFrom(Frame());
    } else {
        out->Clear(s.letterbox);
        out->CopyFrom(Frame(), Screen::frameX(), Screen::frameY());
    }
    if (width != oldW || height != oldH) {
        Screen::SetSize(oldW, oldH, density);
        // The hooks last ran at the capture size; running them again restores the layout that
        // pointer hit tests rely on.
        RunPreRender();
    }
    return out;
}

namespace {
std::function<void(RenderTexture&)>& CaptureFilter() {
    static std::function<void(RenderTexture&)> filter;
    return filter;
}
}  // namespace

void RenderSystem::SetCaptureFilter(std::function<void(RenderTexture&)> filter) {
    CaptureFilter() = std::move(filter);
}

bool RenderSystem::CaptureToFile(const std::string& path, int width, int height) {
    auto rt = Capture(width, height);
    // Applied to the finished copy, so the screen's frame and direct callers of Capture don't get
    // the filter.
    if (rt && CaptureFilter()) CaptureFilter()(*rt);
    return rt && rt->WritePng(path);
}

Color RenderSystem::letterboxColor() {
    return S().letterbox;
}
void RenderSystem::SetLetterboxColor(Color c) {
    S().letterbox = c;
}

// Ids count up from 1 and aren't reused, so removing an old id can't drop a newer hook.
int RenderSystem::AddPreRender(std::function<void()> fn) {
    int id = S().nextId++;
    S().preRender.emplace_back(id, std::move(fn));
    return id;
}

void RenderSystem::RemovePreRender(int id) {
    std::erase_if(S().preRender, [id](const auto& p) { return p.first == id; });
}

void RenderSystem::RunPreRender() {
    // Iterates over a copy, so a hook may add or remove hooks while running. One removed midway
    // still runs this time; one added waits for the next.
    auto hooks = S().preRender;
    for (auto& [id, fn] : hooks) fn();
}

void RenderSystem::SetPresenter(std::function<void(RenderTexture&)> present) {
    S().presenter = std::move(present);
}

// Refers to the live counters, which RenderFrame resets; copy them to compare frames.
const RenderSystem::Stats& RenderSystem::lastStats() {
    return S().stats;
}

}  // namespace zr
