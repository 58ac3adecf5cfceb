// UiScreen: the screen size that UI layout is computed for. Normally the window's size
// (engine::Screen); while a draw list is built for an explicit size, that size holds instead, so
// the layout and the picture never disagree.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class UiScreen {
public:
    // Pixels, never below 1x1 (a minimised window must not divide the layout by zero).
    static glm::vec2 Size();

    // Holds `w` x `h` as the layout screen size for its lifetime.
    class Scope {
    public:
        Scope(int w, int h);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool hadOverride_;
        glm::vec2 previous_;
    };
};

}  // namespace engine
