#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "src/game/match/manager/manager_link.h"
#include "src/game/match/replay/save_dialog.h"
#include "src/overlay/gumo2p/hud/action_log.h"
#include "src/overlay/gumo2p/hud/action_log_sprite_view.h"
#include "src/overlay/gumo2p/gumo2p_match_end_fade.h"
#include "src/overlay/gumo2p/field/gumo_sprite.h"
#include "src/overlay/gumo2p/field/scene_port_2p.h"
#include "src/overlay/gumo2p/result_resource_request.h"
#include "src/overlay/gumo2p/hud/win_star_2p.h"
#include "src/overlay/gumo2p/hud/win_star_4p.h"
#include "src/overlay/gumo2p/hud/win_star_sprite_view.h"
#include "src/overlay/gumo2p/manager_port_2p.h"
#include "src/overlay/gumo2p/match_ability_hud.h"
#include "src/overlay/gumo2p/match_cut_ins.h"
#include "src/system/task_ref.h"
#include "engine/framework/game/game_object_handle.h"

class ResTex;
struct GameKindSelection;

namespace app::rfl {
struct UIAbilityDuelParam;
}
namespace rk::fnd {
class ResReflection;
}
namespace rk::game {
class GameObjectClass;
}
namespace Game {
class SpectatorListController;
}

namespace Gumo {
class Manager;
class NetPlay;
namespace GameMode {
class Base;
}
namespace Replay {
class Record;
class Player;
class RecordLinks;
class PlayerLinks;
class ManagerMatchLink;
}  // namespace Replay
}  // namespace Gumo

namespace Gumo::P2P {

class Bg2P;
class Effect2P;
class Effect2PBase;
class Field2PBase;
class MatchFieldLayout;
class ResultWindowManager;
class KlotanSceneDisplays;
class MixedSceneDisplays;
class MatchPackSource;
class SpectatorListPort2P;
class SubBattle2P;

// A match's action log and the view that draws it; the log goes first, before its view.
struct ActionLogParts {
    std::unique_ptr<ActionLogSpriteView> view;
    std::unique_ptr<ActionLog> log;
};

// The match scene: it creates the match (the effect manager, the blob match manager and the
// game mode of the game kind), the replay recorder of a recorded match or the replay player
// of a viewed one, and runs the match sequence every frame. With its displays on it also
// loads the match's textures and builds a field display per player at every game; without
// them (tests, the match runner) it builds only what the rules and the sequence need. The
// displays only read the rules: a match plays the same with or without them.
class cGumo2P : public ScenePort2P, private ManagerLink {
public:
    static constexpr uint32_t kTextureSlots = 36;
    static constexpr uint32_t kSlotSkin = 0;
    static constexpr uint32_t kSlotFieldPlate = 3;
    static constexpr uint32_t kSlotFieldOverlay = 16;
    static constexpr uint32_t kSlotBlockSkin = 17;
    static constexpr uint32_t kSlotHardDropLine = 20;
    static constexpr uint32_t kSlotNextMask = 35;
    static constexpr uint32_t kDrawDepthCount = 15;

    cGumo2P(TaskBase* parent, rk::game::GameManager* gameManager);
    ~cGumo2P() override;

    // The current scene (the current main task), null outside a match.
    [[nodiscard]] static cGumo2P* GetInstance();

    void Exec() override;
    void CreateMatch() override;
    void BeginGame() override;
    void EndGame() override;
    void Restart() override;

