#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/DrawContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace zr {

ZR_REGISTER_COMPONENT(Canvas);

namespace {

struct Drawn {
    Graphic* graphic;
    float alpha;
    bool blocks;
    // The innermost mask above the element (null: none); its children are clipped to it.
    const RectMask2D* mask = nullptr;
};

// Depth-first, parents before children, stopping at nested canvases that sort on their own.
void Collect(const GameObject* go, const Canvas* self, float alpha, bool blocks, std::vector<Drawn>& out,
             const RectMask2D* mask = nullptr) {
    if (!go->activeInHierarchy()) return;
    if (auto* c = go->GetComponent<Canvas>(); c && c != self && c->isSortingRoot()) return;
    if (auto* g = go->GetComponent<CanvasGroup>(); g && g->enabled()) {
        alpha *= Mathf::Clamp01(g->alpha);
        blocks = blocks && g->blocksRaycasts;
    }
    for (const auto& comp : go->components())
        if (auto* gr = dynamic_cast<Graphic*>(comp.get()); gr && gr->enabled() && !gr->pendingDestroy())
            out.push_back({gr, alpha, blocks, mask});
    if (auto* m = go->GetComponent<RectMask2D>(); m && m->enabled()) mask = m;
    for (const auto& ch : go->children()) Collect(ch.get(), self, alpha, blocks, out, mask);
}

// The pixel rectangle a mask clips to, inside the clip already in force; nullopt when nothing
// of it is left (nothing under the mask draws then).
std::optional<IntRect> MaskClip(DrawContext& ctx, const RectMask2D* mask, IntRect outer) {
    RectTransform* rt = mask->rectTransform();
    if (!rt) return outer;
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector3& c : corners) {
        Vector2 p = ctx.worldToPixel().Apply(c.xy());
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    RenderTexture& target = ctx.painter().target();
    if (outer.empty()) outer = {0, 0, target.width(), target.height()};
    IntRect r{std::max(outer.x0, static_cast<int>(std::floor(x0))),
              std::max(outer.y0, static_cast<int>(std::floor(y0))),
              std::min(outer.x1, static_cast<int>(std::ceil(x1))),
              std::min(outer.y1, static_cast<int>(std::ceil(y1)))};
    if (r.empty()) return std::nullopt;
    return r;
}

// One walk down the tree: each element gets its parent's rectangle (null: the parent has no
// RectTransform) rather than working it out up the tree again.
void LayOut(GameObject* go, const Rect* rect) {
    if (!go->activeInHierarchy()) return;
    if (auto* group = LayoutGroup::On(go); group && group->enabled()) group->SetLayout();
    for (const auto& ch : go->children()) {
        if (!ch->activeInHierarchy()) continue;
        if (auto* rt = ch->GetComponent<RectTransform>()) {
            Rect own = rt->SyncIn(rect);
            LayOut(ch.get(), &own);
        } else {
            LayOut(ch.get(), nullptr);
        }
    }
}

}  // namespace

namespace {
// Every canvas that exists; layout walks the live ones each frame.
std::vector<Canvas*>& Registry() {
    // Never destroyed: components of static prefab libraries leave it during the exit.
    static auto* all = new std::vector<Canvas*>();
    return *all;
}
}  // namespace

Canvas::Canvas() {
    sortingLayerName = "UI";
    Registry().push_back(this);
}
Canvas::~Canvas() {
    std::erase(Registry(), this);
}

void Canvas::visit(FieldVisitor& v) {
    Renderer::visit(v);
    v.field("renderMode", renderMode);
    v.field("worldCamera", worldCamera);
    v.field("planeDistance", planeDistance);
    v.field("overrideSorting", overrideSorting);
    v.field("scaleMode", scaleMode);
    v.field("referenceResolution", referenceResolution);
    v.field("matchWidthOrHeight", matchWidthOrHeight);
    v.field("constantScale", constantScale);
    v.field("referencePixelsPerUnit", referencePixelsPerUnit);
}

void Canvas::Awake() {
    // Canvases look for changes every frame after the game has moved things (LateUpdate,
    // tweens), and again before a picture of another size or a hit test; the hooks go in once.
    static const bool hooked [[maybe_unused]] =
        (RenderSystem::AddPreRender([] { Canvas::UpdateAll(); }),
         FrameLoop::AddHook(FrameLoop::Stage::PostUpdate, [] { Canvas::UpdateAll(); }), true);
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    if (isRootCanvas()) layout();
}

bool Canvas::isSortingRoot() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return overrideSorting || !p || !p->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) root = c;
    return root;
}

Camera* Canvas::camera() const {
    if (Camera* c = worldCamera.get()) return c;
    return Camera::main();
}

float Canvas::scaleFactor() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    if (Canvas* parent = p ? p->GetComponentInParent<Canvas>() : nullptr) return parent->scaleFactor();
    if (renderMode == CanvasRenderMode::WorldSpace) return 1.0f;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScale > 0 ? constantScale : 1.0f;
    float rw = std::max(1.0f, referenceResolution.x), rh = std::max(1.0f, referenceResolution.y);
    float lw = std::log2(static_cast<float>(Screen::width()) / rw);
    float lh = std::log2(static_cast<float>(Screen::height()) / rh);
    return std::exp2(Mathf::LerpUnclamped(lw, lh, Mathf::Clamp01(matchWidthOrHeight)));
}

