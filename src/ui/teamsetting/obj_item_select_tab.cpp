#include "src/ui/teamsetting/obj_item_select_tab.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "src/game/mode/ability/item_card.h"
#include "src/game/mode/ability/item_card_draw.h"
#include "src/game/mode/ability/item_card_lookup.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/teamsetting/team_setting_texts.h"

namespace app::ui::teamsetting {
namespace {

namespace item_layers = teamsetting_layers;

constexpr uint8_t kItemLevelLimit = 16;
constexpr uint32_t kItemCollectionSize = 100;

std::string ItemCellCast(const char* stem, uint32_t cell) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02u", stem, cell);
    return name;
}

// The keys of an order, compared in turn until one differs: a statistic, the level and the
// stamp put the larger first, the category the smaller.
enum class ItemSortKey : uint8_t { kStamp, kCategory, kLevel, kHp, kMp, kAttack, kDefence, kRecovery };

int64_t ItemSortValue(const ObjItemSelectTab::Entry& entry, ItemSortKey key) {
    switch (key) {
        case ItemSortKey::kStamp: return static_cast<int64_t>(entry.stamp);
        case ItemSortKey::kCategory: return -static_cast<int64_t>(entry.category);
        case ItemSortKey::kLevel: return static_cast<int16_t>(entry.level);
        default: return static_cast<int16_t>(entry.stats[static_cast<size_t>(key) - static_cast<size_t>(ItemSortKey::kHp)]);
    }
}

std::vector<ItemSortKey> ItemSortKeys(uint32_t type) {
    using K = ItemSortKey;
    switch (type) {
        case 1: return {K::kLevel, K::kStamp, K::kCategory};
        case 2: return {K::kHp, K::kStamp, K::kCategory, K::kLevel};
        case 3: return {K::kMp, K::kStamp, K::kCategory, K::kLevel};
        case 4: return {K::kAttack, K::kStamp, K::kCategory, K::kLevel};
        case 5: return {K::kDefence, K::kStamp, K::kCategory, K::kLevel};
        case 6: return {K::kRecovery, K::kStamp, K::kCategory, K::kLevel};
        case 7: return {K::kCategory, K::kStamp, K::kLevel};
        default: return {K::kStamp, K::kCategory, K::kLevel};
    }
}

}  // namespace

// A record without a card, of no category or past the top level is not listed.
void ObjItemSelectTab::AddEntry(const ItemCardData& card, uint64_t stamp) {
    if (card.cardId == ItemCardData::kNoCard || card.categoryType < 1 || card.categoryType > 5 ||
        card.level >= kItemLevelLimit) {
        return;
    }
    Entry entry{card.cardId, card.level, stamp, static_cast<int8_t>(card.categoryType), {}};
    const std::array<uint32_t, 5> stats = Ability::GetCardStats(Ability::ToOwnedItemCard(card).record);
    for (size_t k = 0; k < stats.size(); ++k) entry.stats[k] = static_cast<uint16_t>(stats[k]);
    entries_.push_back(entry);
}

uint16_t ObjItemSelectTab::CardUnderCursor() const {
    return cursor_ < entries_.size() ? entries_[cursor_].id : ItemCardData::kNoCard;
}

void ObjItemSelectTab::BuildList() {
    entries_.clear();
    const Ability::ItemCardStore store = work_.CardStore();
    for (const ItemCardData& card : store.owned) AddEntry(card, Ability::ToOwnedItemCard(card).acquiredTime);
    // The content cards have no acquisition time: they sort as the oldest.
    std::vector<ItemCardData> content;
    (void)Ability::CopyContentCards(store, &content, &contentCount_);
    for (const ItemCardData& card : content) AddEntry(card, 0);
    const std::vector<ItemSortKey> keys = ItemSortKeys(sortType_);
    std::sort(entries_.begin(), entries_.end(), [&keys](const Entry& a, const Entry& b) {
        for (const ItemSortKey key : keys) {
            const int64_t left = ItemSortValue(a, key);
            const int64_t right = ItemSortValue(b, key);
            if (left != right) return left > right;
        }
        return false;
    });
}

void ObjItemSelectTab::Open(Mode mode) {
    mode_ = mode;
    selection_.clear();
    Resort();
}

