#include "src/ui/gamesetting/outgameobjgamesetting.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "src/game/color_universal_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/save_data.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/gumo2p/bg/pre_game_setting_bg.h"
#include "src/overlay/gumo2p/bg/stage_bg.h"
#include "src/sound/sound_front_end.h"
#include "src/system/input.h"
#include "src/system/random.h"
#include "src/system/task_base.h"
#include "src/system/win/input_win.h"
#include "src/ui/outgameobject/trick_disp.h"
#include "src/ui/gamesetting/player_setup_fields.h"
#include "src/ui/gamesetting/adventure_stage_lookups.h"
#include "src/ui/outgameobject/legacy_layout.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "src/ui/outgame_context.h"

namespace app::ui {
namespace {

using namespace PreGameSetting;

constexpr int32_t kScreenLayer = 3;
constexpr uint8_t kFadeScreen = 0;
constexpr uint16_t kFadeFrames = 16;
constexpr float kSettledBrightness = 8.0f;
constexpr uint32_t kSettleFrames = 15;
constexpr uint32_t kPageOutFrames = 15;
constexpr uint32_t kSettingsScene = 12;
constexpr uint32_t kSyncStepShared = 2;
constexpr uint32_t kSyncStepGo = 3;
constexpr uint32_t kMainBlock = 0;
constexpr uint8_t kTaskGroup = 1;

constexpr const char* kCommonProject = "ui_gamesetting_cmn";
constexpr uint8_t kNoCharacter = 0xFF;
// The story's skill battle.
constexpr int32_t kSkillBattleKind = 5;

std::string Numbered(const char* format, uint32_t number) {
    char text[32];
    std::snprintf(text, sizeof(text), format, number);
    return text;
}
constexpr uint8_t kCommonPriority = 35;
constexpr uint8_t kPlayerPriority = 31;

const rk::game::GameObjectClass kClass{"OutgameObjGameSetting", sizeof(OutgameObjGameSetting),
                                       &OutgameObjGameSetting::Create};

const char* PlayerCountProject(uint32_t layoutKind) {
    switch (layoutKind) {
        case 2: return "ui_gamesetting_4p";
        case 3: return "ui_gamesetting_8p";
        default: return "ui_gamesetting_1p2p";
    }
}

const char* ModeNameKey(int32_t gameKind) {
    static constexpr const char* kNames[] = {"index_sub08", "index_sub03", "index_sub04", "index_sub02", "index_sub05",
                                             "index_sub00", "index_sub00", "index_sub01", "index_sub01", "index_sub01",
                                             "index_sub07", "index_sub06", "index_sub09", "index_sub10", "index_sub11"};
    constexpr int32_t kCount = static_cast<int32_t>(sizeof(kNames) / sizeof(kNames[0]));
    return gameKind >= 0 && gameKind < kCount ? kNames[gameKind] : "";
}

uint32_t PickBelow(uint32_t count) {
    return count == 0 ? 0 : static_cast<uint32_t>(GlobalQuickRandom(static_cast<uint16_t>(count)));
}

}  // namespace

// --- Services -------------------------------------------------------------------------------

void GameSettingServices::PlaySe(const char* cue) {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlaySeByName(cue);
}

float GameSettingServices::GetBrightness() { return ScreenFade::GetBrightness(kFadeScreen); }
void GameSettingServices::SetBrightness(float value) { ScreenFade::SetBrightness(kFadeScreen, value); }
bool GameSettingServices::StepToNormal(uint16_t frames) { return ScreenFade::StepToNormal(kFadeScreen, frames); }
bool GameSettingServices::StepToBlack(uint16_t frames) { return ScreenFade::StepToBlack(kFadeScreen, frames); }
bool GameSettingServices::StepToWhite(uint16_t frames) { return ScreenFade::StepToWhite(kFadeScreen, frames); }
void GameSettingServices::ChangeScene(uint32_t scene) { (void)SceneSequence::ChangeSceneUnwind(scene); }
uint32_t GameSettingServices::GetPreviousScene() { return SceneSequence::GetPreviousScene(); }

void GameSettingServices::FadeOutBgm(uint32_t frames) {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->StopBgm(0, frames);
}

void GameSettingServices::PlayTune(int32_t characterId) {
    Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    if (sound == nullptr || characterId < 0) return;
    const uint32_t cue = static_cast<uint32_t>(characterId);
    if (sound->GetBgmCue(0) != cue) Sound::StopAllVoicesAndApplySettings();
    sound->SetBgm(0, cue);
    (void)sound->PlayBgm(0, 0);
}

void GameSettingServices::StopTune() {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->StopBgm(0, 0);
}

bool GameSettingServices::WriteMainSave() {
    return SaveData::WriteBlock(kMainBlock, GetPrimarySaveMain(), sizeof(SaveMainBlock), true) == 0;
}

void GameSettingServices::PlaySeId(uint32_t id) {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlaySe(id);
}

bool GameSettingServices::IsKeyPressed(uint32_t key) {
    const Input::InputPf* input = Input::InputPf::GetPlatformInstance();
    return input != nullptr && input->IsKeyPressed(key);
}

bool GameSettingServices::IsPlayerFree(uint32_t player) {
    const Input::InputPf* input = Input::InputPf::GetPlatformInstance();
    return input != nullptr ? input->IsPlayerFree(player) : player == 0;
}

bool GameSettingServices::HasTrickDisplay() { return GetTrickDisp() != nullptr; }

void GameSettingServices::ShowTrickCommand(int32_t command) {
    if (TrickDisp* display = GetTrickDisp()) display->ShowCommand(command);
}

CommonInput& GameSettingServices::Input() { return input_; }

// --- Object ---------------------------------------------------------------------------------

OutgameObjGameSetting::OutgameObjGameSetting(qel::fnd::IAllocator* allocator)
    : GameObject(allocator), services_(&ownServices_) {
    SetLayer(kScreenLayer);
    SetOwnPhaseMask(0x1);
    uint32_t row = 0;
    for (auto& c : mainButtons_) controls_[row++] = &c;
    controls_[row++] = &mainSet_;
    for (auto& c : mainItems_) controls_[row++] = &c;
    controls_[row++] = &advPanel_;
    controls_[row++] = &newRule_;
    controls_[row++] = &handiSet_;
    for (auto& c : balloonsFirst_) controls_[row++] = &c;
    for (auto& c : balloonsSecond_) controls_[row++] = &c;
    for (auto& c : arrows_) controls_[row++] = &c;
    for (auto& c : ruleSets_) controls_[row++] = &c;
    for (auto& c : ruleRows_) controls_[row++] = &c;
    controls_[row++] = &pageArrow_;
    controls_[row++] = &confirmButton_;
    controls_[row++] = &resetButton_;
    for (auto& c : optionSets_) controls_[row++] = &c;
    for (auto& c : optionRowControls_) controls_[row++] = &c;
    controls_[row++] = &playerPanel_;
    for (auto& c : okMarks_) controls_[row++] = &c;
}

OutgameObjGameSetting::~OutgameObjGameSetting() {
    if (online_ != nullptr) online_->SetWaitingState(0);
    if (rk::game::GameObject* tutorial = tutorial_.Get()) tutorial->Kill();
    // The shapes follow the layouts' casts: they go before the layouts do.
    RemovePageShapes();
    // The text elements hook the layouts' casts: they go before the layouts do.
    ReleaseCompositions();
    commonLayout_.reset();
    playerLayout_.reset();
    if (screenTask_ != nullptr) TaskBase::Kill(screenTask_);
    if (ColorUniversalManager* colours = ColorUniversalManager::GetInstance()) colours->DisableAllTargets();
}

const rk::game::GameObjectClass* OutgameObjGameSetting::GetObjectClass() { return &kClass; }

rk::game::GameObject* OutgameObjGameSetting::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) OutgameObjGameSetting(allocator);
}

