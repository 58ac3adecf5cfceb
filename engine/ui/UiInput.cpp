/*
 * Turns pointer points into calls on Selectable widgets. Press hit-tests the point, climbs from
 * the topmost hit to the widgets that take a press or a drag, and stores them in a table under the
 * pointer id. Move and Release work from that stored state rather than from what is under the
 * pointer now, so a widget keeps its pointer when the finger slides off it. Release and CancelAll
 * remove the entry; for an id with no entry, Move and Release just report the hit. Widget hooks
 * run through Deliver, which logs a standard exception so that the bookkeeping after the hook
 * still happens.
 */
#include "engine/ui/UiInput.h"


#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiWalker.h"

#include <exception>
#include <map>

namespace engine {

namespace {

struct PointerState {
    Ref<Selectable> press;  // took the press (interactable at the time)
    Ref<Selectable> drag;   // would take a drag
    glm::vec2 pressPosition{0.0f};
    glm::vec2 lastPosition{0.0f};
    bool dragging = false;
    // Cleared when a drag takes the press away from another widget, so the later release makes no
    // click.
    bool eligibleForClick = true;
};

// Pointer state belongs to one Runtime; a fresh Runtime (a new test) starts with none.
struct PointerTable {
    const Runtime* owner = nullptr;
    std::map<int, PointerState> pointers;
};

// Compares the current Runtime with the one the entries were made under and drops them on a
// mismatch, so held pointers never carry over. Having no current Runtime counts as a change too.
std::map<int, PointerState>& Pointers() {
    static PointerTable table;
    const Runtime* rt = Runtime::HasCurrent() ? &Runtime::Current() : nullptr;
    if (table.owner != rt) {
        table.pointers.clear();
        table.owner = rt;
    }
    return table.pointers;
}

enum class Kind { Press, Drag, Scroll };

bool Takes(const Selectable& s, Kind kind) {
    switch (kind) {
        case Kind::Press: return s.HandlesPress();
        case Kind::Drag: return s.HandlesDrag();
        case Kind::Scroll: return s.HandlesScroll();
    }
    return false;
}

// First enabled widget from `hit` upwards that takes this kind of event.
Selectable* FindReceiver(GameObject* hit, Kind kind) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        Selectable* found = nullptr;
        AnyComponent<Selectable>(t->gameObject(), [&](Selectable& s) {
            // The assignment comes last, so found is set only for a widget that passed both tests,
            // and its non-null value makes the predicate true.
            return s.isActiveAndEnabled() && Takes(s, kind) && (found = &s);
        });
        if (found) return found;
    }
    return nullptr;
}

template <class Fn>
void Deliver(Selectable& s, const char* hook, Fn fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("UI widget {} failed in {}: {}", s.path(), hook, e.what());
    }
}

// The last field is the step since the previous position, so this must run before lastPosition is
// overwritten: from (100, 50) to (104, 50) it is (4, 0).
PointerEvent MakeEvent(int id, glm::vec2 at, const PointerState& st) {
    return PointerEvent{id, at, st.pressPosition, at - st.lastPosition};
}

bool Candidate(const UiNode& node, glm::vec2 point, glm::vec2 screen) {
    if (!node.blocksRaycasts || (node.clipped && !node.clip.Contains(point))) return false;
    const bool target = AnyComponent<Graphic>(*node.object, [](const Graphic& g) { return g.enabled() && g.raycastTarget; });
    return target && RectTransformUtility::FrameContainsScreenPoint(node.frame, point, screen);
}

void SendUp(Selectable* s, const PointerEvent& e) {
    if (!s || !s->isActiveAndEnabled()) return;  // a hidden widget hears no release
    s->NoteReleased();
    Deliver(*s, "OnPointerUp", [&] { s->OnPointerUp(e); });
}

