#pragma once
// A polyline through a settable list of points: width from start to end, colour from start to
// end along its length, round caps and joins, and a material whose texture runs along the line
// (stretched once or tiled every width x aspect, scrolling with the material's offset).

#include <vector>

#include "engine/render/Renderer.h"

namespace zr {

enum class LineTextureMode { Stretch, Tile };
template <>
struct EnumNames<LineTextureMode> {
    static constexpr const char* const names[] = {"Stretch", "Tile"};
    static constexpr int count = 2;
};

class LineRenderer : public Renderer {
    ZR_COMPONENT(LineRenderer)
public:
    void visit(FieldVisitor& v) override;
    void Render(DrawContext& ctx) override;
    bool WorldBounds(Rect& out) const override;

    // Points are world positions (useWorldSpace) or the object's local positions.
    bool useWorldSpace = true;
    float startWidth = 0.1f, endWidth = 0.1f;  // world units
    Color startColor = Color::white(), endColor = Color::white();
    bool loop = false;
    // Round ends and corners (the art direction's default); off gives butt ends and mitred corners.
    bool roundCaps = true;
    bool roundJoins = true;
    LineTextureMode textureMode = LineTextureMode::Stretch;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with copies of the last point (or the origin) or cuts the list.
    void setPositionCount(int count);
    // Out-of-range indexes are logged and ignored.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& positions);
    const std::vector<Vector3>& positions() const { return positions_; }
    // Sets both widths.
    void setWidth(float w) { startWidth = endWidth = w; }

private:
    std::vector<Vector3> positions_;
};

}  // namespace zr
