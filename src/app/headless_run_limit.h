#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/framework/run/framework_listener.h"

namespace app {

// Ends a run without a display after a number of frames, with exit code 0: nobody can
// close a window that is not shown. The number comes from the environment variable
// FALLBLOCK_HEADLESS_FRAMES (0: run until stopped); kDefaultFrames without it.
class HeadlessRunLimit final : public rk::fw::FrameworkFrameListener {
public:
    static constexpr uint32_t kDefaultFrames = 300;  // five seconds at 60 frames per second
    static constexpr const char* kFramesVariable = "FALLBLOCK_HEADLESS_FRAMES";

    explicit HeadlessRunLimit(uint32_t frames) : frames_(frames) {}

    // Asks for the end in the update hook of the last frame, so that frame's application
    // update already answers the exit code.
    void OnUpdate(rk::fw::FrameworkContext* context) override;

    // The framework counts its frames in a signed 32-bit number: a larger limit never comes.
    static constexpr uint32_t kMaxFrames = 0x7FFFFFFF;

    // A frame count written out whole in decimal, from 0 to kMaxFrames; false for anything else.
    [[nodiscard]] static bool ParseFrameCount(std::string_view text, uint32_t* frames);
    // True when the environment asks for a frame limit at all.
    [[nodiscard]] static bool IsLimitAsked();
    // The limit the environment asks for: the variable's decimal value from 0 to kMaxFrames;
    // the default when it is unset or empty. False with the reason, and `frames` untouched,
    // when the value is not such a frame count: the program refuses to start on it.
    [[nodiscard]] static bool ReadFramesFromEnvironment(uint32_t* frames, std::string* error);
    // As ReadFramesFromEnvironment, once the program has been let start: the default in place of
    // a value it refuses.
    [[nodiscard]] static uint32_t FramesFromEnvironment();

private:
    uint32_t frames_;
};

}  // namespace app