void ObjItemSelectTab::Resort() {
    BuildList();
    const Mode mode = mode_;
    request_ = kIdle;
    cursor_ = 0;
    const uint16_t slotCard = work_.GetRecord().cardIds[work_.GetCardSlot()];
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id == slotCard) cursor_ = i;
    }
    view_.SetText("sysf_team", mode == Mode::kDiscard ? "teamsettings_carddump" : "teamsettings_cardselect");
    view_.SetTextVariable("sysf_count_1", "teamsettings_card_NUM", std::to_string(entries_.size()));
    view_.SetTextVariable("sysf_count_1", "teamsettings_maxcard_NUM", std::to_string(kItemCollectionSize + contentCount_));
    view_.SetText("sysf_count_1", "teamsettings_card_count");
    view_.SetLayerVisible(item_layers::kItem, true);
    view_.Play(item_layers::kItem, "in");
    ShowPage();
}

void ObjItemSelectTab::Close() { view_.SetLayerVisible(item_layers::kItem, false); }

void ObjItemSelectTab::Step(const TeamSettingKeys& keys) {
    if (request_ != kIdle) return;
    const uint32_t count = static_cast<uint32_t>(entries_.size());
    // The pointer's cells are those of the page shown.
    const uint32_t first = cursor_ / kPageCells * kPageCells;
    const int32_t hovered = keys.hoverShape - teamsetting_mouse_area::kFirstItemCell;
    const auto onPage = [&](int32_t cell) {
        return cell >= 0 && static_cast<uint32_t>(cell) < kPageCells && first + static_cast<uint32_t>(cell) < count;
    };
    if (onPage(hovered)) MoveCursor(first + static_cast<uint32_t>(hovered));
    const int32_t clicked = keys.clickShape - teamsetting_mouse_area::kFirstItemCell;
    if (onPage(clicked)) {
        MoveCursor(first + static_cast<uint32_t>(clicked));
        if (mode_ == Mode::kDiscard) SelectForDiscard();
        else Decide();
        return;
    }
    if (keys.back && mode_ == Mode::kDiscard) {
        // Back in the discard mode drops the selection and stays in the tab.
        view_.Cue(kCueCancel);
        Open(Mode::kChoose);
    } else if (keys.back) {
        view_.Cue(kCueCancel);
        request_ = kCancelled;
    } else if (keys.sortWindow) {
        view_.Cue(count == 0 ? kCueRefuse : kCueDecide);
        if (count != 0) request_ = kOpenSortWindow;
    } else if (keys.deleteSelected && mode_ == Mode::kDiscard) {
        view_.Cue(kCueDecide);
        request_ = kDiscardSelected;
    } else if (keys.details) {
        // The card window shows the card under the cursor; without cards there is none.
        if (count != 0) {
            view_.Cue(kCueDecide);
            request_ = kOpenCardWindow;
        }
    } else if (keys.deleteCards && mode_ == Mode::kChoose) {
        view_.Cue(count == 0 ? kCueRefuse : kCueDecide);
        if (count != 0) Open(Mode::kDiscard);
    } else if (keys.favourite && mode_ == Mode::kChoose) {
        ToggleFavourite();
    } else if (count == 0) {
        if (keys.decide) view_.Cue(kCueRefuse);
    } else if (keys.decide) {
        if (mode_ == Mode::kDiscard) SelectForDiscard();
        else Decide();
    } else if (keys.left) {
        MoveCursor((cursor_ + count - 1) % count);
    } else if (keys.right) {
        MoveCursor((cursor_ + 1) % count);
    } else if (keys.up) {
        MoveCursor(cursor_ >= kColumns ? cursor_ - kColumns : cursor_);
    } else if (keys.down) {
        MoveCursor(cursor_ + kColumns < count ? cursor_ + kColumns : cursor_);
    }
}

void ObjItemSelectTab::MoveCursor(uint32_t item) {
    if (item == cursor_) return;
    cursor_ = item;
    view_.Cue(kCueCursor);
    ShowPage();
}

bool ObjItemSelectTab::InTeam(uint16_t id) const {
    const SavedSkillBattleTeam& team = work_.GetRecord();
    return std::find(std::begin(team.cardIds), std::end(team.cardIds), id) != std::end(team.cardIds);
}

void ObjItemSelectTab::Decide() {
    const uint16_t id = CardUnderCursor();
    if (InTeam(id)) {
        view_.Cue(kCueRefuse);
        return;
    }
    SavedSkillBattleTeam record = work_.GetRecord();
    record.cardIds[work_.GetCardSlot()] = id;
    work_.SetRecord(record, false);
    request_ = kDecided;
    view_.Cue(kCueDecide);
}

bool ObjItemSelectTab::IsProtected(uint16_t id) const {
    // The content cards belong to the content service, not to the collection.
    if (InTeam(id) || Ability::IsContentCardId(id)) return true;
    const SaveMainBlock* record = work_.GetStore().record;
    if (record == nullptr) return true;
    for (const SavedSkillBattleTeam& team : record->savedTeams) {
        if (std::find(std::begin(team.cardIds), std::end(team.cardIds), id) != std::end(team.cardIds)) return true;
    }
    return Ability::GetItemCardFavourite(work_.CardStore(), id) != 0;
}

