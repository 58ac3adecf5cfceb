#include "game/core/DataManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"

namespace starlap {

void DataManager::Awake() {
    ins = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void DataManager::OnApplicationPause(bool /*paused*/) { SaveData(); }

void DataManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) SaveData();
}

void DataManager::OnApplicationQuit() { SaveData(); }

void DataManager::LoadData() {
    const std::string text = engine::Prefs::GetString(PLAYER_DATA, "");
    if (text.empty()) {
        playerData = std::make_unique<PlayerData>();
    } else if (auto parsed = PlayerData::FromJsonText(text)) {
        playerData = std::make_unique<PlayerData>(std::move(*parsed));
        std::string mended = playerData->RestoreInvariants();
        if (!mended.empty()) engine::Log::Warning("player record repaired: {} had too few entries", mended);
    } else {
        // Keep what we could not read, so nothing the player earned is silently lost.
        engine::Prefs::SetString(PLAYER_DATA_UNREADABLE, text);
        engine::Log::Warning("stored player record is not valid JSON; kept it under '{}' and started a new one",
                             PLAYER_DATA_UNREADABLE);
        playerData = std::make_unique<PlayerData>();
    }
    isLoaded = true;
}

void DataManager::SaveData() {
    if (!isLoaded || !playerData) return;
    try {
        engine::Prefs::SetString(PLAYER_DATA, playerData->ToJsonText());
    } catch (const std::exception& e) {
        engine::Log::Error("could not save the player record: {}", e.what());
    }
}

}  // namespace starlap
