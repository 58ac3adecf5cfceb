// What a player sees of the UI at one window size, read through the same walk that drawing and
// hit testing use: the widgets that can be pressed (and are not hidden under another screen), the
// banner and MREC boxes the ad overlay draws, and the labels whose glyphs spill out of their
// rectangle, laid out by the renderer's own text layout on the system fonts. Used by the layout
// tests and the render tests.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/FontSet.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiWalker.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace gametest {

inline constexpr const char* kAdOverlay = "AdOverlay";

// "Root/Child/Grandchild".
inline std::string PathOf(const engine::GameObject& go) {
    std::string path = go.name;
    for (const engine::Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}

inline bool Under(const engine::GameObject& go, const engine::GameObject* root) {
    if (!root) return false;
    for (const engine::Transform* t = &go.transform(); t; t = t->parent()) {
        if (&t->gameObject() == root) return true;
    }
    return false;
}

inline std::string Describe(const engine::UiRect& r) {
    std::ostringstream s;
    s << "[" << r.min.x << "," << r.min.y << " .. " << r.max.x << "," << r.max.y << "]";
    return s.str();
}

// A widget that takes presses, as the player can reach it: its rectangle on screen (cut to the
// scroll view it sits in).
struct Pressable {
    engine::GameObject* object = nullptr;
    engine::UiRect rect;
    std::string path;
};

// The first enabled widget from `hit` upwards that takes presses, as pointer input finds it.
inline engine::Selectable* PressReceiver(engine::GameObject* hit) {
    for (engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        engine::Selectable* found = nullptr;
        engine::AnyComponent<engine::Selectable>(t->gameObject(), [&](engine::Selectable& s) {
            return s.isActiveAndEnabled() && s.HandlesPress() && (found = &s);
        });
        if (found) return found;
    }
    return nullptr;
}

// Every interactable press widget whose visible middle a pointer reaches when the ads are left
// out of the hit test: what lies under another screen, or a dim that covers the whole window,
// or is scrolled out of its view, is not the player's to press. Drag surfaces (scroll views, the
// showroom's drag area) take no presses and are not listed. A widget hidden under something
// smaller than the window (a panel of its own screen laid over it) is a fault: `covered` says
// which and by what.
struct PressableScan {
    std::vector<Pressable> reachable;
    std::vector<std::string> covered;
};

inline PressableScan ScanPressables() {
    PressableScan out;
    const glm::vec2 screen{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    const engine::UiRect window{{0.0f, 0.0f}, screen};
    const engine::GameObject* ads = engine::GameObject::Find(kAdOverlay);
    std::vector<std::pair<engine::GameObject*, engine::UiRect>> candidates;
    engine::UiWalker::Walk(screen, [&](const engine::UiNode& node) {
        if (!node.interactable || !node.blocksRaycasts || Under(*node.object, ads)) return;
        engine::Selectable* s = nullptr;
        engine::AnyComponent<engine::Selectable>(*node.object, [&](engine::Selectable& c) {
            return c.isActiveAndEnabled() && c.HandlesPress() && c.IsInteractable() && (s = &c);
        });
        if (!s) return;
        engine::UiRect r = engine::RectTransformUtility::ScreenBounds(node.frame, screen);
        if (node.clipped) r = r.Intersect(node.clip);
        if (r.width() <= 0.0f || r.height() <= 0.0f) return;
        candidates.emplace_back(node.object, r);
    });
    for (auto& [object, rect] : candidates) {
        bool underScreen = false;
        const engine::GameObject* over = nullptr;
        for (engine::GameObject* hit : engine::UiInput::RaycastAll(rect.center())) {
            if (Under(*hit, ads)) continue;
            if (Under(*hit, object)) break;
            const engine::UiRect r = engine::RectTransform::Of(*hit).ScreenRect();
            underScreen |= r.min.x <= window.min.x + 0.5f && r.min.y <= window.min.y + 0.5f && r.max.x >= window.max.x - 0.5f &&
                           r.max.y >= window.max.y - 0.5f;
            if (!over) over = hit;
        }
        if (underScreen) continue;
        if (over) {
            out.covered.push_back(PathOf(*object) + " " + Describe(rect) + " lies under " + PathOf(*over));
            continue;
        }
        engine::GameObject* first = nullptr;
        for (engine::GameObject* hit : engine::UiInput::RaycastAll(rect.center())) {
            if (!Under(*hit, ads)) {
                first = hit;
                break;
            }
        }
        engine::Selectable* receiver = PressReceiver(first);
        if (receiver && &receiver->gameObject() == object) out.reachable.push_back({object, rect, PathOf(*object)});
    }
    return out;
}

inline std::vector<Pressable> Pressables() { return ScanPressables().reachable; }

// The banner and MREC boxes on screen now.
inline std::vector<Pressable> AdBoxes() {
    std::vector<Pressable> out;
    for (const char* name : {"AdOverlay/Banner", "AdOverlay/Mrec"}) {
        engine::GameObject* box = engine::GameObject::Find(name);
        if (box && box->activeInHierarchy()) out.push_back({box, engine::RectTransform::Of(*box).ScreenRect(), name});
    }
    return out;
}

// Labels drawn now whose glyphs reach past their own rectangle, the window, or the scroll view
// they are wholly inside, each with where. A label partly scrolled out of its view is cut by the
// view on purpose and is not judged; nor is a turning one (the gift's wiggle).
class TextFit {
public:
    TextFit() : cache_(fonts_, 2048) { loaded_ = fonts_.LoadSystemFonts(); }
    bool loaded() const { return loaded_; }

    // Where the glyphs of every label drawn now lie, the ads' own left out.
    std::vector<Pressable> Labels() {
        std::vector<Pressable> out;
        const engine::GameObject* ads = engine::GameObject::Find(kAdOverlay);
        for (const engine::UiDrawItem& item : engine::BuildUiDrawList(engine::Screen::width(), engine::Screen::height())) {
            if (item.kind != engine::UiDrawItem::Kind::Text || item.text.empty() || !item.object || Under(*item.object, ads)) continue;
            engine::UiRect r = Bounds(item);
            if (item.clip) r = r.Intersect({item.clipMin, item.clipMax});
            if (r.width() > 0.0f && r.height() > 0.0f) out.push_back({const_cast<engine::GameObject*>(item.object), r, "\"" + item.text + "\" at " + item.path()});
        }
        return out;
    }

    std::vector<std::string> Overflows(float slackPixels = 1.5f) {
        std::vector<std::string> out;
        const int w = engine::Screen::width(), h = engine::Screen::height();
        const engine::UiRect window{{0.0f, 0.0f}, {static_cast<float>(w), static_cast<float>(h)}};
        for (const engine::UiDrawItem& item : engine::BuildUiDrawList(w, h)) {
            if (item.kind != engine::UiDrawItem::Kind::Text || item.text.empty() || item.rotationDegrees != 0.0f) continue;
            const engine::UiRect box{item.min, item.max};
            const engine::UiRect clip = item.clip ? engine::UiRect{item.clipMin, item.clipMax} : window;
            if (item.clip && (box.min.x < clip.min.x || box.min.y < clip.min.y || box.max.x > clip.max.x || box.max.y > clip.max.y)) {
                continue;
            }
            const engine::UiRect glyphs = Bounds(item);
            if (glyphs.width() <= 0.0f) continue;
            for (const auto& [limit, what] : {std::pair{box, "its rectangle"}, std::pair{window, "the window"}, std::pair{clip, "its view"}}) {
                if (glyphs.min.x < limit.min.x - slackPixels || glyphs.min.y < limit.min.y - slackPixels ||
                    glyphs.max.x > limit.max.x + slackPixels || glyphs.max.y > limit.max.y + slackPixels) {
                    out.push_back("\"" + item.text + "\" at " + item.path() + " spills out of " + what + ": glyphs " +
                                  Describe(glyphs) + ", " + what + " " + Describe(limit));
                    break;
                }
            }
        }
        return out;
    }

private:
    engine::UiRect Bounds(const engine::UiDrawItem& item) {
        quads_.clear();
        if (!engine::TextLayout::Layout(cache_, item.text, item.fontSize, item.align, item.min, item.max, quads_, item.wrap)) {
            cache_.Reset();
            quads_.clear();
            engine::TextLayout::Layout(cache_, item.text, item.fontSize, item.align, item.min, item.max, quads_, item.wrap);
        }
        if (quads_.empty()) return {};
        engine::UiRect r{quads_.front().min, quads_.front().max};
        for (const auto& q : quads_) {
            r.min = glm::min(r.min, q.min);
            r.max = glm::max(r.max, q.max);
        }
        return r;
    }

    engine::FontSet fonts_;
    engine::GlyphCache cache_;
    bool loaded_ = false;
    std::vector<engine::GlyphQuad> quads_;
};

}  // namespace gametest