void OutgameObjGameSetting::Register() { (void)SceneSequence::SetSceneObjectClass(kSettingsScene, &kClass); }

void OutgameObjGameSetting::OnAddedToGame(rk::game::GameManager* manager) {
    GameObject::OnAddedToGame(manager);
    nextScene_ = services_->GetPreviousScene();
    page_ = kPageMain;
    pointer_ = {};
    if (services_->GetBrightness() <= 0.0f) services_->SetBrightness(ScreenFade::kBlack);
    if (online_ != nullptr) online_->SetWaitingState(1);
    InitFromMatchSettings();
    uint8_t& resetPending = OutgameContext::Current().gameSettingResetPending;
    if (resetPending != 0) {
        resetPending = 0;
        ResetSettingValues(Transfer(), &values_);
    }
    if (chosen_.setId == 2) PrepareMixedVersusRecord(Transfer(), &values_);
    const int32_t gameKind = GetGameState()->gameKind;
    BuildOptionLists(ReadOptionListSources(gameKind, *GetPrimarySaveMain()), &lists_);
    if (online_ != nullptr) std::memset(online_->GetLocalShareRecord(), 0, kShareRecordSize);
}

void OutgameObjGameSetting::InitFromMatchSettings() {
    const GameState::MatchSettings& match = *GetGameState();
    const uint32_t players = match.playerCount;
    eightPlayer_ = match.playContext == Gumo::kContextTournament;
    if (eightPlayer_) {
        layoutKind_ = 3;
    } else if (match.playContext == Gumo::kContextTeamBattle || players <= 1) {
        layoutKind_ = 0;
    } else {
        layoutKind_ = players == 2 ? 1 : 2;
    }
    uint32_t humans = 0;
    anyComputer_ = false;
    for (uint32_t p = 0; p < players && p < kSetupSeats; ++p) {
        const bool computer = IsComputer(*SetupOf(p, false));
        anyComputer_ = anyComputer_ || computer;
        humans += computer ? 0 : 1;
    }
    severalHumans_ = humans > 1;
    chosen_ = ChooseSettingSet(ReadSetChoiceInput());
    optionRows_ = ChooseOptionRows(match.gameKind, match.playContext);
    backAllowed_ = online_ == nullptr;
    if (match.playContext == Gumo::kContextStory) page_ = kPageAdventure;
}

