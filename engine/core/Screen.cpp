/*
 * Keeps the screen settings in process-wide atomics that outlast any Runtime; each value can be
 * read or set from any thread, but width and height are stored one after the other.
 */
#include "engine/core/Screen.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int> g_sleep{0};
std::atomic<int> g_width{1280};
std::atomic<int> g_height{720};
std::atomic<bool> g_fullscreen{false};
}  // namespace

int Screen::sleepTimeout() { return g_sleep; }
void Screen::SetSleepTimeout(int value) { g_sleep = value; }
int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetSize(int w, int h) {
    g_width = w;
    g_height = h;
}
bool Screen::fullscreen() { return g_fullscreen; }
void Screen::SetFullscreen(bool value) { g_fullscreen = value; }

}  // namespace engine
