#include "src/app/headless_run_limit.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "engine/framework/app/application.h"
#include "engine/framework/run/framework_context.h"

namespace app {

void HeadlessRunLimit::OnUpdate(rk::fw::FrameworkContext* context) {
    if (frames_ != 0 && context->frameNumber >= 0 &&
        static_cast<uint32_t>(context->frameNumber) >= frames_ && context->exitCode < 0) {
        rk::fw::Application::RequestExit(0);
    }
}

bool HeadlessRunLimit::ParseFrameCount(std::string_view text, uint32_t* frames) {
    uint32_t read = 0;
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (text.empty() || code != std::errc() || end != text.data() + text.size() || read > kMaxFrames) return false;
    *frames = read;
    return true;
}

bool HeadlessRunLimit::IsLimitAsked() {
    const char* text = std::getenv(kFramesVariable);
    return text != nullptr && *text != '\0';
}

bool HeadlessRunLimit::ReadFramesFromEnvironment(uint32_t* frames, std::string* error) {
    const char* text = std::getenv(kFramesVariable);
    if (text == nullptr || *text == '\0') {
        *frames = kDefaultFrames;
        return true;
    }
    uint32_t read = 0;
    if (!ParseFrameCount(text, &read)) {
        *error = std::string(kFramesVariable) + ": \"" + text + "\" is not a frame count from 0 (no limit) to " +
                 std::to_string(kMaxFrames);
        return false;
    }
    *frames = read;
    return true;
}

uint32_t HeadlessRunLimit::FramesFromEnvironment() {
    uint32_t frames = kDefaultFrames;
    std::string error;
    return ReadFramesFromEnvironment(&frames, &error) ? frames : kDefaultFrames;
}

}  // namespace app
