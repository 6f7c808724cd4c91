#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_handle.h"
#include "src/ui/characterselect/character_select_context.h"
#include "src/ui/characterselect/character_select_exchange.h"
#include "src/system/task_ref.h"
#include "src/ui/mainmenu/common_input.h"

namespace Gumo::P2P {
class PreGameSettingBg;
}
class ScenePackageLoader;

namespace app::ui {

class LoadingObject;
class UIIndex;
struct PersistentMenuBg;

class CharacterSelectLayoutView;
class CharacterSelectPackages;
class CharacterSelectView;
class UICharacterSelectPlayer;
class UICharacterSelectIcon;
class UICharacterSelectControl;
class UICharacterSelectStyle;
class UICharacterSelectTeam;

// The character-select screen: makes the panels, the grid, the style and control selectors
// and, for three or four players, the team selector; runs the character phase and the team
// phase; keeps the footer in step with the panels; writes every player's choices into the game
// state and leaves for the pre-game settings, for a match scene when online, or back.
class UICharacterSelect final : public rk::game::GameObject {
public:
    enum State : uint8_t {
        StateBoot,
        StateLoad,
        StateLoading,
        StateSetup,
        StateOnlineWait,
        StateSelect,
        StateTeamSelect,
        StateOnlineEnd,
        StateOut,
        StateExit,
    };
    enum StateFlag : uint8_t {
        kFlagDecideAllCharacters = 0x01,
        kFlagDecideAllTeams = 0x02,
        kFlagForceFinish = 0x04,
        kFlagPeerFinishedTeams = 0x08,
        kFlagInvitation = 0x10,
    };
    static constexpr uint8_t kBarrierEnter = 50;
    static constexpr uint8_t kBarrierLeave = 51;
    static constexpr float kOnlineSeconds = 30.0f;
    static constexpr int64_t kWaitTimeoutTicks = 300'000'000;
    static constexpr uint16_t kFadeFrames = 16;
    static constexpr uint32_t kSettingsScene = 12;
    static constexpr int32_t kNoFooterLabel = -1;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    // The scene sequence makes this screen as its character-select scene from here on.
    static void Register();

    explicit UICharacterSelect(qel::fnd::IAllocator* allocator);
    ~UICharacterSelect() override;

