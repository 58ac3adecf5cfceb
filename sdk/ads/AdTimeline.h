// The answers a house network owes (a load result, a notice, a countdown's end), each due at a
// moment of unscaled game time. Answers due by the same moment come out in the order they were
// promised. An answer promised while due ones are being handled waits for the next frame, so a
// load that fails at once and is retried at once costs one frame per round, never a hang.
// Not thread-safe: its owner locks when needed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace sdk {

class AdTimeline {
public:
    using Answer = std::function<void()>;

    void At(double due, Answer answer);
    // Removes and returns, oldest promise first, every answer due at `now`.
    std::vector<Answer> TakeDue(double now);
    // The same into `out` (cleared first), which the caller keeps: a frame that owes answers
    // then allocates nothing either, once the lists have grown.
    void TakeDue(double now, std::vector<Answer>& out);
    std::size_t Pending() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        double due;
        std::uint64_t order;
        Answer answer;
    };
    std::vector<Entry> entries_;
    std::vector<Entry> due_;  // the answers being taken, kept for its capacity
    std::uint64_t nextOrder_ = 0;
};

}  // namespace sdk