// Does nothing for the widget unless a drag had really begun. The flag is cleared even when the
// widget is gone or disabled.
void EndDrag(PointerState& st, const PointerEvent& e) {
    Selectable* d = st.drag.Get();
    if (st.dragging && d && d->isActiveAndEnabled()) Deliver(*d, "OnEndDrag", [&] { d->OnEndDrag(e); });
    st.dragging = false;
}

GameObject* ObjectOf(Selectable* s) { return s ? &s->gameObject() : nullptr; }

}  // namespace

std::vector<GameObject*> UiInput::RaycastAll(glm::vec2 point) {
    std::vector<GameObject*> hits;
    if (!Runtime::HasCurrent()) return hits;
    const glm::vec2 screen = UiScreen::Size();
    UiWalker::Walk(screen, [&](const UiNode& node) {
        if (Candidate(node, point, screen)) hits.push_back(node.object);
    });
    // The walk visits in drawing order, so the last hit is the topmost; reversing puts it first.
    return {hits.rbegin(), hits.rend()};
}

GameObject* UiInput::Raycast(glm::vec2 point) {
    auto hits = RaycastAll(point);
    return hits.empty() ? nullptr : hits.front();
}

UiPointerResult UiInput::Press(glm::vec2 point, int id) {
    UiFocus::ShowRing(false);  // a finger or the mouse: the keys' ring waits for the next key
    Input::NoteDevice(id == 0 ? InputDevice::Mouse : InputDevice::Touch);
    auto& pointers = Pointers();
    if (auto old = pointers.find(id); old != pointers.end()) {
        // The release of the last press got lost: end that press quietly, without a click.
        PointerState st = old->second;
        // The entry is copied and erased before any hook runs, so a hook that calls back into
        // UiInput finds this pointer already up.
        pointers.erase(old);
        const PointerEvent e = MakeEvent(id, st.lastPosition, st);
        SendUp(st.press.Get(), e);
        EndDrag(st, e);
    }
    UiPointerResult r;
    r.hit = Raycast(point);
    PointerState st;
    st.pressPosition = st.lastPosition = point;
    Selectable* press = FindReceiver(r.hit, Kind::Press);
    // Looked up apart from the press, as the two can differ: a button inside a scroll view takes
    // the press while the scroll view takes the drag.
    st.drag.Reset(FindReceiver(r.hit, Kind::Drag));
    // A widget that is not interactable still ends the search; the press is not offered to one
    // further up.
    if (press && press->IsInteractable()) {
        st.press.Reset(press);
        press->NotePressed();
        const PointerEvent e = MakeEvent(id, point, st);
        Deliver(*press, "OnPointerDown", [&] { press->OnPointerDown(e); });
        r.receiver = &press->gameObject();
    }
    // Tested after OnPointerDown, so a drag widget which that hook made non-interactable is
    // dropped as well.
    if (Selectable* d = st.drag.Get(); d && !d->IsInteractable()) st.drag.Reset();
    if (!r.receiver && st.drag) r.receiver = &st.drag->gameObject();
    // Stored after OnPointerDown, so during that hook the pointer does not yet count as down.
    pointers[id] = st;
    return r;
}

UiPointerResult UiInput::Move(glm::vec2 point, int id) {
    auto& pointers = Pointers();
    auto it = pointers.find(id);
    UiPointerResult r;
    if (it == pointers.end()) {
        r.hit = Raycast(point);  // hovering: nothing to deliver
        return r;
    }
    PointerState& st = it->second;
    const PointerEvent e = MakeEvent(id, point, st);
    st.lastPosition = point;
    Selectable* drag = st.drag.Get();
    if (!drag || !drag->isActiveAndEnabled()) return r;
    if (!st.dragging) {
        // A widget that is both pressed and dragged (slider, stick) follows at once; a scroll
        // view behind a button waits for a real drag before it takes the press over.
        const bool same = drag == st.press.Get();
        // The distance is measured from the press, not from the last move. A press at (100, 100)
        // moved to (106, 108) is exactly 10 pixels away and starts the drag; (106, 107) is about
        // 9.2 and does not.
        if (!same && glm::length(point - st.pressPosition) < kDragThreshold) return r;
        st.dragging = true;
        Deliver(*drag, "OnBeginDrag", [&] { drag->OnBeginDrag(e); });
        // The pressed widget hears its release now, and clearing the reference keeps Release from
        // sending it a second one.
        if (!same && st.press) {
            SendUp(st.press.Get(), e);
            st.press.Reset();
            st.eligibleForClick = false;
        }
    }
    // The move that begins a drag also delivers its first OnDrag, with the same event.
    Deliver(*drag, "OnDrag", [&] { drag->OnDrag(e); });
    r.receiver = &drag->gameObject();
    return r;
}

