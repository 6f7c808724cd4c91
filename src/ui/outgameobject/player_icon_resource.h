#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "src/system/task_base.h"

class ResTex;

// Keeps the player-icon textures a screen shows: the character pictures, frames and
// backgrounds, all of them or only those of a list of icons, loaded at the next update after a
// request. The textures are works of this task and go with it.
class PlayerIconResource final : public TaskBase {
public:
    static constexpr uint16_t kGroup = 0;
    static constexpr uint32_t kPictureCount = 156;
    static constexpr uint32_t kFrameCount = 30;
    static constexpr uint32_t kBackgroundCount = 30;

    // One icon in the order a list gives it.
    struct IconTriple {
        uint8_t picture;
        uint8_t background;
        uint8_t frame;
    };
    static_assert(sizeof(IconTriple) == 3);

    explicit PlayerIconResource(TaskBase* parent);
    ~PlayerIconResource() override;

    // Only these icons are loaded at the next request; an empty list loads every part.
    void SetIconList(std::vector<IconTriple> icons) { icons_ = std::move(icons); }
    void RequestLoad() { loadRequested_ = 1; }
    [[nodiscard]] bool IsLoadRequested() const { return loadRequested_ != 0; }

    // A part not loaded yet is looked up by name ("playericon_bg_%03d" with i + 1 and the
    // like); an index past the part's count, or a name the image lacks, leaves it empty.
    void LoadBackground(uint32_t index);
    void LoadFrame(uint32_t index);
    void LoadPicture(uint32_t index);

    void Update() override;

    [[nodiscard]] ResTex* GetPicture(uint32_t index) const { return index < kPictureCount ? pictures_[index] : nullptr; }
    [[nodiscard]] ResTex* GetFrame(uint32_t index) const { return index < kFrameCount ? frames_[index] : nullptr; }
    [[nodiscard]] ResTex* GetBackground(uint32_t index) const {
        return index < kBackgroundCount ? backgrounds_[index] : nullptr;
    }

private:
    void Load(ResTex** slot, const char* part, uint32_t index);

    std::array<ResTex*, kPictureCount> pictures_{};
    std::array<ResTex*, kFrameCount> frames_{};
    std::array<ResTex*, kBackgroundCount> backgrounds_{};
    std::vector<IconTriple> icons_;
    uint8_t loadRequested_ = 0;
};
