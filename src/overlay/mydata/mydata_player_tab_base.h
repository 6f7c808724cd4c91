#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "src/overlay/mydata/mydata_option_tab_base.h"

struct SaveMainBlock;
struct SaveNetworkBlock;

namespace app::ui {

// What the profile screen shares with its tabs and its pop-up: the cursor, the pop-up asked
// for and the flags the rows' stepping and the save flow run on.
struct ProfileScreenState {
    static constexpr int32_t kNoPopup = 8;
    int32_t cursor = 0;
    int32_t pendingPopup = kNoPopup;
    bool tabRow = true;
    bool changed = false;
    bool tabRowRequest = false;
    bool resetRequest = false;
    // A fresh press may wrap round a row's range; once a value has been stepped the held key
    // stops at the end and sets the clamp, which holds until every direction is let go.
    bool wrap = true;
    bool clamp = false;
    // The last commit could not write the profile: the notice says so instead of "saved".
    bool saveFailed = false;
};

// The pop-up kinds of the profile screen.
enum ProfilePopupKind : int32_t {
    kProfileDiscard = 0,
    kProfileSaving = 1,
    kProfileSaved = 2,
    kProfileNothingChanged = 3,
    kProfileSaveFailed = 4,
    kProfileReset = 5,
    kProfileDecorateConfirm = 7,
};

// Where the profile is kept and what it may show: the primary user's save blocks, the unlock
// bits, the build's region and the block writes.
class ProfileStore {
public:
    virtual ~ProfileStore() = default;
    [[nodiscard]] virtual SaveMainBlock* Main() = 0;
    [[nodiscard]] virtual SaveNetworkBlock* Network() = 0;
    [[nodiscard]] virtual bool IsUnlocked(uint32_t bit) = 0;
    // The build's region: 1 JP, 2 US, 3 EU, 4 ASA, 0 none.
    [[nodiscard]] virtual int32_t RegionNumber() = 0;
    // Starts a block's write; false when it could not be written.
    virtual bool WriteMain(bool commit) = 0;
    virtual bool WriteNetwork(bool commit) = 0;
    // The writes under way: SaveData's kOk, kBusy, or kNotReady when one failed.
    [[nodiscard]] virtual uint32_t PollWrites() = 0;
    // The match music heard while the decorations are chosen: a track played for a listen,
    // every track faded out, and the menus' own music again.
    virtual void PreviewMusic(int32_t /*cue*/) {}
    virtual void FadeOutMusic() {}
    virtual void RestoreMenuMusic() {}
    // The content the decorations may use now.
    [[nodiscard]] virtual bool IsStageEntryUnlocked(int32_t entry);
    [[nodiscard]] virtual bool IsMusicUnlocked(uint32_t index);
};

// The running program's profile: the primary user's blocks written through the save data.
class ProgramProfileStore final : public ProfileStore {
public:
    SaveMainBlock* Main() override;
    SaveNetworkBlock* Network() override;
    bool IsUnlocked(uint32_t bit) override;
    int32_t RegionNumber() override;
    bool WriteMain(bool commit) override;
    bool WriteNetwork(bool commit) override;
    uint32_t PollWrites() override;
    void PreviewMusic(int32_t cue) override;
    void FadeOutMusic() override;
    void RestoreMenuMusic() override;
};

namespace MydataPlayerTab {

enum ProfileTabIndex : int32_t { kTabIcon = 0, kTabChara = 1, kTabDecorate = 2, kProfileTabCount = 3 };

enum class ProfileRowKind : int32_t {
    kLongBg = 0,
    kLongLocation = 1,
    kLongChara = 2,
    kLongIcon = 3,
    kShortCommon = 4,
    kShortGumo = 5,
    kShortKlot = 6,
};

struct ProfileRow {
    ProfileRowKind kind = ProfileRowKind::kLongIcon;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t value = 0;
};

// A tab of the profile screen: a short list of value rows and an OK row after them. The cursor
// starts on the tab row; decide enters the rows, where left and right step the cursor row's
// value (skipping values that may not be chosen) and OK saves through the screen's pop-ups.
// Leaving the rows drops every change that was not saved. The tabs supply their rows' meaning.
class MydataPlayer_TabBase {
public:
    MydataPlayer_TabBase(ProfileScreenState& screen, OptionView& view, ProfileStore& store, ProfileTabIndex index);
    virtual ~MydataPlayer_TabBase() = default;
    MydataPlayer_TabBase(const MydataPlayer_TabBase&) = delete;
    MydataPlayer_TabBase& operator=(const MydataPlayer_TabBase&) = delete;

