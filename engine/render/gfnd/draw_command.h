#pragma once
#include <cstdint>

namespace platform::gpu {
class DeviceContext;
}

namespace rk::gfnd {

// A drawing step recorded now and executed later (text drawing records its commands into
// a command buffer, where they are never freed one by one).
class DrawCommand {
public:
    static constexpr uint32_t kDeleteFree = 1u;

    explicit DrawCommand(void* target) : target_(target) {}
    virtual ~DrawCommand() = default;
    DrawCommand(const DrawCommand&) = delete;
    DrawCommand& operator=(const DrawCommand&) = delete;

    // Destroys the command; with kDeleteFree its storage goes back to the global engine
    // allocator it came from.
    void Delete(uint32_t flags);
    virtual void Execute(platform::gpu::DeviceContext* context) = 0;

    [[nodiscard]] void* GetTarget() const { return target_; }
    [[nodiscard]] uint64_t GetWord() const { return word_; }
    void SetWord(uint64_t word) { word_ = word; }

private:
    uint64_t word_ = 0;
    void* target_;
};

}  // namespace rk::gfnd
