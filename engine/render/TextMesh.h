#pragma once
// Text standing in the world (labels on level objects, floating numbers): Lato at fontSize world
// units per em, anchored at the object, with the same rich-text tags as the UI's Text.

#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"

namespace zr {

class TextMesh : public Renderer {
    ZR_COMPONENT(TextMesh)
public:
    void visit(FieldVisitor& v) override;
    void Render(DrawContext& ctx) override;

    std::string text;
    float fontSize = 0.5f;  // world units per em
    FontStyle fontStyle = FontStyle::Bold;
    // Which point of the text sits at the object; lines align to its horizontal part.
    TextAnchor anchor = TextAnchor::MiddleCenter;
    Color color = Color::Hex("#1E2230");
    bool richText = true;
    float lineSpacing = 1.0f;

    // Size of the laid-out text in world units at the last draw (0 before).
    Vector2 size() const { return size_; }

private:
    TextCache cache_;
    Vector2 size_{};
};

}  // namespace zr
