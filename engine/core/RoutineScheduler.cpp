/*
 * Keeps started coroutines as entries in rising id order and drives them from plain loops. Start
 * runs a routine at once up to its first wait; later each resume call picks the entries whose
 * innermost frame has a matching wait and passes them to Advance. Ending takes two stages:
 * MarkStopped unlinks and queues an entry, then RetirePending destroys its frames once depth_ is
 * back to 0, so nested calls neither free a frame that is still executing nor shift the slots
 * being looped over. Clear skips the queue and destroys directly.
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

// An owner whose routines are still linked must be alive here, because Unlink writes to the
// owner's chain head.
RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
    for (auto& e : entries_) {
        Unlink(*e);
        DestroyChain(*e);
    }
    entries_.clear();
    retiring_.clear();
    retired_ = 0;
}

// A routine that ends before its first wait yields an empty handle, as does an invalid one.
// Appending with a rising id keeps entries_ sorted for FindEntry.
RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, std::string invokeName) {
    if (!routine.valid()) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->invokeName = std::move(invokeName);
    entry->root = entry->leaf = routine.Release();
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    // Chain it to its owner, newest first.
    e.ownerNext = owner.routines_;
    if (e.ownerNext) e.ownerNext->ownerPrev = &e;
    owner.routines_ = &e;
    e.linked = true;
    // Raised so that a Stop made from inside the routine only queues work instead of freeing
    // frames under it.
    ++depth_;
    Advance(e);
    --depth_;
    RoutineHandle handle{e.id};
    if (e.finished || e.stopped) {
        handle = {};
        MarkStopped(e);
    }
    if (depth_ == 0) RetirePending();
    return handle;
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(std::uint64_t id) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id, [](const auto& e, std::uint64_t v) { return e->id < v; });
    // The search stops at the first id not below the wanted one, so a squeezed-out id lands on a
    // later entry: with 1, 4, 7, looking for 5 reaches 7 and gives null.
    return it != entries_.end() && (*it)->id == id ? it->get() : nullptr;
}

void RoutineScheduler::Unlink(Entry& e) {
    // MarkStopped can run twice for one entry. Without this check the second pass, seeing no
    // ownerPrev, would overwrite the owner's head and drop its other routines.
    if (!e.linked) return;
    if (e.ownerPrev) e.ownerPrev->ownerNext = e.ownerNext;
    else e.owner->routines_ = e.ownerNext;
    if (e.ownerNext) e.ownerNext->ownerPrev = e.ownerPrev;
    e.ownerPrev = e.ownerNext = nullptr;
    e.linked = false;
}

// Takes the entry off its owner's chain at once (the owner may be freed before the frames are),
// and queues its frames to be destroyed once nothing is resuming.
void RoutineScheduler::MarkStopped(Entry& e) {
    if (!e.finished) e.stopped = true;
    Unlink(e);
    // A running entry is not queued here; Start or ResumeWhere calls again after Advance returns,
    // when running is false.
    if (!e.running && !e.retired && !e.queued) {
        e.queued = true;
        retiring_.push_back(&e);
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    if (Entry* e = FindEntry(handle.id); e && !e->stopped && !e->finished) MarkStopped(*e);
    if (depth_ == 0) RetirePending();
}

void RoutineScheduler::StopAll(const Component& owner, bool includeInvokes) {
    for (Entry* e = owner.routines_; e;) {
        // Read first, because MarkStopped clears ownerNext.
        Entry* next = e->ownerNext;
        if (includeInvokes || e->invokeName.empty()) MarkStopped(*e);
        e = next;
    }
    if (depth_ == 0) RetirePending();
}

// An empty name matches every delayed call of the owner; plain routines are left alone.
void RoutineScheduler::StopInvokes(const Component& owner, const std::string& name) {
    for (Entry* e = owner.routines_; e;) {
        Entry* next = e->ownerNext;
        if (!e->invokeName.empty() && (name.empty() || e->invokeName == name)) MarkStopped(*e);
        e = next;
    }
    if (depth_ == 0) RetirePending();
}

bool RoutineScheduler::HasInvoke(const Component& owner, const std::string& name) const {
    for (const Entry* e = owner.routines_; e; e = e->ownerNext) {
        if (!e->stopped && !e->finished && !e->invokeName.empty() && (name.empty() || e->invokeName == name)) return true;
    }
    return false;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* e = handle ? FindEntry(handle.id) : nullptr;
    return e && !e->stopped && !e->finished;
}

std::size_t RoutineScheduler::Count() const {
    // Ended entries keep their slots until squeezed out, so entries_.size() would count too many.
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const auto& e) { return !e->stopped && !e->finished; }));
}

bool RoutineScheduler::Ready(const Entry& e, std::int64_t frame, double scaled, double unscaled) const {
    const auto& p = e.leaf.promise();
    switch (p.wait) {
        case WaitKind::Frame: return frame > p.waitFrame;
        // With wakeTime 2.0, a clock at 1.9999995 already counts as due.
        case WaitKind::Seconds: return scaled + kTimeEpsilon >= p.wakeTime;
        case WaitKind::Realtime: return unscaled + kTimeEpsilon >= p.wakeTime;
        case WaitKind::Until: return !p.until || p.until();
        // End-of-frame and fixed-update waits have their own resume calls and must not wake here.
        default: return false;
    }
}

template <class Pred>
void RoutineScheduler::ResumeWhere(Pred ready) {
    ++depth_;
    const std::size_t count = entries_.size();  // routines started now already ran to their first wait
    for (std::size_t i = 0; i < count; ++i) {
        // Looked up by index each time, since a resumed routine may start others and make the
        // vector reallocate; the Entry itself stays put on the heap.
        Entry& e = *entries_[i];
        if (e.stopped || e.finished || e.running || e.retired) continue;
        if (!ready(e)) continue;
        Advance(e);
        if (e.stopped || e.finished) MarkStopped(e);
    }
    --depth_;
    if (depth_ == 0) RetirePending();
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
        if (e.stopped) break;
        auto& p = leaf.promise();
        // An error in a nested routine ends the whole entry: it is logged here and not passed on
        // to the awaiting parent.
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
            Routine::Handle parent = p.parent;
            // A finished nested frame is freed and its parent resumed in the same pass, without
            // waiting for another frame.
            leaf.destroy();
            parent.promise().child = {};
            e.leaf = parent;
            continue;
        }
        if (p.wait == WaitKind::Child) {
            p.child.promise().parent = leaf;
            e.leaf = p.child;
            continue;
        }
        break;
    }
    e.running = false;
}

void RoutineScheduler::DestroyChain(Entry& e) {
    Routine::Handle h = e.leaf;
    // Cleared before any frame is destroyed, so a reentrant call for this entry finds nothing left
    // to destroy.
    e.root = e.leaf = {};
    while (h) {
        // The parent must be read before destroy frees the promise holding it. Going from leaf to
        // root ends each nested frame before the one awaiting it.
        Routine::Handle parent = h.promise().parent;
        h.destroy();
        h = parent;
    }
}

// Destroying a frame runs the destructors of its locals, which may stop further routines: those
// join the queue and are freed in the same loop.
void RoutineScheduler::RetirePending() {
    if (retiring_.empty()) return;
    ++depth_;
    while (!retiring_.empty()) {
        Entry* e = retiring_.back();
        retiring_.pop_back();
        e->queued = false;
        if (e->retired || e->running) continue;
        e->retired = true;
        ++retired_;
        DestroyChain(*e);
    }
    --depth_;
    // The margin of 32 spares short lists constant rebuilding: with 10 live entries, 42 retired
    // slots stay and the 43rd triggers the squeeze. remove_if keeps the id order.
    if (retired_ > entries_.size() - retired_ + 32) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->retired; }), entries_.end());
        retired_ = 0;
    }
}

}  // namespace engine
