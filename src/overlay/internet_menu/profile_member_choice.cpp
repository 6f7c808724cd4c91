#include "src/overlay/internet_menu/profile_member_choice.h"

namespace app::ui {

bool ProfileMemberChoice::Open(int32_t playerLimit, std::span<const RoomMemberEntry> members, int32_t ownSlot) {
    if (playerLimit == 0) return false;
    buttons_ = playerLimit >= 1 && playerLimit <= kMaxButtons ? playerLimit : kMaxButtons;
    Refresh(members, ownSlot);
    return true;
}

void ProfileMemberChoice::Refresh(std::span<const RoomMemberEntry> members, int32_t ownSlot) {
    chosen_ = -1;
    for (int32_t slot = 0; slot < kMaxButtons; ++slot) {
        const auto index = static_cast<size_t>(slot);
        const bool present = slot < buttons_ && index < members.size() && members[index].present;
        names_[index] = present ? members[index].name : std::string();
        choosable_[index] = present && slot != ownSlot;
        if (choosable_[index] && chosen_ < 0) chosen_ = slot;
    }
}

bool ProfileMemberChoice::Move(bool up) {
    if (chosen_ < 0) return false;
    int32_t slot = chosen_;
    for (int32_t tried = 0; tried < buttons_; ++tried) {
        slot = (slot + (up ? buttons_ - 1 : 1)) % buttons_;
        if (IsChoosable(slot)) break;
    }
    if (slot == chosen_ || !IsChoosable(slot)) return false;
    chosen_ = slot;
    return true;
}

bool ProfileMemberChoice::Point(int32_t slot) {
    if (chosen_ < 0 || slot == chosen_ || !IsChoosable(slot)) return false;
    chosen_ = slot;
    return true;
}

int32_t ProfileMemberChoice::Decide() const { return IsChoosable(chosen_) ? chosen_ : -1; }

bool ProfileMemberChoice::IsChoosable(int32_t slot) const {
    return slot >= 0 && slot < buttons_ && choosable_[static_cast<size_t>(slot)];
}

std::string_view ProfileMemberChoice::GetName(int32_t slot) const {
    if (slot < 0 || slot >= kMaxButtons) return {};
    return names_[static_cast<size_t>(slot)];
}

const char* ProfileMemberChoice::ButtonAnimation(int32_t slot, std::string_view current) const {
    if (slot == chosen_) return current == "on" ? "loop_on" : "on";
    const bool lit = current == "on" || current == "press" || current == "loop_on" || current == "in_on";
    return lit ? "off" : "loop_off";
}

}  // namespace app::ui
