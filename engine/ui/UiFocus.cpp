#include "engine/ui/UiFocus.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiWalker.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

struct FocusState {
    Ref<GameObject> focused;
    bool ringShown = false;
    glm::vec4 ringColor{1.0f, 0.8f, 0.2f, 1.0f};
    glm::vec4 ringEdgeColor{0.05f, 0.06f, 0.1f, 1.0f};
};

FocusState& F() {
    static FocusState s;
    return s;
}

bool Focusable(const Selectable& s) { return dynamic_cast<const Button*>(&s) || dynamic_cast<const Slider*>(&s); }

UiRect BoundsOf(GameObject& widget) {
    return RectTransformUtility::ScreenBounds(RectTransform::FrameOf(widget), UiScreen::Size());
}

// What a press at the widget's centre would hit lies on the widget or inside it.
bool Reaches(GameObject& widget) {
    glm::vec2 centre;
    if (!UiInput::CenterOf(widget, centre)) return false;
    GameObject* hit = UiInput::Raycast(centre);
    for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        if (&t->gameObject() == &widget) return true;
    }
    return false;
}

// A widget whose centre is level with the focused one (within its height, for Up and Down; its
// width, for Left and Right) is beside it, not that way: Down from a button at the bottom right
// must not jump to one at the bottom left that sits a few pixels lower.
bool Beside(const UiRect& from, glm::vec2 centre, UiFocus::Dir d) {
    const bool vertical = d == UiFocus::Dir::Up || d == UiFocus::Dir::Down;
    return vertical ? centre.y >= from.min.y && centre.y <= from.max.y : centre.x >= from.min.x && centre.x <= from.max.x;
}

bool ReachableSelectable(GameObject& widget) {
    for (Selectable* s : widget.GetComponents<Selectable>()) {
        if (s->enabled() && Focusable(*s) && s->IsInteractable()) return Reaches(widget);
    }
    return false;
}

}  // namespace

GameObject* UiFocus::Focused() { return F().focused.Get(); }

void UiFocus::Focus(GameObject* widget) { F().focused = widget; }

bool UiFocus::FocusedReachable() {
    GameObject* f = Focused();
    return f && ReachableSelectable(*f);
}

std::vector<Selectable*> UiFocus::Reachable() {
    std::vector<Selectable*> out;
    UiWalker::Walk(UiScreen::Size(), [&out](const UiNode& node) {
        if (!node.interactable || !node.blocksRaycasts) return;
        for (Selectable* s : node.object->GetComponents<Selectable>()) {
            if (s->enabled() && Focusable(*s) && s->IsInteractable()) {
                out.push_back(s);
                break;
            }
        }
    });
    std::erase_if(out, [](Selectable* s) { return !Reaches(s->gameObject()); });
    return out;
}

bool UiFocus::EnsureFocus() {
    if (FocusedReachable()) return true;
    const auto reachable = Reachable();
    Selectable* best = nullptr;
    float bestArea = -1.0f;
    for (Selectable* s : reachable) {
        if (s->gameObject().GetComponent<FocusFirst>()) {
            best = s;
            break;
        }
        const UiRect r = BoundsOf(s->gameObject());
        const float area = r.width() * r.height();
        if (area > bestArea) {
            bestArea = area;
            best = s;
        }
    }
    F().focused = best ? &best->gameObject() : nullptr;
    return best != nullptr;
}

bool UiFocus::Move(Dir d) {
    if (!EnsureFocus()) return false;
    GameObject* from = Focused();
    const UiRect fromRect = BoundsOf(*from);
    const glm::vec2 at = fromRect.center();
    const glm::vec2 way = d == Dir::Up ? glm::vec2(0, -1) : d == Dir::Down ? glm::vec2(0, 1) : d == Dir::Left ? glm::vec2(-1, 0) : glm::vec2(1, 0);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : Reachable()) {
        if (&s->gameObject() == from) continue;
        const glm::vec2 c = BoundsOf(s->gameObject()).center();
        const glm::vec2 off = c - at;
        const float along = off.x * way.x + off.y * way.y;
        const float aside = std::abs(off.x * way.y - off.y * way.x);
        if (along <= 1.0f || Beside(fromRect, c, d)) continue;  // not that way
        const float score = along + 2.0f * aside;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (!best) return false;
    F().focused = &best->gameObject();
    return true;
}

bool UiFocus::Press() {
    GameObject* f = Focused();
    if (!f || !ReachableSelectable(*f)) return false;
    const bool ring = ringShown();  // a key's click is no pointer: the ring stays as it was
    UiInput::ClickWidget(*f);
    ShowRing(ring);
    return true;
}

bool UiFocus::ringShown() { return F().ringShown; }
void UiFocus::ShowRing(bool shown) { F().ringShown = shown; }
void UiFocus::SetRingColor(const glm::vec4& color) { F().ringColor = color; }
glm::vec4 UiFocus::ringColor() { return F().ringColor; }
void UiFocus::SetRingEdgeColor(const glm::vec4& color) { F().ringEdgeColor = color; }
glm::vec4 UiFocus::ringEdgeColor() { return F().ringEdgeColor; }

bool UiFocus::RingRect(glm::vec2 screen, float margin, UiRect& out) {
    GameObject* f = Focused();
    // A widget that something now covers (a notice, an ad) keeps the focus for later, but the ring
    // would mark a place the keys cannot press.
    if (!F().ringShown || !f || !f->activeInHierarchy() || f->IsDestroyPending() || !ReachableSelectable(*f)) return false;
    out = RectTransformUtility::ScreenBounds(RectTransform::FrameOf(*f), screen);
    out.min -= glm::vec2(margin);
    out.max += glm::vec2(margin);
    return true;
}

void UiFocus::Reset() { F() = FocusState{}; }

}  // namespace engine
