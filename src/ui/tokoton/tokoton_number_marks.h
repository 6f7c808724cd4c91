#pragma once
#include <array>
#include <cstdint>

namespace app::ui::tokoton {

// Which of the endless clock's time displays are hidden (a fever player who lost in a game
// of several) and which have taken their danger look: each takes it once, and a hidden one
// is marked done without being shown again.
class TokotonNumberMarks {
public:
    static constexpr uint32_t kPlaces = 4;

    void Hide(uint32_t place) {
        if (place < kPlaces) hidden_[place] = true;
    }
    void HideAll() { hidden_.fill(true); }
    [[nodiscard]] bool IsHidden(uint32_t place) const { return place < kPlaces && hidden_[place]; }
    [[nodiscard]] bool IsDangerDone(uint32_t place) const { return place < kPlaces && dangerDone_[place]; }
    // Marks the place done; true when its display is to take the danger look now.
    bool TakeDanger(uint32_t place) {
        if (place >= kPlaces || dangerDone_[place]) return false;
        dangerDone_[place] = true;
        return !hidden_[place];
    }

private:
    std::array<bool, kPlaces> hidden_{};
    std::array<bool, kPlaces> dangerDone_{};
};

}  // namespace app::ui::tokoton
