// ScrollRect: a viewport that shows part of a larger content strip and moves it when dragged or
// scrolled (the level map). Children of the viewport are clipped to it (it gets a RectMask). A
// press inside starts as a press of the button under the finger; once the finger travels past
// the drag threshold the scroll view takes the drag over and that button gets no click.
//
// normalizedPosition: 0 shows the content's left / bottom end, 1 its right / top end. With
// Clamped movement the content never leaves a gap at an edge; the clamp is reapplied every late
// update, so code may set the content's anchoredPosition freely and it is brought back in range.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollRect : public Selectable {
public:
    enum class MovementType { Unrestricted, Clamped };

    ScrollRect() { tintTransition = false; }

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    float scrollSensitivity = 20.0f;  // canvas units per wheel step
    UiEvent<glm::vec2> onValueChanged;

    void Awake() override;
    void LateUpdate() override;

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* rect) { content_.Reset(rect); }
    // The scroll view's own rectangle unless another viewport was set.
    RectTransform& viewport();
    void SetViewport(RectTransform* rect);

    glm::vec2 normalizedPosition();
    void SetNormalizedPosition(glm::vec2 n);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float n);
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float n);

    // Content bounds in the viewport's local space.
    UiRect ContentBounds();

    bool HandlesPress() const override { return false; }
    bool HandlesDrag() const override { return true; }
    bool HandlesScroll() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnScroll(glm::vec2 delta) override;

private:
    bool PointerInViewport(glm::vec2 screenPoint, glm::vec2& local);
    // Moves the content by a distance measured in viewport units; returns whether it moved.
    bool MoveContent(glm::vec2 viewportDelta);
    glm::vec2 ClampOffset();
    void EnsureMask();
    void Notify();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    Ref<RectMask> ownMask_;
    glm::vec2 dragStartPointer_{0.0f};
    glm::vec2 dragStartContent_{0.0f};  // content's anchored position when the drag began
    bool dragging_ = false;
};

}  // namespace engine
