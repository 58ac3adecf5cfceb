#include "sdk/ads/AdTimeline.h"

#include <algorithm>

namespace sdk {

void AdTimeline::At(double due, Answer answer) { entries_.push_back(Entry{due, nextOrder_++, std::move(answer)}); }

std::vector<AdTimeline::Answer> AdTimeline::TakeDue(double now) {
    std::vector<Answer> out;
    TakeDue(now, out);
    return out;
}

void AdTimeline::TakeDue(double now, std::vector<Answer>& out) {
    out.clear();
    // Most frames owe nothing.
    if (std::none_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.due <= now; })) return;
    // The due ones move out, the others close up in their order: a stable split in place.
    due_.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].due <= now) {
            due_.push_back(std::move(entries_[i]));
        } else {
            if (kept != i) entries_[kept] = std::move(entries_[i]);
            ++kept;
        }
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
    // Earlier deadlines first; promises with the same deadline keep their order.
    std::sort(due_.begin(), due_.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& e : due_) out.push_back(std::move(e.answer));
    due_.clear();
}

}  // namespace sdk