uint32_t OutgameObjGameSetting::SeatCount() const {
    const uint32_t count = eightPlayer_ ? GetGameSetting8P()->playerCount : GetGameState()->playerCount;
    const uint32_t seats = eightPlayer_ ? kMaxPlayers : kSetupSeats;
    return count < seats ? count : seats;
}

TransferContext OutgameObjGameSetting::Transfer() {
    const GameState::MatchSettings& match = *GetGameState();
    return TransferContext{chosen_.setId, &chosen_.items, match.gameKind, match.playContext, match.playerCount};
}

void OutgameObjGameSetting::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(); }

void OutgameObjGameSetting::Step() {
    if (!StepOnlineBefore()) return;
    UpdateControls();
    if (go_ != 0 && !onlineStep3_) {
        if (online_ == nullptr || online_->WaitSyncStep(kSyncStepGo)) onlineStep3_ = true;
    }
    RunState();
    SendShared();
}

bool OutgameObjGameSetting::StepOnlineBefore() {
    if (online_ == nullptr) return true;
    if (fading_) {
        online_->SetWaitingState(1);
        if (++waitCounter_ > kWaitTimeoutFrames) online_->NotifyTimeout();
        if (!online_->IsShareDataReady()) return false;
    } else {
        online_->SetWaitingState(0);
    }
    if (!onlineStep2_) {
        if (!online_->WaitSyncStep(kSyncStepShared)) return false;
        onlineStep2_ = true;
    }
    if (!onlineStep3_) ReceiveShared();
    return true;
}

