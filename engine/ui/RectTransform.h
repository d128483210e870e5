#pragma once
// The rectangle of a UI element inside its parent's: anchors (fractions of the parent's size),
// a pivot, a position of the pivot relative to the anchors, and a size added to the anchors'
// span. Units are canvas units (the reference resolution's pixels). The element's Transform
// holds the same position, so tweens and physics that move the Transform move the element:
// anchoredPosition then reads what they did.

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace zr {

class RectTransform final : public Component {
    ZR_COMPONENT(RectTransform)
public:
    void visit(FieldVisitor& v) override;
    void Awake() override;

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(Vector2 a);
    void setAnchorMax(Vector2 a);
    void setAnchors(Vector2 min, Vector2 max);
    void setPivot(Vector2 p);
    void setSizeDelta(Vector2 s);
    // The pivot's position relative to the anchors' reference point, canvas units.
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 p);

    // Width and height in canvas units: the parent's size across the anchors plus sizeDelta.
    Vector2 size() const;
    // Sets the size keeping the anchors (changes sizeDelta).
    void SetSize(Vector2 size);
    // The rectangle in the element's own space (the pivot at the origin).
    Rect rect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // Whether a world point lies inside the rectangle.
    bool ContainsWorldPoint(Vector2 world) const;

    // Writes the position into the Transform (the layout pass calls it after a change, taking
    // in any move made to the Transform since the last write).
    void Sync();
    // The same, with the parent's rectangle (null: the parent has none) given by the caller: the
    // layout pass goes down the tree once, handing each element its parent's rectangle, instead
    // of every element asking all the way up. Returns this element's rectangle, for its children.
    Rect SyncIn(const Rect* parentRect);

    // Bumped whenever any element's anchors, pivot, size or anchored position is set to a new
    // value (or an element wakes): the canvases lay out again only after a change.
    static uint64_t changes();

private:
    friend class Canvas;
    Vector2 parentSize() const;
    Vector2 anchorReference() const;
    // The size and the reference point for a parent of the given size or rectangle.
    Vector2 SizeIn(Vector2 parentSize) const;
    Vector2 ReferenceIn(const Rect& parentRect) const;
    void SyncAt(Vector2 reference);
    static void Changed();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100, 100};
    // What the last write put into the Transform and the reference point it used.
    bool written_ = false;
    Vector3 lastLocal_{};
    Vector2 lastReference_{};
};

}  // namespace zr
