// The sound manager: the ten-frame volume ramp, cross-fades, and the music and sound gates.
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/Runtime.h"
#include "game/audio/SoundManager.h"
#include "game/core/DataManager.h"

#include <gtest/gtest.h>

using namespace starlap;

namespace {

// Each test gets a new runtime, its own prefs store and a SoundManager built after the DataManager
// whose record gates it. Tests call the manager, then move it on with rt.Frame or rt.RunFrames; a
// ramp is counted in frames, not seconds, and its first step happens inside the call. The record
// pointer is the DataManager's own object, so a flag changed through it counts from the next play
// call.
class SoundManagerTest : public ::testing::Test {
protected:
    engine::Runtime rt;
    std::shared_ptr<engine::PrefsStore> prefs = std::make_shared<engine::PrefsStore>(":memory:");
    SoundManager* sm = nullptr;
    PlayerData* record = nullptr;
    SoundInfor menu, click;

    void SetUp() override {
        // Installed before LoadData, so that the record does not come from a store used elsewhere.
        engine::Prefs::Use(prefs);
        auto& dm = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
        dm.LoadData();
        record = dm.playerData.get();
        sm = &engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        menu.Clip = engine::AudioClip::FromSamples("menu", std::vector<std::int16_t>(22050, 1000), 1, 22050);
        click.Clip = engine::AudioClip::FromSamples("click", std::vector<std::int16_t>(11025, 1000), 1, 22050);
        // Differs from the channel's 1.0, which lets a test tell whether playing this clip touched
        // the channel's volume.
        click.Volume = 0.4f;
        rt.Frame(0.016f);
    }
    void TearDown() override { engine::Prefs::Use(nullptr); }
    float Music() const { return sm->backgroundSound->volume(); }
};

TEST_F(SoundManagerTest, RampSetsTenValuesOnConsecutiveFramesAndCallsBackOnTheEleventh) {
    std::vector<float> seen;
    int calledOnFrame = -1;
    // Keeps how many values had been recorded when the callback ran: 10 means indices 0 to 9 were
    // in.
    sm->ChangeVol(0.5f, 0.05f, [&] { calledOnFrame = static_cast<int>(seen.size()); });
    seen.push_back(Music());  // the first step happens at once
    for (int i = 0; i < 11; ++i) {
        rt.Frame(0.016f);
        seen.push_back(Music());
    }
    // From 1.0 to 0.5 is ten steps of 0.05: index 0 holds 0.95, index 9 holds 0.5.
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(seen[static_cast<size_t>(i)], 1.0f - 0.05f * static_cast<float>(i + 1), 1e-5f) << i;
    EXPECT_EQ(calledOnFrame, 10) << "the callback runs on the frame after the tenth step";
}

TEST_F(SoundManagerTest, ARampToTheCurrentVolumeStillTakesTenFrames) {
    bool done = false;
    sm->ChangeVol(1.0f, 3.0f, [&] { done = true; });
    // One step ran inside the call, so nine frames complete the ten and the callback is due on the
    // next.
    rt.RunFrames(9, 0.016f);
    EXPECT_FALSE(done);
    rt.Frame(0.016f);
    EXPECT_TRUE(done);
}

TEST_F(SoundManagerTest, OverlappingRampsLeaveTheMusicAtTheLastTarget) {
    // A slider dragged from 1.0 to 0.2 in several moves starts one ramp per move.
    for (float v : {0.8f, 0.6f, 0.4f, 0.2f}) {
        sm->ChangeVol(v, 0.05f, nullptr);
        // Three frames are too few for a ramp to end, so older ramps are still running when the
        // next one starts.
        rt.RunFrames(3, 0.016f);
    }
    rt.RunFrames(10, 0.016f);
    EXPECT_NEAR(Music(), 0.2f, 1e-5f);
}

TEST_F(SoundManagerTest, GatesFollowTheRecordsMusicAndSoundFlags) {
    SoundManager::PlayMusicBg(menu);
    EXPECT_TRUE(sm->backgroundSound->isPlaying());
    EXPECT_TRUE(sm->backgroundSound->loop());
    record->isMusic = false;
    SoundManager::PlayMusicBg(click);
    EXPECT_EQ(sm->backgroundSound->clip(), menu.Clip) << "music already playing is not stopped or replaced";
    sm->ChangeSound(click, 1.0f);
    // A cross-fade needs about twenty frames, so 25 would reveal a switch of clip.
    rt.RunFrames(25, 0.016f);
    EXPECT_EQ(sm->backgroundSound->clip(), menu.Clip) << "a cross-fade does nothing at all";
    record->isSound = false;
    SoundManager::PlayEfxSound(click);
    EXPECT_FALSE(sm->efxSound->isPlaying());
    EXPECT_EQ(sm->efxSound->volume(), 1.0f) << "the effects channel is untouched";
}

TEST_F(SoundManagerTest, EffectsOverlapAndShareTheLastVolumeMusicIgnoresTheSlotVolume) {
    SoundInfor loud = click;
    loud.Volume = 0.9f;
    SoundManager::PlayEfxSound(click);
    SoundManager::PlayEfxSound(loud);
    EXPECT_TRUE(sm->efxSound->isPlaying());
    EXPECT_FLOAT_EQ(sm->efxSound->volume(), 0.9f);
    SoundInfor quietMusic = menu;
    quietMusic.Volume = 0.3f;
    SoundManager::PlayMusicBg(quietMusic);
    EXPECT_FLOAT_EQ(Music(), 1.0f);
}

TEST_F(SoundManagerTest, CrossFadeDipsToATenthSwitchesAndRisesToFull) {
    SoundManager::PlayMusicBg(menu);
    sm->ChangeSound(click, 1.0f);
    // Ten steps of 0.09 lead from 1.0 to 0.1: one inside the call, nine in these frames.
    rt.RunFrames(9, 0.016f);
    EXPECT_NEAR(Music(), 0.1f, 1e-5f);
    EXPECT_EQ(sm->backgroundSound->clip(), menu.Clip);
    rt.Frame(0.016f);
    EXPECT_EQ(sm->backgroundSound->clip(), click.Clip);
    // The rise is a second ramp of ten steps, so it has ended within ten frames of the switch.
    rt.RunFrames(10, 0.016f);
    EXPECT_NEAR(Music(), 1.0f, 1e-5f);
}

}  // namespace
