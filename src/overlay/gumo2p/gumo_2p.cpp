#include "src/overlay/gumo2p/gumo_2p.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/resource/resource/res_reflection.h"
#include "engine/resource/resource/resource_manager.h"

#include "src/game/match/netplay/net_play.h"
#include "src/network/matching/base_matching.h"
#include "src/game/param/parameter_file_check.h"
#include "src/game/param/ui_ability_duel_param.h"
#include "src/game/klogumo_match/manager/klogumo_manager.h"

#include "src/game/match/main/main_services.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/manager_match_link.h"
#include "src/game/match/replay/replay_links.h"
#include "src/game/match/replay/replay_player.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/mode/game_mode_factory.h"
#include "src/game/mode/match_sound.h"
#include "src/game/mode/gumo_game_mode.h"
#include "src/game/mode/mode_context.h"
#include "src/overlay/gumo2p/disable_button_obj.h"
#include "src/game/rules/game_kind.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/skin_buffer.h"
#include "src/graphic/draw_list.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/bg/bg_2p.h"
#include "src/overlay/gumo2p/effect/effect_2p.h"
#include "src/overlay/gumo2p/effect/gumo2p_fever_mode.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/game/gumo/ingame_messages.h"
#include "src/overlay/gumo2p/gumo2p_result_manager.h"
#include "src/overlay/gumo2p/field/klotan_scene_displays.h"
#include "src/overlay/gumo2p/field/link_level_2p.h"
#include "src/overlay/gumo2p/match_field_layout.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/gumo2p/mixed_scene_displays.h"
#include "src/overlay/gumo2p/mixed_scene_maker.h"
#include "src/overlay/gumo2p/field/named_texture.h"
#include "src/overlay/gumo2p/watching_list_port_2p.h"
#include "src/overlay/gumo2p/bg/stage_bg.h"
#include "src/overlay/gumo2p/hud/win_star_sprite_view.h"
#include "src/ui/outgame_context.h"
#include "src/ui/outgameobject/trick_disp.h"

