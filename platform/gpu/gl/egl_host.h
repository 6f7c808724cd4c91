#pragma once
#include <string>

namespace platform::gpu::gl {

// A GL 4.5 core context without a window: EGL on the surfaceless platform (no display
// server needed), current on the thread that made it.
class EglHost {
public:
    EglHost() = default;
    ~EglHost();
    EglHost(const EglHost&) = delete;
    EglHost& operator=(const EglHost&) = delete;

    // False with a message that says which step failed.
    [[nodiscard]] bool Create(std::string* error);
    [[nodiscard]] bool MakeCurrent();

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace platform::gpu::gl
