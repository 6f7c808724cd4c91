#include "src/game/gumo/chain_seed/gumo_chain_seed_base.h"

#include <algorithm>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/chain_seed/chain_seed_manager.h"
#include "src/game/gumo/color_buf/color_buf_base.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"

namespace Gumo::ChainSeed {

GumoChainSeedBase::GumoChainSeedBase(Player::GumoPlayerBase* owner, Manager* manager)
    : WorkClass(owner), owner_(owner), manager_(manager) {}

Manager* GumoChainSeedBase::GetManager() const { return manager_ ? manager_ : Manager::GetCurrent(); }

void GumoChainSeedBase::CountDrop() { dropCount_ = static_cast<uint16_t>(std::min<uint32_t>(dropCount_ + 1u, kMaxDropCount)); }

uint32_t GumoChainSeedBase::ColourCount() const {
    const Next::IBase* next = owner_ ? owner_->GetNext() : nullptr;
    // Only three, four and five colours have pattern files.
    return std::clamp<uint32_t>(next ? next->GetColorCount() : 4, 3, 5);
}

uint8_t GumoChainSeedBase::GetPatternCount(uint8_t key) const {
    const Manager* manager = GetManager();
    return manager ? manager->GetPatternGroup(static_cast<uint8_t>(ColourCount() - 3), key).count : 0;
}

void GumoChainSeedBase::SelectSeed(uint8_t key, int32_t index) {
    const Manager* manager = GetManager();
    if (!manager) return;
    const uint8_t colourIndex = static_cast<uint8_t>(ColourCount() - 3);
    const PatternFile* file = manager->GetPatternFile(colourIndex);
    const PatternFile::Group group = manager->GetPatternGroup(colourIndex, key);
    // A group without patterns arms nothing.
    if (!file || group.count == 0) return;
    if (index < 0) index = owner_ ? static_cast<int32_t>(owner_->Random(group.count)) : 0;
    patternIndex_ = static_cast<uint8_t>(std::min<int32_t>(index, group.count - 1));
    key_ = key;
    const uint8_t* pattern = group.patterns + static_cast<size_t>(patternIndex_) * group.size;
    anchor_[0] = pattern[0];
    anchor_[1] = pattern[1];
    armed_ = 1;
}

const uint8_t* GumoChainSeedBase::ArmedPattern(const PatternFile** file) const {
    const Manager* manager = GetManager();
    if (!manager) return nullptr;
    const uint8_t colourIndex = static_cast<uint8_t>(ColourCount() - 3);
    *file = manager->GetPatternFile(colourIndex);
    const PatternFile::Group group = manager->GetPatternGroup(colourIndex, key_);
    if (!*file || group.count == 0) return nullptr;
    const uint8_t index = std::min<uint8_t>(patternIndex_, static_cast<uint8_t>(group.count - 1));
    return group.patterns + static_cast<size_t>(index) * group.size;
}

bool GumoChainSeedBase::DropSeed() {
    if (!armed_ || !owner_) return false;
    CountDrop();
    const PatternFile* file = nullptr;
    const uint8_t* pattern = ArmedPattern(&file);
    Field::GumoFieldBase* field = owner_->GetField();
    if (!pattern || !field) {
        armed_ = 0;
        return false;
    }
    const uint32_t colours = ColourCount();
    uint32_t offset = owner_->Random(colours);
    if (anchorColour_ != 0) {
        const int32_t code = file->GetCell(pattern, anchor_[0], anchor_[1]);
        int32_t shift = static_cast<int32_t>(anchorColour_) - code;
        if (shift < 0) shift += static_cast<int32_t>(colours);
        offset = static_cast<uint32_t>(shift);
        anchorColour_ = 0;
    }
    const int32_t gameKind = GetGameState()->gameKind;
    IManager* manager = IManager::GetCurrent();
    const ColorBuf::Base* buffer = manager ? manager->GetColorBuf(0) : nullptr;
    const int32_t width = std::min<int32_t>(file->GetWidth(), static_cast<int32_t>(field->GetColumnCount()) - 2);
    const int32_t maxRows = static_cast<int32_t>(field->GetRowCount()) - 4;
    for (int32_t y = 0; y < file->GetHeight() && y < maxRows; ++y) {
        const uint32_t row = file->GetHeight() - 1u - static_cast<uint32_t>(y);
        for (int32_t x = file->GetWidth() - 1; x >= 0; --x) {
            if (x >= width) continue;
            const uint32_t code = file->GetCell(pattern, static_cast<uint32_t>(x), row);
            if (code == 0) continue;
            // Relative colours turn round within the match's colour count.
            const uint32_t colour = (code + offset - 1) % colours + 1;
            uint32_t kind = colour;
            if ((gameKind == kKindGumoVersusKlotan || gameKind == kKindSkillBattleBoss) && buffer) kind = buffer->GetPaletteColor(static_cast<uint8_t>(colour - 1));
            field->DropObjInColumn(x + 1, kind, 4.0f * static_cast<float>(y));
        }
    }
    armed_ = 0;
    if (owner_->HasThink() && owner_->GetThink()) {
        owner_->GetThink()->SetTarget(static_cast<uint8_t>(anchor_[0] + 1), static_cast<uint8_t>(anchor_[1] + 3), key_);
    }
    return true;
}

bool GumoChainSeedBase::PlaceSeed() {
    if (!armed_ || !owner_) return false;
    const PatternFile* file = nullptr;
    const uint8_t* pattern = ArmedPattern(&file);
    Field::GumoFieldBase* field = owner_->GetField();
    if (!pattern || !field) {
        armed_ = 0;
        return false;
    }
    const int32_t width = std::min<int32_t>(file->GetWidth(), static_cast<int32_t>(field->GetColumnCount()) - 2);
    const int32_t bottom = static_cast<int32_t>(field->GetRowCount()) - 2;
    for (int32_t y = 0; y < file->GetHeight(); ++y) {
        const int32_t fieldRow = bottom - y;
        if (fieldRow < 2) break;
        const uint32_t row = file->GetHeight() - 1u - static_cast<uint32_t>(y);
        for (int32_t x = file->GetWidth() - 1; x >= 0; --x) {
            if (x >= width) continue;
            const uint32_t code = file->GetCell(pattern, static_cast<uint32_t>(x), row);
            if (code != 0) field->ReplaceCellObject(x + 1, fieldRow, code, kObjIdle);
        }
    }
    armed_ = 0;
    return true;
}

}  // namespace Gumo::ChainSeed
