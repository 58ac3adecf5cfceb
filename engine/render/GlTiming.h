// Time spent inside driver calls that do real work (draws, uploads, clears, blits, read-backs),
// summed per frame. The renderer subtracts it from its own frame time so the cost of our layer
// is visible on its own, apart from the rasteriser's.
#pragma once

#include <chrono>

namespace engine {

class GlTiming {
public:
    static void Reset() { Total() = {}; }
    static double Seconds() { return std::chrono::duration<double>(Total()).count(); }

    class Scope {
    public:
        Scope() : start_(std::chrono::steady_clock::now()) {}
        ~Scope() { Total() += std::chrono::steady_clock::now() - start_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::chrono::steady_clock::time_point start_;
    };

private:
    static std::chrono::steady_clock::duration& Total() {
        static std::chrono::steady_clock::duration total{};
        return total;
    }
};

}  // namespace engine
