#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace app::ui {

// A member of the current room as the member pop-up sees a player place: the name, when the
// place holds a connected member.
struct RoomMemberEntry {
    bool present = false;
    std::string name;
};

// The choice of the member pop-up without its layers: one button per player place of the room
// (at most four), the names of the connected members, and which member the player points at to
// open the profile of or, in the remove mode, to remove from the room. The player's own place
// is never choosable.
class ProfileMemberChoice {
public:
    static constexpr int32_t kMaxButtons = 4;

    // Reads the room's player limit and members and chooses the first choosable member; false
    // when the room has no player places, and the pop-up closes at once.
    bool Open(int32_t playerLimit, std::span<const RoomMemberEntry> members, int32_t ownSlot);
    // The names again after the room's members have changed; the choice starts over.
    void Refresh(std::span<const RoomMemberEntry> members, int32_t ownSlot);
    // Up (previous) or down (next) to the neighbouring choosable member, wrapping; true when
    // the choice changed.
    bool Move(bool up);
    // A pointer onto a member's button; true when the choice changed.
    bool Point(int32_t slot);
    // The player place to act on, or -1 when no member can be chosen.
    [[nodiscard]] int32_t Decide() const;

    [[nodiscard]] int32_t GetButtonCount() const { return buttons_; }
    [[nodiscard]] int32_t GetChosen() const { return chosen_; }
    [[nodiscard]] bool IsChoosable(int32_t slot) const;
    // The name a button shows: empty for a place without a connected member.
    [[nodiscard]] std::string_view GetName(int32_t slot) const;
    // What a button plays so that only the chosen one is lit, from what it plays now.
    [[nodiscard]] const char* ButtonAnimation(int32_t slot, std::string_view current) const;

private:
    int32_t buttons_ = 2;
    int32_t chosen_ = -1;
    std::array<bool, kMaxButtons> choosable_{};
    std::array<std::string, kMaxButtons> names_{};
};

}  // namespace app::ui
