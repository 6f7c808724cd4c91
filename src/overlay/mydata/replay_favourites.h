#pragma once
#include <cstdint>

struct SaveMainBlock;

namespace app::ui {

// The favourite stars of a replay list: at most forty favourites a list, removing one always
// allowed, and the first favourite ever explained once by a pop-up.
class ReplayFavourites {
public:
    static constexpr uint32_t kLimit = 40;
    static constexpr uint32_t kNoPopup = 0xFFFFFFFFu;
    static constexpr uint32_t kLimitPopup = 4;
    static constexpr uint32_t kFirstFavouritePopup = 5;
    static constexpr uint32_t kAddedSe = 105;
    static constexpr uint32_t kRemovedSe = 106;

    struct Toggle {
        bool changed = false;
        uint32_t popup = kNoPopup;
        // The effect to play by id, or the refusal cue by name.
        uint32_t se = 0;
        const char* cue = nullptr;
        // The main save record marked the first favourite and must be written.
        bool writeRecord = false;
    };

    // The top face button on a replay: the record's favourite flag and the list's count change
    // unless a forty-first favourite is refused.
    [[nodiscard]] static Toggle Press(bool* favourite, uint32_t* listFavourites, SaveMainBlock* record);
    [[nodiscard]] static bool CanToggle(bool favourite, uint32_t listFavourites) {
        return favourite || listFavourites < kLimit;
    }
};

}  // namespace app::ui