void OutgameObjGameSetting::ReceiveShared() {
    const int32_t own = online_->GetOwnSlot();
    const int32_t host = online_->GetHostSlot();
    const bool localHost = online_->IsHost();
    // Only the seats of the match have setups: a slot past them would land on another seat's.
    for (uint32_t slot = 0; slot < online_->GetSlotCount() && slot < SeatCount(); ++slot) {
        if (static_cast<int32_t>(slot) == own) continue;
        const uint8_t* record = online_->GetShareRecord(static_cast<int32_t>(slot));
        if (record == nullptr) continue;
        const MemberShare share = ReadShareRecord(record, static_cast<int32_t>(slot) == host, localHost, chosen_.items);
        GameState::PlayerSetup setup = *SetupOf(slot, eightPlayer_);
        SetHandicap(&setup, share.handicap);
        StoreSetup(slot, eightPlayer_, setup);
        readyMask_ = static_cast<uint8_t>(share.ready ? readyMask_ | (1u << slot) : readyMask_ & ~(1u << slot));
        if (!share.fromHost) continue;
        if (share.values != values_) {
            values_ = share.values;
            StoreSettingValues(Transfer(), values_);
        }
        sharedValues_ = share.values;
        if (share.go) go_ = 1;
    }
}

void OutgameObjGameSetting::SendShared() {
    if (online_ == nullptr) return;
    waitCounter_ = 0;
    if (state_ >= kStateLeave) return;
    const int32_t own = online_->GetOwnSlot();
    if (own < 0 || own >= static_cast<int32_t>(SeatCount())) return;
    const bool ready = ((readyMask_ >> own) & 1u) != 0;
    const uint8_t handicap = GetHandicap(*SetupOf(static_cast<uint32_t>(own), eightPlayer_));
    WriteShareRecord(online_->IsHost(), handicap, ready, go_ != 0, sharedValues_, online_->GetLocalShareRecord());
}

void OutgameObjGameSetting::RunState() {
    switch (state_) {
        case kStateLoad: StepLoad(); break;
        case kStateBuild:
            BuildLayout();
            timer_ = 0;
            state_ = kStatePageIn;
            break;
        case kStatePageIn:
            PageIn();
            state_ = kStatePageShow;
            break;
        case kStatePageShow:
            PageShow();
            timer_ = kSettleFrames;
            state_ = kStateSettle;
            break;
        case kStateSettle: {
            if (timer_ > 0) --timer_;
            const float brightness = services_->GetBrightness();
            const bool faded = services_->StepToNormal(kFadeFrames) ||
                               (brightness >= -kSettledBrightness && brightness <= kSettledBrightness);
            if (timer_ == 0 && faded) {
                fading_ = false;
                state_ = kStateInput;
            }
            break;
        }
        case kStateInput: PageInput(); break;
        case kStatePageOut:
            if (timer_ > 0) {
                --timer_;
                break;
            }
            PageOut();
            timer_ = kPageOutFrames;
            state_ = kStateSwitch;
            break;
        case kStateSwitch: StepSwitch(); break;
        case kStateLeave: StepLeave(); break;
        case kStateFade: StepFade(); break;
        default: break;
    }
}

void OutgameObjGameSetting::StepLoad() {
    const GameState::MatchSettings& match = *GetGameState();
    Gumo::P2P::StageChoice choice;
    choice.playContext = match.playContext;
    choice.gameKind = match.gameKind;
    GameKindSelection* record = GetRuleSettingsOfGameKind(match.gameKind);
    choice.hasRuleRecord = record != nullptr;
    if (record != nullptr) {
        choice.randomStage = (record->stageChoice & 1u) != 0;
        choice.fixedStage = record->defaultStage;
    }
    choice.randomIndex = &PickBelow;
    std::vector<int32_t> ids(lists_.backgrounds.begin(), lists_.backgrounds.end());
    Gumo::P2P::StageList list;
    list.count = static_cast<uint8_t>(ids.size());
    list.ids = ids.data();
    stage_ = Gumo::P2P::ChooseStageBackground(list, choice);
    if (record != nullptr) {
        if (choice.randomStage) {
            record->chosenStage = static_cast<uint16_t>(stage_);
        } else {
            options_.index[kCategoryBackground] = OptionListIndexOf(lists_, kCategoryBackground, stage_);
        }
        StartPresentation(record);
    }
    if (services_->DrawsScreen() && stage_ >= 0) {
        screenTask_ = new TaskBase(kTaskGroup, nullptr);
        background_ = new Gumo::P2P::PreGameSettingBg(screenTask_, static_cast<uint8_t>(stage_));
    }
    state_ = kStateBuild;
}

