// OrderedSlots: pointers kept in the order of a rising key (the creation number of an object or
// component), with removal in O(log n) and no scan. Removing leaves a gap that keeps its key, so
// taking the same item out and putting it back (a pooled object parked and reused, a component
// disabled and enabled) refills its own gap in O(log n) without moving anything. A new item with
// the largest key so far is appended in O(1). Gaps are squeezed out once they outnumber the
// items, which makes that cost O(1) per removal over time.
//
// Walk by index up to a count taken first (`slots()[i].item` is null in a gap). While a walk is
// open (Lock/Unlock), an insert that would move items is held back until the last Unlock, so the
// walk never skips or repeats an item; appends and gap refills take effect at once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class OrderedSlots {
public:
    struct Slot {
        std::uint64_t key = 0;
        T* item = nullptr;
    };

    void Insert(std::uint64_t key, T* item) {
        if (slots_.empty() || slots_.back().key < key) {
            slots_.push_back({key, item});
            ++live_;
            return;
        }
        auto it = Find(key);
        if (it != slots_.end() && it->key == key) {
            if (!it->item) ++live_;
            it->item = item;
            return;
        }
        if (locks_ > 0) {
            held_.push_back({key, item});
            return;
        }
        slots_.insert(it, {key, item});
        ++live_;
    }

    void Remove(std::uint64_t key) {
        auto it = Find(key);
        if (it != slots_.end() && it->key == key && it->item) {
            it->item = nullptr;
            --live_;
            if (locks_ == 0) SqueezeIfSparse();
            return;
        }
        held_.erase(std::remove_if(held_.begin(), held_.end(), [&](const Slot& s) { return s.key == key; }), held_.end());
    }

    bool Contains(std::uint64_t key) const {
        auto it = std::lower_bound(slots_.begin(), slots_.end(), key, [](const Slot& s, std::uint64_t k) { return s.key < k; });
        return it != slots_.end() && it->key == key && it->item;
    }

    void Lock() { ++locks_; }
    void Unlock() {
        if (--locks_ > 0) return;
        for (const Slot& s : held_) Insert(s.key, s.item);
        held_.clear();
        SqueezeIfSparse();
    }

    const std::vector<Slot>& slots() const { return slots_; }
    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }
    void Clear() {
        slots_.clear();
        held_.clear();
        live_ = 0;
    }

private:
    typename std::vector<Slot>::iterator Find(std::uint64_t key) {
        return std::lower_bound(slots_.begin(), slots_.end(), key, [](const Slot& s, std::uint64_t k) { return s.key < k; });
    }

    void SqueezeIfSparse() {
        if (slots_.size() - live_ <= live_ + 32) return;
        slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.item; }), slots_.end());
    }

    std::vector<Slot> slots_;
    std::vector<Slot> held_;
    std::size_t live_ = 0;
    int locks_ = 0;
};

}  // namespace engine