bool Canvas::isRootCanvas() const {
    // Only the tree's shape can change the answer.
    uint64_t now = gameObject() ? gameObject()->treeVersion() : 0;
    if (rootCheckedAt_ != now) {
        GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
        root_ = !p || !p->GetComponentInParent<Canvas>();
        rootCheckedAt_ = now;
    }
    return root_;
}

Vector2 Canvas::canvasSize() const {
    if (renderMode == CanvasRenderMode::WorldSpace || !isRootCanvas()) {
        auto* rt = GetComponent<RectTransform>();
        return rt ? rt->size() : Vector2{};
    }
    float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

Canvas::Inputs Canvas::inputs() const {
    Inputs in;
    in.screen = Screen::version();
    in.tree = gameObject()->treeVersion();
    in.renderMode = renderMode;
    // A screen-space canvas is placed before its camera by the layout; a world-space canvas's
    // pose does not enter its layout.
    if (renderMode == CanvasRenderMode::ScreenSpaceCamera) {
        in.ownPose = transform()->version();
        in.camera = camera();
        if (in.camera) {
            in.cameraPose = in.camera->transform()->version();
            in.pixelsPerUnit = in.camera->pixelsPerUnit();
        }
        in.scale = scaleFactor();
        in.planeDistance = planeDistance;
    }
    return in;
}

void Canvas::layout() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    if (renderMode == CanvasRenderMode::ScreenSpaceCamera) {
        Camera* cam = camera();
        if (cam) {
            // One canvas unit is scaleFactor screen pixels; the camera turns pixels into world units.
            float worldPerUnit = scaleFactor() / cam->pixelsPerUnit();
            Vector3 cp = cam->transform()->position();
            Transform* t = transform();
            t->setPosition({cp.x, cp.y, cp.z + planeDistance});
            t->setRotation(Quaternion::identity());
            Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : Vector3{1, 1, 1};
            t->setLocalScale({worldPerUnit / parentScale.x, worldPerUnit / parentScale.y, 1});
        }
        Vector2 size = canvasSize();
        rt->anchorMin_ = rt->anchorMax_ = rt->pivot_ = {0.5f, 0.5f};
        rt->sizeDelta_ = size;
    }
    Rect own = rt->rect();
    LayOut(gameObject(), &own);
    laidOut_ = inputs();
    laidOutOnce_ = true;
}

namespace {
// What every canvas's layout depends on, as of the last UpdateAll.
struct SharedInputs {
    uint64_t rects = ~0ull;
    bool forced = true;
} gShared;
}  // namespace

void Canvas::UpdateAll() {
    // New element settings and the layout groups' settings concern every canvas; the shape of
    // the tree it stands in, the screen, the camera and its own settings and pose concern each
    // canvas alone.
    const bool shared =
        gShared.forced || gShared.rects != RectTransform::changes() || LayoutGroup::AnyChanged();
    // Copy: a layout may create or destroy objects (layout groups do not, game code might).
    std::vector<Canvas*> live = Registry();
    for (Canvas* c : live)
        if (c->gameObject() && c->gameObject()->inWorld() && c->isActiveAndEnabled() && c->isRootCanvas() &&
            (shared || !c->laidOutOnce_ || !(c->inputs() == c->laidOut_)))
            c->layout();
    gShared = {RectTransform::changes(), false};
}

std::vector<Graphic*> Canvas::GraphicsInOrder() const {
    std::vector<Drawn> drawn;
    Collect(gameObject(), this, 1.0f, true, drawn);
    std::vector<Graphic*> out;
    out.reserve(drawn.size());
    for (auto& d : drawn) out.push_back(d.graphic);
    return out;
}

void Canvas::Render(DrawContext& ctx) {
    std::vector<Drawn> drawn;
    Collect(gameObject(), this, 1.0f, true, drawn);
    const IntRect outer = ctx.painter().clip();
    for (auto& d : drawn) {
        if (d.alpha <= 0) continue;
        if (d.mask) {
            std::optional<IntRect> clip = MaskClip(ctx, d.mask, outer);
            if (!clip) continue;
            ctx.painter().SetClip(*clip);
        }
        ctx.SetModel(d.graphic->transform()->localToWorldMatrix());
        d.graphic->DrawGraphic(ctx, d.alpha);
        if (d.mask) ctx.painter().SetClip(outer);
    }
}

Graphic* Canvas::RaycastTop(Vector2 screen) {
    struct Entry {
        Canvas* canvas;
        int layer, order, seq;
        float z;
    };
    std::vector<Entry> canvases;
    int seq = 0;
    World::ForEachObject([&](GameObject* go) {
        if (!go->activeInHierarchy()) return;
        auto* c = go->GetComponent<Canvas>();
        if (c && c->enabled() && c->isSortingRoot())
            canvases.push_back(
                {c, c->sortingLayerIndex(), c->sortingOrder, seq, go->transform()->position().z});
        ++seq;
    });
    std::stable_sort(canvases.begin(), canvases.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.seq < b.seq;
    });
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* c = it->canvas;
        Camera* cam = c->rootCanvas()->camera();
        if (!cam) continue;
        Vector2 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
        std::vector<Drawn> drawn;
        Collect(c->gameObject(), c, 1.0f, true, drawn);
        for (auto d = drawn.rbegin(); d != drawn.rend(); ++d)
            if (d->blocks && d->graphic->raycastTarget && (!d->mask || d->mask->Contains(world)) &&
                d->graphic->Raycast(world))
                return d->graphic;
    }
    return nullptr;
}

}  // namespace zr