void OutgameObjGameSetting::StartPresentation(GameKindSelection* record) {
    constexpr uint32_t kStoryTuneEntry = 2;
    constexpr uint8_t kRandomBlobSkinBit = 1u << 1;
    constexpr uint8_t kRandomFourBlockSkinBit = 1u << 2;
    const GameState::MatchSettings& match = *GetGameState();
    if (match.playContext == Gumo::kContextStory) {
        services_->PlayTune(GetCharacterIdAt(kStoryTuneEntry));
        return;
    }
    const PresentationTune tune = ChoosePresentationTune(*record, match.gameKind, lists_, record->chosenBgm);
    if (tune.characterId >= 0) services_->PlayTune(tune.characterId);
    if (!tune.random) {
        options_.index[kCategoryMusic] = tune.musicIndex;
        if (tune.characterId >= 0) record->defaultBgm = static_cast<uint32_t>(tune.characterId);
    }
    // Random skins are drawn again for every visit.
    if ((record->stageChoice & kRandomBlobSkinBit) != 0 && !lists_.blobSkins.empty()) {
        record->chosenGumoSkin = static_cast<uint16_t>(lists_.blobSkins[PickBelow(static_cast<uint32_t>(lists_.blobSkins.size()))]);
    }
    if ((record->stageChoice & kRandomFourBlockSkinBit) != 0 && !lists_.fourBlockSkins.empty()) {
        record->chosenKlotanSkin =
            static_cast<uint16_t>(lists_.fourBlockSkins[PickBelow(static_cast<uint32_t>(lists_.fourBlockSkins.size()))]);
    }
}

void OutgameObjGameSetting::StepSwitch() {
    if (timer_ > 0) {
        --timer_;
        return;
    }
    state_ = kStatePageIn;
    switch (page_) {
        case kPageMain:
        case kPageMainAfterHandicap:
            if (mainChoice_ == kChoiceStart) {
                ApplyLeavingTricks();
                ChooseMatchScene();
                go_ = 1;
                state_ = kStateLeave;
            } else if (mainChoice_ == kChoiceBack) {
                nextScene_ = kGoBackScene;
                go_ = 1;
                state_ = kStateLeave;
            } else {
                page_ = mainChoice_;
            }
            break;
        case kPageRules:
        case kPageOptions: page_ = kPageMain; break;
        case kPageHandicap: page_ = kPageMainAfterHandicap; break;
        case kPageAdventure:
            ChooseMatchScene();
            go_ = 1;
            state_ = kStateLeave;
            break;
        case kPageReady:
            if (mainChoice_ == kChoiceStart) {
                ChooseMatchScene();
                state_ = kStateLeave;
            } else {
                page_ = kPageMainAfterHandicap;
            }
            break;
        default: break;
    }
}

void OutgameObjGameSetting::StepLeave() {
    if (online_ != nullptr && !onlineStep3_) return;
    services_->FadeOutBgm(kFadeFrames);
    if (saveChanged_) (void)services_->WriteMainSave();
    state_ = kStateFade;
}

void OutgameObjGameSetting::StepFade() {
    const float brightness = services_->GetBrightness();
    if (brightness < -kSettledBrightness || brightness > kSettledBrightness) fading_ = true;
    const bool back = nextScene_ == kGoBackScene;
    const bool done = back ? services_->StepToBlack(kFadeFrames) : services_->StepToWhite(kFadeFrames);
    if (!done) return;
    fading_ = true;
    const GameState::MatchSettings& match = *GetGameState();
    const uint32_t scene = back ? ChooseBackSceneId(match.playContext, match.gameKind) : nextScene_;
    services_->ChangeScene(scene);
    state_ = kStateDone;
}

void OutgameObjGameSetting::ChooseMatchScene() {
    GameState::MatchSettings match = *GetGameState();
    const MatchSceneChoice choice = ChooseMatchSceneId(match.playContext, match.gameKind, match.playerCount);
    if (choice.fixTwoPlayers) {
        match.playerCount = 2;
        SetMatchSettings(&match);
    }
    nextScene_ = choice.scene;
}

void OutgameObjGameSetting::Cue(const char* cue) { services_->PlaySe(cue); }

