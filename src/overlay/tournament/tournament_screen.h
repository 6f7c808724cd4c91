#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/framework/game/game_object_handle.h"
#include "src/overlay/tournament/tournament_bracket.h"

namespace rk::game {
class GameManager;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

class TournamentControl;

// What the screen's two-answer question shows: its message and answers (text keys) and the
// answer under the cursor.
struct TournamentQuestionView {
    bool open = false;
    const char* message = nullptr;
    const char* answers[2] = {nullptr, nullptr};
    uint8_t cursor = 1;
};

// The tournament screen as a person sees it: the bracket ("ui_bracket"), the announcement and
// controller screen with the question ("ui_entry_controller"), the champion ("ui_result_06")
// and the pause menu ("ui_pause_menu"), each a layout object of the game's UI. Every frame it
// shows what the display's copy holds, so that a display rebuilt after a match draws the same
// bracket; it writes a text only when it changes. Without a game, or with a project missing
// from the image, it draws nothing and the tournament runs on.
class TournamentScreen {
public:
    static constexpr const char* kBracketProject = "ui_bracket";
    static constexpr const char* kControllerProject = "ui_entry_controller";
    static constexpr const char* kResultProject = "ui_result_06";
    static constexpr const char* kPauseProject = "ui_pause_menu";

    explicit TournamentScreen(rk::game::GameManager* game);
    ~TournamentScreen();
    TournamentScreen(const TournamentScreen&) = delete;
    TournamentScreen& operator=(const TournamentScreen&) = delete;

    void Draw(const TournamentControl& control, const TournamentBracket& bracket, const TournamentQuestionView& question);
    // Every layout has been made (or could not be made); false while the game has not taken
    // the layout objects in.
    [[nodiscard]] bool IsBuilt() const;

    // What lies under a point of the screen (0 to 1 across and down), -1 for nothing: the
    // place whose picture is there, the pause menu's item, the question's answer. Only what
    // is shown counts.
    [[nodiscard]] int8_t SlotAt(float x, float y) const;
    [[nodiscard]] int8_t PauseItemAt(float x, float y) const;
    [[nodiscard]] int8_t AnswerAt(float x, float y) const;

private:
    enum Part : uint8_t { kBracket, kController, kResult, kPause, kPartCount };
    // What no text shows, so that the first frame writes every text and visibility.
    static constexpr const char* kNothingShown = "\x01";
    struct Layout {
        rk::game::GameObjectHandle object;
        rk::ui::GOCSprite* sprite = nullptr;
        rk::ui::GOCUIComposition* composition = nullptr;
        bool tried = false;
    };
    struct SlotShown {
        int32_t picture = -2;
        std::string label = kNothingShown;
        uint8_t look = 0xFF;
        bool cursor = false;
        float line = -1.0f;
        bool lost = false;
    };
    struct NodeShown {
        int32_t picture = -2;
        bool plate = false;
        uint8_t counts[2] = {0xFF, 0xFF};
        bool sets = false;
    };

    void Prepare();
    void StartComposition(Part part);
    void Build();
    void BuildBracket();
    void BuildController();
    void BuildResult();
    void BuildPause();
    void DrawBracket(const TournamentControl& control, const TournamentBracket& bracket);
    void DrawSlot(const TournamentControl& control, uint8_t slot);
    void DrawNode(const TournamentControl& control, const TournamentBracket& bracket, uint8_t node);
    void DrawVersus(const TournamentControl& control);
    void DrawController(const TournamentControl& control);
    void DrawQuestion(const TournamentQuestionView& question);
    void DrawChampion(const TournamentControl& control, const TournamentBracket& bracket);
    void DrawChampionIcon(const TournamentControl& control);
    void DrawPause(const TournamentControl& control);
    void SetText(Part part, const char* group, const char* element, const std::string& key, std::string* shown);
    [[nodiscard]] rk::ui::LayerController* MakeLayer(Part part, const char* layer, bool visible);

    rk::game::GameManager* game_;
    std::array<Layout, kPartCount> layouts_{};
    bool built_ = false;
    uint16_t nextLayerId_ = 1;

    rk::ui::LayerController* bracketLayer_ = nullptr;
    std::array<rk::ui::LayerController*, kTournamentSlotCount> slotLayers_{};
    std::array<rk::ui::LayerController*, kTournamentSlotCount> lineLayers_{};
    rk::ui::LayerController* nodeLayer_ = nullptr;
    rk::ui::LayerController* plateLayer_ = nullptr;
    rk::ui::LayerController* versusLayer_ = nullptr;
    rk::ui::LayerController* arrowLayer_ = nullptr;
    rk::ui::LayerController* controllerLayer_ = nullptr;
    std::array<rk::ui::LayerController*, 2> sideLayers_{};
    rk::ui::LayerController* questionLayer_ = nullptr;
    std::array<rk::ui::LayerController*, 4> resultLayers_{};
    rk::ui::LayerController* pauseIndex_ = nullptr;
    std::array<rk::ui::LayerController*, 2> pausePanels_{};

    std::array<SlotShown, kTournamentSlotCount> slots_{};
    std::array<NodeShown, 17> nodes_{};
    bool bracketShown_ = false;
    int8_t thirdShown_ = -1;
    uint8_t versusAt_ = 0xFF;
    bool versusShown_ = false;
    bool controllerShown_ = false;
    std::string announcement_;
    int32_t announcedIndex_ = -2;
    std::string prompt_ = kNothingShown;
    std::array<std::string, 2> sideLabels_;
    std::array<int32_t, 2> sidePictures_{-2, -2};
    std::array<std::string, 2> sideMarks_;
    std::array<int8_t, 2> sideIcons_{-1, -1};
    bool questionShown_ = false;
    std::string questionTexts_[3];
    int8_t questionCursor_ = -1;
    bool championShown_ = false;
    std::string championLabel_;
    bool pauseShown_ = false;
    int8_t pauseSelection_ = -1;
};

}  // namespace app::ui
