// The enabled components of one kind (renderers, cameras, lights, particle systems), so the
// renderer finds what to draw without walking the scene each frame. Entries are weak references
// tagged with their Runtime: a runtime torn down without disable hooks leaves nothing dangling,
// and a test's second runtime never sees the first one's objects.
//
// Add and Remove are O(1): an index by address finds the entry, Remove leaves a hole, and the
// holes are squeezed out (keeping the order things were enabled in) once they outnumber the
// live entries, or during the Collect of a frame.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

template <class T>
class ComponentRegistry {
public:
    static void Add(T& component) {
        State& s = Get();
        auto it = s.index.find(&component);
        if (it != s.index.end()) {
            Entry& e = s.entries[it->second];
            // The same live component enabled twice stays where it was; an address reused after
            // a teardown that skipped the disable hooks gets a fresh entry.
            if (e.ref.Get() == &component && e.runtime == &Runtime::Current()) return;
            e = Entry{};
            ++s.holes;
            s.index.erase(it);
        }
        s.index.emplace(&component, s.entries.size());
        s.entries.push_back({Ref<T>(component), &Runtime::Current(), &component});
        Squeeze(s);
    }
    static void Remove(T& component) {
        State& s = Get();
        auto it = s.index.find(&component);
        if (it == s.index.end()) return;
        s.entries[it->second] = Entry{};
        ++s.holes;
        s.index.erase(it);
        Squeeze(s);
    }
    // The live entries of the current runtime, in the order they were enabled.
    static void Collect(std::vector<T*>& out) {
        out.clear();
        if (!Runtime::HasCurrent()) return;
        const Runtime* rt = &Runtime::Current();
        State& s = Get();
        for (Entry& x : s.entries) {
            if (!x.key) continue;
            T* p = x.ref.Get();
            if (!p) {
                Forget(s, x);  // destroyed without a disable hook
                continue;
            }
            if (x.runtime == rt) out.push_back(p);
        }
        Squeeze(s);
    }
    static std::vector<T*> All() {
        std::vector<T*> out;
        Collect(out);
        return out;
    }
    // Live entries plus holes not yet squeezed out (for tests of the bookkeeping).
    static std::size_t Capacity() { return Get().entries.size(); }

private:
    struct Entry {
        Ref<T> ref;
        const Runtime* runtime = nullptr;
        const T* key = nullptr;  // null: a hole
    };
    struct State {
        std::vector<Entry> entries;
        std::unordered_map<const T*, std::size_t> index;
        std::size_t holes = 0;
    };
    static State& Get() {
        static State state;
        return state;
    }
    static void Forget(State& s, Entry& x) {
        auto it = s.index.find(x.key);
        if (it != s.index.end() && &s.entries[it->second] == &x) s.index.erase(it);
        x = Entry{};
        ++s.holes;
    }
    // Compacts in order once holes are at least half the list: amortised O(1) per removal.
    static void Squeeze(State& s) {
        if (s.holes == 0 || s.holes * 2 < s.entries.size()) return;
        std::size_t w = 0;
        for (std::size_t r = 0; r < s.entries.size(); ++r) {
            if (!s.entries[r].key) continue;
            if (w != r) s.entries[w] = std::move(s.entries[r]);
            s.index[s.entries[w].key] = w;
            ++w;
        }
        s.entries.resize(w);
        s.holes = 0;
    }
};

}  // namespace engine