namespace Gumo::P2P {
namespace {
constexpr uint8_t kMaxRecordedPlayers = 4;

// Matches that keep no replay: online versus, demonstrations, lessons, more than four
// players, the boss and team skill battles and the first two mixed kinds.
bool IsRecordedMatch(const GameState::MatchSettings& settings) {
    const int32_t context = settings.playContext;
    if (context == kContextTeamBattle || context == kContextDemo || context == kContextLesson) return false;
    if (settings.playerCount > kMaxRecordedPlayers) return false;
    const int32_t kind = settings.gameKind;
    return kind != kKindSkillBattleBoss && kind != kKindMixed7 && kind != kKindMixed8;
}

// The draw lists' depth bands: priorities [kDepthBoundaries[i], kDepthBoundaries[i + 1]) take
// the base depth (entry 0) plus entry i + 1; the last two bands sit in front of everything.
constexpr std::array<int16_t, cGumo2P::kDrawDepthCount> kDrawDepthTable = {0,  -20, 0,  15, 16, 19, 24, 24,
                                                                          0,  0,   25, 27, 28, 40, 60};
constexpr uint32_t kDepthBoundaries[] = {2, 11, 21, 31, 41, 51, 53, 56, 61, 62, 76, 81, 91, 121};
constexpr uint32_t kDepthBandCount = 13;
constexpr uint32_t kTopBandFirst = 120;
constexpr uint32_t kTopBandLast = 127;
constexpr uint32_t kPriorityEnd = 128;
constexpr uint32_t kDepthCompareAlways = 1;
constexpr uint16_t kSetupSeatOutFlag = 0x200;
// The setup's option bit: the character speaks in its costume's voice.
constexpr uint16_t kVoiceVariantBit = 0x8000;
constexpr uint16_t kSetupCostumeBit = 0x8000;
constexpr uint8_t kNoCharacter = 255;
constexpr int32_t kDefaultFrameColour = -1;
constexpr const char* kFieldOverlayTexture = "field_well";
constexpr const char* kAbilityUiParamName = "ability_ui_param";
// A skill-battle team member without a character.
constexpr uint8_t kNoSkillCharacter = 255;
constexpr const char* kNextMask2P = "next_mask_2p";
constexpr const char* kNextMask4P = "next_mask_4p";
constexpr uint32_t kResultDecideMask = 0x9;
// The action log's toggle: the left trigger of the pointer player's pad or the keyboard's R.
constexpr uint32_t kActionLogToggleButton = 0x4000;
constexpr uint32_t kActionLogToggleKey = 0x13;

}  // namespace

cGumo2P::cGumo2P(TaskBase* parent, rk::game::GameManager* gameManager)
    : ScenePort2P(parent, gameManager), matchContext_(&MatchContext::Current()) {
    LoadGameKindPackages();
    // The menus' stage list comes with the selection lists of the displays; without one a
    // random choice falls to the first stage the list lookup answers.
    ChooseStage(nullptr);
    CreateReplayObjects();
    drawDepths_ = kDrawDepthTable;
    // The game modes sit below the scene: they make the disabled-button marks through it.
    ModeContext::Current().disableButtonMaker = &cDisableButtonObj::Make;
}

cGumo2P::~cGumo2P() {
    // The log lets go of the recorder it listens to before the recorder goes.
    matchContext_->actionLog.reset();
    // The manager, the mode and the effect are tasks and works under the scene and die with
    // it (the child tasks are deleted first). The recorder and the player are works of the
    // scene too; their links go first so that nothing reaches them through the current
    // instances while they are deleted.
    recordLinks_.reset();
    playerLinks_.reset();
    if (record_ != nullptr) record_->SetSaveDialog(nullptr);
    if (player_ != nullptr) player_->SetSaveDialog(nullptr);
    matchLink_.reset();
    ReleaseSpectatorList();
    background_.KillAndReset();
    fieldLayout_.reset();
    cutIns_.reset();
    ReleaseAbilityHud();
    mixedDisplays_.reset();
    klotanDisplays_.reset();
    SetManagerPort(nullptr);
    CloseResult();
    matchEndFade_.Reset();
    for (TaskRef& field : fields_) field.Reset();
    for (uint32_t slot = 0; slot < kTextureSlots; ++slot) ClearTextureSlot(slot);
    ReleaseAbilityUiParam();
    ReleaseGameKindPackages();
    if (displays_) ClearPendingChoices();
}

void cGumo2P::LoadAbilityUiParam() {
    ReleaseAbilityUiParam();
    rk::fnd::ResourceManager* resources = rk::fnd::ResourceManager::GetInstance();
    if (resources == nullptr) return;
    const rk::fnd::ResourceTypeInfo* type = rk::fnd::ResReflection::GetTypeInfo();
    // A drawn match counts the name when the image lacks it; the rules never read it.
    rk::fnd::ManagedResource* found = displays_ ? resources->GetRequiredResource(kAbilityUiParamName, type)
                                                : resources->GetResource(kAbilityUiParamName, type);
    if (app::game::CheckedParameterData(found, app::rfl::UIAbilityDuelParam::GetRflClass()) == nullptr) return;
    abilityUiParam_ = static_cast<rk::fnd::ResReflection*>(found);
    abilityUiParam_->AddRef();
}

void cGumo2P::ReleaseAbilityUiParam() {
    if (abilityUiParam_ != nullptr) abilityUiParam_->Release();
    abilityUiParam_ = nullptr;
}

const app::rfl::UIAbilityDuelParam* cGumo2P::GetAbilityUiParam() const {
    if (abilityUiParam_ == nullptr) return nullptr;
    return static_cast<const app::rfl::UIAbilityDuelParam*>(
        abilityUiParam_->GetData(&app::rfl::UIAbilityDuelParam::GetRflClass()));
}

void cGumo2P::ClearTextureSlot(uint32_t slot) {
    if (slot >= kTextureSlots) return;
    delete textures_[slot];
    textures_[slot] = nullptr;
}

void cGumo2P::SetTextureSlot(uint32_t slot, const char* name) {
    if (slot >= kTextureSlots) return;
    ClearTextureSlot(slot);
    textures_[slot] = LoadNamedTexture(this, name);
}

Field2PBase* cGumo2P::GetField(int32_t player) const {
    if (player < 0 || static_cast<uint32_t>(player) >= kMaxFields) return nullptr;
    return static_cast<Field2PBase*>(fields_[static_cast<uint32_t>(player)].Get());
}

void cGumo2P::CreateField(uint32_t player, int32_t value) {
    if (player >= kMaxFields) return;
    Manager* manager = GetManager();
    Player::GumoPlayerBase* rules = manager != nullptr ? manager->GetPlayer(player, 2) : nullptr;
    if (rules == nullptr) return;
    // The display is a child of the rules player, so that it goes when the player goes.
    const uint8_t seat = manager->GetDisplayPosition(player);
    Field2PBase* field = CreateMixedField(rules, player, seat, false);
    if (field == nullptr && rules->IsGumoPlayer()) {
        const int32_t kind = GetGameState()->gameKind;
        const BlobFieldMaker maker = !displays_             ? nullptr
                                     : kind == kKindSwap  ? CurrentMatchPartMakers().swapBlobField
                                     : kind == kKindParty ? CurrentMatchPartMakers().partyBlobField
                                                          : nullptr;
        if (maker != nullptr) {
            field = maker(rules, player, seat, value);
        } else {
            field = new GumoField2P(rules, player, seat, value);
            if (field != nullptr) field->Setup();
        }
    } else if (field == nullptr) {
        field = CreateKlotanField(rules, player, seat, value, false);
    }
    if (field == nullptr) return;
    SetFieldReference(player, field);
}

Field2PBase* cGumo2P::CreateKlotanField(TaskBase* parent, uint32_t player, uint8_t seat, int32_t value, bool fourFields) {
    return klotanDisplays_ != nullptr ? klotanDisplays_->CreateField(parent, player, seat, value, fourFields) : nullptr;
}

Field2PBase* cGumo2P::CreateMixedField(TaskBase* parent, uint32_t player, uint8_t seat, bool fourFields) {
    return mixedDisplays_ != nullptr ? mixedDisplays_->CreateField(parent, player, seat, fourFields) : nullptr;
}

void cGumo2P::SetFieldReference(uint32_t player, Field2PBase* field) {
    if (player >= kMaxFields) return;
    fields_[player].Set(field);
    // A display's kept effects are made with the display, not in play.
    Effect2PBase* effect = Effect2PBase::GetInstance();
    if (effect != nullptr && field != nullptr) effect->PrepareKeptEffects(static_cast<uint8_t>(player), field);
}

void cGumo2P::DestroyField(uint32_t player) {
    if (player < kMaxFields) fields_[player].KillAndReset();
}

void cGumo2P::CreateFields() {
    for (uint32_t p = 0; p < kMaxFields; ++p) {
        DestroyField(p);
        CreateField(p, kDefaultFrameColour);
    }
}

void cGumo2P::BeginGame() {
    Main::Base::BeginGame();
    if (effect_ != nullptr) effect_->Reset();
    if (!displays_) return;
    BeginWinStars();
    ApplyDrawDepths();
    LoadGumoSkin();
    LoadBlockSkin();
    ApplyStageBgm();
    if (klotanDisplays_ != nullptr) klotanDisplays_->BeginGame();
    if (mixedDisplays_ != nullptr) mixedDisplays_->BeginGame();
    SetTextureSlot(kSlotFieldOverlay, kFieldOverlayTexture);
    const GameState::MatchSettings* settings = GetGameState();
    for (uint32_t p = 0; p < kMaxFields && p < settings->playerCount; ++p) LoadFieldBackground(p);
}

void cGumo2P::EndGame() {
    Main::Base::EndGame();
    ClearTextureSlot(kSlotNextMask);
}

void cGumo2P::Restart() {
    if (ActionLog* log = GetActionLog()) {
        log->Reset();
        log->AutoOpen();
    }
    if (!displays_) return;
    RequestRestartBgm();
    CreateFields();
    CreateFieldLayout();
    CreateCutIns();
    CreateAbilityHud();
}

// Every game starts with its layout as a new one: the last game's, started again where it
// can be, else one made for the game. It is told at once whether the rules let the players
// hold a piece.
void cGumo2P::CreateFieldLayout() {
    if (fieldLayout_ == nullptr || !fieldLayout_->StartAgain()) MakeNewFieldLayout();
    const Manager* manager = GetManager();
    if (fieldLayout_ == nullptr || manager == nullptr) return;
    const bool holdEnabled = (manager->GetRuleBlock()->flags & GameMode::kRuleNoKlotanHold) == 0;
    fieldLayout_->OnMessage(app::ui::fieldlayout::MsgFieldLayoutUpdateHold{holdEnabled ? uint8_t{1} : uint8_t{0}, -1}.Pack());
}

void cGumo2P::MakeNewFieldLayout() {
    fieldLayout_.reset();
    const MatchPartMakers& makers = CurrentMatchPartMakers();
    if (makers.fieldLayout == nullptr) return;
    const GameState::MatchSettings* settings = GetGameState();
    fieldLayout_ = makers.fieldLayout(this, makers.uiGame, static_cast<uint32_t>(settings->gameKind),
                                      static_cast<uint32_t>(settings->playerCount));
}

// Every game gets its cut-ins afresh, with the seats' characters and sides of that game.
void cGumo2P::CreateCutIns() {
    cutIns_.reset();
    const MatchPartMakers& makers = CurrentMatchPartMakers();
    Manager* manager = GetManager();
    if (makers.cutIns == nullptr || manager == nullptr) return;
    const GameState::MatchSettings* settings = GetGameState();
    MatchCutInSetup setup;
    setup.gameKind = settings->gameKind;
    setup.playerCount = static_cast<uint32_t>(settings->playerCount);
    for (uint32_t p = 0; p < MatchCutInSetup::kSeats && p < setup.playerCount; ++p) setup.seats[p] = MakeCutInSeat(p);
    cutIns_ = makers.cutIns(this, makers.uiGame, setup);
}

// The seat as its set-up and the rules player in it have it now.
MatchCutInSeat cGumo2P::MakeCutInSeat(uint32_t player) const {
    MatchCutInSeat seat;
    const Manager* manager = GetManager();
    const GameState::PlayerSetup* setup = Main::Base::GetPlayerSetup(player);
    if (setup != nullptr) seat.character = setup->characterId;
    if (setup != nullptr) seat.voiceVariant = (setup->klotLevel & kVoiceVariantBit) != 0;
    seat.displayIndex = manager != nullptr ? manager->GetDisplayPosition(player) : static_cast<uint8_t>(player);
    const Player::GumoPlayerBase* rules = manager != nullptr ? manager->GetPlayerRaw(player) : nullptr;
    seat.klotan = rules != nullptr && !rules->IsGumoPlayer();
    return seat;
}

// The newcomer's rules player is not made yet (the leaving one may still be in the seat): it
// plays by the rules its set-up names.
void cGumo2P::LoadCutIns(uint32_t player) {
    if (cutIns_ == nullptr || player >= MatchCutInSetup::kSeats) return;
    MatchCutInSeat seat = MakeCutInSeat(player);
    const GameState::PlayerSetup* setup = Main::Base::GetPlayerSetup(player);
    seat.klotan = setup != nullptr && (setup->klotLevel & GameState::PlayerSetup::kFourBlockRulesBit) != 0;
    cutIns_->LoadSeat(player, seat);
}

void cGumo2P::ReleasePlayerCutIn(uint32_t player) {
    if (cutIns_ != nullptr) cutIns_->ReleasePlayer(player);
}

void cGumo2P::SetFieldSpotLight(uint32_t player, bool on, uint32_t frames) const {
    if (auto* display = dynamic_cast<GumoField2P*>(GetField(static_cast<int32_t>(player)))) {
        display->SetSpotLight(on, static_cast<int32_t>(frames));
    }
}

// Every game of a skill battle gets its HUD afresh, told the sides of that game; the battle's
// announcements go to it while it lives.
void cGumo2P::CreateAbilityHud() {
    ReleaseAbilityHud();
    const GameState::MatchSettings* settings = GetGameState();
    if (settings->gameKind != kKindSkillBattle && settings->gameKind != kKindSkillBattleBoss) return;
    const MatchPartMakers& makers = CurrentMatchPartMakers();
    Manager* manager = GetManager();
    GameMode::AbilityMode* mode = GameMode::AbilityMode::GetCurrent();
    if (makers.abilityHud == nullptr || manager == nullptr || mode == nullptr) return;
    MatchAbilityHudSetup setup;
    setup.gameKind = settings->gameKind;
    setup.playerCount = static_cast<uint32_t>(settings->playerCount);
    setup.param = GetAbilityUiParam();
    for (uint32_t p = 0; p < MatchAbilityHudSetup::kSides && p < setup.playerCount; ++p) {
        MatchAbilityHudSide& side = setup.sides[p];
        side.displayIndex = static_cast<uint8_t>(manager->GetDisplayPosition(p) & 1u);
        const Player::GumoPlayerBase* rules = manager->GetPlayerRaw(p);
        side.klotan = rules != nullptr && !rules->IsGumoPlayer();
        // A team with an empty member has no skills to show.
        if (const GameState::PlayerSetup* player = Main::Base::GetPlayerSetup(p)) {
            for (uint32_t m = 0; m < side.members.size(); ++m) {
                side.members[m] = player->members[m].characterId;
                if (side.members[m] == kNoSkillCharacter) side.skillLess = 1;
            }
        }
        // Online (but in the boss battle) only the local player's side shows its skill keys.
        if (settings->link == kLinkOnline && settings->gameKind != kKindSkillBattleBoss) {
            side.keyIcons = p == settings->localPlayerIndex ? 1 : 0;
        }
    }
    abilityHud_ = makers.abilityHud(this, makers.uiGame, setup);
    mode->SetNoticeSink(abilityHud_.get());
}

void cGumo2P::ReleaseAbilityHud() {
    if (abilityHud_ == nullptr) return;
    if (GameMode::AbilityMode* mode = GameMode::AbilityMode::GetCurrent()) mode->SetNoticeSink(nullptr);
    abilityHud_.reset();
}

void cGumo2P::ShowChainStepCutIn(uint32_t index, uint32_t step, uint32_t total, uint32_t attackLevel) {
    if (cutIns_ != nullptr) cutIns_->OnBlobChainStep(index, step, total, attackLevel);
}

void cGumo2P::ShowPlayerCutIn(uint32_t index, uint32_t entry) {
    if (cutIns_ != nullptr) cutIns_->ShowCutIn(index, entry);
}

void cGumo2P::ShowKlotanClearCutIn(uint32_t index, uint32_t secondCount, int32_t clearCount, uint32_t clearKind,
                                   uint32_t partyAttack) {
    if (cutIns_ != nullptr) cutIns_->OnKlotanClear(index, secondCount, clearCount, clearKind, partyAttack);
}

void cGumo2P::ReleaseCutIns() {
    if (cutIns_ != nullptr) cutIns_->ReleaseAll();
}

void cGumo2P::ShowOffsetCutIn(uint32_t index, uint32_t pending) {
    if (cutIns_ != nullptr) static_cast<void>(cutIns_->RequestOffsetCutIn(index, pending));
}

void cGumo2P::CheckOffsetCutIns() {
    if (cutIns_ != nullptr) cutIns_->CheckOffsetAttackers();
}

void cGumo2P::SendMessageToLayer(uint32_t layer, const MatchMessage& message) {
    if (fieldLayout_ != nullptr && layer == kFieldLayoutMessageLayer) fieldLayout_->OnMessage(message);
}

void cGumo2P::LoadFieldBackground(uint32_t player) {
    if (player >= kMaxFields) return;
    ClearTextureSlot(kSlotNextMask);
    ClearTextureSlot(kSlotFieldPlate + player);
    const GameState::PlayerSetup* setup = Main::Base::GetPlayerSetup(player);
    if (setup != nullptr && (setup->control & kSetupSeatOutFlag) == 0 && setup->characterId < kNoCharacter) {
        Manager* manager = GetManager();
        const uint8_t seat = manager != nullptr ? manager->GetDisplayPosition(player) : static_cast<uint8_t>(player);
        std::string key;
        if (FormatFieldBgKey(&key, setup->characterId, (seat & 1u) != 0, (setup->klotLevel & kSetupCostumeBit) != 0)) {
            SetTextureSlot(kSlotFieldPlate + player, key.c_str());
        }
    }
    LoadNextMask();
}

void cGumo2P::LoadNextMask() {
    SetTextureSlot(kSlotNextMask, GetGameState()->playerCount > 2 ? kNextMask4P : kNextMask2P);
}

void cGumo2P::ApplyDrawDepths() {
    const auto base = static_cast<float>(drawDepths_[0]);
    for (uint32_t i = 0; i < kDepthBandCount; ++i) {
        DrawList::SetPriorityDepthRange(kDepthBoundaries[i], kDepthBoundaries[i + 1], base + drawDepths_[i + 1]);
    }
    DrawList::SetPriorityDepthRange(kTopBandFirst, kTopBandLast, base + drawDepths_[kDepthBandCount]);
    DrawList::SetPriorityDepthRange(kTopBandLast, kPriorityEnd, base + drawDepths_[kDrawDepthCount - 1]);
}

void cGumo2P::SetupDrawState(bool force) {
    const bool dirty = drawStateDirty_ != 0;
    drawStateDirty_ = 0;
    if (!force && !dirty) return;
    Graphic* g = app::ui::OutgameContext::CurrentGraphic();
    if (g == nullptr) return;
    // The displays start from blended, untested, untextured white whatever the last draw left.
    g->BindTexture(nullptr);
    g->SetBlendMode(1);
    g->SetDepthState(false, false, kDepthCompareAlways);
    g->SetAlphaTest(false, 0);
    g->SetColorMask(true, true, true, true);
    g->SetColor(1.0f, 1.0f, 1.0f);
    g->SetAlpha(1.0f);
}

void cGumo2P::CreateReplayObjects() {
    const GameState::MatchSettings* settings = GetGameState();
    if (settings->link == kLinkReplayViewing) {
        player_ = new Replay::Player(this);
        if (player_ == nullptr) return;
        // The replay chosen in the list waits in the store; without one the viewer shows the
        // load error instead of playing.
        static_cast<void>(player_->LoadFromCurrent());
        playerLinks_ = std::make_unique<Replay::PlayerLinks>(player_);
        return;
    }
    if (Replay::Player::GetCurrent() != nullptr || !IsRecordedMatch(*settings)) return;
    record_ = new Replay::Record(this);
    if (record_ == nullptr) return;
    recordLinks_ = std::make_unique<Replay::RecordLinks>(record_);
}

// A drawn match asks the player before its replay is saved and says how it went.
void cGumo2P::AttachReplaySaveDialog(Replay::SaveDialog* dialog) {
    if (dialog == nullptr) return;
    if (record_ != nullptr) record_->SetSaveDialog(dialog);
    if (player_ != nullptr) player_->SetSaveDialog(dialog);
}

MatchEndFade* cGumo2P::CreateMatchEndFade(ScreenFadeSink* effect, uint8_t fadeKind) {
    auto* fade = static_cast<MatchEndFade*>(matchEndFade_.Get());
    if (fade == nullptr) {
        fade = new MatchEndFade(this, effect);
        matchEndFade_.Set(fade);
    }
    if (fade != nullptr) fade->SetFadeKind(fadeKind);
    return fade;
}

void cGumo2P::FadeOutMatchEnd() {
    if (!displays_) return;
    if (MatchEndFade* fade = CreateMatchEndFade(&screenFade_, MatchEndFade::kSceneFadeKind)) fade->StartFadeOut(true);
}

void cGumo2P::FadeInMatchEnd() {
    if (!displays_) return;
    if (MatchEndFade* fade = CreateMatchEndFade(&screenFade_, MatchEndFade::kSceneFadeKind)) fade->StartFadeIn(true);
}

void cGumo2P::DestroyMatchEndFade() { matchEndFade_.KillAndReset(); }

void cGumo2P::EffectScreenFade::SetScreenFade(uint32_t value, uint8_t priority, int32_t player) {
    if (Effect2PBase* effect = Effect2PBase::GetInstance()) effect->SetScreenFade(value, priority, player);
}

ResultWindowManager* cGumo2P::CreateResultWindowManager() {
    if (result_ == nullptr) result_ = std::make_unique<ResultWindowManager>(CurrentMatchPartMakers().resultWindows);
    return result_.get();
}

bool cGumo2P::OpenResult(uint32_t kind) {
    if (ActionLog* log = GetActionLog()) log->CloseForResult();
    if (Game::SpectatorListController* list = GetSpectatorList()) list->RequestHide();
    if (!displays_) return Main::Base::OpenResult(kind);
    const GameState::MatchSettings* settings = GetGameState();
    ResultFlowInputs inputs;
    inputs.playContext = settings->playContext;
    inputs.link = settings->link;
    inputs.gameKind = settings->gameKind;
    inputs.internetSession = relay_ != nullptr;
    Manager* manager = GetManager();
    constexpr uint32_t kMultiGamePoints = 2;
    inputs.multiGame = manager != nullptr && manager->GetWinsPerSet() >= kMultiGamePoints;
    const bool show = ResultWindowManager::ShouldShowResultWindow(false, inputs.playContext, inputs.link);
    ResultWindowManager* result = CreateResultWindowManager();
    if (manager != nullptr) result->TakeWinner(*manager);
    result->Open(inputs, !show);
    return true;
}

bool cGumo2P::IsResultFinished() {
    if (result_ == nullptr) return true;
    const Main::Services& services = Main::Services::Get();
    ResultInput input;
    input.decideRepeat = services.IsPadRepeat(services.GetCurrentPointerPad(), kResultDecideMask);
    return result_->Update(input);
}

bool cGumo2P::CloseResult() {
    if (result_ != nullptr) result_->ClosePointDisplay();
    result_.reset();
    resultResources_.ReleaseAll();
    return true;
}

cGumo2P* cGumo2P::GetInstance() { return static_cast<cGumo2P*>(Main::Base::GetCurrent()); }

rk::game::GameManager* cGumo2P::GetUiGame() const { return CurrentMatchPartMakers().uiGame; }

FieldBg2P* cGumo2P::MakeSkillBattleFieldBg(GumoField2P* field, ResTex* plate) {
    const GumoFieldBgMaker maker = CurrentMatchPartMakers().abilityBlobFieldBg;
    return maker != nullptr ? maker(field, plate) : nullptr;
}

FieldBg2P* cGumo2P::MakeBigBangFieldBg(GumoField2P* field, ResTex* plate) {
    const GumoFieldBgMaker maker = CurrentMatchPartMakers().bigBangBlobFieldBg;
    return maker != nullptr ? maker(field, plate) : nullptr;
}

Effect2P* cGumo2P::GetEffect() const { return dynamic_cast<Effect2P*>(effect_); }

Effect::Base* cGumo2P::CreateEffectManager() { return new Effect2P(this); }

Bg2P* cGumo2P::MakeBackground() { return new Bg2P(this, CurrentMatchPartMakers().stagePacks); }

GameMode::Base* cGumo2P::MakeFeverDisplays() { return new FeverMode2P(this); }

// The stage the match settings name, behind everything the match draws.
void cGumo2P::CreateBackground() {
    Bg2P* background = MakeBackground();
    if (background == nullptr) return;
    background->Setup();
    background_.Set(background);
}

void cGumo2P::Exec() {
    drawStateDirty_ = 1;
    if (effectManager_ != nullptr) effectManager_->CountDownTimers();
    Sequence();
    UpdateActionLog();
    if (fieldLayout_ != nullptr) fieldLayout_->Update();
    if (cutIns_ != nullptr) cutIns_->Update();
    if (winStarView_ != nullptr && winStarView_->TakeReady()) {
        if (winStars4_ != nullptr) {
            ShowWinStars4p();
        } else {
            ShowWinStars();
        }
    }
}

void cGumo2P::CreateMatch() {
    const GameState::MatchSettings* settings = GetGameState();
    if (IsSkillBattleKind(settings->gameKind)) LoadAbilityUiParam();
    effect_ = CreateEffectManager();
    effectManager_ = dynamic_cast<Effect2PBase*>(effect_);
    if (displays_ && effectManager_ != nullptr) effectManager_->LoadChainFontTextures();
    if (displays_) CreateBackground();
    const MatchPartMakers& makers = CurrentMatchPartMakers();
    if (displays_ && makers.klotanDisplays != nullptr) klotanDisplays_ = makers.klotanDisplays(*this);
    const bool mixed = IsMixedKind(settings->gameKind);
    if (displays_ && mixed && makers.mixedDisplays != nullptr) mixedDisplays_ = makers.mixedDisplays(*this);
    const auto gameKind = static_cast<uint32_t>(settings->gameKind);
    Manager* manager = mixed ? new KloGumo::Manager(this, gameKind, settings->playerCount, 0)
                             : new Manager(this, gameKind, settings->playerCount, 0);
    if (manager == nullptr) {
        return;
    }
    manager->SetEffect(effect_);
    manager->SetLink(this);
    // An internet match outside replay viewing speaks through the online relay.
    NetPlayPort* online = Main::Services::Get().GetNetPlayPort();
    if (online != nullptr && online->IsInternetSession() && player_ == nullptr) {
        const uint32_t relayMode = online->IsMirroredPlay() ? NetPlay::kModeMirrored : settings->playerCount > 4 ? 1 : 0;
        relay_ = new NetPlay(this, relayMode, online);
    }
    CreateActionLog();
    CreateDemoPrompt();
    CreateSpectatorDisplay();
    CreateSpectatorLeaver();
    CreateSpectatorList();
    CreateSpectatorButtonInfo();
    if (ShowsLinkLevel(settings->link)) new LinkLevel2P(this);
    CreateBattleHistory();
    CreatePlaybackSpeedOverlay();
    // A drawn fever match shows its fever displays; they only read the rules.
    const MatchModeMaker drawnMode = !displays_                                ? nullptr
                                     : settings->gameKind == kKindSwap    ? makers.swapMode
                                     : settings->gameKind == kKindParty   ? makers.partyMode
                                     : settings->gameKind == kKindBigBang ? makers.bigBangMode
                                     : settings->gameKind == kKindSkillBattle || settings->gameKind == kKindSkillBattleBoss
                                         ? makers.abilityMode
                                         : nullptr;
    mode_ = displays_ && settings->gameKind == kKindFever ? MakeFeverDisplays()
            : drawnMode != nullptr                        ? drawnMode(*this)
                                                          : nullptr;
    if (mode_ == nullptr) mode_ = GameMode::CreateGameMode(this, settings->gameKind);
    port_.Bind(manager);
    SetManagerPort(&port_);
    CreateTimeCount();
    if (record_ != nullptr || player_ != nullptr) {
        matchLink_ = std::make_unique<Replay::ManagerMatchLink>(manager);
        if (displays_) AttachReplaySaveDialog(MatchContext::Current().replaySaveDialog.get());
    }
    if (player_ != nullptr && player_->IsLoaded()) {
        // The replay was loaded before the manager existed: its wins per set and the set
        // counts of its seats are handed over now, before the first game is set up.
        const Replay::Header& header = player_->GetImage()->header;
        for (uint32_t p = 0; p < header.playerCount && p < kMaxRecordedPlayers; ++p) {
            manager->SetSetCount(p, player_->GetSetup(p).setsWon);
        }
        manager->SetWinsPerSet(header.winsPerSet.Get());
    }
}

bool cGumo2P::ShowsLinkLevel(int32_t link) const { return link == kLinkOnline; }

rk::game::GameObjectHandle cGumo2P::AddSceneObject(const rk::game::GameObjectClass* objectClass) {
    const MatchPartMakers& makers = CurrentMatchPartMakers();
    rk::game::GameManager* game = makers.uiGame != nullptr ? makers.uiGame : rk::game::GameManager::GetInstance();
    if (objectClass == nullptr || game == nullptr) return {};
    rk::game::GameObject* object = rk::game::GameObjectClass::Instantiate(objectClass);
    if (object == nullptr) return {};
    game->AddGameObject(object);
    TaskBase::AddChildObject(this, object);
    return rk::game::GameObjectHandle(object);
}

// A drawn demonstration tells the watcher how to leave it; the prompt dies with the scene.
void cGumo2P::CreateDemoPrompt() {
    if (!displays_ || GetGameState()->playContext != kContextDemo) return;
    demoPrompt_ = AddSceneObject(CurrentMatchPartMakers().demoPrompt);
}

// The watching machine sees who plays, in a room that shows its spectators so; a viewed
// replay is nobody's session.
void cGumo2P::CreateSpectatorDisplay() {
    if (!displays_ || player_ != nullptr || !IsWatchingSession() || !IsSpectatableSession()) return;
    const app::net::BaseMatching* session = SpectatorListPort2P::GetRunningSession();
    if (session == nullptr || session->GetSpectatorMode() == 0) return;
    spectatorDisplay_ = AddSceneObject(CurrentMatchPartMakers().spectatorDisplay);
}

void cGumo2P::CreateSpectatorLeaver() {
    if (!displays_ || player_ != nullptr || !IsWatchingSession()) return;
    spectatorLeaver_ = AddSceneObject(CurrentMatchPartMakers().spectatorLeaver);
}

// The guide to the spectator list goes with the list.
void cGumo2P::CreateSpectatorButtonInfo() {
    if (!displays_ || !IsSpectatableSession()) return;
    spectatorButtonInfo_ = AddSceneObject(CurrentMatchPartMakers().spectatorButtonInfo);
}

// A timed story stage between two or more players counts the match's time instead of its
// wins: no win stars are made then.
void cGumo2P::CreateTimeCount() {
    const MatchPartMakers& makers = CurrentMatchPartMakers();
    if (!displays_ || GetGameState()->playContext != kContextStory || makers.isStoryStageTimed == nullptr) return;
    const Manager* manager = GetManager();
    if (manager == nullptr || manager->GetPlayerCount() < 2 || !makers.isStoryStageTimed()) return;
    timeCount_ = AddSceneObject(makers.timeCount);
}

// A viewed replay lists the games of its match; the history is a task under the scene.
void cGumo2P::CreateBattleHistory() {
    const MatchPartMakers& makers = CurrentMatchPartMakers();
    if (!displays_ || GetGameState()->link != kLinkReplayViewing || makers.battleHistory == nullptr) return;
    rk::game::GameManager* game = makers.uiGame != nullptr ? makers.uiGame : rk::game::GameManager::GetInstance();
    if (TaskBase* history = makers.battleHistory(this, game)) battleHistory_.Set(history);
}

// A viewed replay shows its playback controls and speed over the match.
void cGumo2P::CreatePlaybackSpeedOverlay() {
    if (!displays_ || GetGameState()->link != kLinkReplayViewing) return;
    playbackSpeed_ = AddSceneObject(CurrentMatchPartMakers().playbackSpeed);
}

// A room with places for spectators lists them for the players of a drawn match; the list
// dies with the scene.
void cGumo2P::CreateSpectatorList() {
    if (!displays_ || !IsSpectatableSession()) return;
    const MatchPartMakers& makers = CurrentMatchPartMakers();
    rk::game::GameManager* game = makers.uiGame != nullptr ? makers.uiGame : rk::game::GameManager::GetInstance();
    if (game == nullptr) return;
    auto* list = static_cast<Game::SpectatorListController*>(
        rk::game::GameObjectClass::Instantiate(Game::SpectatorListController::GetStaticClass()));
    if (list == nullptr) return;
    spectatorPort_ = std::make_unique<SpectatorListPort2P>(*this);
    list->SetPort(spectatorPort_.get());
    game->AddGameObject(list);
    spectatorList_ = rk::game::GameObjectHandle(list);
    TaskBase::AddChildObject(this, list);
}

Game::SpectatorListController* cGumo2P::GetSpectatorList() const {
    return static_cast<Game::SpectatorListController*>(spectatorList_.Get());
}

// The list may outlive the scene until its game removes it: it lets go of the port first.
void cGumo2P::ReleaseSpectatorList() {
    if (Game::SpectatorListController* list = GetSpectatorList()) {
        list->SetPort(nullptr);
        list->Kill();
    }
    spectatorList_ = rk::game::GameObjectHandle();
}

// An online session keeps the match's history on screen, fed by the recorder; a viewed replay
// has none. Without displays the log keeps its rows all the same.
void cGumo2P::CreateActionLog() {
    matchContext_->actionLog.reset();
    const NetPlayPort* online = Main::Services::Get().GetNetPlayPort();
    if (online == nullptr || !online->IsInternetSession() || player_ != nullptr) return;
    const auto players = static_cast<uint32_t>(GetGameState()->playerCount);
    auto parts = std::make_shared<ActionLogParts>();
    if (displays_) parts->view = ActionLogSpriteView::Make(CurrentMatchPartMakers().uiGame, players);
    parts->log = std::make_unique<ActionLog>(players, parts->view.get());
    parts->log->Listen(record_);
    matchContext_->actionLog = std::move(parts);
}

ActionLog* cGumo2P::GetActionLog() const {
    const ActionLogParts* parts = matchContext_->actionLog.get();
    return parts != nullptr ? parts->log.get() : nullptr;
}

ActionLogSpriteView* cGumo2P::GetActionLogView() const {
    const ActionLogParts* parts = matchContext_->actionLog.get();
    return parts != nullptr ? parts->view.get() : nullptr;
}

// The toggle counts only while the game is played; the log itself runs every frame.
void cGumo2P::UpdateActionLog() {
    ActionLog* log = GetActionLog();
    if (log == nullptr) return;
    if (ActionLogSpriteView* view = GetActionLogView()) view->Refresh();
    const Manager* manager = GetManager();
    if (manager != nullptr && manager->IsPlaying()) {
        const Main::Services& services = Main::Services::Get();
        const bool pressed = services.IsPadRepeat(services.GetCurrentPointerPad(), kActionLogToggleButton) ||
                             services.IsKeyPressed(kActionLogToggleKey);
        if (pressed) log->Toggle(Gumo::IsMatchSoundEnabled());
    }
    log->Update();
}

GameState::PlayerSetup* cGumo2P::GetPlayerSetup(uint32_t index) {
    return Main::Base::GetPlayerSetup(index);
}

bool cGumo2P::IsPauseMenuOpen() const { return Main::Services::Get().IsPauseMenuOpen(); }

// The story mode leaves its last stage in the process's context after the stage is over, so
// only a match played in the story context reads it.
uint8_t cGumo2P::GetStageGoalType() const {
    if (GetGameState()->playContext != kContextStory) return ModeContext::StoryStage::kNoGoal;
    return ModeContext::Current().storyStage.goalType;
}

uint8_t cGumo2P::GetStageScoreVariant() const {
    if (GetGameState()->playContext != kContextStory) return 0;
    return ModeContext::Current().storyStage.scoreVariant;
}

bool cGumo2P::GetStageGoalTarget(uint32_t* target) const {
    const ModeContext::StoryStage& stage = ModeContext::Current().storyStage;
    if (GetGameState()->playContext != kContextStory || stage.goalType == ModeContext::StoryStage::kNoGoal) return false;
    *target = stage.goalTarget;
    return true;
}

bool cGumo2P::HasSetCounter() const { return Main::Services::Get().HasSetCounter(); }

uint16_t cGumo2P::GetSavedSetCount(uint32_t index) const {
    const uint32_t wins = Main::Services::Get().GetSetCounterWins(index);
    return static_cast<uint16_t>(wins > 0xFFFF ? 0xFFFF : wins);
}

void cGumo2P::ResetSetCounter() {
    Main::Services& services = Main::Services::Get();
    if (services.HasSetCounter()) services.ResetSetCounter();
}

void cGumo2P::ResetStarsForRound(bool /*fourPlayer*/) {
    Main::Services::Get().ResetWinStars();
    if (winStars_ != nullptr) winStars_->ResetForRound();
    if (winStars4_ != nullptr) winStars4_->ResetForRound();
}

void cGumo2P::ShowMatchPoint(bool shown) {
    if (winStars_ == nullptr) return;
    if (shown) {
        static_cast<void>(winStars_->ShowMatchPoint());
    } else {
        winStars_->HideMatchPoint();
    }
}

// The stars show the set count capped at the sets to win; the manager keeps its own count as a
// match without stars would, so drawing a match never changes it.
uint16_t cGumo2P::AddSetOnDisplay(uint32_t index, bool /*fourPlayer*/, uint16_t current) {
    const uint16_t counted = current < 0xFFFF ? static_cast<uint16_t>(current + 1) : current;
    const Manager* manager = GetManager();
    if (winStars_ == nullptr || manager == nullptr) return counted;
    uint32_t shown = current;
    winStars_->UpdateCountText(manager->GetDisplayPosition(index) % 2, &shown);
    return counted;
}

void cGumo2P::AddWinStar(uint32_t side) {
    if (winStars4_ != nullptr) {
        winStars4_->AddWin(side);
    } else if (winStars_ != nullptr) {
        winStars_->AddWin(side);
    }
}

// Each game starts with no star lit. Four players' stars learn the sets each has won and
// raise the banner for whoever is one game short of the match; they only read the manager.
void cGumo2P::BeginWinStars() {
    if (winStars_ == nullptr && winStars4_ == nullptr && !HasTimeCount()) {
        if (GetGameState()->playerCount > 2) {
            CreateWinStars4p();
        } else {
            CreateWinStars();
        }
    }
    if (winStars_ != nullptr) winStars_->Reset();
    if (winStars4_ == nullptr) return;
    winStars4_->Reset();
    PassSetCounts4p();
    ShowBoostIcons4p();
    winStars4_->ShowMatchPoint();
}

void cGumo2P::PassSetCounts4p() {
    const Manager* manager = GetManager();
    const auto players = static_cast<uint32_t>(GetGameState()->playerCount);
    for (uint32_t p = 0; manager != nullptr && p < players && p < WinStar4p::kPositions; ++p) {
        winStars4_->SetPlayerValue(manager->GetDisplayPosition(p), manager->GetSetCount(p));
    }
}

// Set matches of the versus, swap, skill-battle and mixed kinds count their wins, outside
// team battles and lessons. Two players' stars are drawn in the game the match's windows are
// drawn in; a match without one only counts.
void cGumo2P::CreateWinStars() {
    const GameState::MatchSettings* settings = GetGameState();
    const int32_t kind = settings->gameKind;
    const bool counted = kind == kKindGumoVersusKlotan || kind == kKindSwap || kind == kKindSkillBattle ||
                         kind == kKindMixed7 || kind == kKindMixed8 || kind == kKindMixedActive;
    const int32_t context = settings->playContext;
    if (!displays_ || !counted || context == kContextTeamBattle || context == kContextLesson) return;
    const Manager* manager = GetManager();
    const uint32_t sets = manager != nullptr && manager->GetSetsForMatch() > 0 ? manager->GetSetsForMatch() : 1;
    uint32_t games = manager != nullptr && manager->GetWinsPerSet() > 0 ? manager->GetWinsPerSet() : 1;
    if (player_ != nullptr && player_->IsLoaded()) games = player_->GetImage()->header.winsPerSet.Get();
    winStarView_ = WinStarSpriteView::Make(CurrentMatchPartMakers().uiGame);
    winStars_ = std::make_unique<WinStar2p>(winStarView_.get(), sets, games);
}

// Three or four players' stars: every kind but big bang and party outside team battles; the
// mixed kinds outside lessons.
void cGumo2P::CreateWinStars4p() {
    const GameState::MatchSettings* settings = GetGameState();
    const int32_t kind = settings->gameKind;
    const int32_t context = settings->playContext;
    const bool counted = IsMixedKind(kind) ? context != kContextLesson
                                           : context != kContextTeamBattle && kind != kKindBigBang && kind != kKindParty;
    if (!displays_ || !counted) return;
    const Manager* manager = GetManager();
    const uint32_t sets = manager != nullptr && manager->GetSetsForMatch() > 0 ? manager->GetSetsForMatch() : 1;
    uint32_t games = manager != nullptr && manager->GetWinsPerSet() > 0 ? manager->GetWinsPerSet() : 1;
    if (player_ != nullptr && player_->IsLoaded()) games = player_->GetImage()->header.winsPerSet.Get();
    winStarView_ = WinStarSpriteView::Make(CurrentMatchPartMakers().uiGame, WinStarSpriteView::Shape::kFourPlayers);
    winStars4_ = std::make_unique<WinStar4p>(winStarView_.get(), sets, games);
}

void cGumo2P::ShowWinStars4p() {
    PassSetCounts4p();
    winStars4_->Setup(static_cast<uint32_t>(GetGameState()->playerCount), GetGameState()->gameKind);
    ShowBoostIcons4p();
    winStars4_->ShowMatchPoint();
}

// In the versus kind each player's boost icon tells its rules apart and shows while the
// player plays with an assist level.
void cGumo2P::ShowBoostIcons4p() {
    const GameState::MatchSettings* settings = GetGameState();
    const Manager* manager = GetManager();
    if (settings->gameKind != kKindGumoVersusKlotan || manager == nullptr) return;
    constexpr uint16_t kKlotanSeat = 0x4000;
    constexpr uint16_t kAssistBits = 7;
    for (uint32_t p = 0; p < static_cast<uint32_t>(settings->playerCount) && p < WinStar4p::kPositions; ++p) {
        const GameState::PlayerSetup* setup = Main::Base::GetPlayerSetup(p);
        if (setup == nullptr) continue;
        const uint32_t position = manager->GetDisplayPosition(p);
        winStars4_->SetIconPattern(position, (setup->klotLevel & kKlotanSeat) == 0);
        winStars4_->SetIconVisible(position, (setup->leagueBits & kAssistBits) != 0);
    }
}

// Once the stars can be drawn: each side shows the sets its player won before, the left one
// the player placed there.
void cGumo2P::ShowWinStars() {
    const GameState::MatchSettings* settings = GetGameState();
    const Manager* manager = GetManager();
    std::array<uint32_t, 2> savedSets{};
    for (uint32_t p = 0; manager != nullptr && p < 2 && p < static_cast<uint32_t>(settings->playerCount); ++p) {
        savedSets[manager->GetDisplayPosition(p) % 2] = GetSavedSetCount(p);
    }
    if (winStars_ != nullptr) winStars_->Setup(0, 1, savedSets[0], savedSets[1]);
}

bool cGumo2P::IsReplayPlayback() const { return player_ != nullptr; }

uint8_t cGumo2P::GetPlaybackVersion() const { return player_ != nullptr ? player_->GetVersion() : 0; }

void cGumo2P::CheckStopFrame(uint32_t /*playerIndex*/, uint32_t frame) {
    if (player_ != nullptr) player_->CheckStopFrame(frame);
}

void cGumo2P::SetInputMode(uint32_t mode) { Main::Services::Get().SetInputMode(mode); }

bool cGumo2P::IsRecordingReplay() const { return record_ != nullptr && record_->IsRecording(); }

void cGumo2P::AddActionLog(const ActionRecord& record) {
    if (record_ != nullptr) record_->AddActionLog(record);
}

void cGumo2P::SetOwnerValue(uint32_t value) {
    if (record_ != nullptr) record_->SetOwnerValue(value);
}

void cGumo2P::RecordStoryFallLevels(uint32_t index, uint8_t blob, uint8_t klotan) {
    if (record_ != nullptr) record_->SetSideEntry(index, blob, klotan);
}

bool cGumo2P::GetRecordedStoryFallLevels(uint32_t index, uint8_t* blob, uint8_t* klotan) const {
    // The replay keeps the two sides of a story match only.
    if (player_ == nullptr || index > 1) return false;
    player_->GetSideEntry(index, blob, klotan);
    return true;
}

void cGumo2P::ShowTrickCommand(uint32_t command) {
    if (app::TrickDisp* display = app::GetTrickDisp()) display->ShowCommand(static_cast<int32_t>(command));
}

}  // namespace Gumo::P2P
