#pragma once
// A filled polygon mesh (ground drawn from its collider's outline, glass, blocks): local
// vertices and triangles, a colour, and a material whose texture repeats over the mesh at uv =
// vertex * uvScale + uvOffset (plus the material's own offset).

#include <vector>

#include "engine/render/Renderer.h"

namespace zr {

class MeshRenderer : public Renderer {
    ZR_COMPONENT(MeshRenderer)
public:
    void visit(FieldVisitor& v) override;
    void Render(DrawContext& ctx) override;
    bool WorldBounds(Rect& out) const override;

    std::vector<Vector2> vertices;  // local units
    std::vector<int> triangles;     // three indices per triangle
    Color color = Color::white();
    Vector2 uvScale{1, 1};
    Vector2 uvOffset{};

    // Fills a simple outline (either winding): vertices become the outline, triangles its fill.
    void SetOutline(const std::vector<Vector2>& outline);
};

}  // namespace zr
