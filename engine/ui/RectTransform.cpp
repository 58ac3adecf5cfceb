#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LinearLayout.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiWalker.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

namespace {

glm::mat4 LocalMatrix(const Transform& t, glm::vec2 pos) {
    return glm::translate(glm::mat4(1.0f), glm::vec3(pos, t.localPosition.z)) * glm::mat4_cast(t.localRotation) *
           glm::scale(glm::mat4(1.0f), t.localScale);
}

// The frame a child of `parent` is placed in. An object without a RectTransform passes its
// parent's rectangle on, moved by its own Transform, so plain grouping objects keep working.
RectFrame ParentFrame(Transform* parent) {
    if (!parent) return RectTransform::ScreenFrame(UiScreen::Size());
    return RectTransform::FrameOf(parent->gameObject());
}

}  // namespace

RectTransform& RectTransform::Of(GameObject& object) {
    if (RectTransform* r = FindComponent<RectTransform>(object)) return *r;
    return object.AddComponent<RectTransform>();
}

void RectTransform::ArrangeChildrenOf(GameObject& object) {
    LinearLayout* layout = FindComponent<LinearLayout>(object);
    if (layout && layout->enabled()) layout->Arrange();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? FindComponent<RectTransform>(p->gameObject()) : nullptr;
}

Canvas* RectTransform::canvas() const {
    Canvas* c = gameObject().GetComponentInParent<Canvas>();
    return c ? c->rootCanvas() : nullptr;
}

bool RectTransform::isCanvasRoot() const {
    const Canvas* canvas = nullptr;
    AnyComponent<Canvas>(gameObject(), [&](const Canvas& c) { return c.enabled() && (canvas = &c); });
    return canvas && canvas->isRootCanvas();
}

RectFrame RectTransform::ScreenFrame(glm::vec2 screen) {
    RectFrame f;
    f.rect = {-screen * 0.5f, screen * 0.5f};
    f.localToWorld = glm::translate(glm::mat4(1.0f), glm::vec3(screen * 0.5f, 0.0f));
    return f;
}

RectFrame RectTransform::FrameOf(GameObject& object) {
    if (RectTransform* r = FindComponent<RectTransform>(object)) return r->Frame();
    // A canvas built inactive has not had its rectangle added yet.
    if (FindComponent<Canvas>(object)) return Of(object).Frame();
    Transform& t = object.transform();
    return PassThrough(ParentFrame(t.parent()), t);
}

RectFrame RectTransform::PassThrough(const RectFrame& parent, const Transform& t) {
    RectFrame f = parent;
    f.localToWorld = f.localToWorld * LocalMatrix(t, glm::vec2(t.localPosition));
    return f;
}

RectFrame RectTransform::Frame() {
    if (isCanvasRoot()) {
        const glm::vec2 screen = UiScreen::Size();
        return PlaceAsRoot(screen, FindComponent<Canvas>(gameObject())->ScaleFactorFor(screen));
    }
    Transform* parent = transform().parent();
    if (parent) ArrangeChildrenOf(parent->gameObject());
    ArrangeChildrenOf(gameObject());  // a fitting layout sizes this rectangle
    return PlaceIn(ParentFrame(parent));
}

RectFrame RectTransform::PlaceIn(const RectFrame& parent) {
    AbsorbTransformMove();
    const glm::vec2 parentSize = parent.rect.size();
    const glm::vec2 aMin = parent.rect.min + anchorMin * parentSize;
    const glm::vec2 aMax = parent.rect.min + anchorMax * parentSize;
    const glm::vec2 size = aMax - aMin + sizeDelta;
    const glm::vec2 pos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    WriteLocalPosition(pos);
    RectFrame f;
    f.rect.min = -pivot * size;
    f.rect.max = f.rect.min + size;
    f.localToWorld = parent.localToWorld * LocalMatrix(transform(), pos);
    return f;
}

RectFrame RectTransform::PlaceAsRoot(glm::vec2 screen, float scale) {
    // The root's Transform mirrors the overlay so that Transform positions of UI objects read as
    // world points; the root itself is never moved through it.
    Transform& t = transform();
    t.localScale = glm::vec3(scale, scale, 1.0f);
    placed_ = false;
    const glm::vec2 size = screen / scale;
    RectFrame f;
    f.rect = {-size * pivot, size * (1.0f - pivot)};
    // The pivot is where the rectangle's origin sits; keep the rectangle on the screen whatever
    // pivot a builder left on the root.
    const glm::vec2 origin = screen * pivot;
    f.localToWorld = glm::translate(glm::mat4(1.0f), glm::vec3(origin, 0.0f)) *
                     glm::scale(glm::mat4(1.0f), glm::vec3(scale, scale, 1.0f));
    t.localPosition = glm::vec3(origin, t.localPosition.z);
    return f;
}

void RectTransform::AbsorbTransformMove() {
    const glm::vec2 current(transform().localPosition);
    if (placed_ && current != lastWritten_) anchoredPosition += current - lastWritten_;
}

void RectTransform::WriteLocalPosition(glm::vec2 p) {
    Transform& t = transform();
    t.localPosition = glm::vec3(p, t.localPosition.z);
    lastWritten_ = p;
    placed_ = true;
}

glm::vec3 RectTransform::position() { return TransformPoint({0.0f, 0.0f}); }

glm::vec3 RectTransform::TransformPoint(glm::vec2 local) {
    return glm::vec3(Frame().localToWorld * glm::vec4(local, 0.0f, 1.0f));
}

bool RectTransform::InverseTransformPoint(glm::vec3 world, glm::vec2& local) {
    return RectTransformUtility::WorldToLocal(Frame().localToWorld, glm::vec2(world), local);
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() {
    const RectFrame f = Frame();
    return RectTransformUtility::WorldCorners(f);
}

UiRect RectTransform::ScreenRect() { return RectTransformUtility::ScreenBounds(Frame(), UiScreen::Size()); }

void RectTransform::ForceUpdate() {
    UiWalker::WalkSubtree(gameObject(), UiScreen::Size(), [](const UiNode&) {});
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float length) {
    const float span = anchorMax[axis] - anchorMin[axis];
    // Pinned anchors need no parent: this is what a fitting layout relies on while the parent
    // itself is being laid out.
    float parentLength = 0.0f;
    if (span != 0.0f && !isCanvasRoot()) parentLength = ParentFrame(transform().parent()).rect.size()[axis];
    sizeDelta[axis] = length - parentLength * span;
}

void RectTransform::SetSize(glm::vec2 size) {
    SetSizeWithCurrentAnchors(0, size.x);
    SetSizeWithCurrentAnchors(1, size.y);
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {0.0f, 0.0f};
    anchoredPosition = {0.0f, 0.0f};
}

}  // namespace engine
