// The driving actions' keys: rebinding swaps a key another action had, refuses what the game
// keeps for itself and a key in the pad's column (or the reverse), and the stored text reads
// back the same, an action it gets wrong keeping its defaults.
#include "game/core/Bindings.h"

#include <gtest/gtest.h>

using namespace starlap;
using engine::KeyCode;

namespace {

// Rebinds keys on a copy of the defaults and checks both the resulting slots and the sentence
// returned for the player, word for word. Slots 0 and 1 hold keyboard keys and kPadSlot the pad
// button. A refused rebind must leave the whole set equal to the defaults, and a set written by
// ToJson must come back equal through FromJson.
TEST(BindingsTest, ABoundKeyIsSwappedWithWhatTheSlotHad) {
    Bindings b = Bindings::Defaults();
    const auto r = b.Rebind(Action::Accelerate, 0, KeyCode::S);  // S was REVERSE's first key
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.said, "S now does ACCELERATE; REVERSE takes W.");
    EXPECT_EQ(b.Of(Action::Accelerate).keys[0], KeyCode::S);
    EXPECT_EQ(b.Of(Action::Reverse).keys[0], KeyCode::W);

    // No action had J, so the sentence names no second action; the pad button X stays as it was.
    const auto free = b.Rebind(Action::Brake, 1, KeyCode::J);
    EXPECT_EQ(free.said, "J now does BRAKE.");
    EXPECT_EQ(b.KeysText(Action::Brake, true), "SPACE / J / X");
}

TEST(BindingsTest, WhatTheGameKeepsAndKeysInTheWrongColumnAreRefused) {
    struct Row {
        Action action;
        int slot;
        KeyCode key;
        const char* said;
    };
    const Row rows[] = {
        {Action::Camera, 0, KeyCode::F3, "F3 is kept for the game itself; choose another."},
        {Action::Camera, 1, KeyCode::F11, "F11 is kept for the game itself; choose another."},
        {Action::Accelerate, 0, KeyCode::Escape, "Escape is the pause's; choose another."},
        {Action::Accelerate, 0, KeyCode::PadA, "A is a pad button: it goes in the pad column."},
        {Action::Accelerate, Bindings::kPadSlot, KeyCode::J, "J is a key: the pad column takes a pad button."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.said);
        // A fresh set for each row, so that one row's change cannot hide in the next.
        Bindings b = Bindings::Defaults();
        const auto result = b.Rebind(r.action, r.slot, r.key);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.said, r.said);
        EXPECT_EQ(b, Bindings::Defaults()) << "nothing changes";
    }
}

TEST(BindingsTest, TheStoredTextReadsBackAndAWrongEntryKeepsItsDefaults) {
    Bindings b = Bindings::Defaults();
    // One key and one pad button are changed, so the round trip cannot pass by returning the
    // defaults.
    b.Rebind(Action::Restart, 0, KeyCode::Backspace);
    b.Rebind(Action::Camera, Bindings::kPadSlot, KeyCode::PadRightShoulder);
    std::string problems;
    EXPECT_EQ(Bindings::FromJson(b.ToJson(), &problems), b);
    EXPECT_TRUE(problems.empty()) << problems;

    // Brake names an unknown key, Pause puts a keyboard key in the pad's place, and Camera is
    // valid with an empty second key.
    const std::string text = R"({"Brake":{"keys":["NoSuchKey"],"pad":""},"Pause":{"keys":["P"],"pad":"W"},"Camera":{"keys":["V",""],"pad":"PadA"}})";
    const Bindings read = Bindings::FromJson(text, &problems);
    EXPECT_EQ(read.Of(Action::Brake), Bindings::Defaults().Of(Action::Brake));
    // The valid key P is dropped along with the wrong pad entry: an action is taken whole or not
    // at all.
    EXPECT_EQ(read.Of(Action::Pause), Bindings::Defaults().Of(Action::Pause)) << "a key in the pad's place";
    EXPECT_EQ(read.Of(Action::Camera).keys[0], KeyCode::V);
    EXPECT_EQ(read.Of(Action::Camera).pad, KeyCode::PadA);
    EXPECT_NE(problems.find("Brake is not"), std::string::npos) << problems;
    EXPECT_NE(problems.find("Pause is not"), std::string::npos) << problems;

    Bindings::FromJson("not json", &problems);
    EXPECT_NE(problems.find("not a JSON object"), std::string::npos);
}

}  // namespace
