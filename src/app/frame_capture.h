#pragma once
#include <cstdint>
#include <string>

#include "engine/framework/run/framework_listener.h"

namespace app {

struct Picture;

// Writes every `interval`-th frame's picture into a folder as frame_NNNNNN.png (the frame's
// number). Without a display nothing is painted unless asked for, so it asks for the frames it
// writes; they are drawn by the same GL path as on screen and read back from the presented
// image.
class FrameCapture final : public rk::fw::FrameworkFrameListener {
public:
    static constexpr uint32_t kDefaultInterval = 60;  // one picture a second of game time

    FrameCapture(std::string folder, uint32_t interval) : folder_(std::move(folder)), interval_(interval) {}

    // Makes the folder; false with a message when it cannot be made.
    [[nodiscard]] bool Prepare();

    void OnPostUpdate(rk::fw::FrameworkContext* context) override;
    void OnPostDraw(rk::fw::FrameworkContext* context) override;

    [[nodiscard]] uint32_t GetWrittenCount() const { return written_; }

private:
    [[nodiscard]] bool IsCaptureFrame(const rk::fw::FrameworkContext* context) const;
    [[nodiscard]] bool WritePicture(int32_t frame, const Picture& picture);
    void ReportOnce(const std::string& problem);

    std::string folder_;
    uint32_t interval_;
    uint32_t written_ = 0;
    bool reported_ = false;
};

}  // namespace app