OutgameObjGameSetting::FrameInput OutgameObjGameSetting::ReadInput() {
    CommonInput& input = services_->Input();
    FrameInput frame;
    frame.active.newlyPressed = input.GetTrigger(0);
    frame.active.pressedOrRepeated = input.GetRepeat(0);
    for (uint32_t p = 0; p < kMaxPlayers; ++p) {
        frame.perPlayer[p].newlyPressed = input.GetTrigger(p);
        frame.perPlayer[p].pressedOrRepeated = input.GetRepeat(p);
    }
    return frame;
}

bool OutgameObjGameSetting::DispatchMessage(rk::fnd::Message& message) {
    switch (message.GetId()) {
        case MsgObjReturnTellButtonWasTouched::kId: backRequested_ = true; return true;
        case rk::ui::UIPointerMessage::kEntered:
        case rk::ui::UIPointerMessage::kTapped:
        case rk::ui::UIPointerMessage::kLeft:
            OnPointer(message.GetId(), static_cast<const rk::ui::UIPointerMessage&>(message).GetKindId());
            return true;
        default: return rk::game::GameObject::DispatchMessage(message);
    }
}

// --- Layout ---------------------------------------------------------------------------------

void OutgameObjGameSetting::BuildLayout() {
    if (screenTask_ == nullptr && services_->DrawsScreen()) screenTask_ = new TaskBase(kTaskGroup, nullptr);
    commonLayout_ = std::make_unique<LegacyLayout>();
    playerLayout_ = std::make_unique<LegacyLayout>();
    if (screenTask_ != nullptr && commonLayout_->Create(screenTask_, GetManager(), kCommonProject, "")) {
        commonLayout_->GetPlayer()->SetPriority(kCommonPriority);
    }
    if (screenTask_ != nullptr && playerLayout_->Create(screenTask_, GetManager(), PlayerCountProject(layoutKind_), "")) {
        playerLayout_->GetPlayer()->SetPriority(kPlayerPriority);
    }
    BindControls();
    if (collider_ == nullptr) collider_ = menu_layers::MakeCollider(this);
    playerPanel_.SetLayoutKind(layoutKind_);
    const GameState::MatchSettings& match = *GetGameState();
    const uint32_t players = eightPlayer_ ? GetGameSetting8P()->playerCount : match.playerCount;
    for (uint32_t p = 0; p < kMaxPlayers; ++p) {
        const bool present = p < players;
        playerPanel_.ShowPlayer(p, present);
        if (!present) {
            playerPanel_.ShowHandSet(p, false);
            playerPanel_.SetDifficulty(p, false, 0);
            playerPanel_.ShowRuleSide(p);
            continue;
        }
        const GameState::PlayerSetup& setup = *SetupOf(p, eightPlayer_);
        playerPanel_.SetHandicapLevel(p, GetHandicap(setup));
        playerPanel_.ShowHandSet(p, true);
        playerPanel_.SetColorIcon(p, false);
        const bool styleless = match.gameKind == Gumo::kKindSwap ||
                               (match.gameKind >= Gumo::kKindMixed7 && match.gameKind <= Gumo::kKindMixedActive);
        playerPanel_.SetStyle(p, styleless ? -1 : (PlaysFourBlock(setup) ? 1 : 0));
        const int32_t team = GetTeam(setup);
        if (team != 0) playerPanel_.SetTeam(p, team - 1);
        if (setup.characterId != kNoCharacter) {
            playerPanel_.SetCharacterName(p, Numbered("chara_name_%02u", setup.characterId).c_str());
        }
        playerPanel_.SetCharacterPicture(p, setup.characterId);
    }
    ShowPlayerLabels(players);
    ShowControlTypes(players);
    if (match.playContext == Gumo::kContextStory && match.gameKind == kSkillBattleKind) playerPanel_.SetColorSet();
    mainSet_.SetLayoutPosition(layoutKind_);
    const AdventureStageLookups* story = GetAdventureStageLookups();
    const bool storyName = match.playContext == Gumo::kContextStory && story != nullptr && story->modeNameKey != nullptr;
    mainSet_.SetModeName(storyName ? story->modeNameKey(match.gameKind) : ModeNameKey(match.gameKind));
    ruleSets_[0].SetModeName(ModeNameKey(match.gameKind));
    optionSets_[0].SetModeName(ModeNameKey(match.gameKind));
    // The players who have the filter on light their icons.
    if (ColorUniversalManager* colours = ColorUniversalManager::GetInstance()) colours->ApplyToDisplays();
}

