/*
 * Collects save troubles and shows them to the player one at a time. Collect looks at the prefs
 * store and the data manager about once a second and queues a text for each new trouble. Update
 * moves the front of the queue into the current message, shows it whenever the screen allows and
 * dismisses it when its time is up. An empty current message means the banner is free for the next
 * one.
 */
#include "game/ui/SaveNotice.h"

#include "engine/core/PrefsStore.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/core/Constant.h"
#include "game/core/DataManager.h"
#include "game/ui/AdOverlay.h"
#include "game/ui/UiBuild.h"

#include <filesystem>

namespace starlap {

namespace col = ui::color;

std::string SaveNotice::StoreText(const engine::PrefsStore& store) {
    // Begins with a space because it is appended to a finished sentence; a damaged file can
    // coincide with a store that cannot save.
    const std::string savingOff = store.persistent() ? "" : " Nothing new can be saved this time; you can keep playing.";
    if (!store.damagedCopy().empty()) {
        return "Your save file was damaged. The game kept it as '" +
               std::filesystem::path(store.damagedCopy()).filename().string() +
               "' beside the new one and carried over everything it could still read." + savingOff;
    }
    return "The save file '" + store.path() + "' cannot be written, so nothing new is saved this time. You can keep playing.";
}

std::string SaveNotice::WriteFailingText(const std::string& error) {
    return "Your progress cannot be saved right now (" + error + "). The game keeps it and saves it as soon as it can.";
}

std::string SaveNotice::RecordKeptText(const std::string& key, const std::string& file) {
    const std::string where = file.empty() ? "under '" + key + "' in the save file"
                                           : "in the file '" + std::filesystem::path(file).filename().string() +
                                                 "' in the save folder";
    return "Some of your saved progress could not be read as it was. The game goes on with what it could use and "
           "kept the stored record " + where + ".";
}

void SaveNotice::Awake() {
    auto& canvas = ui::MakeCanvas("SaveNoticeCanvas", &transform(), ui::Layer::Notice);
    auto& banner = ui::MakeRect("Banner", canvas.transform(), ui::At({0.5f, 0.77f}, {1320, 200}), false);
    // An accent rim around a night plate, so the banner stands apart from the panels it covers.
    auto& rim = ui::MakeImage("Rim", banner.transform(), ui::Fill(), col::kAccent, "rounded");
    ui::OnClick(rim.gameObject().AddComponent<engine::Button>(), *this, &SaveNotice::Dismiss);
    // The plate lets presses through to the rim behind it, which carries the button, so a press on
    // the middle dismisses too.
    ui::MakeImage("Plate", banner.transform(), ui::Band({0.0f, 0.0f}, {1.0f, 1.0f}, 6.0f), col::kNight, "rounded")
        .raycastTarget = false;
    ui::MakeText("Title", banner.transform(), ui::At({0.5f, 0.8f}, {1240, 50}), "SAVE FILE", 36, col::kAccent);
    auto& body = ui::MakeText("Body", banner.transform(), ui::At({0.5f, 0.38f}, {1240, 110}), "", 32, col::kWhite);
    body.wrap = true;
    banner_ = &banner;
    body_ = &body;
}

// The loading screen is gone within seconds and a full-screen ad covers everything: the message
// waits for a screen the player is looking at.
bool SaveNotice::CanShow() {
    if (!engine::Runtime::HasCurrent()) return false;
    if (engine::Runtime::Current().activeSceneName() == Constant::SCENE_LOADING) return false;
    return !AdOverlay::FullScreenShown();
}

void SaveNotice::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    // Starts at zero, so the first update collects at once. Unscaled time keeps the checks and the
    // display running when game time is slowed or stopped.
    untilCheck_ -= dt;
    if (untilCheck_ <= 0.0f) {
        untilCheck_ = kCheckSeconds;
        Collect();
    }
    if (current_.empty() && !waiting_.empty()) {
        current_ = std::move(waiting_.front());
        waiting_.pop_front();
        shownFor_ = 0.0f;
        if (body_) body_->SetText(current_);
    }
    // A message may be current and still hidden. Its time counts only while visible: covered by an
    // ad after 4 seconds, it has 6 left when it returns.
    const bool visible = !current_.empty() && CanShow();
    if (banner_ && banner_->activeSelf() != visible) banner_->SetActive(visible);
    if (!visible) return;
    shownFor_ += dt;
    if (shownFor_ >= kShowSeconds) Dismiss();
}

// Each trouble is told once; saves that fail again after they worked for a while are told again.
void SaveNotice::Collect() {
    const auto store = engine::Prefs::Store();
    if (store && !storeTold_) {
        // Set even when there is no notice, so the store's notice is examined a single time.
        storeTold_ = true;
        if (!store->notice().empty()) waiting_.push_back(StoreText(*store));
    }
    if (store && store->persistent()) {
        const std::string error = store->lastWriteError();
        if (!error.empty() && !writeFailing_) waiting_.push_back(WriteFailingText(error));
        // Remembers the last check, so only the step from working to failing queues a message:
        // fine, failing, failing, fine, failing gives two.
        writeFailing_ = !error.empty();
    }
    const DataManager* data = DataManager::ins.Get();
    // Waits for the load to finish; marking the record as told any earlier would miss what loading
    // finds.
    if (data && data->isLoaded && !recordTold_) {
        recordTold_ = true;
        if (!data->keptAs().empty()) waiting_.push_back(RecordKeptText(data->keptAs(), data->keptIn()));
    }
}

// Clearing the text is what lets the next Update take the following message from the queue.
void SaveNotice::Dismiss() {
    current_.clear();
    if (banner_) banner_->SetActive(false);
}

std::string SaveNotice::shown() const {
    // The banner decides, not the text, since a message held back by an ad is already in current_.
    if (!banner_ || !banner_->activeSelf()) return {};
    return current_;
}

}  // namespace starlap
