// Owner of the player record for the whole run. The record is read once during boot and written
// back under "PLAYER_DATA" at the end of the boot, on every background and foreground notice and
// at quit — never before it was loaded, so a stored record is never replaced by an empty one.
//
// On a desktop a game can be killed or lose its power at any moment, so the record is also
// saved as soon as it changes: at the end of every frame the record is compared with the one
// last saved, and a change (a finish, gold, a purchase, a claim, a setting) is handed to the
// store's writer thread, which makes it durable in a few milliseconds. Changes close together
// are coalesced (at most one save every kChangeSaveInterval of real time, so a dragged slider
// does not write every frame); none waits longer than that.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/Ref.h"
#include "game/core/PlayerData.h"

#include <cstddef>
#include <memory>
#include <string>

namespace starlap {

class DataManager : public engine::Component {
public:
    static inline engine::Ref<DataManager> ins;
    static constexpr const char* PLAYER_DATA = "PLAYER_DATA";
    // A stored record that could not be read as it was (not JSON, values that had to be mended,
    // a number where the text should be) is kept whole under this prefix plus the time it was
    // found, "PLAYER_DATA_UNREADABLE.20261224-063117", before anything can overwrite it. An
    // earlier kept copy is never replaced.
    static constexpr const char* PLAYER_DATA_UNREADABLE = "PLAYER_DATA_UNREADABLE";
    // The store keeps the newest kept copies, so many that they take at most kKeptCopiesBytes;
    // older or larger ones are moved out of it into a file each in the data folder (never
    // deleted): every start reads the whole store, and a copy of 50 MB would slow each one.
    static constexpr std::size_t kKeptCopies = 3;
    static constexpr std::size_t kKeptCopiesBytes = std::size_t{1} << 20;

    bool isLoaded = false;
    std::unique_ptr<PlayerData> playerData;  // absent until LoadData runs

    // The longest a change waits before it is saved, in unscaled (real) seconds.
    static constexpr float kChangeSaveInterval = 0.25f;

    void Awake() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    // A plain focus loss (alt-tab) saves too: the player may close the game from elsewhere.
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

    void LoadData();
    void SaveData();

    // The key the last kept copy went under; empty when none was needed.
    const std::string& keptAs() const { return keptAs_; }
    // The file that copy was moved out to at once (too large for the store); empty when it stayed.
    const std::string& keptIn() const { return keptIn_; }

private:
    void LoadStored();
    void Keep(const engine::PrefEntry& stored, const std::string& why);
    void MoveOutOldCopies();
    std::string keptAs_;
    std::string keptIn_;
    PlayerData saved_;               // the record as it was last handed to the store
    double lastSaveAt_ = -1e9;       // unscaled time of that save
};

}  // namespace starlap
