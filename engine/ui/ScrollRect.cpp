#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kSlack = 0.001f;  // below this a gap at an edge is rounding, not a gap
}

void ScrollRect::Awake() {
    RectTransform::Of(gameObject());
    EnsureMask();
}

RectTransform& ScrollRect::viewport() {
    if (RectTransform* v = viewport_.Get()) return *v;
    return RectTransform::Of(gameObject());
}

void ScrollRect::SetViewport(RectTransform* rect) {
    viewport_.Reset(rect);
    EnsureMask();
}

void ScrollRect::EnsureMask() {
    GameObject& v = viewport().gameObject();
    RectMask* mask = v.GetComponent<RectMask>();
    // A mask this scroll view put on an earlier viewport would clip the new one.
    if (RectMask* old = ownMask_.Get(); old && old != mask) {
        old->SetEnabled(false);
        ownMask_.Reset();
    }
    if (!mask) {
        ownMask_.Reset(&v.AddComponent<RectMask>());
    } else if (mask == ownMask_.Get()) {
        mask->SetEnabled(true);
    }
}

UiRect ScrollRect::ContentBounds() {
    RectTransform* c = content();
    if (!c) return {};
    const RectFrame view = viewport().Frame();
    UiRect b{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    for (const glm::vec3& corner : c->GetWorldCorners()) {
        glm::vec2 local;
        if (!RectTransformUtility::WorldToLocal(view.localToWorld, glm::vec2(corner), local)) return {};
        b.min = glm::min(b.min, local);
        b.max = glm::max(b.max, local);
    }
    return b;
}

glm::vec2 ScrollRect::normalizedPosition() {
    const UiRect view = viewport().rect();
    const UiRect content = ContentBounds();
    glm::vec2 n{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = content.size()[axis] - view.size()[axis];
        if (std::abs(hidden) < kSlack) {
            n[axis] = view.min[axis] > content.min[axis] + kSlack ? 1.0f : 0.0f;
        } else {
            n[axis] = (view.min[axis] - content.min[axis]) / hidden;
        }
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 n) {
    if (!content()) return;
    const UiRect view = viewport().rect();
    const UiRect content = ContentBounds();
    glm::vec2 delta{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::isnan(n[axis])) continue;
        const float hidden = content.size()[axis] - view.size()[axis];
        delta[axis] = view.min[axis] - n[axis] * hidden - content.min[axis];
    }
    if (MoveContent(delta)) Notify();
}

void ScrollRect::SetHorizontalNormalizedPosition(float n) { SetNormalizedPosition({n, NAN}); }
void ScrollRect::SetVerticalNormalizedPosition(float n) { SetNormalizedPosition({NAN, n}); }

bool ScrollRect::MoveContent(glm::vec2 d) {
    RectTransform* c = content();
    if (!c || (d.x == 0.0f && d.y == 0.0f)) return false;
    // The content's anchored position lives in its parent's space, which need not be the
    // viewport's: carry the distance over through world points.
    const RectFrame view = viewport().Frame();
    const glm::vec2 w0(view.localToWorld * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    const glm::vec2 w1(view.localToWorld * glm::vec4(d, 0.0f, 1.0f));
    Transform* parent = c->transform().parent();
    const glm::mat4 parentToWorld = parent ? RectTransform::FrameOf(parent->gameObject()).localToWorld : glm::mat4(1.0f);
    glm::vec2 p0, p1;
    if (!RectTransformUtility::WorldToLocal(parentToWorld, w0, p0) ||
        !RectTransformUtility::WorldToLocal(parentToWorld, w1, p1)) {
        return false;
    }
    c->anchoredPosition += p1 - p0;
    return true;
}

glm::vec2 ScrollRect::ClampOffset() {
    RectTransform* c = content();
    if (!c || movementType != MovementType::Clamped) return glm::vec2(0.0f);
    const UiRect view = viewport().rect();
    UiRect content = ContentBounds();
    glm::vec2 offset{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        // Content smaller than the view stays put around its own pivot.
        const float excess = view.size()[axis] - content.size()[axis];
        if (excess > 0.0f) {
            content.min[axis] -= excess * c->pivot[axis];
            content.max[axis] += excess * (1.0f - c->pivot[axis]);
        }
        const float minGap = view.min[axis] - content.min[axis];
        const float maxGap = view.max[axis] - content.max[axis];
        if (minGap < -kSlack) {
            offset[axis] = minGap;
        } else if (maxGap > kSlack) {
            offset[axis] = maxGap;
        }
    }
    return offset;
}

void ScrollRect::LateUpdate() {
    if (MoveContent(ClampOffset())) Notify();
}

bool ScrollRect::PointerInViewport(glm::vec2 screenPoint, glm::vec2& local) {
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), screenPoint, local);
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    RectTransform* c = content();
    // Measure from where the finger went down, so the strip stays under it despite the drag
    // threshold.
    if (!c || !PointerInViewport(e.pressPosition, dragStartPointer_)) return;
    dragStartContent_ = c->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    RectTransform* c = content();
    glm::vec2 local;
    if (!c || !dragging_ || !PointerInViewport(e.position, local)) return;
    // Restart from where the drag began so rounding never accumulates over a long drag.
    const glm::vec2 before = c->anchoredPosition;
    c->anchoredPosition = dragStartContent_;
    glm::vec2 d = local - dragStartPointer_;
    if (!horizontal) d.x = 0.0f;
    if (!vertical) d.y = 0.0f;
    MoveContent(d);
    MoveContent(ClampOffset());
    if (c->anchoredPosition != before) Notify();
}

void ScrollRect::OnScroll(glm::vec2 delta) {
    glm::vec2 d = delta * scrollSensitivity;
    // A plain wheel on a strip that only scrolls sideways moves it sideways; turning it down
    // shows what lies further right, as it shows what lies further down on a column.
    if (!vertical && horizontal && d.x == 0.0f) d.x = d.y;
    if (!horizontal) d.x = 0.0f;
    if (!vertical) d.y = 0.0f;
    // Scrolling down shows what lies further down: the content moves up.
    d.y = -d.y;
    const bool moved = MoveContent(d);
    const bool clamped = MoveContent(ClampOffset());
    if (moved || clamped) Notify();
}

void ScrollRect::Notify() { onValueChanged.Invoke(path() + "/onValueChanged", normalizedPosition()); }

}  // namespace engine
