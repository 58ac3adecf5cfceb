/*
 * Stores promised answers unsorted with a running number, and sorts only those that have fallen
 * due.
 */
#include "sdk/ads/AdTimeline.h"

#include <algorithm>

namespace sdk {

void AdTimeline::At(double due, Answer answer) { entries_.push_back(Entry{due, nextOrder_++, std::move(answer)}); }

std::vector<AdTimeline::Answer> AdTimeline::TakeDue(double now) {
    // Due entries leave the list before any is run, and the caller runs them, so an answer can
    // promise new ones without disturbing this pass.
    auto firstLater = std::stable_partition(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.due <= now; });
    std::vector<Entry> due(std::make_move_iterator(entries_.begin()), std::make_move_iterator(firstLater));
    entries_.erase(entries_.begin(), firstLater);
    // Earlier deadlines first; promises with the same deadline keep their order.
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    std::vector<Answer> out;
    out.reserve(due.size());
    for (auto& e : due) out.push_back(std::move(e.answer));
    return out;
}

}  // namespace sdk
