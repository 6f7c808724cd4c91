#include "src/overlay/toko/toko_vs_load_player.h"

#include <algorithm>

#include "src/game/blob_rules/gumo_chara_table.h"
#include "src/game/character_info.h"
#include "src/game/color_universal_manager.h"
#include "src/game/gumo/color_buf/color_buf_base.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/ingame_messages.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/match/manager/match_mode_interface.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/match_sound.h"
#include "src/game/mode/swap_mode.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/unlock_data_manager.h"
#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/effect/effect_2p_base.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/field/field_bg_2p.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/system/random.h"

namespace Gumo::P2P {
namespace {

constexpr uint32_t kLocalPlayer = 0;
// The set-up's flag word: the seat waits for the streak to bring its player in.
constexpr uint16_t kWaitingSeatBit = 0x200;
// The blob level word: bits 0 and 1 are flags, bit 0 of the local player's fixes the
// opponents' levels; the level is bits 2 and up.
constexpr uint16_t kFixedLevelsBit = 0x1;
constexpr uint16_t kBlobLevelFlags = 0x3;
constexpr uint16_t kBlobLevelShift = 2;
// The rule word: bits 0 to 13 the four-block level, 14 four-block rules, 15 the alternate look.
constexpr uint16_t kFourBlockLevelMask = 0x3FFF;
constexpr uint16_t kFourBlockRulesBit = 0x4000;
constexpr uint16_t kStreakAlternateLookBit = 0x8000;
constexpr uint8_t kFourBlockContent = 2;
// The trait byte's computer level: bits 3 to 6.
constexpr uint8_t kTraitLevelShift = 3;
constexpr uint8_t kTraitLevelMask = 15;
// Four in ten unlocked opponents wear their alternate look.
constexpr uint16_t kLookRollRange = 10;
constexpr uint16_t kLookRollAbove = 5;

// The match's generator and the player's unlocks, as the draw of the next opponent asks them.
class StreakOpponentPool final : public Toko::OpponentPool {
public:
    explicit StreakOpponentPool(Manager* manager) : manager_(manager) {}
    bool IsUnlocked(uint8_t character) const override {
        app::game::UnlockDataManager* unlocks = app::game::UnlockDataManager::GetInstance();
        return unlocks == nullptr || unlocks->IsCharacterUnlocked(character);
    }
    uint32_t Random(uint32_t n) override { return manager_ != nullptr ? manager_->Random(n) : 0; }

private:
    Manager* manager_;
};

// The kinds that never play an opponent by the four-block rules: the swap kind and the
// mixed kinds.
bool StreakKindKeepsBlobRules(int32_t kind) {
    return kind == kKindSwap || kind == kKindMixed7 || kind == kKindMixed8 || kind == kKindMixedActive;
}

// The field layouts of the HUD hear of a player entering and of its rules.
constexpr uint32_t kFieldLayoutLayer = 3;
constexpr uint8_t kStyleBlob = 1;
constexpr uint8_t kStyleFourBlock = 2;
// The voice an opponent calls out as it enters.
constexpr uint32_t kEntryVoice = 12;

void SendToFieldLayouts(const MatchMessage& message) {
    if (IManager* manager = IManager::GetCurrent()) manager->SendMessageToLayer(kFieldLayoutLayer, message);
}

GameState::PlayerSetup* SetupOf(const Main::Base* scene, uint32_t index) { return scene->GetPlayerSetup(index); }

uint16_t TraitLevel(const uint8_t* traits) {
    return traits != nullptr ? static_cast<uint16_t>((*traits >> kTraitLevelShift) & kTraitLevelMask) : 0;
}

}  // namespace

// The entering player starts, at the streak's speed when it has one (its start would set the
// rules' own).
void StartEnteringPlayer(Player::GumoPlayerBase* player, int32_t fallLevel) {
    player->Start();
    Field::GumoFieldBase* field = player->GetField();
    if (fallLevel >= 0 && field != nullptr) field->SetFallLevel(static_cast<uint32_t>(fallLevel));
}

DecelerationMotion ComputeDecelerationMotion(float from, float to, uint32_t frames) {
    if (frames == 0) return {};
    const float velocity = 2.0f * (to - from) / static_cast<float>(frames);
    return {velocity, -velocity / static_cast<float>(frames)};
}

TokoPlayerLoadAsync::TokoPlayerLoadAsync(cGumo2P* scene, uint32_t opponent)
    : TaskBase(kTaskGroup, scene), scene_(scene), opponent_(opponent) {
    character_ = DrawCharacter();
    GameState::PlayerSetup* setup = scene_ != nullptr ? SetupOf(scene_, opponent_) : nullptr;
    if (setup == nullptr || character_ == Toko::kNoCharacter) return;
    GameState::PlayerSetup chosen = *setup;
    chosen.characterId = character_;
    const bool fourBlock = CharacterInfo::GetCharacterContentFlag(character_) == kFourBlockContent;
    chosen.klotLevel = static_cast<uint16_t>((chosen.klotLevel & ~kFourBlockRulesBit) | (fourBlock ? kFourBlockRulesBit : 0));
    scene_->SetPlayerSetup(opponent_, chosen);
}

void TokoPlayerLoadAsync::Update() {
    if (scene_ == nullptr || scene_->GetManager() == nullptr) return;
    while (Step()) {
    }
}

bool TokoPlayerLoadAsync::Step() {
    switch (state_) {
        case State::kChoose: Choose(); return true;
        case State::kSwapOut: return SwapOut();
        case State::kEnter: return Enter();
        case State::kBattle: return Battle();
        case State::kAftermath: return Aftermath();
        case State::kRelease:
            if (IsReleaseHeld()) return false;
            state_ = State::kChoose;
            return false;
    }
    return false;
}

uint8_t TokoPlayerLoadAsync::DrawCharacter() {
    Manager* manager = scene_ != nullptr ? scene_->GetManager() : nullptr;
    const GameState::PlayerSetup* other = scene_ != nullptr ? SetupOf(scene_, 1 - opponent_) : nullptr;
    StreakOpponentPool pool(manager);
    return Toko::DrawOpponent(pool, wins_, other != nullptr ? other->characterId : Toko::kNoCharacter, recent_).character;
}

void TokoPlayerLoadAsync::Choose() {
    if (!keptPick_) character_ = DrawCharacter();
    keptPick_ = false;
    StoreOpponentSetup(character_);
    // The newcomer's cut-ins and voices are made while the beaten one still leaves.
    scene_->LoadCutIns(opponent_);
    SendToFieldLayouts(app::game::MsgIngameEnterNewPlayer{static_cast<uint8_t>(opponent_)}.Pack());
    state_ = State::kSwapOut;
}

// The opponent's set-up for the next game in the seat: its character, its rules and its
// computer levels from the character's traits, one higher from 100 wins and two from 501.
void TokoPlayerLoadAsync::StoreOpponentSetup(uint8_t character) {
    const GameState::PlayerSetup* local = SetupOf(scene_, kLocalPlayer);
    GameState::PlayerSetup* current = SetupOf(scene_, opponent_);
    if (current == nullptr || local == nullptr) return;
    GameState::PlayerSetup setup = *current;
    setup.control = static_cast<uint16_t>(setup.control & ~kWaitingSeatBit);
    if (character != Toko::kNoCharacter) setup.characterId = character;
    setup.klotLevel = static_cast<uint16_t>(setup.klotLevel & ~kStreakAlternateLookBit);
    app::game::UnlockDataManager* unlocks = app::game::UnlockDataManager::GetInstance();
    const bool unlocked = unlocks != nullptr && unlocks->IsCharacterUnlocked(setup.characterId);
    if (unlocked && GlobalQuickRandom(kLookRollRange) > kLookRollAbove) setup.klotLevel |= kStreakAlternateLookBit;
    if ((local->gumoLevel & kFixedLevelsBit) != 0) {
        setup.gumoLevel = static_cast<uint16_t>(setup.gumoLevel | kFixedLevelsBit);
        scene_->SetPlayerSetup(opponent_, setup);
        return;
    }
    const int32_t kind = GetGameState()->gameKind;
    const bool fourBlock = CharacterInfo::GetCharacterContentFlag(setup.characterId) == kFourBlockContent && !StreakKindKeepsBlobRules(kind);
    setup.klotLevel = static_cast<uint16_t>((setup.klotLevel & ~kFourBlockRulesBit) | (fourBlock ? kFourBlockRulesBit : 0));
    const uint32_t bonus = Toko::LevelBonusOfWins(wins_);
    const auto id = static_cast<int8_t>(setup.characterId);
    const uint16_t blobLevel = static_cast<uint16_t>(TraitLevel(GetCharaGumoTraits(id)) + bonus);
    const uint16_t fourBlockLevel = static_cast<uint16_t>(TraitLevel(GetCharaKlotanTraits(id)) + bonus);
    setup.gumoLevel = static_cast<uint16_t>((setup.gumoLevel & kBlobLevelFlags) | (blobLevel << kBlobLevelShift));
    setup.klotLevel = static_cast<uint16_t>((setup.klotLevel & ~kFourBlockLevelMask) | (fourBlockLevel & kFourBlockLevelMask));
    scene_->SetPlayerSetup(opponent_, setup);
}

// The beaten (or, at the start, the waiting) opponent leaves its seat while the match runs
// unpaused.
bool TokoPlayerLoadAsync::SwapOut() {
    if (!scene_->IsRunning()) return false;
    scene_->DestroyField(opponent_);
    scene_->GetManager()->DestroyPlayer(opponent_);
    scene_->ReleasePlayerCutIn(opponent_);
    SubBattle2P* subBattle = scene_->GetSubBattle();
    if (subBattle != nullptr) subBattle->ReleaseCutIn(opponent_);
    // The new opponent's field shows its own character's plate.
    scene_->LoadFieldBackground(opponent_);
    if (subBattle != nullptr) subBattle->ReleaseCutInUnlessHidden(opponent_);
    state_ = State::kEnter;
    return true;
}

bool TokoPlayerLoadAsync::Enter() {
    Manager* manager = scene_->GetManager();
    if (!manager->IsPlaying()) return false;
    ColorBuf::Base* colours = manager->GetColorBuf(opponent_);
    ColorBuf::Base* localColours = manager->GetColorBuf(kLocalPlayer);
    if (firstOpponent_ && colours != nullptr && localColours != nullptr) {
        colours->CopyFrom(*localColours);
    } else if (colours != nullptr) {
        colours->ResetPalette();
    }
    firstOpponent_ = false;
    manager->CreatePlayer(opponent_);
    Player::GumoPlayerBase* entering = manager->GetPlayerRaw(opponent_);
    // The mode takes the newcomer in at once, not at the next tick.
    if (GameMode::IMatchMode* mode = GameMode::IMatchMode::GetCurrent()) mode->StepMode();
    const int32_t fallLevel = bandForOpponents_ ? Toko::GetFallLevelForBand(Toko::BandForCountedWins(wins_)) : -1;
    scene_->CreateField(opponent_, -1);
    if (SubBattle2P* subBattle = scene_->GetSubBattle()) subBattle->CreateCutIn(opponent_);
    if (!StartSwapEntry(entering, fallLevel)) {
        Field2PBase* field = scene_->GetField(static_cast<int32_t>(opponent_));
        if (field != nullptr) {
            (void)new TokoPlayerAppear(field, scene_, fallLevel);
        } else if (entering != nullptr) {
            // Without a field display there is nothing to slide in: the opponent starts at once.
            StartEnteringPlayer(entering, fallLevel);
        }
    }
    // The new opponent calls out as it enters.
    PlayVoice(opponent_, kEntryVoice, 0, true);
    HoldLocalAttackAgainst(opponent_);
    state_ = State::kBattle;
    return false;
}

// A four-block local player holds its attacks while it faces a blob opponent (they reach the
// blob field as its garbage) and sends them straight to a four-block one; releasing the hold
// sends what was held.
void TokoPlayerLoadAsync::HoldLocalAttackAgainst(uint32_t entering) const {
    const int32_t kind = GetGameState()->gameKind;
    if (kind != kKindGumoVersusKlotan && kind != kKindParty) return;
    const GameState::PlayerSetup* local = SetupOf(scene_, kLocalPlayer);
    const GameState::PlayerSetup* newcomer = SetupOf(scene_, entering);
    if (local == nullptr || newcomer == nullptr || (local->klotLevel & kFourBlockRulesBit) == 0) return;
    const Player::GumoPlayerBase* player = scene_->GetManager()->GetPlayerRaw(kLocalPlayer);
    auto* field = player != nullptr ? dynamic_cast<::Klotan::Field::KlotanFieldClassic*>(player->GetField()) : nullptr;
    if (field != nullptr) field->SetAttackHold((newcomer->klotLevel & kFourBlockRulesBit) == 0);
}

// In the swap kind the opponent's pair starts on the side the local pair shows, and both of
// its sides' displays slide in; false when the kind or its displays are not there.
bool TokoPlayerLoadAsync::StartSwapEntry(Player::GumoPlayerBase* entering, int32_t fallLevel) {
    if (GetGameState()->gameKind != kKindSwap) return false;
    GameMode::SwapMode* mode = GameMode::SwapMode::GetCurrent();
    if (mode == nullptr) return false;
    mode->ApplyStartSideOfSlot(opponent_);
    const uint32_t active = mode->IsSecondSideActive(opponent_) ? 1 : 0;
    auto* front = dynamic_cast<Field2PBase*>(mode->GetSideDisplayTask(opponent_, active));
    auto* back = dynamic_cast<Field2PBase*>(mode->GetSideDisplayTask(opponent_, 1 - active));
    if (front == nullptr) return false;
    (void)new SwapTokoPlayerAppear(front, mode->GetSidePlayer(opponent_, active), back,
                                   mode->GetSidePlayer(opponent_, 1 - active), entering, scene_, fallLevel);
    return true;
}

// A beaten opponent counts a win and is not drawn again for the next three.
bool TokoPlayerLoadAsync::Battle() {
    Manager* manager = scene_->GetManager();
    const Player::GumoPlayerBase* player = manager->GetPlayerRaw(opponent_);
    if (!manager->IsPlaying() || player == nullptr || !player->IsFieldFinished()) return false;
    ++wins_;
    if (callback_ != nullptr) callback_(wins_, context_);
    recent_[nextRecent_] = character_;
    nextRecent_ = (nextRecent_ + 1) % Toko::kRecentCount;
    state_ = State::kAftermath;
    return true;
}

// The beaten opponent's cut-in drops out of view (or is knocked out) before its seat is freed.
bool TokoPlayerLoadAsync::Aftermath() {
    const SubBattle2P* subBattle = scene_->GetSubBattle();
    if (subBattle != nullptr && !subBattle->IsCutInIdle(opponent_)) return false;
    state_ = State::kRelease;
    return true;
}

void StreakSubBattle::Make(TaskBase* scene) {
    display_.KillTask();
    auto* display = new SubBattle2P(scene, &match_);
    display_.Set(display);
    display->CreateCutIn(kLocalPlayer);
}

void StreakSubBattle::Release(uint32_t opponent) {
    if (SubBattle2P* display = Get()) display->ReleaseCutIn(opponent);
    display_.KillAndReset();
}

// The next opponent waits while the local player's chain still runs.
bool TokoPlayerLoadAsync::IsReleaseHeld() const {
    const Player::GumoPlayerBase* local = scene_->GetManager()->GetPlayerRaw(kLocalPlayer);
    const Field::GumoFieldBase* field = local != nullptr ? local->GetField() : nullptr;
    return field != nullptr && field->GetChainCount() != 0;
}

// --- The entry slide ---------------------------------------------------------------------------

namespace {

// A quarter turn of the wave's angle units (65,536 a turn); the wave turns a sixteenth a frame
// while it settles and loses a sixteenth of its strength.
constexpr uint32_t kEntryWaveQuarterTurn = 16384;
constexpr uint16_t kEntrySettleTurn = 4096;
constexpr float kEntrySettleStep = 1.0f / 16.0f;
constexpr float kEntryWaveReach = 2.0f;
// The rows of a field that are drawn: all but the hidden top and bottom rows.
constexpr uint32_t kEntryUndrawnRows = 2;
// The swap entry's cosine table has 4,096 steps a turn.
constexpr uint16_t kEntrySwapCosineStep = 16;

Field::GumoFieldBase* EntryFieldOf(const Player::GumoPlayerBase* player) {
    return player != nullptr ? player->GetField() : nullptr;
}

// The back plate of a blob display bends with the entering rows and shows no frame while it
// enters; once settled it lies flat, still without its frame (the field layout frames it).
void SetEntryLook(Field2PBase* display, bool entering) {
    if (auto* background = display != nullptr ? dynamic_cast<FieldBg2P*>(display->GetPart()) : nullptr) {
        background->SetWavy(entering);
        background->SetFrameVisible(false);
        background->SetEntering(entering);
    }
}

}  // namespace

float EntryRowOffset(float wave, uint32_t row, uint32_t rows) {
    if (rows == 0 || row == 0) return 0.0f;
    const auto angle = static_cast<uint16_t>((row - 1) * (kEntryWaveQuarterTurn / rows));
    const float cosine = Cos16(angle);
    return kEntryWaveReach * wave * cosine * cosine;
}

TokoPlayerAppear::TokoPlayerAppear(TaskBase* parent, cGumo2P* scene, int32_t fallLevel)
    : TaskBase(kTaskGroup, parent), scene_(scene), fallLevel_(fallLevel) {}

TokoPlayerAppear::TokoPlayerAppear(Field2PBase* field, cGumo2P* scene, int32_t fallLevel)
    : TokoPlayerAppear(static_cast<TaskBase*>(field), scene, fallLevel) {
    Player::GumoPlayerBase* player = field->GetPlayer();
    AddSide(field, player);
    SetStartingPlayer(player);
    const bool fourBlock = player != nullptr && !player->IsGumoPlayer();
    SendToFieldLayouts(app::game::MsgIngameChangeStyle{static_cast<uint8_t>(field->GetPlayerIndex()),
                                                       static_cast<uint8_t>(fourBlock ? kStyleFourBlock : kStyleBlob)}
                           .Pack());
}

void TokoPlayerAppear::AddSide(Field2PBase* display, Player::GumoPlayerBase* player) {
    if (display == nullptr || sideCount_ >= kMostSides) return;
    Side& side = sides_[sideCount_++];
    side.display = display;
    side.player = player;
    side.restX = display->GetPosition().x;
    side.restY = display->GetPosition().y;
    const DecelerationMotion motion = ComputeDecelerationMotion(kStartX, 0.0f, kSlideFrames);
    side.velocity = motion.velocity;
    side.acceleration = motion.acceleration;
    display->MoveTo({side.restX + side.x, side.restY});
    SetEntryLook(display, true);
}

float TokoPlayerAppear::WaveCosine(uint16_t angle) const { return Cos16(angle); }

void TokoPlayerAppear::Update() {
    if (sideCount_ == 0) {
        TaskBase::Kill(this);
        return;
    }
    if (sliding_) {
        Slide();
    } else {
        Settle();
        if (amplitude_ <= 0.0f) {
            Finish();
            return;
        }
    }
    PlaceSides();
    ApplyWave(amplitude_ * WaveCosine(angle_));
}

// The first side's slide decides when the slide is over: at its place, or out of frames.
void TokoPlayerAppear::Slide() {
    for (uint32_t i = 0; i < sideCount_; ++i) {
        Side& side = sides_[i];
        side.x += side.velocity;
        side.velocity += side.acceleration;
    }
    --framesLeft_;
    if (sides_[0].x <= 0.0f || framesLeft_ == 0) {
        sliding_ = false;
        for (uint32_t i = 0; i < sideCount_; ++i) sides_[i].x = 0.0f;
    }
    if (framesLeft_ % kFramesPerPuff == 0) {
        (void)new FieldMoveSmokeEff(sides_[0].display);
        ++puffs_;
    }
}

void TokoPlayerAppear::Settle() {
    amplitude_ = std::max(amplitude_ - kEntrySettleStep, 0.0f);
    angle_ = static_cast<uint16_t>(angle_ + kEntrySettleTurn);
}

void TokoPlayerAppear::PlaceSides() const {
    for (uint32_t i = 0; i < sideCount_; ++i) {
        const Side& side = sides_[i];
        side.display->MoveTo({side.restX + side.x, side.restY});
    }
}

void TokoPlayerAppear::ApplyWave(float wave) const {
    for (uint32_t i = 0; i < sideCount_; ++i) {
        Field::GumoFieldBase* field = EntryFieldOf(sides_[i].player);
        if (field == nullptr || field->GetRowCount() <= kEntryUndrawnRows) continue;
        const uint32_t rows = field->GetRowCount() - kEntryUndrawnRows;
        for (uint32_t row = 1; row <= rows; ++row) {
            field->SetRowValue(static_cast<int32_t>(row), EntryRowOffset(wave, row, rows));
        }
    }
}

// Settled: the rows lie flat, and the entering player starts on the local player's frame
// count, so that its garbage rates run from the match's time, not from its own start.
void TokoPlayerAppear::Finish() {
    PlaceSides();
    ApplyWave(0.0f);
    Manager* manager = scene_ != nullptr ? scene_->GetManager() : nullptr;
    const Player::GumoPlayerBase* local = manager != nullptr ? manager->GetPlayerRaw(kLocalPlayer) : nullptr;
    if (starting_ != nullptr) {
        if (local != nullptr) starting_->SetFrameCount(local->GetFrameCount());
        StartEnteringPlayer(starting_, fallLevel_);
    }
    for (uint32_t i = 0; i < sideCount_; ++i) SetEntryLook(sides_[i].display, false);
    if (ColorUniversalManager* colours = ColorUniversalManager::GetInstance()) colours->SetHoldFlag(1);
    TaskBase::Kill(this);
}

SwapTokoPlayerAppear::SwapTokoPlayerAppear(Field2PBase* active, Player::GumoPlayerBase* activePlayer, Field2PBase* other,
                                           Player::GumoPlayerBase* otherPlayer, Player::GumoPlayerBase* starting,
                                           cGumo2P* scene, int32_t fallLevel)
    : TokoPlayerAppear(static_cast<TaskBase*>(active), scene, fallLevel) {
    AddSide(active, activePlayer);
    AddSide(other, otherPlayer);
    SetStartingPlayer(starting);
    if (active != nullptr) {
        SendToFieldLayouts(app::game::MsgIngameChangeStyle{static_cast<uint8_t>(active->GetPlayerIndex()), kStyleBlob}.Pack());
    }
}

float SwapTokoPlayerAppear::WaveCosine(uint16_t angle) const {
    return Cos16(static_cast<uint16_t>(angle - angle % kEntrySwapCosineStep));
}

// --- The smoke behind a sliding field ---------------------------------------------------------

namespace {

constexpr float kEntrySmokeHeightShare = 0.25f;

}  // namespace

// Beside the field's edge a quarter down from its top; nothing without the effect texture.
FieldMoveSmokeEff::FieldMoveSmokeEff(Field2PBase* display) : TaskBase(kTaskGroup, display) {
    ResTex* texture = EffectTexture(Effect2PBase::kEffectTexture);
    if (texture == nullptr || display == nullptr) return;
    const EffectRect& rect = GetEffectRect(kFirstRow);
    const FieldDrawFrame& frame = display->GetInnerRect();
    const Vec2 scale = display->GetScale();
    const Vec2 at{display->GetPosition().x + frame.origin.x - rect.values[2] * 0.5f * scale.x,
                  (frame.fieldSize.y * kEntrySmokeHeightShare + frame.origin.y) * scale.y + display->GetPosition().y};
    sprite_ = MakeEffectSprite(this, texture, kPriority, rect.values, at, kBlendAdditive);
}

void FieldMoveSmokeEff::Update() {
    if (hold_ < kHoldFrames) {
        ++hold_;
        return;
    }
    if (++count_ >= kLastCount) {
        TaskBase::Kill(this);
        return;
    }
    row_ = RowOfCount(count_);
    if (sprite_ != nullptr) sprite_->SetRectAndOrigin(GetEffectRect(row_).values);
}

}  // namespace Gumo::P2P