    // Displays on: textures are loaded and field displays built. Set before the match is
    // created; a match that draws nothing leaves them off.
    void SetDisplaysEnabled(bool on) { displays_ = on; }
    [[nodiscard]] bool AreDisplaysEnabled() const override { return displays_; }
    // The skill battle's display parameters ("ability_ui_param"), kept while a skill-battle
    // match runs; null in the other kinds or when the image lacks them.
    [[nodiscard]] const app::rfl::UIAbilityDuelParam* GetAbilityUiParam() const;
    // The player's field display (null when none was built).
    [[nodiscard]] Field2PBase* GetField(int32_t player) const override;
    [[nodiscard]] Field2PBase* GetFieldSlot(int32_t player) const { return GetField(player); }
    virtual void CreateField(uint32_t player, int32_t value);
    // Whether a match of this link word (game-state word 1) shows the link-level indicator:
    // an online match.
    [[nodiscard]] virtual bool ShowsLinkLevel(int32_t link) const;
    void DestroyField(uint32_t player);
    [[nodiscard]] const GumoSkinState& GetSkinState() const override { return skin_; }
    [[nodiscard]] ResTex* GetTextureSlot(uint32_t slot) const override { return slot < kTextureSlots ? textures_[slot] : nullptr; }
    [[nodiscard]] ResTex* GetSkinTexture() const override { return textures_[kSlotSkin]; }
    [[nodiscard]] ResTex* GetModeValue() const override { return textures_[kSlotSkin]; }
    [[nodiscard]] ResTex* GetFieldPlate(uint32_t player) const override {
        return player < kMaxFields ? textures_[kSlotFieldPlate + player] : nullptr;
    }
    [[nodiscard]] ResTex* GetFieldOverlayTexture() const override { return textures_[kSlotFieldOverlay]; }
    [[nodiscard]] ResTex* GetNextMaskTexture() const override { return textures_[kSlotNextMask]; }
    // Replaces a slot with a texture of the given name from the resource manager (left empty
    // when the name is not found); the slot's old texture is deleted.
    void SetTextureSlot(uint32_t slot, const char* name) override;
    void ClearTextureSlot(uint32_t slot);
    // Resets the legacy renderer's states for the match's drawing once a frame (or when
    // forced); the field displays call it before drawing.
    void SetupDrawState(bool force) override;
    // The draw lists' depths by priority band.
    void ApplyDrawDepths();
    [[nodiscard]] const std::array<int16_t, kDrawDepthCount>& GetDrawDepths() const { return drawDepths_; }
    [[nodiscard]] bool IsPauseMenuShown() const override { return IsPauseMenuOpen(); }
    [[nodiscard]] bool IsReplayViewing() const override { return player_ != nullptr; }
    virtual void LoadFieldBackground(uint32_t player);
    virtual void LoadNextMask();

    // The game's piece skins: a viewed replay's own, skin 0 in demonstrations and the story,
    // else the game kind's choice in the save (a random choice takes its pending pick once).
    [[nodiscard]] virtual int32_t GetGumoSkinId();
    [[nodiscard]] virtual int32_t GetBlockSkinId();
    // Load the chosen skin's textures (a lesson has a skin of its own).
    virtual void LoadGumoSkin();
    virtual void LoadBlockSkin();
    // The four-block skin whose texture fills its slot (-1 before the first game).
    [[nodiscard]] int32_t GetLoadedBlockSkin() const { return blockSkin_; }
    [[nodiscard]] ResTex* GetBlockSkinTexture() const { return textures_[kSlotBlockSkin]; }

    // The music of the match: the cues of music slots 0 and 4 and the third cue (slot 1), -1
    // for none; false when the match plays no music.
    struct BgmChoice {
        int32_t slot0 = -1;
        int32_t slot4 = -1;
        int32_t third = 9;
        bool selected = true;
    };
    static constexpr uint32_t kBgmSlotRestart = 2;
    static constexpr int32_t kRestartBgm = 21;
    [[nodiscard]] virtual bool GetBgmSelection(int32_t* slot0, int32_t* slot4, int32_t* third);
    // A viewed replay that kept no tune plays its game kind's.
    [[nodiscard]] static BgmChoice GetReplayFallbackBgm(int32_t gameKind);
    // Tells the rules and the sound front end the music of the game.
    virtual void ApplyStageBgm();

    // An online session whose room has places for spectators (never while a replay is viewed).
    [[nodiscard]] bool IsSpectatableSession() const;
    // The list of the people watching such a session, in a drawn match (null otherwise).
    [[nodiscard]] Game::SpectatorListController* GetSpectatorList() const;
    // Whether the loader of the per-player packages has finished its requests.
    [[nodiscard]] bool IsExtraLoaderIdle() const;
    // The packs only matches of the game kind draw from (none for most kinds).
    [[nodiscard]] static std::span<const char* const> GetGameKindPackages(int32_t gameKind);
    // The packs this match holds through its part makers' pack source.
    [[nodiscard]] const std::vector<const char*>& GetHeldPackages() const { return heldPacks_; }
    [[nodiscard]] bool HasTimeCount() const { return timeCount_.Get() != nullptr; }
    [[nodiscard]] rk::game::GameObject* GetPlaybackSpeed() const { return playbackSpeed_.Get(); }
    // This machine only watches the running online session (its overlays ask).
    [[nodiscard]] bool IsWatchingMachine() const { return IsWatchingSession(); }

