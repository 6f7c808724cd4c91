#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/overlay/internet_menu/ranking_board_list.h"
#include "src/overlay/internet_menu/ranking_boards.h"
#include "src/overlay/internet_menu/ranking_player_window.h"
#include "src/overlay/internet_menu/rate_list_data.h"
#include "src/ui/tokoton/ui_league_complete.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace app::net {
class NetworkManager;
class NetworkRankingManager;
class Ranking_Win;
}  // namespace app::net
namespace rk::game {
class GOCInput;
}
namespace rk::ui {
class GOCSprite;
class GOCUICollider;
class GOCUIComposition;
class LayerController;
class UITextElement;
}  // namespace rk::ui

namespace app::ui {

// What both ranking screens share: a layout with the board selector, the list rows, the
// registered count, the note and the player window; the waiting logo and the error window
// over them; the downloads of the two boards (after an optional upload of the player's own
// best); the rows coming in one by one; and the keys, pointer and return button driving the
// board list. Each screen says what its rows and player window show.
class RankingScreen : public TopMenuScreen, public RankingBoardList::Screen {
public:
    // The online services the screen reads its boards from: the session's by default.
    struct Services {
        app::net::NetworkRankingManager* lists = nullptr;
        app::net::Ranking_Win* ranking = nullptr;
        app::net::NetworkManager* network = nullptr;
    };
    // The loading states; the screen takes input only while idle.
    enum class Load : uint8_t {
        kError,
        kIdle,
        kStart,
        kUpload,
        kUploadWait,
        kFetch,
        kFetchWait,
        kNext,
        kShow,
    };
    // What is open over the list: the waiting logo while the boards load, the error window
    // that leaves the screen (no ranking service, a time-out) and the one that stays.
    enum class Popup : uint8_t { kNone, kWaiting, kLeaveError, kStayError };

    static constexpr int32_t kTimeOutFrames = 3600;
    static constexpr int32_t kLeastLogoFrames = 60;
    // The next row comes in once the one before has played this many frames.
    static constexpr float kRowEntryFrames = 2.0f;

    ~RankingScreen() override;

    // The shape of one screen.
    struct Look {
        const char* project;
        const char* scene;
        const char* rowLayerStem;  // row i is the layer stem + i
        int32_t rows;
        bool animateMoves;
        bool uploadsBest;
        uint32_t headerMain;
        int32_t aboveOwn;  // board 1 starts this many entries above the own one
    };

