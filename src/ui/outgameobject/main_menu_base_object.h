#pragma once
#include <array>
#include <cstdint>

#include "src/graphic/bmp_hit_mask.h"
#include "src/ui/outgameobject/outgame_object.h"

namespace app::ui {

// The base of the main-menu sequence's screens: the set-up record the sequence hands a new
// screen, and the 1920 x 1080 hit mask whose pixel values name items.
class MainMenuBaseObject : public CommonMenuObject {
public:
    static constexpr size_t kSetupRecordSize = 16;

    explicit MainMenuBaseObject(qel::fnd::IAllocator* allocator);

    // The screen has reached its leave state.
    [[nodiscard]] bool CanLeave() override { return GetState() == kStateLeave; }
    // Whether the screen may be left now.
    [[nodiscard]] virtual bool IsMenuReady() { return true; }

    void SetSetupRecord(const void* record);
    [[nodiscard]] const std::array<uint8_t, kSetupRecordSize>& GetSetupRecord() const { return setupRecord_; }

protected:
    BmpHitMask itemHitMask_;

private:
    std::array<uint8_t, kSetupRecordSize> setupRecord_{};
};

}  // namespace app::ui
