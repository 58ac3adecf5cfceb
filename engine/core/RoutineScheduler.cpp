/*
 * Runs coroutines from a flat list of entries, each holding its outermost frame (root) and the
 * innermost one being executed (leaf). Start and the Resume methods drive an entry through Advance
 * until it next waits. Routines may start or stop others while running, so stopping only sets a
 * flag, and depth_ counts the active calls. Sweep frees dead entries once that count is back to 0,
 * which keeps indexes and references valid inside the loops.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace {
// Resuming routines that wake in the same instant should not miss by float rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
    for (auto& e : entries_) DestroyChain(*e);
    entries_.clear();
}

// Runs the routine up to its first wait before returning. The handle is empty if the routine was
// invalid, or has already finished or been stopped by then.
RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, std::string invokeName) {
    if (!routine.valid()) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->invokeName = std::move(invokeName);
    entry->root = entry->leaf = routine.Release();
    // The entry lives on the heap, so this reference holds even if the routine starts others and
    // the list reallocates.
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    ++depth_;
    Advance(e);
    --depth_;
    // The id is copied before Sweep, which may free the entry.
    RoutineHandle handle{e.id};
    if (e.finished || e.stopped) handle = {};
    if (depth_ == 0) Sweep();
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries_) {
        if (e->id == handle.id) e->stopped = true;
    }
    if (depth_ == 0) Sweep();
}

void RoutineScheduler::StopAll(const Component& owner, bool includeInvokes) {
    for (auto& e : entries_) {
        // Entries with a non-empty invokeName are invokes; they survive unless includeInvokes is
        // set.
        if (e->owner == &owner && (includeInvokes || e->invokeName.empty())) e->stopped = true;
    }
    if (depth_ == 0) Sweep();
}

// An empty name stops all of the owner's invokes; plain routines are left alone either way.
void RoutineScheduler::StopInvokes(const Component& owner, const std::string& name) {
    for (auto& e : entries_) {
        if (e->owner == &owner && !e->invokeName.empty() && (name.empty() || e->invokeName == name)) {
            e->stopped = true;
        }
    }
    if (depth_ == 0) Sweep();
}

bool RoutineScheduler::HasInvoke(const Component& owner, const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
        return e->owner == &owner && !e->stopped && !e->finished && !e->invokeName.empty() &&
               (name.empty() || e->invokeName == name);
    });
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    // A stopped or finished entry may stay listed until the next Sweep, so the flags are checked
    // as well as the id.
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->id == handle.id && !e->stopped && !e->finished; });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const auto& e) { return !e->stopped && !e->finished; }));
}

// Tests only the waits that are polled once a frame. End-of-frame and fixed-update waits give
// false here because they have Resume methods of their own.
bool RoutineScheduler::Ready(const Entry& e, std::int64_t frame, double scaled, double unscaled) const {
    const auto& p = e.leaf.promise();
    switch (p.wait) {
        case WaitKind::Frame: return frame > p.waitFrame;
        // With a wake time of 2.0, a clock at 1.9999995 already counts as due.
        case WaitKind::Seconds: return scaled + kTimeEpsilon >= p.wakeTime;
        case WaitKind::Realtime: return unscaled + kTimeEpsilon >= p.wakeTime;
        case WaitKind::Until: return !p.until || p.until();
        default: return false;
    }
}

template <class Pred>
void RoutineScheduler::ResumeWhere(Pred ready) {
    ++depth_;
    const std::size_t count = entries_.size();  // routines started now already ran to their first wait
    // Goes by index because a resumed routine may add entries and reallocate the list; nothing is
    // erased while depth_ is above 0.
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        // A running entry is not suspended, and resuming it again from a nested call would be
        // undefined behaviour.
        if (e.stopped || e.finished || e.running) continue;
        if (ready(e)) Advance(e);
    }
    --depth_;
    if (depth_ == 0) Sweep();
}

void RoutineScheduler::ResumeFrame(std::int64_t frame, double scaled, double unscaled) {
    ResumeWhere([&](const Entry& e) { return Ready(e, frame, scaled, unscaled); });
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeWhere([](const Entry& e) { return e.leaf.promise().wait == WaitKind::EndOfFrame; });
}

void RoutineScheduler::ResumeFixedUpdate() {
    ResumeWhere([](const Entry& e) { return e.leaf.promise().wait == WaitKind::FixedUpdate; });
}

// Runs the routine's innermost frame until it waits on something the scheduler handles,
// walking into nested routines and back out to their parents in a loop.
void RoutineScheduler::Advance(Entry& e) {
    e.running = true;
    for (;;) {
        Routine::Handle leaf = e.leaf;
        leaf.promise().wait = WaitKind::None;
        leaf.resume();
        // The routine may have been stopped during its own resume; its frame is left for Sweep to
        // destroy.
        if (e.stopped) break;
        auto& p = leaf.promise();
        // An error in a nested routine is not rethrown in its parent: it is logged and the whole
        // entry stops.
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& ex) {
                Log::Error("routine stopped by an error: {}", ex.what());
            } catch (...) {
                Log::Error("routine stopped by an unknown error");
            }
            e.stopped = true;
            break;
        }
        if (leaf.done()) {
            if (leaf == e.root) {
                e.finished = true;
                break;
            }
            // Read before destroy, because p lives inside the frame being freed. The loop then
            // resumes the parent at once, so returning from a nested routine costs no extra frame.
            Routine::Handle parent = p.parent;
            leaf.destroy();
            parent.promise().child = {};
            e.leaf = parent;
            continue;
        }
        if (p.wait == WaitKind::Child) {
            // Links the child back to its awaiter and makes it the leaf, so the next pass runs it
            // immediately up to its own first wait.
            p.child.promise().parent = leaf;
            e.leaf = p.child;
            continue;
        }
        break;
    }
    e.running = false;
}

// Follows the parent links from the innermost frame out to the root, since destroying a parent
// does not destroy the nested frame it awaits.
void RoutineScheduler::DestroyChain(Entry& e) {
    Routine::Handle h = e.leaf;
    while (h) {
        Routine::Handle parent = h.promise().parent;
        h.destroy();
        h = parent;
    }
    e.root = e.leaf = {};
}

void RoutineScheduler::Sweep() {
    // Running entries are spared because destroying a coroutine that is not suspended is undefined
    // behaviour.
    auto dead = [](const std::unique_ptr<Entry>& e) { return (e->stopped || e->finished) && !e->running; };
    for (auto& e : entries_) {
        if (dead(e)) DestroyChain(*e);
    }
    // remove_if keeps the survivors in order, so routines go on being resumed in the order they
    // were started.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
}

}  // namespace engine