    [[nodiscard]] Manager* GetManager() const { return port_.GetManager(); }
    // The blob effect manager (null when the scene's manager is another one).
    [[nodiscard]] Effect2P* GetEffect() const;
    // The scene's effect manager, whichever it is (null before the match is created).
    [[nodiscard]] Effect2PBase* GetEffectManager() const { return effectManager_; }
    // The four-block displays of a match drawn with its displays on (null otherwise).
    [[nodiscard]] KlotanSceneDisplays* GetKlotanDisplays() const override { return klotanDisplays_.get(); }
    // The mixed displays of a mixed-kind match drawn with its displays on (null otherwise).
    [[nodiscard]] MixedSceneDisplays* GetMixedDisplays() const { return mixedDisplays_.get(); }
    [[nodiscard]] GameMode::Base* GetMode() const { return mode_; }
    // The recorder of this match (null when the match is not recorded) and the player of the
    // viewed replay (null outside replay viewing). Both live as long as the scene.
    [[nodiscard]] Replay::Record* GetReplayRecord() const { return record_; }
    [[nodiscard]] Replay::Player* GetReplayPlayer() const { return player_; }
    // The online relay of an internet match (a work of the scene), else null.
    [[nodiscard]] NetPlay* GetRelay() const { return relay_; }
    // The match-end fade: made on first use through `effect` and kept until destroyed; every
    // fetch gives it `fadeKind`, the draw priority of its darkness. A scene without displays
    // shows no fade. The scene's own fade goes through its effect manager's screen fades,
    // which the manager's reset lifts when the next game begins.
    MatchEndFade* CreateMatchEndFade(ScreenFadeSink* effect, uint8_t fadeKind);
    void FadeOutMatchEnd() override;
    void FadeInMatchEnd() override;
    void DestroyMatchEndFade() override;
    [[nodiscard]] MatchEndFade* GetMatchEndFade() const { return static_cast<MatchEndFade*>(matchEndFade_.Get()); }
    // The result flow of the ended game, with the windows the HUD registered; a scene without
    // displays has none and goes straight to the end menu.
    ResultWindowManager* CreateResultWindowManager();
    [[nodiscard]] bool OpenResult(uint32_t kind) override;
    [[nodiscard]] bool IsResultFinished() override;
    bool CloseResult() override;
    [[nodiscard]] ResultWindowManager* GetResultWindowManager() const { return result_.get(); }
    [[nodiscard]] ResultResourceStore& GetResultResources() { return resultResources_; }
    // The win-count stars of a set match with displays (null otherwise): two players' between
    // the fields, three or four players' over each field. A won game reaches them through
    // AddWinStar with the winner's side (its display position).
    [[nodiscard]] WinStar2p* GetWinStars() const { return winStars_.get(); }
    [[nodiscard]] WinStar4p* GetWinStars4p() const { return winStars4_.get(); }
    void AddWinStar(uint32_t side) override;
    [[nodiscard]] rk::game::GameManager* GetUiGame() const override;
    [[nodiscard]] FieldBg2P* MakeSkillBattleFieldBg(GumoField2P* field, ResTex* plate) override;
    [[nodiscard]] FieldBg2P* MakeBigBangFieldBg(GumoField2P* field, ResTex* plate) override;
    // The field layout of the current game (frames, next areas, plates, scores) of a match with
    // displays whose part makers give one; null otherwise.
    [[nodiscard]] MatchFieldLayout* GetFieldLayout() const { return fieldLayout_.get(); }
    // The cut-ins of the current game, as the field layout.
    [[nodiscard]] MatchCutIns* GetCutIns() const { return cutIns_.get(); }
    // A player who takes a seat while the match runs (an endless versus' next opponent) gets
    // the seat's cut-ins made for its character, and the one who leaves has its cut-in gone.
    void LoadCutIns(uint32_t player);
    void ReleasePlayerCutIn(uint32_t player);
    // The endless versus' sub-battle display beside the fields (null in every other match).
    [[nodiscard]] virtual SubBattle2P* GetSubBattle() const { return nullptr; }
    // The spot lights of a player's field display, on for some frames or off; nothing for a
    // display without them.
    void SetFieldSpotLight(uint32_t player, bool on, uint32_t frames) const;
    [[nodiscard]] MatchAbilityHud* GetAbilityHud() const { return abilityHud_.get(); }
    // The "press start" prompt of a drawn demonstration (null otherwise); it goes with the scene.
    [[nodiscard]] rk::game::GameObject* GetDemoPrompt() const { return demoPrompt_.Get(); }
    // The history of an online match, for the machines that play it (null elsewhere), and its
    // drawing (null without displays or a game to draw in).
    [[nodiscard]] ActionLog* GetActionLog() const;
    [[nodiscard]] ActionLogSpriteView* GetActionLogView() const;
    // The match screen has been left (the sequence asked the scene sequence for the next one).
    [[nodiscard]] bool HasLeft() const { return GetState() == Main::kStateLeft; }

private:
    // What the manager asks of the match around it.
    GameState::PlayerSetup* GetPlayerSetup(uint32_t index) override;
    bool IsPauseMenuOpen() const override;
    bool IsMainTaskPlaying() const override { return IsPlaying(); }
    // A story stage's goal, as the story mode set it for the match; other matches have none.
    uint8_t GetStageGoalType() const override;
    uint8_t GetStageScoreVariant() const override;
    bool GetStageGoalTarget(uint32_t* target) const override;
    // The set counter and the win-star displays belong to the screens above the match.
    bool HasSetCounter() const override;
    uint16_t GetSavedSetCount(uint32_t index) const override;
    void ResetSetCounter() override;
    bool HasTwoPlayerStars() const override { return winStars_ != nullptr; }
    uint16_t AddSetOnDisplay(uint32_t index, bool fourPlayer, uint16_t current) override;
    void ResetStarsForRound(bool fourPlayer) override;
    void ShowMatchPoint(bool shown) override;
    void CreateWinStars();
    void CreateWinStars4p();
    void ShowWinStars();
    void ShowWinStars4p();
    void BeginWinStars();
    void PassSetCounts4p();
    void ShowBoostIcons4p();
    // Replays, answered from the scene's recorder or player.
    bool IsReplayPlayback() const override;
    uint8_t GetPlaybackVersion() const override;
    void CheckStopFrame(uint32_t playerIndex, uint32_t frame) override;
    bool IsRecordingReplay() const override;
    void AddActionLog(const ActionRecord& record) override;
    void SetOwnerValue(uint32_t value) override;
    // A story stage's fall levels of the two sides go with the replay and come back from it.
    void RecordStoryFallLevels(uint32_t index, uint8_t blob, uint8_t klotan) override;
    bool GetRecordedStoryFallLevels(uint32_t index, uint8_t* blob, uint8_t* klotan) const override;
    // The command message over the match, when the game has one.
    void ShowTrickCommand(uint32_t command) override;

