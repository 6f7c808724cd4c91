#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "src/overlay/mydata/mydata_tab_base.h"

struct SaveMainBlock;

namespace app::net {
class NetworkRadioManager;
}

namespace app::ui {

// The replay store as the gallery's replay lists reach it: one request at a time, each start
// refused (false) while another runs.
class GalleryReplayStore {
public:
    virtual ~GalleryReplayStore() = default;
    [[nodiscard]] virtual bool IsBusy() const = 0;
    [[nodiscard]] virtual bool LastSucceeded() const = 0;
    virtual bool StartListing() = 0;
    [[nodiscard]] virtual uint32_t GetEntryCount() const = 0;
    // The entry's 436-byte slot header, or null.
    [[nodiscard]] virtual const uint8_t* GetEntry(uint32_t index) const = 0;
    virtual void SetEntryFlags(uint32_t index, uint32_t bits) = 0;
    virtual void ClearEntryFlags(uint32_t index, uint32_t bits) = 0;
    // Writes every slot header back into the store.
    virtual void WriteHeaderTable() = 0;
    virtual bool DeleteEntries(std::span<const uint32_t> indices) = 0;
    virtual bool LoadEntryForViewing(uint32_t index) = 0;
    virtual void Update() = 0;
    // The whole replay the last load for viewing brought (empty when none did).
    [[nodiscard]] virtual std::span<const uint8_t> GetLoadedReplay() const { return {}; }
    // Tells the store's owner whether a player-data screen shows its lists.
    virtual void SetMenuOpen(bool /*open*/) {}
};

// The store behind the shared replay-broadcast manager's local replays. It reaches the manager
// only while the manager it was made with is still the shared one: the online layer may let
// every reference go at once, and a later manager made at the same address is not this one.
class RadioGalleryReplayStore final : public GalleryReplayStore {
public:
    // `manager` is the shared manager, as `NetworkRadioManager::Acquire` returned it, or one
    // the caller owns and keeps for the store's life.
    explicit RadioGalleryReplayStore(net::NetworkRadioManager* manager);
    [[nodiscard]] const net::NetworkRadioManager* GetManager() const { return Live(); }
    // Whether the manager it was made with still lives.
    [[nodiscard]] bool IsCurrent() const { return Live() != nullptr; }
    bool IsBusy() const override;
    bool LastSucceeded() const override;
    bool StartListing() override;
    uint32_t GetEntryCount() const override;
    const uint8_t* GetEntry(uint32_t index) const override;
    void SetEntryFlags(uint32_t index, uint32_t bits) override;
    void ClearEntryFlags(uint32_t index, uint32_t bits) override;
    void WriteHeaderTable() override;
    bool DeleteEntries(std::span<const uint32_t> indices) override;
    bool LoadEntryForViewing(uint32_t index) override;
    void Update() override;
    std::span<const uint8_t> GetLoadedReplay() const override;
    void SetMenuOpen(bool open) override;

private:
    [[nodiscard]] net::NetworkRadioManager* Live() const;
    // The manager keeps the slot headers it listed once; the slots erased since stay in that
    // table, so the store leaves them out itself. Entry n is the n-th local replay not erased.
    [[nodiscard]] int32_t LocalIndex(uint32_t index) const;

    // The number a manager that is not the shared one stands under.
    static constexpr uint32_t kOwnManager = 0;

    net::NetworkRadioManager* manager_;
    // The shared manager's number when the store was made, or kOwnManager.
    uint32_t generation_ = kOwnManager;
    std::vector<int32_t> erasedSlots_;
    std::vector<int32_t> erasing_;
};

// One replay of a list, as read from its slot header.
struct GalleryReplayRecord {
    uint32_t entry = 0;        // the store's entry index
    uint8_t version = 0;
    uint8_t playerCount = 0;
    uint8_t tags[2] = {};
    uint16_t mode = 0;
    uint16_t rule = 0;
    bool isNew = false;
    bool favourite = false;
    bool computerSeat = false;  // some seat was set up with a computer value
    uint8_t wonMask = 0;
    uint32_t minutes = 0;
    uint32_t seconds = 0;
    uint16_t year = 0;
    uint8_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
    uint16_t uploadYear = 0;
    uint8_t uploadMonth = 0, uploadDay = 0, uploadHour = 0, uploadMinute = 0;
    std::u16string contributor;  // 17 units at most
    std::u16string firstPlayer;
    bool received = false;

