#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/framework/game/game_object_handle.h"
#include "src/ui/characterselect/character_select_messages.h"

namespace rk::ui {
class GOCUICollider;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

class ObjReturn;
class OrvaniteScenePlayer;
class UICharacterSelect;
class UICharacterSelectIcon;
class UICharacterSelectPlayer;
class UICharacterSelectTeam;

// Character select drawn from its layouts: the screen's scene for its panel layout (backdrop,
// heading, panels, information area, timer, return button) on the screen object, the grid on
// the grid object and the team window on the team selector, each with its own composition so
// that their words draw. It reads the screen and its children every frame and only shows
// them; the rules stay in the objects.
class CharacterSelectLayoutView {
public:
    static constexpr const char* kBaseProject = "ui_charaselect_base";
    static constexpr const char* kIconProject = "ui_charaselect_icon";
    static constexpr const char* kTeamProject = "ui_charaselect_team";
    static constexpr const char* kScenes[] = {"ui_charaselect_1p", "ui_charaselect_2p", "ui_charaselect_4p",
                                              "ui_charaselect_8p"};
    // Below the screen header's, so that the backdrop never covers the header.
    static constexpr uint8_t kBasePriority = 40;
    static constexpr uint8_t kIconPriority = 101;
    static constexpr uint8_t kTeamPriority = 102;
    static constexpr const char* kPortraitPack = "charaselect_1p2p";
    static constexpr const char* kPortraitList = "ui_charaselect_base_img";

    // Null when the screen's layout is not in the image (the caller draws its fallback). The
    // grid's, the team window's and the choosers' parts are made once their objects are in
    // the game, which may be a frame after the screen made them.
    [[nodiscard]] static std::unique_ptr<CharacterSelectLayoutView> Create(UICharacterSelect* screen);
    ~CharacterSelectLayoutView();
    CharacterSelectLayoutView(const CharacterSelectLayoutView&) = delete;
    CharacterSelectLayoutView& operator=(const CharacterSelectLayoutView&) = delete;

    void Update(const UICharacterSelect& screen);
    // The return button of the layout becomes the button object's: its picture and its hit
    // shape.
    void SetReturnButton(ObjReturn* button);

private:
    // What a panel shows now, kept so that words and crops change only when their value does.
    struct PanelShown {
        rk::ui::LayerController* layer = nullptr;
        uint8_t character = kNoCharacter;
        int8_t style = -1;
        int8_t control = -1;
        int8_t choosing = -1;
        int8_t colorIcon = -1;
        uint8_t specialtyCharacter = kNoCharacter;
        int16_t portrait = -1;  // character * 2 + voice change
    };

    CharacterSelectLayoutView() = default;
    void BuildBase(UICharacterSelect* screen);
    void BuildGrid(UICharacterSelectIcon* grid, const UICharacterSelect& screen);
    void BuildTeam(UICharacterSelectTeam* team);
    void BuildChooserShapes(const UICharacterSelect& screen);
    void BindReturnButton(ObjReturn* button);
    void BuildAdded(const UICharacterSelect& screen);
    void ShowPanel(uint32_t player, const UICharacterSelectPlayer& panel);
    void ShowPanelWords(uint32_t player, const UICharacterSelectPlayer& panel);
    void ShowSpecialty(uint32_t player, const UICharacterSelectPlayer& panel);
    void ShowPortrait(uint32_t player, const UICharacterSelectPlayer& panel);
    void ShowInfo(const UICharacterSelect& screen);
    void ShowTimer(const UICharacterSelect& screen);
    void SetTimerText(float secondsLeft);
    void ShowGrid(const UICharacterSelectIcon& grid);
    void ShowTeams(const UICharacterSelect& screen, const UICharacterSelectTeam& team);
    void ShowOut(const UICharacterSelect& screen);
    void ShowBackdrop(const UICharacterSelect& screen);
    void EnablePointers(const UICharacterSelect& screen);
    [[nodiscard]] rk::ui::GOCUIComposition* BaseComposition() const;

    std::unique_ptr<OrvaniteScenePlayer> base_;
    std::unique_ptr<OrvaniteScenePlayer> icon_;
    std::unique_ptr<OrvaniteScenePlayer> team_;
    uint32_t playerCount_ = 0;
    std::array<PanelShown, kMaxSelectPlayers> panels_{};
    rk::ui::LayerController* backLayer_ = nullptr;
    rk::ui::LayerController* infoLayer_ = nullptr;
    rk::ui::LayerController* timerLayer_ = nullptr;
    rk::ui::LayerController* returnLayer_ = nullptr;
    rk::ui::LayerController* gridLayer_ = nullptr;
    rk::ui::LayerController* teamBackLayer_ = nullptr;
    rk::ui::LayerController* teamItemLayer_ = nullptr;
    rk::ui::GOCUICollider* gridCollider_ = nullptr;
    rk::ui::GOCUICollider* teamCollider_ = nullptr;
    rk::ui::GOCUICollider* styleCollider_ = nullptr;
    rk::ui::GOCUICollider* controlCollider_ = nullptr;
    rk::game::GameObjectHandle returnButton_;
    bool gridBuilt_ = false;
    bool teamBuilt_ = false;
    bool choosersBuilt_ = false;
    bool returnBound_ = false;
    bool gridPointers_ = false;
    bool teamPointers_ = false;
    int32_t infoCharacter_ = -1;
    int32_t timerShown_ = -1;
    bool teamShown_ = false;
    bool leaving_ = false;
    bool stageShown_ = false;
};

}  // namespace app::ui
