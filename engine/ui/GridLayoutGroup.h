#pragma once
// Places its active children in a grid of equal cells: cell size and spacing in canvas units,
// padding, filled row by row from a start corner, with a fixed column or row count or as many
// columns as fit; the block of cells is aligned inside the element.

#include "engine/render/TextLayout.h"
#include "engine/ui/LayoutGroup.h"

namespace zr {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
template <>
struct EnumNames<GridConstraint> {
    static constexpr const char* const names[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};
    static constexpr int count = 3;
};
template <>
struct EnumNames<GridCorner> {
    static constexpr const char* const names[] = {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
    static constexpr int count = 4;
};

class GridLayoutGroup final : public LayoutGroup {
    ZR_COMPONENT(GridLayoutGroup)
public:
    void visit(FieldVisitor& v) override;
    void SetLayout() override;
    bool SettingsChanged() const override;

    Vector2 cellSize{100, 100};
    Vector2 spacing{};
    // left, right, top, bottom
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    GridCorner startCorner = GridCorner::UpperLeft;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    // Columns and rows the current children take.
    int columns() const { return columns_; }
    int rows() const { return rows_; }

private:
    // The settings as the last layout used them (fields are set directly by game code).
    struct Settings {
        Vector2 cellSize, spacing;
        float padding[4];
        GridCorner startCorner;
        TextAnchor childAlignment;
        GridConstraint constraint;
        int constraintCount;
        bool operator==(const Settings&) const = default;
    };
    Settings settings() const;
    Settings laidOut_{};
    bool everLaidOut_ = false;
    int columns_ = 0, rows_ = 0;
};

}  // namespace zr
