/*
 * Hands out delay objects from two separate maps that share one lookup, plus a single static
 * object for each of the two frame waits. Entries are not removed, so a returned reference stays
 * good while routines wait on it, and every new time adds an entry for the rest of the run.
 */
#include "game/core/Yielders.h"

#include <unordered_map>

namespace starlap {

namespace {
using DelayMap = std::unordered_map<float, std::unique_ptr<engine::WaitForSeconds>>;

const engine::WaitForSeconds& Lookup(DelayMap& map, float seconds) {
    auto it = map.find(seconds);
    if (it == map.end()) {
        // The map owns the object through a pointer, so its address does not change when the map
        // grows.
        it = map.emplace(seconds, std::make_unique<engine::WaitForSeconds>(engine::WaitForSeconds{seconds})).first;
    }
    return *it->second;
}

DelayMap& YieldersMap() {
    static DelayMap map = [] {
        DelayMap m;
        // Room for 100 times avoids early rehashing; it is not a limit.
        m.reserve(100);
        return m;
    }();
    return map;
}

DelayMap& CacheMap() {
    static DelayMap map;
    return map;
}
}  // namespace

const engine::WaitForSeconds& Yielders::Get(float seconds) { return Lookup(YieldersMap(), seconds); }

const engine::WaitForEndOfFrame& Yielders::EndOfFrame() {
    static const engine::WaitForEndOfFrame w;
    return w;
}

const engine::WaitForFixedUpdate& Yielders::FixedUpdate() {
    static const engine::WaitForFixedUpdate w;
    return w;
}

std::size_t Yielders::Size() { return YieldersMap().size(); }

const engine::WaitForSeconds& Cache::GetWFS(float key) { return Lookup(CacheMap(), key); }

std::size_t Cache::Size() { return CacheMap().size(); }

}  // namespace starlap
