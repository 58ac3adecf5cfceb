/*
 * The queue and its posters share one State: the queue owns it, posters only watch it, and its
 * mutex guards both the work and the closed flag.
 */
#include "engine/core/MainThreadQueue.h"

#include "engine/core/Log.h"

namespace engine {

MainThreadQueue::MainThreadQueue() : state_(std::make_shared<State>()) {}

MainThreadQueue::~MainThreadQueue() {
    // Declared before the lock so it is destroyed after the unlock: destructors of captured
    // objects may then post without deadlocking.
    std::vector<std::function<void()>> dropped;
    std::lock_guard lock(state_->mutex);
    state_->closed = true;
    dropped.swap(state_->queue);
}

bool MainThreadQueue::Push(State& state, std::function<void()>& work) {
    std::lock_guard lock(state.mutex);
    if (state.closed) return false;
    state.queue.push_back(std::move(work));
    return true;
}

void MainThreadQueue::Post(std::function<void()> work) { Push(*state_, work); }

bool MainThreadQueue::Poster::Post(std::function<void()> work) const {
    // Keeps State alive during the push, even if the queue is destroyed meanwhile.
    auto state = state_.lock();
    return state && Push(*state, work);
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        // Only the swap is locked, so running work can post.
        std::lock_guard lock(state_->mutex);
        batch.swap(state_->queue);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error("main-thread task failed: {}", e.what());
        }
    }
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(state_->mutex);
    return state_->queue.size();
}

}  // namespace engine
