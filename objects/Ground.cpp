/*
 * Gives the ground its look once, at start. Start either tints a sprite and stops there, or asks
 * ColliderOutline for the shape, keeps it in polygon and hands it to a mesh. With a sprite
 * present, polygon therefore stays empty.
 */
#include "objects/Ground.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void Ground::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("material", material);
    v.field("materialScale", materialScale);
    v.field("materialOffset", materialOffset);
    v.field("triangulation", triangulation);
}

std::vector<Vector2> Ground::ColliderOutline() const {
    std::vector<Vector2> out;
    // The first collider kind found wins, in the order polygon, box, circle. Each branch adds the
    // collider's offset, so the outline is relative to the object.
    if (auto* poly = gameObject()->GetComponent<PolygonCollider2D>()) {
        for (Vector2 p : poly->points()) out.push_back(p + poly->offset());
    } else if (auto* box = gameObject()->GetComponent<BoxCollider2D>()) {
        Vector2 h = box->size() * 0.5f, o = box->offset();
        // A negative size would reverse the corner order; with size {-2, 4} the half extents
        // become {1, 2}, so the corners still run counter-clockwise from the lower left.
        h = {std::fabs(h.x), std::fabs(h.y)};
        out = {
            {o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
    } else if (auto* circle = gameObject()->GetComponent<CircleCollider2D>()) {
        // A round outline of 32 sides is within 0.5 % of the circle's area.
        constexpr int kSides = 32;
        for (int i = 0; i < kSides; ++i) {
            float a = 2 * Mathf::PI * static_cast<float>(i) / kSides;
            out.push_back(circle->offset() + Vector2{std::cos(a), std::sin(a)} * circle->radius());
        }
    }
    return out;
}

void Ground::Start() {
    if (auto* sr = gameObject()->GetComponent<SpriteRenderer>()) {
        if (material) sr->color = material->color;
        return;
    }
    polygon = ColliderOutline();
    // A box gives 4 points and a circle 32, so only a missing collider or a polygon with too few
    // points ends here.
    if (polygon.size() < 3) {
        Log::Warning("LEVEL: ", gameObject()->path(), ": Ground has no collider outline to fill");
        return;
    }
    auto* mesh = gameObject()->GetComponent<MeshRenderer>();
    if (!mesh) mesh = gameObject()->AddComponent<MeshRenderer>();
    mesh->SetOutline(polygon);
    mesh->uvScale = materialScale;
    mesh->uvOffset = materialOffset;
    if (material) mesh->setSharedMaterial(material);
}

ZR_REGISTER_COMPONENT(Ground);

}  // namespace zr