    // Before the screen is added: what drives it in place of the program's own services
    // (none owned).
    void SetInput(CommonInput* input) { context_.input = input; }
    void SetSound(CharacterSelectSound* sound) { context_.sound = sound; }
    void SetSession(CharacterSelectSession* session) { context_.session = session; }
    // Where the screen's packages and its stage's come from; null loads them through a
    // resource loader of the screen's own.
    void SetPackageLoader(ScenePackageLoader* packages) { packages_ = packages; }
    // Which pad each input reads and which one has the keyboard and mouse; null asks the input
    // layer.
    void SetPadMapping(bool (*map)(uint32_t player, uint32_t padCount, uint32_t* pad, int32_t* subIndex)) {
        context_.mapPlayerToPad = map;
    }
    // Where the keyboard's keys are read; null asks the input layer.
    void SetKeyQuery(bool (*isKeyPressed)(uint32_t key)) { context_.isKeyPressed = isKeyPressed; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void OnRemovedFromGame(rk::game::GameManager* manager) override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] uint32_t GetPanelLayout() const { return layout_; }
    [[nodiscard]] uint8_t GetOnlinePhase() const { return phase_; }
    [[nodiscard]] uint8_t GetStateFlags() const { return stateFlags_; }
    [[nodiscard]] uint32_t GetFooterMask() const { return footerMask_; }
    [[nodiscard]] int32_t GetFooterLabel() const { return footerLabel_; }
    [[nodiscard]] float GetTimer() const { return timer_; }
    [[nodiscard]] int32_t GetInfoCharacter() const { return infoCharacter_; }
    [[nodiscard]] const CharacterSelectExchange::Records& GetRecords() const { return current_; }
    [[nodiscard]] const CharacterSelectContext& GetContext() const { return context_; }
    [[nodiscard]] UICharacterSelectPlayer* GetPanel(uint32_t player) const;
    [[nodiscard]] UICharacterSelectIcon* GetGrid() const;
    // Null outside the three- and four-player set-ups that choose teams.
    [[nodiscard]] UICharacterSelectTeam* GetTeam() const;
    [[nodiscard]] UICharacterSelectStyle* GetStyleSelector() const;
    // The loading indicator of a screen that came in from white; null otherwise.
    [[nodiscard]] LoadingObject* GetLoading() const;
    [[nodiscard]] UICharacterSelectControl* GetControlSelector() const;
    // The stage shown behind the screen, chosen when the screen is added.
    [[nodiscard]] int32_t GetStage() const { return stage_; }
    // The stage background task from set-up on, while the screen lives; null before and when
    // the stage has no background.
    [[nodiscard]] Gumo::P2P::PreGameSettingBg* GetStageBackground() const;
    [[nodiscard]] bool HoldsMenuBackground() const { return menuBackground_ != nullptr; }
    // The packages the load state asks for: the screen's own and its stage's UI package.
    [[nodiscard]] static std::vector<std::string> PackagesOf(int32_t stage);
    // Null until the screen is set up, and when its layout is not in the image.
    [[nodiscard]] const CharacterSelectLayoutView* GetLayoutView() const { return layoutView_.get(); }
    [[nodiscard]] uint32_t GetNextScene() const;
    // The header's sub line (from the game kind) and its style (from the play context).
    struct HeaderLines {
        uint32_t subIndex;
        uint32_t style;
    };
    [[nodiscard]] static HeaderLines HeaderLinesOf(uint32_t gameKind, int32_t playContext, bool internetMode);
    // The screen header from set-up on; null before.
    [[nodiscard]] UIIndex* GetHeader() const;
    // The footer's label of a mask, or kNoFooterLabel.
    [[nodiscard]] static int32_t FooterLabelOfMask(uint32_t mask);
    // The view tells the screen it is gone, so that the screen never kills it twice.
    void ForgetView() { view_ = nullptr; }

private:
    void ReadPlayers();
    void RefreshFirstActivePad();
    void QueuePackages();
    void SwitchColorFilter();
    void ReleaseColorFilter();
    void ChangeState(State next);
    void EnterState();
    void ExitState();
    void UpdateState(float dt);
    void CreateChildren();
    void CreateFooterAndReturn();
    void CreateHeader();
    template <typename T>
    T* AddChildObject(T* child);
    [[nodiscard]] bool AllPanelsComplete() const;
    void CompleteCharacterPhase();
    void UpdateFooter();
    void SetFooterForPanelState(int32_t code);
    void SetFooterMask(uint32_t mask);
    void UpdateOnlineTimer(float dt);
    void ExchangeShareSlots();
    void WriteRemoteSetups();
    void Leave();
    void OnDecideAllPlayer(uint32_t player);
    void OnFinishTeamSelect(const charsel::FinishTeamSelect& finish);
    [[nodiscard]] bool IsTeamPhaseNeeded() const;
    [[nodiscard]] bool NoLeadingPlayerOffline() const;
    [[nodiscard]] int32_t LeadingPlayer() const;

    CharacterSelectContext context_;
    CharacterSelectSound defaultSound_;
    CommonInput defaultInput_;
    std::unique_ptr<CharacterSelectSession> ownSession_;
    State state_ = StateBoot;
    uint32_t layout_ = 0;
    CharacterSelectExchange::Records current_{};
    CharacterSelectExchange::Records previous_{};
    std::array<rk::game::GameObjectHandle, kMaxSelectPlayers> panels_{};
    rk::game::GameObjectHandle grid_{};
    rk::game::GameObjectHandle team_{};
    rk::game::GameObjectHandle style_{};
    rk::game::GameObjectHandle control_{};
    rk::game::GameObjectHandle loading_{};
    rk::game::GameObjectHandle header_{};
    // Draws the screen from its layouts; the legacy view below stands in when they are missing.
    std::unique_ptr<CharacterSelectLayoutView> layoutView_;
    // The legacy task that draws the screen; it dies with the screen.
    CharacterSelectView* view_ = nullptr;
    uint8_t phase_ = kPhaseNotStarted;
    uint32_t footerMask_ = 0;
    int32_t footerLabel_ = kNoFooterLabel;
    int32_t lastStateCode_ = kPanelNotStarted;
    int32_t infoCharacter_ = -1;
    int32_t stage_ = -1;
    std::unique_ptr<PersistentMenuBg> menuBackground_;
    std::unique_ptr<CharacterSelectPackages> ownPackages_;
    ScenePackageLoader* packages_ = nullptr;
    TaskRef stageBackground_;
    bool hasComputer_ = false;
    bool severalHumans_ = false;
    bool voiceChangeExists_ = false;
    bool connectionOpen_ = false;
    bool leaving_ = false;
    uint8_t stateFlags_ = 0;
    float timer_ = 0.0f;
    int64_t clockStart_ = 0;
};

}  // namespace app::ui
