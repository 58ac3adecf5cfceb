/*
 * Loads the player record from the prefs store, watches it for changes and writes it back. Loading
 * goes through LoadStored, which parses and mends the text; a record that cannot be used as it
 * stands is first copied aside by Keep, then MoveOutOldCopies trims those copies. After that,
 * LateUpdate compares the live record with saved_, and the pause, focus and quit hooks save
 * without comparing. LoadData has to run first: until it sets isLoaded, SaveData returns without
 * writing.
 */
#include "game/core/DataManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/GameManager.h"

#include <algorithm>
#include <cstdlib>

namespace starlap {

namespace {
// Levels the game has: the level table holds a placeholder entry 0 and one record per level.
int KnownLevelCount() {
    // The count goes to RestoreInvariants, so a missing or empty table gives the "unknown" value
    // instead of -1 or 0. With 31 entries the result is 30.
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
    // The null test comes before the dereference, and an unchanged record leaves here without
    // reading the clock.
    if (!isLoaded || !playerData || *playerData == saved_) return;
    const double now = engine::Time::unscaledTimeAsDouble();
    // A change that comes too soon is not lost: the record still differs from saved_ on the next
    // frame, so it is tried again until the interval has passed. lastSaveAt_ starts far in the
    // past, so the first change is not held back.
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
        // Keep may itself be what failed, hence the inner try. An empty keptAs_ means no copy was
        // made yet; otherwise the text is already kept and a second copy would be a duplicate.
        try {
            if (auto stored = engine::Prefs::Get(PLAYER_DATA); stored && keptAs_.empty()) Keep(*stored, e.what());
        } catch (const std::exception& again) {
            engine::Log::Error("could not keep the stored player record: {}", again.what());
        }
        // The lines below dereference playerData, so it must not stay null after a failure.
        playerData = std::make_unique<PlayerData>();
    }
    // Runs after any Keep above, so a copy made in this load is counted with the older ones.
    MoveOutOldCopies();
    saved_ = *playerData;  // what was read needs no saving until it changes
    isLoaded = true;
}

namespace {
// Kept copies by age, newest first: "PLAYER_DATA_UNREADABLE.<UTC time>" with ".2", ".3"... for
// more than one in a second.
bool Newer(const engine::PrefEntry& a, const engine::PrefEntry& b) {
    // Splits a key into its time stamp and its number within that second; a key without a suffix
    // is number 1. The number is compared as a number, so ".10" counts as newer than ".9", which a
    // text comparison would get wrong.
    auto split = [](const std::string& key) {
        const std::size_t time = std::string(DataManager::PLAYER_DATA_UNREADABLE).size() + 1;
        const std::size_t dot = key.find('.', time);
        const std::string stamp = key.substr(time, dot == std::string::npos ? std::string::npos : dot - time);
        long n = 1;
        if (dot != std::string::npos) n = std::strtol(key.c_str() + dot + 1, nullptr, 10);
        return std::make_pair(stamp, n);
    };
    return split(a.key) > split(b.key);
}

// Only texts can grow large; any other kind counts as a flat 8 bytes.
std::size_t Bytes(const engine::PrefEntry& e) { return e.kind == engine::PrefKind::Text ? e.textValue.size() : 8; }
}  // namespace

void DataManager::MoveOutOldCopies() {
    const auto store = engine::Prefs::Store();
    if (!store || !store->persistent()) return;  // nothing moved out of a store that cannot forget it
    const std::string prefix = std::string(PLAYER_DATA_UNREADABLE) + ".";
    std::vector<engine::PrefEntry> copies;
    for (auto& e : store->List()) {
        if (e.key.rfind(prefix, 0) == 0) copies.push_back(std::move(e));
    }
    std::sort(copies.begin(), copies.end(), Newer);
    // Sorted newest first, everything past the first kKeptCopies goes out: of 5 copies, the 2
    // oldest land here and 3 stay. It must be filled before the resize below drops them.
    std::vector<engine::PrefEntry> out(copies.begin() + static_cast<std::ptrdiff_t>(std::min(copies.size(), kKeptCopies)),
                                       copies.end());
    copies.resize(std::min(copies.size(), kKeptCopies));
    // Of the newest ones, the largest go until what stays fits.
    std::size_t total = 0;
    for (const auto& c : copies) total += Bytes(c);
    // Copies of 600,000, 500,000 and 100,000 bytes add up to 1,200,000, over the limit of
    // 1,048,576; the first goes and 600,000 stay. A single copy over the limit goes too, even the
    // newest.
    while (total > kKeptCopiesBytes && !copies.empty()) {
        auto largest = std::max_element(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return Bytes(a) < Bytes(b); });
        // Subtract before the move, which may leave the entry's text empty and its size wrong.
        total -= Bytes(*largest);
        out.push_back(std::move(*largest));
        copies.erase(largest);
    }
    for (const auto& c : out) {
        // Each copy has its own try, so one that cannot be moved does not hold back the rest.
        try {
            const std::string file = store->MoveOut(c.key, c.key + ".txt");
            engine::Log::Warning("stored player record: moved the kept copy '{}' ({} bytes) out of the save file into '{}'",
                                 c.key, Bytes(c), file);
            if (c.key == keptAs_) keptIn_ = file;
        } catch (const std::exception& e) {
            engine::Log::Error("stored player record: the kept copy '{}' stays in the save file: {}", c.key, e.what());
        }
    }
}

void DataManager::LoadStored() {
    const auto stored = engine::Prefs::Get(PLAYER_DATA);
    // No entry or an empty text simply means a new record; there is nothing worth keeping aside.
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
    // Only the part before the first NUL is parsed. The noted problem makes Keep store the whole
    // entry further down, trailing bytes included.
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
    // Keep gets the entry as it was stored, not the mended record, so what mending changed can
    // still be looked up.
    if (!problems.empty()) Keep(*stored, "it was mended: " + Join(problems));
}

void DataManager::Keep(const engine::PrefEntry& stored, const std::string& why) {
    const std::string base = std::string(PLAYER_DATA_UNREADABLE) + "." + engine::PrefsTimeStamp();
    std::string key = base;
    // The first copy in a second takes the bare stamp, the next ones ".2", ".3" and so on, until a
    // free key is found.
    for (int n = 2; engine::Prefs::HasKey(key); ++n) key = base + "." + std::to_string(n);
    engine::PrefEntry copy = stored;
    copy.key = key;
    engine::Prefs::Set(copy);
    // Set only after the store took the copy; if that throws, keptAs_ stays as it was and LoadData
    // can tell that nothing was kept.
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
