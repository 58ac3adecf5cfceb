#include "game/core/DataManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/GameManager.h"

namespace starlap {

namespace {
// Levels the game has: the level table holds a placeholder entry 0 and one record per level.
int KnownLevelCount() {
    if (!GameManager::ins || GameManager::ins->levelDatas.empty()) return PlayerData::kLevelCountUnknown;
    return static_cast<int>(GameManager::ins->levelDatas.size()) - 1;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "; ") + p;
    return out;
}
}  // namespace

void DataManager::Awake() {
    ins = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

// Compares the record with the one last saved: a few dozen fields and short lists, no copy and
// no allocation unless something changed.
void DataManager::LateUpdate() {
    if (!isLoaded || !playerData || *playerData == saved_) return;
    const double now = engine::Time::unscaledTimeAsDouble();
    if (now - lastSaveAt_ < kChangeSaveInterval) return;
    SaveData();
}

void DataManager::OnApplicationPause(bool /*paused*/) { SaveData(); }

void DataManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) SaveData();
}

void DataManager::OnApplicationQuit() { SaveData(); }

void DataManager::LoadData() {
    try {
        LoadStored();
    } catch (const std::exception& e) {
        // Whatever went wrong, the game goes on with a new record; the stored text is kept.
        engine::Log::Error("loading the player record failed ({}); starting a new record", e.what());
        try {
            if (auto stored = engine::Prefs::Get(PLAYER_DATA); stored && keptAs_.empty()) Keep(*stored, e.what());
        } catch (const std::exception& again) {
            engine::Log::Error("could not keep the stored player record: {}", again.what());
        }
        playerData = std::make_unique<PlayerData>();
    }
    saved_ = *playerData;  // what was read needs no saving until it changes
    isLoaded = true;
}

void DataManager::LoadStored() {
    const auto stored = engine::Prefs::Get(PLAYER_DATA);
    if (!stored || (stored->kind == engine::PrefKind::Text && stored->textValue.empty())) {
        playerData = std::make_unique<PlayerData>();
        return;
    }
    if (stored->kind != engine::PrefKind::Text) {
        Keep(*stored, std::string("it is stored as ") + std::string(engine::PrefKindName(stored->kind)) + ", not a text");
        playerData = std::make_unique<PlayerData>();
        return;
    }
    std::vector<std::string> problems;
    std::string_view text = stored->textValue;
    if (auto nul = text.find('\0'); nul != std::string_view::npos) {
        problems.push_back("the record is followed by a NUL and " + std::to_string(text.size() - nul - 1) + " more bytes");
        text = text.substr(0, nul);
    }
    std::string error;
    auto parsed = PlayerData::FromJsonText(std::string(text), &problems, &error);
    if (!parsed) {
        Keep(*stored, "it is not a readable record: " + error);
        playerData = std::make_unique<PlayerData>();
        return;
    }
    playerData = std::make_unique<PlayerData>(std::move(*parsed));
    auto mended = playerData->RestoreInvariants(KnownLevelCount());
    problems.insert(problems.end(), mended.begin(), mended.end());
    if (!problems.empty()) Keep(*stored, "it was mended: " + Join(problems));
}

void DataManager::Keep(const engine::PrefEntry& stored, const std::string& why) {
    const std::string base = std::string(PLAYER_DATA_UNREADABLE) + "." + engine::PrefsTimeStamp();
    std::string key = base;
    for (int n = 2; engine::Prefs::HasKey(key); ++n) key = base + "." + std::to_string(n);
    engine::PrefEntry copy = stored;
    copy.key = key;
    engine::Prefs::Set(copy);
    keptAs_ = key;
    engine::Log::Warning("stored player record: {}; kept the stored text under '{}'", why, key);
}

void DataManager::SaveData() {
    if (!isLoaded || !playerData) return;
    saved_ = *playerData;
    lastSaveAt_ = engine::Time::unscaledTimeAsDouble();
    try {
        engine::Prefs::SetString(PLAYER_DATA, playerData->ToJsonText());
    } catch (const std::exception& e) {
        engine::Log::Error("could not save the player record: {}", e.what());
    }
}

}  // namespace starlap
