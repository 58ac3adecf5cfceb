// The enabled components of one kind (renderers, cameras, lights, particle systems), so the
// renderer finds what to draw without walking the scene each frame. Entries are weak references
// tagged with their Runtime: a runtime torn down without disable hooks leaves nothing dangling,
// and a test's second runtime never sees the first one's objects.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class ComponentRegistry {
public:
    static void Add(T& component) {
        Remove(component);
        Entries().push_back({Ref<T>(component), &Runtime::Current()});
    }
    static void Remove(T& component) {
        auto& e = Entries();
        e.erase(std::remove_if(e.begin(), e.end(), [&](const Entry& x) { return x.ref.Get() == &component || !x.ref; }),
                e.end());
    }
    // The live entries of the current runtime, in the order they were enabled.
    static void Collect(std::vector<T*>& out) {
        out.clear();
        if (!Runtime::HasCurrent()) return;
        const Runtime* rt = &Runtime::Current();
        auto& e = Entries();
        e.erase(std::remove_if(e.begin(), e.end(), [](const Entry& x) { return !x.ref; }), e.end());
        for (const Entry& x : e) {
            if (x.runtime == rt) out.push_back(x.ref.Get());
        }
    }
    static std::vector<T*> All() {
        std::vector<T*> out;
        Collect(out);
        return out;
    }

private:
    struct Entry {
        Ref<T> ref;
        const Runtime* runtime;
    };
    static std::vector<Entry>& Entries() {
        static std::vector<Entry> entries;
        return entries;
    }
};

}  // namespace engine
