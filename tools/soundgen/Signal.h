// Signal: a mono float buffer at a sample rate, with the few operations the sound recipes
// need to lay sounds on top of each other and master them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace soundgen {

class Signal {
public:
    Signal(int rate, double seconds);

    int rate() const { return rate_; }
    std::size_t size() const { return samples_.size(); }
    double seconds() const { return static_cast<double>(samples_.size()) / rate_; }
    float& operator[](std::size_t i) { return samples_[i]; }
    float operator[](std::size_t i) const { return samples_[i]; }
    const std::vector<float>& samples() const { return samples_; }

    // Adds `other` (same rate) from `at` seconds on. With `wrap`, whatever runs past the end
    // comes back in at the start: a note's tail carries over the seam of a loop.
    void Mix(const Signal& other, double at, float gain = 1.0f, bool wrap = false);
    void Scale(float gain);
    // Scales so the loudest sample reaches `peak` (after a gentle soft clip when `drive` > 0).
    void Master(float peak, float drive = 0.0f);
    void FadeIn(double seconds);
    void FadeOut(double seconds);

    float Peak() const;
    // Empty when the buffer loops cleanly, else why not: a hard cut shows as curvature at the
    // seam far above the sound's own, a fade as one side of the seam quiet next to a loud one.
    std::string LoopSeamProblem() const;

private:
    int rate_;
    std::vector<float> samples_;
};

}  // namespace soundgen
