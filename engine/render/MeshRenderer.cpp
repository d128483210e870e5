/*
 * Draws an indexed triangle mesh in one colour or with the material's repeating texture, and
 * reports its world bounds. SetOutline or the visited fields supply the vertices and triangles,
 * and Render combines them with the active material on each call.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/render/DrawContext.h"
#include "engine/render/Triangulate.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

ZR_REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::visit(FieldVisitor& v) {
    Renderer::visit(v);
    v.field("vertices", vertices);
    v.field("triangles", triangles);
    v.field("color", color);
    v.field("uvScale", uvScale);
    v.field("uvOffset", uvOffset);
}

void MeshRenderer::SetOutline(const std::vector<Vector2>& outline) {
    // The indices refer to positions in this list, so the two must be replaced together.
    vertices = outline;
    triangles = Triangulate(outline);
}

void MeshRenderer::Render(DrawContext& ctx) {
    if (vertices.size() < 3 || triangles.size() < 3) return;
    const Material* mat = activeMaterial();
    Color c = color * (mat ? mat->color : Color::white());
    BlendMode mode = mat && mat->additive() ? BlendMode::Additive : BlendMode::Alpha;
    if (mat && mat->mainTexture) {
        Vector2 off = uvOffset + mat->effectiveOffset();
        Vector2 sc{uvScale.x * mat->mainTextureScale.x, uvScale.y * mat->mainTextureScale.y};
        // With a scale this close to zero the uv mapping cannot be inverted, so nothing is drawn.
        if (std::fabs(sc.x) < 1e-6f || std::fabs(sc.y) < 1e-6f) return;
        // Scale applies before offset: with scale 0.5 and offset 0.25, a vertex at x = 3 gets u =
        // 1.75.
        ctx.FillTrianglesTextured(vertices, triangles, *mat->mainTexture,
                                  Affine2D{sc.x, 0, 0, sc.y, off.x, off.y}, c, mode);
        return;
    }
    ctx.FillTriangles(vertices, triangles, c, mode);
}

bool MeshRenderer::WorldBounds(Rect& out) const {
    if (vertices.empty()) return false;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    // Every vertex is transformed because rotation changes the extents: a 2 x 2 square turned by
    // 45 degrees spans about 2.83.
    for (const auto& v : vertices) {
        Vector3 w = m.MultiplyPoint(v);
        minX = std::min(minX, w.x), maxX = std::max(maxX, w.x), minY = std::min(minY, w.y),
        maxY = std::max(maxY, w.y);
    }
    out = {minX, minY, maxX - minX, maxY - minY};
    return true;
}

}  // namespace zr
