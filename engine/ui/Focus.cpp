// Directional moves score each reachable button by how far it lies along the arrow plus twice
// how far it lies off it, so the neighbour in line wins over a nearer one diagonally. The ring
// is a child of the focused button stretched a little past its edges: it moves, scales and hides
// with the button and draws over it.

#include "engine/ui/Focus.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

namespace zr {

namespace {

// Canvas units the ring stands outside the button.
constexpr float kRingPad = 10;
constexpr const char* kRingName = "FocusRing";

struct State {
    Ref<Button> focused;
    Ref<GameObject> ring;
    std::function<bool()> arrowsTaken;
};
State& S() {
    static State s;
    return s;
}

bool Inside(const GameObject* hit, const GameObject* element) {
    for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == element) return true;
    return false;
}

std::vector<Button*> ReachableButtons() {
    std::vector<Button*> out;
    for (Button* b : World::FindObjectsOfType<Button>())
        if (FocusNavigator::Reachable(b)) out.push_back(b);
    return out;
}

Vector2 CentreOf(const Button* b) {
    Vector2 p;
    Input::ScreenPointOf(b->gameObject(), p);
    return p;
}

void PlaceRing(Button* b) {
    State& s = S();
    if (!s.ring) {
        GameObject* go = GameObject::Create(kRingName);
        auto* rt = go->AddComponent<RectTransform>();
        rt->setAnchors({0, 0}, {1, 1});
        rt->setSizeDelta({2 * kRingPad, 2 * kRingPad});
        go->AddComponent<FocusRing>();
        s.ring = go;
    }
    s.ring->SetParent(b ? b->gameObject() : nullptr, false);
    if (auto* rt = s.ring->GetComponent<RectTransform>()) {
        rt->setAnchors({0, 0}, {1, 1});
        rt->setSizeDelta({2 * kRingPad, 2 * kRingPad});
        rt->setAnchoredPosition({0, 0});
    }
    s.ring->transform()->SetAsLastSibling();
    s.ring->SetActive(b != nullptr);
}

// The button nearest the top of the screen, then the left: where reading starts.
Button* First(const std::vector<Button*>& all) {
    Button* best = nullptr;
    Vector2 bp;
    for (Button* b : all) {
        Vector2 p = CentreOf(b);
        if (!best || p.y > bp.y + 1 || (std::fabs(p.y - bp.y) <= 1 && p.x < bp.x)) best = b, bp = p;
    }
    return best;
}

Button* Toward(Button* from, Vector2 dir, const std::vector<Button*>& all) {
    Vector2 o = CentreOf(from);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : all) {
        if (b == from) continue;
        Vector2 d = CentreOf(b) - o;
        float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1) continue;
        float off = std::fabs(d.x * dir.y - d.y * dir.x);
        float score = along + 2 * off;
        if (score < bestScore) bestScore = score, best = b;
    }
    return best;
}

}  // namespace

bool FocusNavigator::Reachable(const Button* b) {
    if (!b || !b->isActiveAndEnabled() || !b->gameObject()->activeInHierarchy() || !b->IsInteractable())
        return false;
    Vector2 p;
    if (!Input::ScreenPointOf(b->gameObject(), p)) return false;
    Input::Target t = Input::Pick(p);
    return t.object && Inside(t.object, b->gameObject());
}

void FocusNavigator::SetArrowsTaken(std::function<bool()> taken) {
    S().arrowsTaken = std::move(taken);
}

Button* FocusNavigator::focused() {
    Button* b = S().focused.get();
    return Reachable(b) ? b : nullptr;
}

bool FocusNavigator::Focus(Button* b) {
    if (!Reachable(b)) return false;
    S().focused = b;
    PlaceRing(b);
    return true;
}

void FocusNavigator::OnDestroy() {
    State& s = S();
    if (s.ring) GameObject::Destroy(s.ring.get());
    s.ring = nullptr;
    s.focused = nullptr;
}

void FocusNavigator::Update() {
    State& s = S();
    bool arrows = !(s.arrowsTaken && s.arrowsTaken());
    Vector2 dir;
    if (arrows) {
        if (Input::GetKeyDown(KeyCode::UpArrow)) dir = {0, 1};
        if (Input::GetKeyDown(KeyCode::DownArrow)) dir = {0, -1};
        if (Input::GetKeyDown(KeyCode::LeftArrow)) dir = {-1, 0};
        if (Input::GetKeyDown(KeyCode::RightArrow)) dir = {1, 0};
    }
    bool tab = Input::GetKeyDown(KeyCode::Tab);
    bool press = Input::GetKeyDown(KeyCode::Return);
    if (dir.x == 0 && dir.y == 0 && !tab && !press) {
        // A focus that can no longer be reached (its screen closed) shows no ring.
        if (s.ring && s.ring->activeSelf() && !focused()) s.ring->SetActive(false);
        return;
    }
    Button* current = focused();
    if (press) {
        if (current) current->Click();
        return;
    }
    std::vector<Button*> all = ReachableButtons();
    if (all.empty()) return;
    Button* next = nullptr;
    if (!current) {
        next = First(all);
    } else if (tab) {
        // Reading order: top to bottom, left to right, round to the first again.
        auto before = [](Button* a, Button* b) {
            Vector2 pa = CentreOf(a), pb = CentreOf(b);
            return pa.y > pb.y + 1 || (std::fabs(pa.y - pb.y) <= 1 && pa.x < pb.x);
        };
        for (Button* b : all)
            if (before(current, b) && (!next || before(b, next))) next = b;
        if (!next) next = First(all);
    } else {
        next = Toward(current, dir, all);
        if (!next) next = current;
    }
    Focus(next);
}

void FocusRing::DrawGraphic(DrawContext& ctx, float alpha) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    if (!(r.width > 0) || !(r.height > 0)) return;
    // A rounded rectangle, its corners a quarter circle each.
    float radius = std::min(r.width, r.height) * 0.2f;
    std::vector<Vector2> pts;
    const Vector2 corners[4] = {{r.x + r.width - radius, r.y + r.height - radius},
                                {r.x + radius, r.y + r.height - radius},
                                {r.x + radius, r.y + radius},
                                {r.x + r.width - radius, r.y + radius}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= 6; ++i) {
            float a = (90.0f * static_cast<float>(c) + 15.0f * static_cast<float>(i)) * Mathf::Deg2Rad;
            pts.push_back({corners[c].x + radius * std::cos(a), corners[c].y + radius * std::sin(a)});
        }
    Color ink = Color::Hex("#1E2230"), bright = Color::Hex("#FFC928");
    ink.a *= alpha;
    bright.a *= alpha * color.a;
    ctx.StrokePolyline(pts, 12, ink, true);
    ctx.StrokePolyline(pts, 6, bright, true);
}

ZR_REGISTER_COMPONENT(FocusNavigator);
ZR_REGISTER_COMPONENT(FocusRing);

}  // namespace zr
