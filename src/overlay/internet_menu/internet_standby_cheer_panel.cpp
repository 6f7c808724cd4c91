#include "src/overlay/internet_menu/internet_standby_cheer_panel.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace app::ui {
namespace {

constexpr std::array<const char*, 6> kCheerSlotNames = {"greeting_watching_01", "greeting_watching_02",
                                                        "greeting_watching_03", "greeting_watching_04",
                                                        "greeting_watching_05", "greeting_watching_06"};
constexpr std::array<const char*, CheerPanel::kColourCount> kCheerColourLooks = {
    "typ_color_1", "typ_color_2", "typ_color_3", "typ_color_4", "typ_color_5", "typ_color_6"};

}  // namespace

bool FormatCheerStampKey(std::string* out, int32_t stamp) {
    if (out == nullptr) return false;
    out->clear();
    if (stamp < 0 || stamp >= kCheerStampCount) return true;
    char key[24];
    std::snprintf(key, sizeof key, "watching_stamp%02d", static_cast<int>(stamp));
    *out = key;
    return true;
}

CheerPanel::CheerPanel(int32_t slotCount) : slots_(static_cast<size_t>(std::max(slotCount, 1))) {}

int32_t CheerPanel::Show(int32_t spectator, const std::string& senderName, int32_t stamp, uint32_t draw) {
    std::vector<int32_t> candidates;
    for (int32_t i = 0; i < GetSlotCount() && candidates.size() < kFreeSlotsDrawn; ++i) {
        if (slots_[static_cast<size_t>(i)].free) candidates.push_back(i);
    }
    const int32_t chosen = candidates.empty() ? static_cast<int32_t>(draw % slots_.size())
                                              : candidates[draw % candidates.size()];
    Slot& slot = slots_[static_cast<size_t>(chosen)];
    slot.free = false;
    slot.framesLeft = kShownFrames;
    slot.stamp = stamp;
    slot.spectator = spectator;
    slot.senderName = senderName;
    return chosen;
}

void CheerPanel::Tick() {
    for (Slot& slot : slots_) {
        if (slot.free) continue;
        if (--slot.framesLeft < 1) slot.free = true;
    }
}

void CheerPanel::HideAll() {
    for (Slot& slot : slots_) slot.free = true;
}

const char* CheerPanel::GetSlotName(int32_t index) {
    return kCheerSlotNames[index >= 0 && index < static_cast<int32_t>(kCheerSlotNames.size()) ? index : 0];
}

const char* CheerPanel::GetColourLook(int32_t spectator) {
    return spectator >= 0 && spectator < kColourCount ? kCheerColourLooks[static_cast<size_t>(spectator)] : nullptr;
}

}  // namespace app::ui
