#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui
namespace app::net {
class BaseMatching;
}

namespace app::ui {

// One person watching the current room: the member place and the display name.
struct SpectatorListEntry {
    int32_t slot = -1;
    std::string name;
};

// The room's spectators as the list reads them each frame: the members of the places past
// the player seats, in place order, empty places skipped, at most six.
struct SpectatorListView {
    static constexpr uint32_t kMaxEntries = 6;
    // Seats taken as the room's when there is no session.
    static constexpr int32_t kDefaultPlayerSeats = 2;
    int32_t playerSeats = kDefaultPlayerSeats;
    int32_t localSlot = -1;
    std::vector<SpectatorListEntry> entries;
};

// Where the list reads the room from. False: no online session (the list keeps what it shows).
class SpectatorListSource {
public:
    virtual ~SpectatorListSource() = default;
    virtual bool ReadSpectators(SpectatorListView* view) const = 0;
};

// The running online session's room, through the network manager; or the room of the given
// matching object (not owned), which a standby room hands its own pop-up.
class SessionSpectatorSource final : public SpectatorListSource {
public:
    SessionSpectatorSource() = default;
    explicit SessionSpectatorSource(const net::BaseMatching* matching) : matching_(matching) {}
    bool ReadSpectators(SpectatorListView* view) const override;

private:
    const net::BaseMatching* matching_ = nullptr;
};

// The rows that can hold a spectator: those the player seats leave of the eight member
// places, at most the six rows.
[[nodiscard]] int32_t SpectatorListCapacity(int32_t playerSeats);
// Whether row `row` holds a spectator other than this player.
[[nodiscard]] bool IsOtherSpectatorAt(const SpectatorListView& view, int32_t row);

// The list of people watching an online room, on the "watching_list" layer of the
// "ui_int_watching_list" layout: six rows (two columns of three), each a colour marker and a
// name shown by the reference casts "button_1" to "button_6", and the help line. The
// spectator list pop-up lets a cursor move over it; during an online match the in-game
// controller shows and hides it. The owner's sprite draws it; the owner calls Update.
class SpectatorListDisp {
public:
    static constexpr int32_t kRows = 6;
    static constexpr const char* kProject = "ui_int_watching_list";
    static constexpr const char* kScene = "ui_int_watching_list";
    static constexpr const char* kLayer = "watching_list";
    static constexpr const char* kNameKey = "User_info_NAME_tag";
    static constexpr const char* kHelpKey = "operationguide_47";
    static constexpr const char* kHelpKeyNoProfile = "operationguide_47_1";
    static constexpr const char* kInGameHelpKey = "watching_ingame_close";
    enum State : uint32_t { kStateIn = 0, kStateShown = 1, kStateOut = 2, kStateHidden = 3 };

    // Null sprite or composition: nothing is shown, the rules still run. Null source: the
    // running session. The source is not owned.
    SpectatorListDisp(rk::ui::GOCSprite* sprite, rk::ui::GOCUIComposition* composition,
                      const SpectatorListSource* source, bool inGame);

    [[nodiscard]] rk::ui::LayerController* GetRowLayer(int32_t row) const;
    // Hidden, every row emptied, rows past the capacity hidden, nothing selected.
    void Reset();
    // Returns whether the selected row holds another spectator.
    bool PlayIn();
    void PlayOut();
    // Refused without a session, past the capacity or on the selected row.
    bool Select(int32_t row);
    bool Press(int32_t row);
    void RefreshNames();
    void SetHelpText();
    // Once a frame: names, input device, help line, the end of "in" and "out".
    void Update();

    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] int32_t GetSelectedRow() const { return selectedRow_; }
    [[nodiscard]] const std::string& GetRowName(int32_t row) const;
    [[nodiscard]] const std::string& GetHelpKey() const { return helpKey_; }
    [[nodiscard]] bool IsOtherSpectatorSelected() const { return otherSpectator_ != 0; }
    [[nodiscard]] int32_t GetCapacity() const;

private:
    bool Read(SpectatorListView* view) const;
    void WriteRowName(int32_t row, const std::string& name);
    void WriteHelp(const char* key);
    void RecheckOtherSpectator();
    [[nodiscard]] bool CanSelect(int32_t row, const SpectatorListView& view) const;

    rk::ui::GOCUIComposition* composition_;
    const SpectatorListSource* source_;
    SessionSpectatorSource session_;
    uint8_t inGame_;
    uint32_t state_ = kStateHidden;
    rk::ui::LayerController* layer_ = nullptr;
    std::array<rk::ui::LayerController*, kRows> rowLayers_{};
    std::array<std::string, kRows> rowNames_{};
    int32_t selectedRow_ = -1;
    uint32_t keyboard_ = 0;
    uint8_t helpRefresh_ = 0;
    uint8_t otherSpectator_ = 1;
    std::string helpKey_;
};

}  // namespace app::ui