    [[nodiscard]] static bool Parse(const uint8_t* header, uint32_t entry, GalleryReplayRecord* record);
    [[nodiscard]] uint64_t RecordingKey() const;
    [[nodiscard]] uint64_t UploadKey() const;
    // Only these replay versions can be played back here.
    [[nodiscard]] bool IsViewable() const { return version >= 8 && version <= 19 && version != 10; }
    // The contributor, or the first player when the replay carries no contributor.
    [[nodiscard]] std::string ContributorUtf8() const;
};

// The lists, cursor and remembered position that outlive one visit of the gallery.
struct GalleryReplayMemory {
    std::vector<GalleryReplayRecord> own;
    std::vector<GalleryReplayRecord> received;
    bool listed = false;
    bool remembered = false;
    int32_t rememberedTop = 0;
    int32_t rememberedCursor = 0;
    void Reset() { *this = GalleryReplayMemory{}; }
};

// What the replay page asks of the gallery.
class GalleryReplayHost {
public:
    virtual ~GalleryReplayHost() = default;
    virtual void RequestPopup(uint32_t kind) = 0;
    virtual void SetReplayBusy(bool busy) = 0;
    // The cursor goes back to the tab row (up on the first row, an emptied list).
    virtual void ReturnToTabRow() = 0;
    // Every replay was viewed: the screen leaves for the replay scene.
    virtual void LeaveToReplay(uint32_t scene) = 0;
    [[nodiscard]] virtual int32_t CurrentTab() const = 0;
    // Sets the match up from the replay just loaded; answers the scene that plays it.
    virtual uint32_t PrepareViewing(bool ownList) = 0;
    virtual void PlayEffect(uint32_t id) = 0;
    // The main save record the first favourite is marked in (null: none), and its writing.
    virtual SaveMainBlock* MainRecord() = 0;
    virtual void WriteMainRecord() = 0;
};

// The gallery's replay lists (tab 2 the player's own replays, tab 3 those received): seven rows
// with date, mode and contributor, favourite stars, the total and position, the info panel of
// the cursor's replay, and the store requests that write flags back, delete and load a replay.
class MydataKansyou_Replay_Tab final : public Mydata_TabBase {
public:
    static constexpr int32_t kOwnTab = 2;
    static constexpr int32_t kReceivedTab = 3;
    static constexpr int32_t kRowsPerPage = 7;
    static constexpr uint32_t kListCapacity = 50;
    static constexpr uint32_t kViewedFlag = 1u << 0;
    static constexpr uint32_t kFavouriteFlag = 1u << 1;
    static constexpr uint32_t kNoScene = 42;
    static constexpr uint32_t kMenuPopup = 0;
    static constexpr uint32_t kDeletingPopup = 2;
    static constexpr uint32_t kDeleteAllPopup = 3;

    enum class Request : uint8_t { kIdle, kStartListing, kListing, kDeleteOne, kDeleteAll, kDeletingOne,
                                   kDeletingSeveral, kLoad, kLoading };
    enum class Play : uint8_t { kIdle, kRequested, kLoadRequested, kWaitLoad, kWritingFlags, kLeaving };
    enum class WriteBack : uint8_t { kIdle, kRequested, kWaiting, kFinished };

    // The page tells the store's manager that a player-data screen shows its lists (the
    // gallery, which owns the store, takes the mark back as it goes).
    MydataKansyou_Replay_Tab(GalleryReplayMemory& memory, GalleryReplayStore& store, GalleryReplayHost& host,
                             MydataView& view);

