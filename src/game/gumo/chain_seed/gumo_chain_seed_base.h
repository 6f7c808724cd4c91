#pragma once
#include <cstdint>

#include "src/game/gumo/chain_helpers_interface.h"
#include "src/game/gumo/chain_seed/pattern_file.h"
#include "src/system/task_base.h"

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}
namespace ChainSeed {

class Manager;

// A player's chain seed: it selects a preset chain pattern, arms it and drops it into the
// player's field, mapping the pattern's relative colours onto the match's colours.
class GumoChainSeedBase : public TaskBase::WorkClass, public ISeed {
public:
    static constexpr uint16_t kMaxDropCount = 999;

    // A null manager means the current one.
    GumoChainSeedBase(Player::GumoPlayerBase* owner, Manager* manager);

    void SelectSeed(uint8_t key, int32_t index) override;
    void Disarm() override { armed_ = 0; }
    bool DropSeed() override;
    bool PlaceSeed() override;
    // The anchor column and row of the armed pattern.
    virtual const uint8_t* GetAnchor() const { return anchor_; }
    // The next drop maps its colours so that the anchor cell gets this colour.
    virtual void SetAnchorColour(uint32_t colour) { anchorColour_ = colour; }
    virtual uint16_t GetDropCount() const { return dropCount_; }
    virtual uint8_t GetPatternCount(uint8_t key) const;

    bool IsArmed() const { return armed_ != 0; }
    uint8_t GetPatternIndex() const { return patternIndex_; }
    uint8_t GetKey() const { return key_; }

protected:
    void CountDrop();
    Manager* GetManager() const;
    // The match's colour count, 3..5.
    uint32_t ColourCount() const;
    // The armed pattern, or null when its file is gone.
    const uint8_t* ArmedPattern(const PatternFile** file) const;

    Player::GumoPlayerBase* owner_;
    uint8_t patternIndex_ = 255;
    uint8_t armed_ = 0;
    Manager* manager_;
    uint8_t key_ = 0;
    uint16_t dropCount_ = 0;
    uint8_t anchor_[2] = {0, 0};
    uint32_t anchorColour_ = 0;
};

}  // namespace ChainSeed
}  // namespace Gumo
