#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "src/ui/teamsetting/team_setting_view.h"
#include "src/ui/teamsetting/team_setting_work.h"

namespace app::ui::teamsetting {

// The item card tab: the saved cards and then the content service's in a grid of pages,
// newest first (the content cards count as oldest). In the choose mode, for
// one card slot of the team being edited, deciding puts the card into the slot unless the team
// holds it already, and the favourite key marks a card, written to the save at once. In the
// discard mode deciding selects cards to throw away, refusing those a saved team or the team
// being edited holds and favourites; the screen asks before they are discarded.
class ObjItemSelectTab {
public:
    enum Request : uint32_t {
        kDecided = 0,
        kCancelled = 1,
        kOpenSortWindow = 2,
        kDiscardSelected = 4,
        kFavouriteChanged = 5,
        kOpenCardWindow = 6,
        kIdle = 7,
    };
    enum class Mode : uint8_t { kChoose, kDiscard };
    static constexpr uint32_t kColumns = 6;
    static constexpr uint32_t kPageCells = 24;
    static constexpr uint32_t kSortTypeCount = 8;

    // One listed card and what the list sorts it by.
    struct Entry {
        uint16_t id = 0;
        uint16_t level = 0;
        uint64_t stamp = 0;
        int8_t category = 0;
        // HP, MP, attack, defence and recovery the card adds.
        std::array<uint16_t, 5> stats{};
    };

    ObjItemSelectTab(TeamSettingWork& work, TeamSettingView& view) : work_(work), view_(view) {}

    // Opens the list for the work's card slot, the cursor on the slot's card; closes it.
    void Open(Mode mode = Mode::kChoose);
    // Lists the cards again in the sort type's order, the cursor back on the slot's card; the
    // mode and a discard selection stay.
    void Resort();
    void Close();
    // One input step while the tab is shown; the request stays until the next `Open`.
    void Step(const TeamSettingKeys& keys);

    // Empties the saved records of the selected cards (their stamps stay), writes the save and
    // lists the cards again in the choose mode.
    void DiscardSelected();
    // Back to the choose mode with the selection kept, after the player said no.
    void KeepSelection() { request_ = kIdle; }

    // The order the list is shown in from its next opening, 0 to 7 (newest first, level, the
    // five statistics, category).
    void SetSortType(uint32_t type) { sortType_ = type < kSortTypeCount ? type : 0; }
    [[nodiscard]] uint32_t GetSortType() const { return sortType_; }
    [[nodiscard]] Mode GetMode() const { return mode_; }
    [[nodiscard]] const std::vector<uint16_t>& GetSelection() const { return selection_; }
    [[nodiscard]] uint32_t GetRequest() const { return request_; }
    void ClearRequest() { request_ = kIdle; }
    [[nodiscard]] const std::vector<Entry>& GetEntries() const { return entries_; }
    // The number of cards the content service supplies, listed after the saved ones.
    [[nodiscard]] uint32_t GetContentCardCount() const { return contentCount_; }
    [[nodiscard]] uint32_t GetCursor() const { return cursor_; }
    // The card under the cursor, 0xFFFF without one.
    [[nodiscard]] uint16_t CardUnderCursor() const;

private:
    void BuildList();
    void AddEntry(const ItemCardData& card, uint64_t stamp);
    void MoveCursor(uint32_t item);
    void Decide();
    void SelectForDiscard();
    void ToggleFavourite();
    [[nodiscard]] bool IsProtected(uint16_t id) const;
    void ShowPage();
    [[nodiscard]] bool InTeam(uint16_t id) const;

    TeamSettingWork& work_;
    TeamSettingView& view_;
    std::vector<Entry> entries_;
    uint32_t cursor_ = 0;
    uint32_t request_ = kIdle;
    Mode mode_ = Mode::kChoose;
    uint32_t sortType_ = 0;
    uint32_t contentCount_ = 0;
    // The cards selected for discarding, in the order they were selected.
    std::vector<uint16_t> selection_;
};

}  // namespace app::ui::teamsetting