    void CreateReplayObjects();
    int32_t ChooseSkin(bool block);
    static void ChooseBgmFromRecord(GameKindSelection* record, BgmChoice* choice);
    static void ApplyBgmDefaults(int32_t gameKind, bool tournamentReplay, BgmChoice* choice);
    void RequestRestartBgm();
    // One-shot picks the match did not use do not outlive it.
    void ClearPendingChoices();
    void LoadAbilityUiParam();
    void ReleaseAbilityUiParam();
    void CreateActionLog();
    void CreateDemoPrompt();
    void CreateSpectatorList();
    void ReleaseSpectatorList();
    // The objects of a watched online match, the story's time count and a viewed replay's
    // battle history, each from the match's part makers when it has one.
    void CreateSpectatorDisplay();
    void CreateSpectatorLeaver();
    void CreateSpectatorButtonInfo();
    void CreateTimeCount();
    void CreateBattleHistory();
    void CreatePlaybackSpeedOverlay();
    // Adds an object of the class to the match's UI game as a child of the scene; an empty
    // handle when the class or the game is missing.
    rk::game::GameObjectHandle AddSceneObject(const rk::game::GameObjectClass* objectClass);
    // This machine only watches the running online session.
    [[nodiscard]] bool IsWatchingSession() const;
    // The packs of the match's game kind, held from construction until the scene goes.
    void LoadGameKindPackages();
    void ReleaseGameKindPackages();
    void UpdateActionLog();
    void AttachReplaySaveDialog(Replay::SaveDialog* dialog);
    void CreateFields();
    void CreateFieldLayout();
    void MakeNewFieldLayout();
    // The keys play the match while a game is played, the menus otherwise.
    void SetInputMode(uint32_t mode) override;
    void CreateCutIns();
    [[nodiscard]] MatchCutInSeat MakeCutInSeat(uint32_t player) const;
    void CreateAbilityHud();
    void ReleaseAbilityHud();
    void ShowChainStepCutIn(uint32_t index, uint32_t step, uint32_t total, uint32_t attackLevel) override;
    void ShowPlayerCutIn(uint32_t index, uint32_t entry) override;
    void ShowKlotanClearCutIn(uint32_t index, uint32_t secondCount, int32_t clearCount, uint32_t clearKind,
                              uint32_t partyAttack) override;
    void ReleaseCutIns() override;
    void ShowOffsetCutIn(uint32_t index, uint32_t pending) override;
    void CheckOffsetCutIns() override;

protected:
    // The rules' messages to the layouts' layer reach the field layout.
    void SendMessageToLayer(uint32_t layer, const MatchMessage& message) override;
    // The effect manager the scene's rules report to (a work of the scene); the blob scene's is
    // the blob manager.
    virtual Effect::Base* CreateEffectManager();
    // The match's background task (the stage behind everything the match draws) and the
    // fever displays of a drawn fever match; a scene of another screen form makes its own.
    [[nodiscard]] virtual Bg2P* MakeBackground();
    [[nodiscard]] virtual GameMode::Base* MakeFeverDisplays();
    void CreateBackground();
    void SetFieldReference(uint32_t player, Field2PBase* field);
    // A mixed-kind player's display (set up) from the registered mixed displays; null when
    // the match has none, so that the caller falls back to its own. A mixed match that runs
    // on this scene (a viewed replay, a program without the mixed scene) is drawn this way.
    Field2PBase* CreateMixedField(TaskBase* parent, uint32_t player, uint8_t seat, bool fourFields);
    // A four-block player's display (set up), from the registered four-block displays; null
    // when the match was given none (its four-block players are then not drawn) or it could
    // not be made.
    Field2PBase* CreateKlotanField(TaskBase* parent, uint32_t player, uint8_t seat, int32_t value, bool fourFields);

private:
    // Hands a fade to the current match's effect manager, whichever it is; none, none shown.
    class EffectScreenFade final : public ScreenFadeSink {
    public:
        void SetScreenFade(uint32_t value, uint8_t priority, int32_t player) override;
    };