    [[nodiscard]] ProfileTabIndex GetIndex() const { return index_; }
    // The word the tab's layers are named with ("Icon", "Chara", "Decorate").
    [[nodiscard]] static const char* TabWord(ProfileTabIndex index);
    [[nodiscard]] static const char* TitleKey(ProfileTabIndex index);
    [[nodiscard]] int32_t GetRowCount() const { return static_cast<int32_t>(rows_.size()); }
    [[nodiscard]] int32_t GetOkItem() const { return GetRowCount(); }
    [[nodiscard]] int32_t GetPointerItemCount() const { return GetRowCount() + 1; }
    [[nodiscard]] const ProfileRow& GetRow(int32_t row) const { return rows_[static_cast<size_t>(row)]; }

    virtual void Enter();
    virtual void Leave();
    // One frame while the tab takes the keys; `right` and `left` were pressed in it. A frame
    // with neither lets the next press wrap round again.
    virtual void Update(bool right, bool left);
    virtual void Focus();
    virtual void Unfocus();
    void SaveCursor();
    void RestoreCursor();
    // The screen's own coming in and going out: the tab plate, the help bar, OK and the tab's
    // rows; the tab plate's "out" is what the screen waits for before it goes.
    void PlayTransition(bool in);
    // The tab's own rows and pictures go out with the screen.
    void Close();
    // Action 0 decide, 2 reset to the initial values.
    virtual void OnAction(int32_t action);
    // The cursor moved to `index` inside the rows, or up past row 0 (the item count).
    bool SetCursor(int32_t index);
    // The item up or down of `item`; -1 for none. Up from row 0 leaves the rows (the item count).
    [[nodiscard]] int32_t Neighbour(int32_t item, bool down, bool repeat) const;
    // Writes the values; false (the screen's save-failed flag set, the changes still marked)
    // when they could not be written.
    bool CommitValues();
    // The writes the commit started failed after it: the changes are unsaved again and the
    // rows stay open.
    void OnWriteFailed();
    [[nodiscard]] virtual bool IsValueSelectable(int32_t /*row*/, int32_t /*value*/) const { return true; }

protected:
    [[nodiscard]] virtual std::vector<ProfileRow> DefaultRows() const = 0;
    virtual void OnDefaultsLoaded() {}
    virtual void SetupTexts() {}
    virtual void LoadValues() {}
    // False when the values could not be written.
    virtual bool SaveValues() { return true; }
    virtual void OnHide() {}
    // The tab's own pictures go out with the screen.
    virtual void OnPlayOut() {}
    // Shows the rows' values and the help of the cursor's item; every frame.
    virtual void UpdateDisplay() {}
    virtual int32_t StepValue(int32_t row, bool up);
    void LoadDefaultRows();
    [[nodiscard]] int32_t& RowValue(int32_t row) { return rows_[static_cast<size_t>(row)].value; }
    [[nodiscard]] ProfileRow& MutableRow(int32_t row) { return rows_[static_cast<size_t>(row)]; }
    // Writes the help text shown for the cursor's item.
    void ShowHelpText(const char* key);
    // Writes a value's words into the row's panel.
    void ShowRowValue(int32_t row, const char* key);

    ProfileScreenState& screen_;
    OptionView& view_;
    ProfileStore& store_;

private:
    void HandleLeftRight(bool right, bool left);
    void UpdateOkPanel();
    void ShowCursor();
    void PlayHeader(const char* animation);
    [[nodiscard]] std::string HeaderAnimation(const char* animation) const;
    [[nodiscard]] std::string TabLayer() const;

    const ProfileTabIndex index_;
    std::vector<ProfileRow> rows_;
    int32_t savedCursor_ = 0;
    bool committed_ = false;
    bool returnToTabRow_ = false;
    bool okHighlighted_ = false;
    bool inRows_ = false;
};

}  // namespace MydataPlayerTab
}  // namespace app::ui