void ObjItemSelectTab::SelectForDiscard() {
    const uint16_t id = CardUnderCursor();
    if (IsProtected(id)) {
        view_.Cue(kCueRefuse);
        return;
    }
    const auto found = std::find(selection_.begin(), selection_.end(), id);
    if (found != selection_.end()) selection_.erase(found);
    else selection_.push_back(id);
    view_.Cue(kCueDecide);
    ShowPage();
}

void ObjItemSelectTab::DiscardSelected() {
    SaveMainBlock* record = work_.GetStore().record;
    if (record != nullptr) {
        for (const uint16_t id : selection_) {
            if (id >= kItemCollectionSize) continue;
            ItemCardData& card = record->itemCards[id];
            const uint64_t stamp = Ability::ToOwnedItemCard(card).acquiredTime;
            Ability::OwnedItemCard emptied;
            emptied.acquiredTime = stamp;
            card = Ability::ToItemCardData(emptied);
        }
        if (work_.GetStore().write != nullptr) (void)work_.GetStore().write(record);
    }
    Open(Mode::kChoose);
}

// A favourite is written to the save at once, as the card belongs to the collection rather
// than to the team being edited.
void ObjItemSelectTab::ToggleFavourite() {
    const uint16_t id = CardUnderCursor();
    if (id == ItemCardData::kNoCard) return;
    Ability::ItemCardStore store = work_.CardStore();
    const TeamSettingStore& save = work_.GetStore();
    store.writeSave = [save] {
        if (save.write != nullptr) (void)save.write(save.record);
    };
    const uint8_t now = Ability::GetItemCardFavourite(store, id) != 0 ? 0 : 1;
    if (!Ability::SetItemCardFavourite(store, id, now)) {
        view_.Cue(kCueRefuse);
        return;
    }
    view_.Cue(kCueDecide);
    request_ = kFavouriteChanged;
    ShowPage();
}

// The page of the cursor: each cell the card's category and level, its favourite and
// maximum marks, and whether the team holds it already.
void ObjItemSelectTab::ShowPage() {
    const uint32_t first = cursor_ / kPageCells * kPageCells;
    const Ability::ItemCardStore store = work_.CardStore();
    for (uint32_t cell = 0; cell < kPageCells; ++cell) {
        const uint32_t item = first + cell;
        const bool listed = item < entries_.size();
        const std::string plate = ItemCellCast("item_cell_", cell);
        const std::string text = ItemCellCast("sysf_item_cell_", cell);
        view_.SetCastVisible(item_layers::kItem, plate.c_str(), listed);
        view_.SetCastVisible(item_layers::kItem, text.c_str(), listed);
        view_.SetCastVisible(item_layers::kItem, ItemCellCast("rpl_item_picture_", cell).c_str(), listed);
        view_.SetCastVisible(item_layers::kItem, ItemCellCast("cursor_item_", cell).c_str(), listed && item == cursor_);
        const ItemCardData* card = listed ? Ability::FindItemCard(store, entries_[item].id) : nullptr;
        view_.SetCastVisible(item_layers::kItem, ItemCellCast("favourite_", cell).c_str(),
                             card != nullptr && Ability::GetItemCardFavourite(store, entries_[item].id) != 0);
        view_.SetCastVisible(item_layers::kItem, ItemCellCast("max_", cell).c_str(), card != nullptr && card->bonusFlag != 0);
        view_.SetCastVisible(item_layers::kItem, ItemCellCast("content_", cell).c_str(),
                             card != nullptr && Ability::IsContentCardId(entries_[item].id));
        view_.SetCastVisible(item_layers::kItem, ItemCellCast("in_team_", cell).c_str(),
                             listed && (mode_ == Mode::kDiscard ? IsProtected(entries_[item].id) : InTeam(entries_[item].id)));
        view_.SetCastVisible(item_layers::kItem, ItemCellCast("sysf_discard_", cell).c_str(),
                             listed && std::find(selection_.begin(), selection_.end(), entries_[item].id) != selection_.end());
        view_.SetCastCrop(item_layers::kItem, ItemCellCast("rpl_item_picture_", cell).c_str(), CardPictureOf(card));
        if (card == nullptr) continue;
        view_.SetTextVariable(text.c_str(), "card_level", std::to_string(card->level + 1));
        view_.SetText(text.c_str(), ("teamsettings_card_" + std::to_string(card->categoryType)).c_str());
    }
}

}  // namespace app::ui::teamsetting