    ManagerPort2P port_;
    bool displays_ = false;
    // A counted reference, released with the scene.
    rk::fnd::ResReflection* abilityUiParam_ = nullptr;
    std::array<ResTex*, kTextureSlots> textures_{};
    std::array<TaskRef, kMaxFields> fields_{};
    GumoSkinState skin_;
    int32_t loadedSkin_ = -1;
    int32_t blockSkin_ = -1;
    int32_t restartBgm_ = -1;
    uint8_t drawStateDirty_ = 0;
    std::array<int16_t, kDrawDepthCount> drawDepths_{};
    Effect::Base* effect_ = nullptr;
    Effect2PBase* effectManager_ = nullptr;
    std::unique_ptr<KlotanSceneDisplays> klotanDisplays_;
    std::unique_ptr<MixedSceneDisplays> mixedDisplays_;
    GameMode::Base* mode_ = nullptr;
    // Works on the scene: deleted with it, after the links below have let go of them.
    Replay::Record* record_ = nullptr;
    Replay::Player* player_ = nullptr;
    NetPlay* relay_ = nullptr;
    std::unique_ptr<Replay::RecordLinks> recordLinks_;
    std::unique_ptr<Replay::PlayerLinks> playerLinks_;
    // The replay's save dialog of a drawn match (its part makers' one).
    std::unique_ptr<Replay::ManagerMatchLink> matchLink_;
    TaskRef matchEndFade_;
    // The stage background behind the fields of a drawn match.
    TaskRef background_;
    EffectScreenFade screenFade_;
    std::unique_ptr<ResultWindowManager> result_;
    // Declared before the stars, which draw through it.
    std::unique_ptr<WinStarSpriteView> winStarView_;
    std::unique_ptr<WinStar2p> winStars_;
    std::unique_ptr<WinStar4p> winStars4_;
    std::unique_ptr<MatchFieldLayout> fieldLayout_;
    std::unique_ptr<MatchCutIns> cutIns_;
    std::unique_ptr<MatchAbilityHud> abilityHud_;
    rk::game::GameObjectHandle demoPrompt_;
    // The watching list reads the match through its port, which lives as long as the scene.
    std::unique_ptr<SpectatorListPort2P> spectatorPort_;
    rk::game::GameObjectHandle spectatorList_;
    rk::game::GameObjectHandle spectatorDisplay_;
    rk::game::GameObjectHandle spectatorLeaver_;
    rk::game::GameObjectHandle spectatorButtonInfo_;
    rk::game::GameObjectHandle timeCount_;
    TaskRef battleHistory_;
    rk::game::GameObjectHandle playbackSpeed_;
    // The source the packs were held through, which outlives the scene.
    MatchPackSource* packSource_ = nullptr;
    std::vector<const char*> heldPacks_;
    ResultResourceStore resultResources_;
    // Declared before the log, which draws through it.
    // The context of the match this scene runs, which holds the match's action log.
    MatchContext* matchContext_ = nullptr;
};

}  // namespace Gumo::P2P