// In a layout of several players each card names its player: computers by their number
// counted from 1, people by their seat; the one person among computers, and every card of
// the one-player layout, get the plain label. Name frames show only where people meet: with
// several people, or in a layout of several players without computers.
void OutgameObjGameSetting::ShowPlayerLabels(uint32_t players) {
    uint32_t humans = 0;
    uint32_t computers = 0;
    for (uint32_t p = 0; p < players && p < kMaxPlayers; ++p) {
        if (IsComputer(*SetupOf(p, eightPlayer_))) {
            ++computers;
        } else {
            ++humans;
        }
    }
    uint32_t computerNumber = 0;
    for (uint32_t p = 0; p < players && p < kMaxPlayers; ++p) {
        const bool computer = IsComputer(*SetupOf(p, eightPlayer_));
        if (layoutKind_ != 0 && computer) {
            playerPanel_.SetComputerNumber(p, ++computerNumber);
        } else if (layoutKind_ != 0 && !(humans == 1 && computers > 0)) {
            playerPanel_.SetPlayerNumber(p);
        } else {
            playerPanel_.SetPlayerNumberSub(p);
        }
        const bool named = humans > 1 || (computers == 0 && layoutKind_ != 0);
        playerPanel_.ShowUserName(p, named);
        playerPanel_.ShowNameFrame(p, named);
        if (named) playerPanel_.SetUserName(p, *SetupOf(p, eightPlayer_));
    }
}

// Each person's control type shows where people choose one for a versus game; beside another
// person a keyboard player's does not (their keys are their own). The play style and the
// control type then share their row of the card.
void OutgameObjGameSetting::ShowControlTypes(uint32_t players) {
    const int32_t context = GetGameState()->playContext;
    const bool contextShows = context == Gumo::kContextVersus || context == Gumo::kContextTournament ||
                              context == Gumo::kContextSpecialRules;
    uint32_t humans = 0;
    for (uint32_t p = 0; p < players && p < kMaxPlayers; ++p) humans += IsComputer(*SetupOf(p, eightPlayer_)) ? 0 : 1;
    for (uint32_t p = 0; p < players && p < kMaxPlayers; ++p) {
        const GameState::PlayerSetup& setup = *SetupOf(p, eightPlayer_);
        const bool keyboardBesideOthers =
            humans >= 2 && !eightPlayer_ && Input::IsPlayerUsingKeyboard(static_cast<int32_t>(p));
        const bool shown = contextShows && !IsComputer(setup) && !keyboardBesideOthers;
        playerPanel_.SetDifficulty(p, shown, GetControlType(setup));
        playerPanel_.ShowRuleSide(p);
    }
}

