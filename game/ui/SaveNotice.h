// Tells the player, once, when their progress could not be kept as it was: a save file that was
// damaged and moved aside, a save folder or file that cannot be written, saves that start failing
// while playing, or a stored record the game had to mend (its text kept whole under its own key).
// The log says the same for whoever reads it; this banner is for the player, who never does.
// A banner near the top shows each message for kShowSeconds of real time, or until pressed, one
// after another; it waits while the loading screen or a full-screen ad is up. Part of the
// run-wide DataManager object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <deque>
#include <string>

namespace engine {
class PrefsStore;
class Text;
}  // namespace engine

namespace starlap {

class SaveNotice : public engine::Component {
public:
    static constexpr float kShowSeconds = 10.0f;
    static constexpr float kCheckSeconds = 1.0f;

    void Awake() override;
    void Update() override;

    // The message on the screen now; empty when the banner is down.
    std::string shown() const;
    // Takes the message down (a press on the banner); the next one waiting comes up.
    void Dismiss();

    // What the player reads for each trouble.
    static std::string StoreText(const engine::PrefsStore& store);
    static std::string WriteFailingText(const std::string& error);
    // `file`: where the copy was moved out to at once (too large to stay in the save file).
    static std::string RecordKeptText(const std::string& key, const std::string& file = {});

private:
    void Collect();
    static bool CanShow();

    std::deque<std::string> waiting_;
    std::string current_;  // on show, or about to be once nothing covers it
    bool storeTold_ = false;
    bool recordTold_ = false;
    bool writeFailing_ = false;
    float untilCheck_ = 0.0f;
    float shownFor_ = 0.0f;
    engine::Ref<engine::GameObject> banner_;
    engine::Ref<engine::Text> body_;
};

}  // namespace starlap
