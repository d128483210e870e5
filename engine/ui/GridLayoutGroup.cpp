/*
 * Computes a grid of equal cells from the group's rectangle and settings, then writes anchors,
 * size and position into each active child that has a RectTransform. SetLayout records the
 * settings it is about to use, and SettingsChanged compares the live fields with that record, so
 * direct writes to the public fields are noticed. Children and the group's own size are not part
 * of that comparison.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace zr {

ZR_REGISTER_BASE(LayoutGroup);
ZR_REGISTER_COMPONENT(GridLayoutGroup);

void GridLayoutGroup::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("cellSize", cellSize);
    v.field("spacing", spacing);
    v.field("paddingLeft", paddingLeft);
    v.field("paddingRight", paddingRight);
    v.field("paddingTop", paddingTop);
    v.field("paddingBottom", paddingBottom);
    v.field("startCorner", startCorner);
    v.field("childAlignment", childAlignment);
    v.field("constraint", constraint);
    v.field("constraintCount", constraintCount);
}

GridLayoutGroup::Settings GridLayoutGroup::settings() const {
    return {cellSize,       spacing,        {paddingLeft, paddingRight, paddingTop, paddingBottom},
            startCorner,    childAlignment, constraint,
            constraintCount};
}

bool GridLayoutGroup::SettingsChanged() const {
    // The flag is needed because real settings could equal the empty laidOut_ before any layout
    // has run.
    return !everLaidOut_ || !(settings() == laidOut_);
}

void GridLayoutGroup::SetLayout() {
    // Recorded before the early return, so a group without a RectTransform does not report a
    // change forever.
    laidOut_ = settings();
    everLaidOut_ = true;
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*> kids;
    for (const auto& ch : gameObject()->children())
        if (ch->activeSelf())
            if (auto* rt = ch->GetComponent<RectTransform>()) kids.push_back(rt);
    const int n = static_cast<int>(kids.size());
    Rect area = self->rect();
    float innerW = area.width - paddingLeft - paddingRight, innerH = area.height - paddingTop - paddingBottom;
    float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
    int cols = 1;
    int count = std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedColumnCount) {
        cols = count;
    } else if (constraint == GridConstraint::FixedRowCount) {
        // Rounds up: 7 children in 3 rows need (7 + 3 - 1) / 3 = 3 columns.
        cols = std::max(1, (n + count - 1) / count);
    } else if (stepX > 0) {
        // A row has one gap fewer than cells, hence the extra spacing: width 320, cell 100 and
        // spacing 10 give 330 / 110 = 3. The tiny addend keeps an exact fit from rounding down to
        // 2.
        cols = std::max(1, static_cast<int>(std::floor((innerW + spacing.x + 1e-3f) / stepX)));
    }
    // No more columns than children, so a short single row is aligned by the width it really
    // fills.
    cols = std::max(1, std::min(cols, std::max(1, n)));
    int rows = std::max(1, (n + cols - 1) / cols);
    columns_ = n ? cols : 0;
    rows_ = n ? rows : 0;
    // The block of cells, aligned inside the padded area.
    float blockW = cols * cellSize.x + (cols - 1) * spacing.x,
          blockH = rows * cellSize.y + (rows - 1) * spacing.y;
    float left = area.x + paddingLeft + (innerW - blockW) * AnchorX(childAlignment);
    float top = area.y + area.height - paddingTop - (innerH - blockH) * AnchorY(childAlignment);
    bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int c = i % cols, r = i / cols;
        // Mirrors the column, not the fill order: the seventh child in 3 columns moves from column
        // 0 to column 2.
        if (fromRight) c = cols - 1 - c;
        if (fromBottom) r = rows - 1 - r;
        RectTransform* k = kids[static_cast<size_t>(i)];
        // Children hang from the group's centre; their pivot lands where the cell puts it.
        k->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        k->setSizeDelta(cellSize);
        Vector2 pv = k->pivot();
        float cx = left + c * stepX + pv.x * cellSize.x;
        // Rows go down while y grows up, so the pivot is measured down from the cell's top edge.
        float cy = top - r * stepY - (1 - pv.y) * cellSize.y;
        // anchoredPosition is measured from the group's centre (anchors at 0.5), not its pivot.
        Vector2 centre{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
        k->setAnchoredPosition({cx - centre.x, cy - centre.y});
    }
}

}  // namespace zr
