#include "src/game/mode/swap_combo.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Gumo::GameMode::Swap {
namespace {

constexpr uint32_t kDefaultFps = 60;
constexpr uint32_t kBonusPerStep = 500;
constexpr std::array<float, Combo::kMaxFactorStep + 1> kBlobFactors = {1.15f, 1.25f, 1.35f, 1.45f, 1.65f};
constexpr std::array<float, Combo::kMaxFactorStep + 1> kKlotanFactors = {1.10f, 1.20f, 1.30f, 1.40f, 1.60f};

// True while `frame` is before `from` + `length`.
bool Within(uint32_t from, uint32_t length, uint32_t frame) {
    return static_cast<int64_t>(from) + length - static_cast<int64_t>(frame) > 0;
}

}  // namespace

uint32_t Combo::WholeFps(float fps) { return fps > 0.0f ? static_cast<uint32_t>(fps) : kDefaultFps; }

bool Combo::IsRunning(uint32_t frame, uint32_t fps) const {
    return start_ != 0 && Within(start_, kRunSeconds * fps, frame);
}

bool Combo::IsWindowOpen(uint32_t frame, uint32_t fps) const {
    const uint32_t window = (openSide_ == 1 ? kBlobWindowSeconds : kKlotanWindowSeconds) * fps;
    return openFrame_ != 0 && closed_ == 0 && Within(openFrame_, window, frame);
}

bool Combo::CountChain(bool chainIsBlob, uint32_t frame, uint32_t fps) {
    const uint8_t side = chainIsBlob ? 1 : 0;
    const bool running = IsRunning(frame, fps);
    if (!running && !(IsWindowOpen(frame, fps) && openSide_ != side)) {
        if (start_ == 0) {
            openSide_ = side;
            openFrame_ = frame;
        }
        return false;
    }
    if (!running && start_ == 0) {
        start_ = frame;
        openFrame_ = 0;
    }
    if (count_ < std::numeric_limits<uint8_t>::max()) ++count_;
    return true;
}

uint32_t Combo::FactorStep() const { return std::min<uint32_t>(count_ > 0 ? count_ - 1u : 0u, kMaxFactorStep); }

uint32_t Combo::ScaleAttack(uint32_t attack, bool chainIsBlob, uint32_t frame, uint32_t fps) {
    if (!IsRunning(frame, fps)) return attack;
    maxCount_ = std::max(maxCount_, count_);
    const float factor = (chainIsBlob ? kBlobFactors : kKlotanFactors)[FactorStep()];
    return static_cast<uint32_t>(static_cast<float>(attack) * factor) + 1;
}

uint32_t Combo::BonusScore() const {
    const uint32_t multiplier = FactorStep() + 1;
    return (multiplier + 1) * multiplier * kBonusPerStep;
}

bool Combo::Expire(uint32_t frame, uint32_t fps) {
    bool ended = false;
    if (start_ != 0 && !IsRunning(frame, fps)) {
        start_ = 0;
        closed_ = 1;
        count_ = 0;
        ended = true;
    }
    if (openFrame_ != 0 && !IsWindowOpen(frame, fps)) openFrame_ = 0;
    return ended;
}

}  // namespace Gumo::GameMode::Swap