void OutgameObjGameSetting::BindControls() {
    struct Row {
        uint8_t project;
        const char* layer;
        int8_t copyOf;  // -1: the layer itself
    };
    static constexpr Row kRows[kControlCount] = {
        {0, "top_btn_start", -1},  {0, "top_btn_handset", -1}, {0, "top_btn_gameset", -1}, {0, "top_btn_picset", -1},
        {0, "pos_top", -1},        {0, "top_set", -1},         {0, "top_set", 5},          {0, "top_set", 5},
        {0, "top_set", 5},         {0, "top_set", 5},          {0, "top_set", 5},          {0, "top_set", 5},
        {0, "top_set", 5},         {0, "top_set", 5},          {0, "top_advset", -1},      {0, "top_new_rule", -1},
        {0, "pos_handset", -1},    {0, "handset_1p_2p", -1},   {0, "handset_1p_2p", 17},   {0, "handset_2p_3p_4p", -1},
        {0, "handset_2p_3p_4p", 19}, {0, "handset_8p", -1},    {0, "handset_8p", 21},      {0, "handset_8p", 21},
        {0, "handset_8p", 21},     {0, "handset_8p", 21},      {0, "handset_8p", 21},      {0, "handset_8p", 21},
        {0, "handset_8p", 21},     {0, "handset_arrow", -1},   {0, "handset_arrow", 29},   {0, "handset_arrow", 29},
        {0, "handset_arrow", 29},  {0, "handset_arrow", 29},   {0, "handset_arrow", 29},   {0, "handset_arrow", 29},
        {0, "handset_arrow", 29},  {0, "handset_arrow", 29},   {0, "handset_arrow", 29},   {0, "handset_arrow", 29},
        {0, "handset_arrow", 29},  {0, "pos_gameset", -1},     {0, "pos_gameset", -1},     {0, "gameset_set", -1},
        {0, "gameset_set", 43},    {0, "gameset_set", 43},     {0, "gameset_set", 43},     {0, "gameset_set", 43},
        {0, "gameset_set", 43},    {0, "gameset_set", 43},     {0, "gameset_set", 43},     {0, "gameset_set", 43},
        {0, "gamepicset_arrow", -1}, {0, "gamepicset_btn", -1}, {0, "gameset_btn_reset", -1}, {0, "pos_picset", -1},
        {0, "pos_picset", -1},     {0, "picset_set", -1},      {0, "picset_set", 57},      {0, "picset_set", 57},
        {0, "picset_set", 57},     {0, "picset_set", 57},      {1, "chara_info", -1},      {1, "mark_ok", -1},
        {1, "mark_ok", 63},        {1, "mark_ok", 63},         {1, "mark_ok", 63},         {1, "mark_ok", 63},
        {1, "mark_ok", 63},        {1, "mark_ok", 63},         {1, "mark_ok", 63},
    };
    std::array<OrvaniteLayerRef, kControlCount> layers{};
    for (uint32_t row = 0; row < kControlCount; ++row) {
        const Row& entry = kRows[row];
        LegacyLayout* layout = entry.project == 0 ? commonLayout_.get() : playerLayout_.get();
        OrvaniteScenePlayer* player = layout != nullptr ? layout->GetPlayer() : nullptr;
        if (player == nullptr) continue;
        if (entry.copyOf < 0) {
            layers[row] = player->GetLayer(entry.layer);
        } else if (!layers[static_cast<uint32_t>(entry.copyOf)].IsNull()) {
            char name[64];
            std::snprintf(name, sizeof(name), "%s_%u", entry.layer, row);
            layers[row] = OrvaniteLayerRef::Instantiate(layers[static_cast<uint32_t>(entry.copyOf)], true, name);
        }
        controls_[row]->Bind(layers[row], entry.project);
    }
    MakeCompositions();
    for (PreGameSetting::LayerControlBase* control : controls_) {
        control->SetVisible(false);
        control->SetFlag(0);
        control->BindTexts(&castTexts_);
    }
}

void OutgameObjGameSetting::MakeCompositions() {
    ReleaseCompositions();
    const std::array<const LegacyLayout*, 2> layouts = {commonLayout_.get(), playerLayout_.get()};
    for (size_t i = 0; i < layouts.size(); ++i) {
        Orvanite::Project* project = layouts[i] != nullptr ? layouts[i]->GetProject() : nullptr;
        if (project == nullptr) continue;
        auto* composition =
            static_cast<rk::ui::GOCUIComposition*>(CreateComponent(rk::ui::GOCUIComposition::GetStaticClass()));
        if (composition == nullptr) continue;
        composition->Setup(rk::ui::GOCUIComposition::SetupDesc{});
        AddComponent(composition);
        composition->BuildElements(project);
        composition->StartElements();
        compositions_[i] = composition;
        castTexts_.Collect(composition);
    }
}

void OutgameObjGameSetting::ReleaseCompositions() {
    castTexts_.Clear();
    for (rk::ui::GOCUIComposition*& composition : compositions_) {
        if (composition != nullptr) composition->Clear();
        composition = nullptr;
    }
}

void OutgameObjGameSetting::UpdateControls() {
    for (LayerControlBase* control : controls_) control->Update();
}

}  // namespace app::ui