    // Mydata_TabBase
    void Show() override;
    void Leave() override;
    void Focus() override;
    void Unfocus() override;
    // 1 up, 2 down; kLeaveUpward and more leave for the tab row.
    bool SetCursor(int32_t index) override;
    [[nodiscard]] int32_t GetItemCount() const override { return kRowsPerPage; }
    [[nodiscard]] int32_t Neighbour(int32_t item, MydataDirection direction) const override;
    [[nodiscard]] const char* TitleKey() const override;

    // The page shows this tab's list (2 or 3).
    void Enter(int32_t kind);
    // One frame's input while the cursor is in the list: the top face button toggles the star.
    void Update(bool favouritePressed);
    // Decide on the cursor's row opens the replay menu; action 3 asks to delete all.
    void Decide();
    void RequestDeleteAllPopup();
    // Once a frame, whatever tab is shown.
    void UpdateRequests();
    bool MoveCursor(int32_t offset);

    void RequestView();
    void RequestDelete();
    void RequestDeleteAll();
    void RememberPosition();
    // The screen stays after the replay was loaded: the page takes input again.
    void EndViewing();
    // After a viewed replay: the lists are kept and the cursor comes back where it was, on the
    // gallery's current tab when it is a replay list.
    void RestorePosition();

    [[nodiscard]] bool IsManagerBusy() const { return store_.IsBusy(); }
    [[nodiscard]] bool IsDeleting() const;
    [[nodiscard]] bool IsCursorFavourite() const;
    [[nodiscard]] bool IsCursorViewable() const;
    [[nodiscard]] bool CanToggleFavourite() const;
    [[nodiscard]] int32_t GetOwnCount() const { return static_cast<int32_t>(memory_.own.size()); }
    [[nodiscard]] int32_t GetReceivedCount() const { return static_cast<int32_t>(memory_.received.size()); }
    [[nodiscard]] int32_t GetKind() const { return kind_; }
    [[nodiscard]] int32_t GetTotal() const { return static_cast<int32_t>(List().size()); }
    [[nodiscard]] int32_t GetVisible() const { return std::min(GetTotal(), kRowsPerPage); }
    [[nodiscard]] int32_t GetTop() const { return top_; }
    [[nodiscard]] int32_t GetCursor() const { return cursor_; }
    [[nodiscard]] bool IsInList() const { return inList_; }
    [[nodiscard]] Request GetRequest() const { return request_; }
    [[nodiscard]] Play GetPlay() const { return play_; }
    [[nodiscard]] WriteBack GetWriteBack() const { return writeBack_; }
    [[nodiscard]] bool IsViewingRequested() const { return viewing_; }
    [[nodiscard]] uint32_t GetFavouriteCount(int32_t kind) const;
    [[nodiscard]] const std::vector<GalleryReplayRecord>& List() const;
    // The list positions delete-all removes: every replay that is not a favourite.
    [[nodiscard]] std::vector<int32_t> BuildDeleteList() const;

    // Fills the lists from the store's entries, newest first.
    void BuildLists();

private:
    std::vector<GalleryReplayRecord>& MutableList();
    void ShowRows();
    void ShowInfo();
    void ShowNumbers();
    void ToggleFavourite();
    void RunWriteBack();
    void UpdateViewing();
    void FinishDelete(bool several);
    void GiveUpUnlessBusy();
    void RemovePosition(int32_t position);

    GalleryReplayMemory& memory_;
    GalleryReplayStore& store_;
    GalleryReplayHost& host_;
    MydataView& view_;
    int32_t kind_ = kOwnTab;
    int32_t top_ = 0;
    int32_t cursor_ = 0;
    bool inList_ = false;
    bool entered_ = false;
    Request request_ = Request::kIdle;
    Play play_ = Play::kIdle;
    WriteBack writeBack_ = WriteBack::kIdle;
    bool flagsChanged_ = false;
    std::array<bool, kListCapacity> changed_{};
    std::vector<int32_t> deleteList_;
    bool viewing_ = false;
    uint32_t scene_ = kNoScene;
};

}  // namespace app::ui
