#include "src/app/headless_run_limit.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "engine/framework/app/application.h"
#include "engine/framework/run/framework_context.h"

namespace app {

void HeadlessRunLimit::OnUpdate(rk::fw::FrameworkContext* context) {
    if (frames_ != 0 && context->frameNumber >= 0 &&
        static_cast<uint32_t>(context->frameNumber) >= frames_ && context->exitCode < 0) {
        rk::fw::Application::RequestExit(0);
    }
}

bool HeadlessRunLimit::IsLimitAsked() {
    const char* text = std::getenv(kFramesVariable);
    return text != nullptr && *text != '\0';
}

uint32_t HeadlessRunLimit::FramesFromEnvironment() {
    const char* text = std::getenv(kFramesVariable);
    if (text == nullptr || *text == '\0') {
        return kDefaultFrames;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value > 0xFFFFFFFFull || text[0] == '-') {
        std::fprintf(stderr, "%s: \"%s\" is not a frame count; running %u frames.\n",
                     kFramesVariable, text, kDefaultFrames);
        return kDefaultFrames;
    }
    return static_cast<uint32_t>(value);
}

}  // namespace app
