#include "platform/input/key_tap_latch.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/input/virtual_input_backend.h"

namespace {

using platform::input::kKeyCount;
using platform::input::KeyTapLatch;
using platform::input::VirtualInputBackend;

constexpr uint32_t kEnter = 28;
constexpr uint32_t kRight = 205;
constexpr uint8_t kDown = 0x80;

// Whether a read of the keyboard, all keys up, sees the key down once the latch marks it.
bool ReadsDown(const KeyTapLatch& latch, uint32_t key) {
    std::array<uint8_t, kKeyCount> states{};
    latch.MarkPressedKeys(states.data());
    return (states[key] & kDown) != 0;
}

TEST(KeyTapLatchTest, APressIsSeenByEveryReadOfTheNextFrameAndThenForgotten) {
    KeyTapLatch latch;
    latch.NoteKeyDown(kEnter);
    EXPECT_FALSE(ReadsDown(latch, kEnter)) << "before the frame starts";
    latch.StartFrame();
    EXPECT_TRUE(ReadsDown(latch, kEnter));
    EXPECT_TRUE(ReadsDown(latch, kEnter)) << "a second reader of the same frame";
    EXPECT_FALSE(ReadsDown(latch, kRight));
    latch.StartFrame();
    EXPECT_FALSE(ReadsDown(latch, kEnter));
    latch.NoteKeyDown(kKeyCount);  // no such key: nothing is marked, nothing is written past the state
    latch.StartFrame();
    std::array<uint8_t, kKeyCount> states{};
    latch.MarkPressedKeys(states.data());
    EXPECT_EQ(states, (std::array<uint8_t, kKeyCount>{}));
}

// A key set down and up again between two frames, as a quick tap between two reads of a real
// keyboard: the frame after the tap reads it down, the one after that up. A held key reads
// down for as long as it is held.
TEST(KeyTapLatchTest, AVirtualKeyTappedBetweenFramesReadsDownForOneFrame) {
    struct Case {
        const char* name;
        bool releasedBeforeTheFrame;
        std::vector<bool> down;  // the three frames after the press
    };
    const Case cases[] = {
        {"tapped", true, {true, false, false}},
        {"held", false, {true, true, true}},
    };
    for (const Case& c : cases) {
        VirtualInputBackend backend;
        backend.Update();
        backend.SetKey(kEnter, true);
        if (c.releasedBeforeTheFrame) backend.SetKey(kEnter, false);
        std::vector<bool> seen;
        for (int frame = 0; frame < 3; ++frame) {
            backend.Update();
            std::array<uint8_t, kKeyCount> states{};
            ASSERT_TRUE(backend.ReadKeyboard(states.data()));
            seen.push_back((states[kEnter] & kDown) != 0);
        }
        EXPECT_EQ(seen, c.down) << c.name;
    }
}

}  // namespace