UiPointerResult UiInput::Release(glm::vec2 point, int id) {
    auto& pointers = Pointers();
    UiPointerResult r;
    auto it = pointers.find(id);
    if (it == pointers.end()) {
        r.hit = Raycast(point);
        return r;
    }
    PointerState st = it->second;
    pointers.erase(it);
    const PointerEvent e = MakeEvent(id, point, st);
    Selectable* press = st.press.Get();
    SendUp(press, e);
    // Hit-tested after OnPointerUp, so a hook that hides or covers the widget prevents the click.
    r.hit = Raycast(point);
    if (press && st.eligibleForClick && FindReceiver(r.hit, Kind::Press) == press && press->IsInteractable()) {
        Deliver(*press, "OnPointerClick", [&] { press->OnPointerClick(e); });
        r.clicked = true;
    }
    // Read before EndDrag clears the flag; the receiver below depends on it.
    const bool dragged = st.dragging;
    EndDrag(st, e);
    // The widget that heard the release, or the one that ended its drag.
    r.receiver = press ? ObjectOf(press) : (dragged ? ObjectOf(st.drag.Get()) : nullptr);
    return r;
}

UiPointerResult UiInput::Click(glm::vec2 point, int id) {
    const UiPointerResult down = Press(point, id);
    UiPointerResult up = Release(point, id);
    if (!down.receiver) up.receiver = nullptr;
    return up;
}

// Leaves the pointer table alone, so scrolling does not disturb a held press or drag.
UiPointerResult UiInput::Scroll(glm::vec2 point, glm::vec2 delta) {
    UiPointerResult r;
    r.hit = Raycast(point);
    Selectable* s = FindReceiver(r.hit, Kind::Scroll);
    if (s && s->IsInteractable()) {
        Deliver(*s, "OnScroll", [&] { s->OnScroll(delta); });
        r.receiver = &s->gameObject();
    }
    return r;
}

void UiInput::CancelAll() {
    // The table is emptied before any hook runs, so hooks see no pointer held. The explicit clear
    // is needed because a moved-from map has unspecified contents.
    auto pointers = std::move(Pointers());
    Pointers().clear();
    for (auto& [id, st] : pointers) {
        const PointerEvent e = MakeEvent(id, st.lastPosition, st);
        SendUp(st.press.Get(), e);
        EndDrag(st, e);
    }
}

bool UiInput::IsPointerDown(int id) { return Pointers().count(id) != 0; }

// Leaves the point untouched when it returns false.
bool UiInput::CenterOf(GameObject& widget, glm::vec2& point) {
    if (!widget.activeInHierarchy() || widget.IsDestroyPending()) return false;
    const glm::vec2 screen = UiScreen::Size();
    point = RectTransformUtility::ScreenBounds(RectTransform::FrameOf(widget), screen).center();
    return true;
}

UiPointerResult UiInput::ClickWidget(GameObject& widget, int id) {
    glm::vec2 point;
    if (!CenterOf(widget, point)) {
        Log::Warning("UI click on {}: the widget is not shown", widget.name);
        return {};
    }
    return Click(point, id);
}

}  // namespace engine