    // Before the screen is added: the services to use instead of the session's.
    void SetServices(const Services& services) {
        services_ = services;
        servicesGiven_ = true;
    }
    // Before the screen is added: the day its note names instead of today's (pictures).
    void SetToday(uint32_t month, uint32_t day) {
        todayMonth_ = month;
        todayDay_ = day;
    }
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame with the actions pressed in it (bit n for slot n, the menus' slots).
    void Step(uint32_t pressedSlots);
    void HandlePointer(uint32_t messageId, uint32_t shape) override;

    [[nodiscard]] const Services& GetServices() const { return services_; }
    [[nodiscard]] Load GetLoad() const { return load_; }
    [[nodiscard]] Popup GetPopup() const { return popup_; }
    [[nodiscard]] const RankingBoardList& GetList() const { return list_; }
    [[nodiscard]] const RateListData& GetListData() const { return data_; }
    [[nodiscard]] bool AreRowsShown() const { return rowsShown_; }
    [[nodiscard]] bool IsLeaving() const { return panelTransition_ == 1; }
    [[nodiscard]] int32_t GetPageOrigin(int32_t board) const { return board == 1 ? pageOrigin_[1] : 0; }
    // The player window as last written.
    [[nodiscard]] const PlayerWindowView& GetWindow() const { return window_; }
    [[nodiscard]] const UILeagueComplete& GetLeagueMark() const { return leagueMark_; }
    // The animation a row last played or was posed with, for looking at.
    [[nodiscard]] const std::string& GetRowLook(int32_t row) const;
    [[nodiscard]] uint32_t GetShownRegisteredCount() const { return shownRegistered_; }
    [[nodiscard]] int32_t GetProfileRequests() const { return profileRequests_; }
    // The text elements still hidden until their words are laid out.
    [[nodiscard]] size_t GetWaitingTextCount() const;

protected:
    struct PendingRequest {
        rk::ui::LayerController* layer;
        int32_t kind;
    };

    RankingScreen(qel::fnd::IAllocator* allocator, const Look& look);

    // The leaderboard (mode word) the screen shows.
    [[nodiscard]] virtual int32_t BoardMode() const = 0;
    // Texts that do not change: the note, the column title.
    virtual void InitTexts() = 0;
    virtual void PresentRowLook(int32_t row, int32_t listIndex, bool isTarget, int32_t delta, bool animate) = 0;
    virtual void WriteRows() = 0;
    // The row as it comes in (entry) or leaves.
    virtual void PresentEnteringRow(int32_t row, bool in) = 0;
    virtual void OnBoardsShown() {}

    // Layout helpers for the screens.
    [[nodiscard]] rk::ui::LayerController* Row(int32_t row) const;
    [[nodiscard]] std::string RowName(int32_t row) const;
    void SetRowLook(int32_t row, std::string_view animation, bool play);
    void SetLiteral(std::string_view group, std::string_view element, std::string_view text);
    void SetKey(std::string_view group, std::string_view element, std::string_view key);
    void SetKeyWithValue(std::string_view group, std::string_view element, std::string_view key,
                         std::string_view variable, std::string_view value);
    void SetKeyWithValueKey(std::string_view group, std::string_view element, std::string_view key,
                            std::string_view variable, std::string_view valueKey);
    // Writes a player window view into the "player_window" layer; `rateLines` adds the two
    // rank lines only the rate ranking has.
    void WritePlayerWindow(const PlayerWindowView& view, bool rateLines);
    [[nodiscard]] const RateUserData* UserAt(int32_t listIndex) const;
    // The month and day of the note: the one given, else the local date.
    void GetToday(uint32_t* month, uint32_t* day) const;
    [[nodiscard]] bool IsEmptyBoard() const { return list_.GetCount() == 0; }
    [[nodiscard]] rk::ui::LayerController* ListPos() const { return listPos_; }
    [[nodiscard]] rk::ui::LayerController* RegisteredPanel() const { return touroku_; }
    // The text element stays hidden until its words are laid out (a board switch would
    // otherwise show the old words for a frame or two).
    void WatchTextElement(std::string_view group, std::string_view name);
    // The list's reaction `kind` once the layer's animation has ended.
    void QueueRequest(rk::ui::LayerController* layer, int32_t kind) { requests_.push_back({layer, kind}); }

    // The list control's presentation (RankingBoardList::Screen).
    void PlayLayer(RankingBoardList::Layer layer, std::string_view animation, int32_t request) override;
    void SetLayerShown(RankingBoardList::Layer layer, bool shown) override;
    [[nodiscard]] bool IsLayerShown(RankingBoardList::Layer layer) const override;
    void SetScrollMarks(bool up, bool down) override;
    void SetBoardTitle(std::string_view key) override;
    void SetRegisteredCount(uint32_t count) override;
    void PresentRow(int32_t row, int32_t listIndex, bool isTarget, int32_t delta, bool animate) override;
    void RefreshRows() override { WriteRows(); }
    void SetupItems() override;
    void PlayCue(const char* cue) override;
    void OpenProfile(int32_t board, int32_t listIndex) override;
    void Leave() override;
    void PlayReturnPress() override;

    const Look look_;
    RankingBoardList list_;
    RateListData data_;
    PlayerWindowView window_;
    UILeagueComplete leagueMark_;
    rk::ui::GOCUIComposition* composition_ = nullptr;

private:

    void TakeSessionServices();
    void SweepTextElements();
    // The panels that come in and leave together.
    [[nodiscard]] std::array<rk::ui::LayerController*, 5> Panels() const;
    void PlayPanelTransition(bool in);
    void StepLoad();
    void StepRowEntry();
    void StepPanelTransition();
    void StepRequests();
    void StepInput(uint32_t pressedSlots);
    void StepPopup(uint32_t pressedSlots);
    void OpenPopup(Popup popup);
    void ClosePopups();
    void LoadBoard(int32_t board);
    void ShowLoadedBoards();
    void Fail();
    void EnableInput(bool on);
    [[nodiscard]] bool IsNetworkBusy() const;
    [[nodiscard]] rk::ui::LayerController* LayerOf(RankingBoardList::Layer layer) const;

    Services services_;
    bool servicesGiven_ = false;
    uint32_t todayMonth_ = 0;
    uint32_t todayDay_ = 0;
    Load load_ = Load::kStart;
    Popup popup_ = Popup::kNone;
    int32_t timer_ = 0;
    int32_t loadBoard_ = 0;
    int32_t panelTransition_ = -1;
    bool inputOn_ = false;
    bool boardLoaded_ = false;
    bool rowsInPending_ = false;
    bool rowsShown_ = false;
    bool itemsReady_ = false;
    bool refreshPending_ = false;
    bool refreshed_ = false;
    bool inFlag_ = true;
    int32_t rowCounter_ = -1;
    int32_t rowEntryFrames_ = 0;
    std::array<int32_t, RankingBoardList::kBoardCount> pageOrigin_{};
    uint32_t registeredTotal_ = 0;
    uint32_t shownRegistered_ = 0;
    int32_t profileRequests_ = 0;
    RankingOwnLook ownLook_;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    rk::ui::LayerController* settingPanel_ = nullptr;
    rk::ui::LayerController* settingArrow_ = nullptr;
    rk::ui::LayerController* upDownArrow_ = nullptr;
    rk::ui::LayerController* touroku_ = nullptr;
    rk::ui::LayerController* message_ = nullptr;
    rk::ui::LayerController* playerWindow_ = nullptr;
    rk::ui::LayerController* listPos_ = nullptr;
    rk::ui::LayerController* leagueComp_ = nullptr;
    rk::ui::LayerController* waiting_ = nullptr;
    rk::ui::LayerController* error_ = nullptr;
    std::unique_ptr<LeagueMarkLayer> leagueMarkLayer_;
    std::vector<rk::ui::LayerController*> rows_;
    std::vector<std::string> rowLooks_;
    std::vector<PendingRequest> requests_;
    // Emptied slots are used again before the list grows.
    std::vector<rk::ui::UITextElement*> watchedTexts_;
};

}  // namespace app::ui
