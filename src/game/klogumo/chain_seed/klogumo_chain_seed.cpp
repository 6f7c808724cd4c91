#include "src/game/klogumo/chain_seed/klogumo_chain_seed.h"

#include <algorithm>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"

namespace KloGumo::ChainSeed {

bool Manager::Load(int32_t set) {
    ReleaseFiles();
    return LoadSet(set);
}

bool KloGumoChainSeed::DropSeed() {
    if (!armed_ || !owner_) return false;
    CountDrop();
    const Gumo::ChainSeed::PatternFile* file = nullptr;
    const uint8_t* pattern = ArmedPattern(&file);
    Gumo::Field::GumoFieldBase* field = owner_->GetField();
    if (!pattern || !field) {
        armed_ = 0;
        return false;
    }
    const uint32_t colours = ColourCount();
    uint32_t shift = owner_->Random(colours);
    if (anchorColour_ != 0) {
        int32_t wanted = static_cast<int32_t>(anchorColour_) - static_cast<int32_t>(file->GetCell(pattern, anchor_[0], anchor_[1]));
        if (wanted < 0) wanted += static_cast<int32_t>(colours);
        shift = static_cast<uint32_t>(wanted);
        anchorColour_ = 0;
    }
    const int32_t width = std::min<int32_t>(file->GetWidth(), static_cast<int32_t>(field->GetColumnCount()) - 2);
    const int32_t maxRows = static_cast<int32_t>(field->GetRowCount()) - (kHiddenRows + 1);
    for (int32_t y = 0; y < file->GetHeight() && y < maxRows; ++y) {
        const uint32_t row = file->GetHeight() - 1u - static_cast<uint32_t>(y);
        for (int32_t x = std::min<int32_t>(file->GetWidth(), width) - 1; x >= 0; --x) {
            const uint32_t code = file->GetCell(pattern, static_cast<uint32_t>(x), row);
            if (code == 0) continue;
            // Relative colours turn round within the colour count (a damaged code too).
            const uint32_t colour = (code + shift - 1) % colours + 1;
            field->DropObjInColumn(x + 1, colour, 4.0f * static_cast<float>(y));
        }
    }
    armed_ = 0;
    if (owner_->HasThink() && owner_->GetThink()) {
        owner_->GetThink()->SetTarget(static_cast<uint8_t>(anchor_[0] + 1), static_cast<uint8_t>(anchor_[1] + kHiddenRows),
                                      GetKey());
    }
    return true;
}

}  // namespace KloGumo::ChainSeed
