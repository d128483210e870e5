#pragma once
// UI tests: a 200 x 200 screen, a camera, and a canvas whose reference resolution matches it, so
// one canvas unit is one pixel and screen (100, 100) is the canvas centre.

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "render/RenderFixture.h"

namespace zr::test {

// Writes every pointer call it gets into a shared log as "name:Down" and so on.
class PointerRecorder final : public Component {
    ZR_COMPONENT(PointerRecorder)
public:
    std::vector<std::string>* log = nullptr;
    std::string label;
    bool handlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent&) override { note("Down"); }
    void OnPointerDrag(const PointerEvent&) override { note("Drag"); }
    void OnPointerUp(const PointerEvent&) override { note("Up"); }
    void OnPointerClick(const PointerEvent&) override { note("Click"); }

private:
    void note(const char* what) {
        if (log) log->push_back((label.empty() ? name() : label) + ":" + what);
    }
};

class UiFixture : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Input::Install();
        camera = MakeCamera(5, Color::black());
        GameObject* go = GameObject::Create("Canvas");
        canvas = go->AddComponent<Canvas>();
        canvas->referenceResolution = {200, 200};
    }
    // A UI element under parent (null: the canvas) with its rectangle.
    GameObject* Element(const std::string& name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                        Vector2 pivot, Vector2 pos, Vector2 size) {
        GameObject* go = GameObject::Create(name, parent ? parent : canvas->gameObject());
        auto* rt = go->AddComponent<RectTransform>();
        rt->setAnchors(anchorMin, anchorMax);
        rt->setPivot(pivot);
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(pos);
        return go;
    }
    // A centred square element with an image that takes presses.
    GameObject* Box(const std::string& name, Vector2 pos, float size, GameObject* parent = nullptr) {
        GameObject* go = Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {size, size});
        go->AddComponent<Image>();
        return go;
    }
    PointerRecorder* Record(GameObject* go, const std::string& label = "") {
        auto* r = go->AddComponent<PointerRecorder>();
        r->log = &events;
        r->label = label;
        return r;
    }
    // Screen point of a canvas position (canvas units from the centre).
    static Vector2 At(Vector2 canvasPos) { return {100 + canvasPos.x, 100 + canvasPos.y}; }
    // A press, a release, or both, each followed by a frame.
    void Press(Vector2 screen) {
        Input::SimulatePointerDown(screen);
        Frame();
    }
    void Release(Vector2 screen) {
        Input::SimulatePointerUp(screen);
        Frame();
    }
    void Tap(Vector2 screen) {
        Press(screen);
        Release(screen);
    }

    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    std::vector<std::string> events;
};

}  // namespace zr::test
