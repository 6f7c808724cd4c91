#pragma once
#include <string>

#include "platform/gpu/gl/context_host.h"

namespace platform::gpu::gl {

// A GL 4.5 core context without a window: EGL on the surfaceless platform (no display
// server needed), current on the thread that made it.
class EglHost final : public ContextHost {
public:
    EglHost() = default;
    ~EglHost() override;
    EglHost(const EglHost&) = delete;
    EglHost& operator=(const EglHost&) = delete;

    // False with a message that says which step failed.
    [[nodiscard]] bool Create(std::string* error);
    [[nodiscard]] bool MakeCurrent() override;

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace platform::gpu::gl
