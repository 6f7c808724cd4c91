#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "src/overlay/adventure/staff_roll_timeline.h"

namespace app::adventure::StaffRoll {

// What the name roll draws into: 48 name layers and 48 position layers, two of each kind per
// display slot. A name layer shows its text as it stands, a position layer shows the text of
// a key. The roll places layers by their height only, in the roll's 1080-line space with y
// upwards from the screen's centre.
class StaffNameLayers {
public:
    enum class Kind : uint8_t { kName, kPosition };
    virtual ~StaffNameLayers() = default;
    virtual void SetText(Kind kind, uint32_t layer, std::string_view text) = 0;
    virtual void SetShown(Kind kind, uint32_t layer, bool shown) = 0;
    virtual void SetY(Kind kind, uint32_t layer, float y) = 0;
};

// The roll of names over the black plate: each line scrolls up the screen once, shown in one
// of 24 display slots while it is on screen. A line that finds no free slot waits for one.
class StaffRollNameManager {
public:
    static constexpr uint32_t kSlotCount = 24;
    static constexpr uint32_t kLayersPerSlot = 2;
    static constexpr uint32_t kLayerCount = kSlotCount * kLayersPerSlot;
    static constexpr std::string_view kKeyPrefix = "staffroll_";
    static constexpr int32_t kNoNode = -1;

    struct Slot {
        int32_t node = kNoNode;
        uint8_t positions = 0;  // position layers in use
        uint8_t names = 0;      // name layers in use
    };

    // The lines are kept as views: their texts must outlive the manager. Null layers roll
    // without showing anything.
    StaffRollNameManager(std::vector<StaffLine> lines, uint32_t nameDuration, StaffNameLayers* layers);

    // One frame of the roll.
    void Step();

    [[nodiscard]] const StaffNameList& GetList() const { return list_; }
    [[nodiscard]] const Slot& GetSlot(uint32_t slot) const { return slots_[slot < kSlotCount ? slot : 0]; }
    [[nodiscard]] float GetScroll() const { return scroll_; }
    [[nodiscard]] uint32_t GetUsedSlotCount() const;

private:
    void TakeSlots(int32_t position);
    void ShowNode(uint32_t slot, int32_t node);
    void PlaceSlots(int32_t position);
    void FreeSlot(uint32_t slot);
    [[nodiscard]] bool HoldsSlot(size_t node) const;

    std::vector<StaffLine> lines_;
    StaffNameList list_;
    StaffNameLayers* layers_;
    std::array<Slot, kSlotCount> slots_{};
    std::vector<int32_t> nodeSlot_;
    size_t firstNode_ = 0;
    float scroll_ = 0.0f;
    int32_t lastPosition_ = -1;
};

}  // namespace app::adventure::StaffRoll
