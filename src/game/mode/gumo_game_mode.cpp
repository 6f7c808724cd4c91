#include "src/game/mode/gumo_game_mode.h"

#include "src/game/rules/match_context.h"
#include <algorithm>

#include "src/game/blob_rules/gumo_chara_table.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/operate/klotan_operate.h"
#include "src/game/match/input/gumo_input_common.h"
#include "src/game/match/input/wireless_input.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/manager/match_sound_interface.h"
#include "src/game/match/operate/com_operate.h"
#include "src/game/match/operate/klotan_network_operate.h"
#include "src/game/match/operate/network_operate.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/game/mode/disable_button.h"
#include "src/game/mode/match_sound.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/match_sound_router.h"
#include "src/game/mode/think_factory.h"
#include "src/game/rules/game_kind.h"

namespace Gumo::GameMode {
namespace {

constexpr uint16_t kHandicapMask = 0x7;
constexpr uint16_t kComputerIdShift = 3;
constexpr uint16_t kComputerIdMask = 0xF;
constexpr uint16_t kKlotanPlayerBit = 0x4000;
constexpr uint16_t kLevelMask = 0x3FFF;
constexpr uint16_t kStrongestBit = 0x1;
constexpr uint32_t kNetworkModeInternet = 1;
constexpr uint32_t kDefaultHandicap = 2;

constexpr HandicapEntry Entry(uint8_t colours, uint8_t fall, uint16_t percent, uint8_t klotanFall, uint16_t a,
                              uint16_t b) {
    return HandicapEntry{colours, fall, percent, 0, klotanFall, 0, a, b, 0};
}

constexpr HandicapTable kStandardHandicaps = {
    Entry(3, 1, 150, 1, 5, 2), Entry(3, 3, 125, 2, 4, 2), Entry(4, 5, 100, 3, 3, 2),
    Entry(5, 7, 75, 5, 2, 2),  Entry(5, 10, 50, 7, 1, 1),
};

constexpr uint16_t kNormalChainPower[24] = {0,   8,   17,  23,  35,  71,  118, 178, 239, 300, 377, 454,
                                            534, 613, 693, 699, 699, 699, 699, 699, 699, 699, 699, 699};
constexpr uint16_t kFeverChainPower[24] = {0,   6,   11,  14,  19,  30,  50,  76,  101, 151, 176, 181,
                                           216, 252, 277, 302, 328, 353, 378, 403, 428, 454, 479, 504};

constexpr uint32_t kPairShape = 0x200;
constexpr uint32_t kPairShapes0[16] = {kPairShape, kPairShape, kPairShape, kPairShape, kPairShape, kPairShape,
                                       kPairShape, kPairShape, kPairShape, kPairShape, kPairShape, kPairShape,
                                       kPairShape, kPairShape, kPairShape, kPairShape};
constexpr uint32_t kPairShape1 = kPairShape | 1;
constexpr uint32_t kPairShapes1[16] = {kPairShape1, kPairShape1, kPairShape1, kPairShape1, kPairShape1, kPairShape1,
                                       kPairShape1, kPairShape1, kPairShape1, kPairShape1, kPairShape1, kPairShape1,
                                       kPairShape1, kPairShape1, kPairShape1, kPairShape1};

// Character 255 (none) reads the tables of character 0.
int8_t TableCharacter(const Player::GumoPlayerBase* player) {
    const uint8_t c = player ? player->GetCharacter() : 0;
    return c == 255 ? 0 : static_cast<int8_t>(c);
}

bool UsesCharacterTables(const Player::GumoPlayerBase* player) {
    return player && player->GetRuleBlock()->Has(kRuleCharacterTables);
}

}  // namespace

uint16_t ComputerId(const GameState::PlayerSetup& setup) {
    return static_cast<uint16_t>((setup.control >> kComputerIdShift) & kComputerIdMask);
}

const uint16_t* GetFeverChainPowerTable() { return kFeverChainPower; }

const HandicapTable& GetStandardHandicapTable() { return kStandardHandicaps; }

uint32_t GetComputerLevel(const GameState::PlayerSetup& setup) {
    int32_t level = (setup.klotLevel & kKlotanPlayerBit) ? (setup.klotLevel & kLevelMask) : (setup.gumoLevel >> 2);
    static constexpr int32_t kOffsets[8] = {-2, -1, 0, 1, 2, 0, 0, 0};
    level += kOffsets[setup.control & kHandicapMask];
    const int32_t context = GetGameState()->playContext;
    if (context >= 0 && context <= kContextTeamBattle && (setup.gumoLevel & kStrongestBit)) level = 9;
    return static_cast<uint32_t>(std::clamp(level, 0, 9));
}

bool IsHumanSetup(const GameState::PlayerSetup& setup) {
    return ComputerId(setup) == 0 && (setup.teamVoice & GameState::PlayerSetup::kBrainSeatBit) == 0;
}

bool IsKlotanSetup(const GameState::PlayerSetup& setup) { return (setup.klotLevel & kKlotanPlayerBit) != 0; }

// --- Life cycle -------------------------------------------------------------------------------

Base::Base(TaskBase* parent) : TaskBase(kTaskGroup, parent) {
    MatchContext::Current().gameMode = this;
    IMode::SetCurrent(this);
    IMatchMode::SetCurrent(this);
    if (!IMatchSound::GetCurrent()) IMatchSound::SetCurrent(&GetMatchSoundRouter());
}

Base::~Base() {
    // Whichever mode is current, none is afterwards.
    MatchContext::Current().gameMode = nullptr;
    IMode::SetCurrent(nullptr);
    IMatchMode::SetCurrent(nullptr);
    if (IMatchSound::GetCurrent() == &GetMatchSoundRouter()) IMatchSound::SetCurrent(nullptr);
    // The buffers are works of this task and go with it.
    if (Manager* manager = Manager::GetCurrent()) {
        for (uint32_t i = 0; i < 2; ++i) {
            if (colorBufs_[i] && manager->GetColorBuf(i) == colorBufs_[i]) manager->SetColorBuf(i, nullptr);
        }
    }
    for (int32_t i = 3; i >= 0; --i) disableButtonObjs_[i].Reset();
}

Base* Base::GetCurrent() { return MatchContext::Current().gameMode; }

// --- Queries of the match ---------------------------------------------------------------------

int32_t Base::GameKind() {
    if (const ManagerBase* manager = ManagerBase::GetCurrent()) return manager->GetGameKind();
    return GetGameState()->gameKind;
}

int32_t Base::PlayContext() { return GetGameState()->playContext; }

GameState::PlayerSetup* Base::SetupOf(uint32_t index) {
    if (IManager* manager = IManager::GetCurrent()) return manager->GetPlayerSetup(index);
    return ::GetPlayerSetup(&index);
}

uint32_t Base::BrainSeed(const Player::GumoPlayerBase* player) {
    IManager* manager = IManager::GetCurrent();
    // A bound of 0 answers the generator's raw 31-bit value.
    const uint32_t raw = manager ? manager->Random(0) : 0;
    return raw + player->GetPlayerIndex();
}

void Base::SetManagerColorBuf(uint32_t index, ColorBuf::Base* buffer) {
    if (index >= 2) return;
    colorBufs_[index] = buffer;
    if (Manager* manager = Manager::GetCurrent()) manager->SetColorBuf(index, buffer);
}

bool Base::HasRelay() {
    const IManager* manager = IManager::GetCurrent();
    return manager && manager->IsRelayActive();
}

// --- Tables -------------------------------------------------------------------------------------

const HandicapEntry* Base::GetHandicapEntry(Player::GumoPlayerBase* /*player*/, uint32_t handicap) {
    return GetHandicapEntry(handicap);
}

const uint16_t* Base::GetChainPowerTable(Player::GumoPlayerBase* player) {
    switch (GameKind()) {
        case kKindParty:
            return GetCharaChainPowerTable2(UsesCharacterTables(player) ? TableCharacter(player) : 0);
        case kKindNormal:
            return kNormalChainPower;
        case kKindFever:
            return kFeverChainPower;
        default:
            return GetCharaChainPowerTable(UsesCharacterTables(player) ? TableCharacter(player) : 0);
    }
}

const uint32_t* Base::GetNextShapeTable(Player::GumoPlayerBase* player) {
    if (UsesCharacterTables(player)) return GetCharaRuleRecord(TableCharacter(player));
    return pairVariant_ ? kPairShapes1 : kPairShapes0;
}

// --- Players' parts -----------------------------------------------------------------------------

void Base::CreateInput(Player::GumoPlayerBase* player) {
    const uint32_t index = player->GetPlayerIndex();
    const IManager* manager = IManager::GetCurrent();
    const bool relay = HasRelay();
    const bool internet = manager && manager->IsNetworkActive() && manager->GetNetworkMode() == kNetworkModeInternet;
    Input::IInput* input = nullptr;
    if (internet && !relay && !manager->IsReplayPlayback()) {
        input = new Input::Wireless(player, index);
    } else {
        uint32_t port = index;
        const GameState::PlayerSetup* setup = SetupOf(index);
        if (PlayContext() == kContextTournament) {
            if (setup && ComputerId(*setup) == 0) port = setup->padIndex;
        } else if (relay) {
            port = 0;
        }
        input = new Input::GumoInputBase(player, port);
    }
    player->SetInput(input);
}

void Base::CreateOperate(Player::GumoPlayerBase* player) {
    const GameState::PlayerSetup* setup = SetupOf(player->GetPlayerIndex());
    const bool human = !setup || IsHumanSetup(*setup);
    Operate::IOperate* operate = nullptr;
    // In an online match every player's bytes go through the relay: a local player's out to
    // the peers, a remote player's in from its machine.
    if (HasRelay()) {
        operate = new Operate::Network(player, player->GetField());
    } else if (human) {
        operate = new Operate::GumoOperateBase(player, player->GetField());
    } else {
        operate = new Operate::Com(player, player->GetField());
    }
    player->SetOperate(operate);
}

void Base::CreateFourBlockOperate(Player::GumoPlayerBase* player) {
    const GameState::PlayerSetup* setup = SetupOf(player->GetPlayerIndex());
    const bool human = !setup || IsHumanSetup(*setup);
    // In an online match every four-block player's bytes go through the relay, as the blob
    // players' do.
    Operate::IOperate* operate = nullptr;
    if (HasRelay()) operate = new Klotan::Operate::Network(player);
    else if (human) operate = new Klotan::Operate::Base(player);
    else operate = new Klotan::Operate::Com(player);
    player->SetOperate(operate);
}

void Base::CreateInputAndOperate(Player::GumoPlayerBase* player) {
    CreateInput(player);
    CreateOperate(player);
}

Think::IBase* Base::CreateThink(Player::GumoPlayerBase* player, const Think::ThinkParams& params, uint32_t seed) {
    const Think::ThinkMakers& makers = Think::GetThinkMakers();
    if (player->IsGumoPlayer()) {
        return makers.makeBlob ? makers.makeBlob(player, params, seed, makers.context) : nullptr;
    }
    const GameState::PlayerSetup* setup = SetupOf(player->GetPlayerIndex());
    const Think::KlotanThinkParams& row = Think::GetKlotanThinkRow(setup ? GetComputerLevel(*setup) : 0);
    return makers.makeKlotan ? makers.makeKlotan(player, row, seed, makers.context) : nullptr;
}

void Base::GetThinkParams(Player::GumoPlayerBase* player, const GameState::PlayerSetup& setup,
                          Think::ThinkParams* out) {
    const uint8_t* traits = GetCharaGumoTraits(TableCharacter(player));
    const uint32_t group = traits ? (*traits & 0x7u) : 0;
    *out = Think::GetBlobThinkRow(group, GetComputerLevel(setup));
}

void Base::GiveBrain(Player::GumoPlayerBase* player, uint32_t seed) {
    const GameState::PlayerSetup* setup = SetupOf(player->GetPlayerIndex());
    GameState::PlayerSetup empty{};
    Think::ThinkParams params{};
    GetThinkParams(player, setup ? *setup : empty, &params);
    player->SetThink(CreateThink(player, params, seed), seed);
}

void Base::MakeComputerPlayer(Player::GumoPlayerBase* player) {
    if (!player) return;
    const uint32_t seed = BrainSeed(player);
    const IManager* manager = IManager::GetCurrent();
    if (HasRelay() && !manager->IsLocalPlayer(player->GetPlayerIndex())) return;
    GiveBrain(player, seed);
    if (HasRelay()) return;
    delete player->GetOperate();
    player->SetOperate(nullptr);
    Operate::IOperate* operate = nullptr;
    if (player->IsGumoPlayer()) {
        operate = new Operate::Com(player, player->GetField());
    } else {
        operate = new Klotan::Operate::Com(player);
    }
    player->SetOperate(operate);
}

void Base::SetupPlayer(Player::GumoPlayerBase* player) {
    if (!player) return;
    const uint32_t index = player->GetPlayerIndex();
    const uint32_t seed = BrainSeed(player);
    const GameState::PlayerSetup* setup = SetupOf(index);
    const bool brainSeat = setup && (setup->teamVoice & GameState::PlayerSetup::kBrainSeatBit) != 0;
    bool wantBrain = true;
    if (GameKind() == kKindSkillBattleBoss) {
        wantBrain = index == 1 || brainSeat;
    } else if (setup && ComputerId(*setup) == 0) {
        // The replay-broadcast manager's automatic play belongs to the online layer, which
        // does not run here.
        wantBrain = brainSeat;
    }
    const IManager* manager = IManager::GetCurrent();
    if (HasRelay() && !manager->IsLocalPlayer(index)) return;
    if (wantBrain) GiveBrain(player, seed);
}

// --- Disabled-button displays -------------------------------------------------------------------

void Base::CreateDisableButtonObj(uint32_t displaySlot) {
    if (displaySlot >= std::size(disableButtonObjs_) || !disableButtonObjs_[displaySlot].IsEmpty()) return;
    const DisableButtonMaker make = ModeContext::Current().disableButtonMaker;
    if (make == nullptr) return;
    disableButtonObjs_[displaySlot].Set(make(this, displaySlot));
}

// The key's number is the icon's pattern.
bool Base::ShowDisabledButton(uint32_t displaySlot, uint32_t key, float /*column*/, float /*row*/) {
    if (displaySlot >= std::size(disableButtonObjs_)) return false;
    auto* mark = static_cast<DisableButton*>(disableButtonObjs_[displaySlot].Get());
    return mark != nullptr && mark->Play(key);
}

// --- Match sounds ---------------------------------------------------------------------------------

void Base::PlaySeForPlayer(uint32_t playerIndex, uint32_t sound, uint32_t option) {
    Gumo::PlaySeForPlayer(playerIndex, sound, option);
}

void Base::PlayVoice(uint32_t playerIndex, uint32_t voice, uint32_t option, uint32_t flag) {
    Gumo::PlayVoice(playerIndex, voice, option, flag != 0);
}

void Base::ClearVoiceFlag(uint32_t playerIndex) { Gumo::ClearVoiceFlag(playerIndex); }

void Base::PlayVoiceAfter(uint32_t playerIndex, uint32_t voice, uint32_t delayFrames) {
    Gumo::SetVoiceLayerState(playerIndex, voice, 1, delayFrames);
}

}  // namespace Gumo::GameMode
