#include "src/overlay/mydata/replay_favourites.h"

#include <cstddef>

#include "src/game/state/save_blocks.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

// Bit 18 of the option word at record byte 80: the first favourite was explained.
constexpr size_t kFavouriteMarkByte = 8 + 2;
constexpr uint8_t kFavouriteMark = 1u << 2;
static_assert(offsetof(SaveMainBlock, options) + 8 == 80);

}  // namespace

ReplayFavourites::Toggle ReplayFavourites::Press(bool* favourite, uint32_t* listFavourites, SaveMainBlock* record) {
    Toggle toggle;
    if (favourite == nullptr || listFavourites == nullptr) return toggle;
    if (!CanToggle(*favourite, *listFavourites)) {
        toggle.popup = kLimitPopup;
        toggle.cue = kCueRefuse;
        return toggle;
    }
    *favourite = !*favourite;
    if (*favourite) ++*listFavourites;
    else if (*listFavourites > 0) --*listFavourites;
    toggle.changed = true;
    toggle.se = *favourite ? kAddedSe : kRemovedSe;
    if (record != nullptr && (record->options[kFavouriteMarkByte] & kFavouriteMark) == 0) {
        record->options[kFavouriteMarkByte] |= kFavouriteMark;
        toggle.popup = kFirstFavouritePopup;
        toggle.writeRecord = true;
    }
    return toggle;
}

}  // namespace app::ui
