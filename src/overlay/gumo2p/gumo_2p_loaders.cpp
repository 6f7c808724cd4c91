// The match scene's per-game choices: the piece skins and their textures, the music, and the
// session questions the displays ask.
#include "src/overlay/gumo2p/gumo_2p.h"

#include "src/game/color_universal_manager.h"
#include "src/game/match/main/main_services.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/replay_player.h"
#include "src/game/rules/game_kind.h"
#include "src/game/skin_buffer.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/graphic/res_tex.h"
#include "src/network/matching/base_matching.h"
#include "src/network/matching/room_record.h"
#include "src/overlay/gumo2p/match_pack_source.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/gumo2p/watching_list_port_2p.h"
#include "src/sound/sound_front_end.h"

namespace Gumo::P2P {
namespace {

constexpr uint8_t kRandomGumoSkinBit = 1u << 1;
constexpr uint8_t kRandomBlockSkinBit = 1u << 2;
constexpr uint8_t kRandomBgmBit = 1u << 3;
constexpr int32_t kLessonGumoSkin = 9;
constexpr int32_t kLessonBlockSkin = 9;
constexpr int32_t kFilteredLessonGumoSkin = 0;
constexpr int32_t kFilteredLessonBlockSkin = 13;
constexpr int32_t kTournamentBgm = 37;
constexpr int32_t kDefaultThirdBgm = 9;
constexpr int32_t kSwapSecondBgm = 8;
constexpr int32_t kBigBangSecondBgm = 10;
constexpr int32_t kBigBangThirdBgm = 9;
constexpr uint32_t kBgmSlotMain = 0;
constexpr uint32_t kBgmSlotThird = 1;
constexpr uint32_t kBgmSlotSecond = 4;
constexpr uint32_t kBgmSlotsCleared = 5;
constexpr int32_t kNoBgm = -1;
constexpr const char* kHardDropLineTexture = "klotan_harddrop_line";
// Each game kind's own packs: its field layouts for two and for more players, and the skill battles' display parameters and their HUD's
// layout, which only their matches read.
constexpr const char* kClassicPackages[] = {"ui/field_layout/classic_2p", "ui/field_layout/party_4p"};
constexpr const char* kBlobAgainstFourBlockPackages[] = {"ui/field_layout/classic_2p", "ui/field_layout/classic_4p"};
constexpr const char* kBigBangPackages[] = {"ui/field_layout/bigbang_2p", "ui/field_layout/bigbang_4p"};
constexpr const char* kPartyPackages[] = {"ui/field_layout/party_2p", "ui/field_layout/party_4p"};
constexpr const char* kSkillBattlePackages[] = {"ui/field_layout/ability_duel_2p", "rfl/ability/ability_ui_param",
                                                "ui/ui_ability_duel"};
constexpr const char* kMixedPackages[] = {"ui/field_layout/mix_2p", "ui/field_layout/mix_4p"};
constexpr const char* kSwapPackages[] = {"ui/field_layout/swap_2p", "ui/field_layout/swap_4p"};

// The game kind's record of the players' choices in the main save; the boss bout and the
// first two mixed kinds keep none.
GameKindSelection* RuleSettingsOf(int32_t gameKind) {
    if (gameKind == kKindSkillBattleBoss || gameKind == kKindMixed7 || gameKind == kKindMixed8) return nullptr;
    if (gameKind < kKindFever || gameKind > kKindTimeAttack) return nullptr;
    SaveMainBlock* save = GetPrimarySaveMain();
    return save != nullptr ? &save->selections[GameKindSelectionIndex(gameKind)] : nullptr;
}

// A pending one-shot pick is used once.
bool TakePending(uint16_t* pending, int32_t* out) {
    const auto value = static_cast<int16_t>(*pending);
    if (value < 0) return false;
    *pending = GameKindSelection::kNone;
    *out = value;
    return true;
}

bool IsColourFilterOnForAnyPlayer() {
    const ColorUniversalManager* colour = ColorUniversalManager::GetInstance();
    return colour != nullptr && colour->IsFilterActiveForAnyPlayer();
}

}  // namespace

// The scene keeps no selection lists of its own (the settings screen that builds them sits
// above the match), so a random skin without a pending pick keeps the skin already shown, or
// takes the fixed one before any is shown.
int32_t cGumo2P::ChooseSkin(bool block) {
    const GameState::MatchSettings* settings = GetGameState();
    if (player_ != nullptr) {
        if (!player_->IsLoaded()) return 0;
        const Replay::Header& header = player_->GetImage()->header;
        return block ? header.blockSkin : header.gumoSkin;
    }
    if (settings->playContext == kContextDemo || settings->playContext == kContextStory) return 0;
    GameKindSelection* record = RuleSettingsOf(settings->gameKind);
    if (record == nullptr) return 0;
    const uint8_t randomBit = block ? kRandomBlockSkinBit : kRandomGumoSkinBit;
    const uint16_t fixed = block ? record->reserved8 : record->reserved4;
    if ((record->stageChoice & randomBit) == 0) return fixed;
    int32_t skin = 0;
    if (TakePending(block ? &record->chosenKlotanSkin : &record->chosenGumoSkin, &skin)) return skin;
    const int32_t shown = block ? blockSkin_ : loadedSkin_;
    return shown >= 0 ? shown : fixed;
}

int32_t cGumo2P::GetGumoSkinId() { return ChooseSkin(false); }

int32_t cGumo2P::GetBlockSkinId() { return ChooseSkin(true); }

void cGumo2P::LoadGumoSkin() {
    int32_t skin = GetGumoSkinId();
    if (GetGameState()->playContext == kContextLesson) {
        skin = IsColourFilterOnForAnyPlayer() ? kFilteredLessonGumoSkin : kLessonGumoSkin;
    }
    if (skin == loadedSkin_) return;
    ClearTextureSlot(kSlotSkin);
    SkinBuffer::SetGumoSkin(skin);
    loadedSkin_ = SkinBuffer::GetGumoSkinId();
    SetTextureSlot(kSlotSkin, SkinBuffer::GetGumoSkinTextureName(false, 0).c_str());
    SkinBuffer::Geometry geometry{};
    SkinBuffer::GetGumoSkinGeometry(geometry.data());
    skin_.SetSkin(loadedSkin_, geometry.data());
}

// The block skin is loaded afresh every game; a skin the image lacks leaves its slot empty.
void cGumo2P::LoadBlockSkin() {
    ClearTextureSlot(kSlotBlockSkin);
    int32_t skin = GetBlockSkinId();
    if (GetGameState()->playContext == kContextLesson) {
        skin = ColorUniversalManager::IsFilterActive() ? kFilteredLessonBlockSkin : kLessonBlockSkin;
    }
    SkinBuffer::SetKlotanSkin(skin);
    blockSkin_ = SkinBuffer::GetKlotanSkinId();
    textures_[kSlotBlockSkin] = SkinBuffer::LoadKlotanSkinTexture(this);
    SetTextureSlot(kSlotHardDropLine, kHardDropLineTexture);
}

bool cGumo2P::GetBgmSelection(int32_t* slot0, int32_t* slot4, int32_t* third) {
    BgmChoice choice;
    const GameState::MatchSettings* settings = GetGameState();
    const int32_t context = settings->playContext;
    const int32_t kind = settings->gameKind;
    const bool tournament = context == kContextTournament;
    if (context != kContextDemo && !tournament) {
        if (player_ == nullptr) {
            ChooseBgmFromRecord(RuleSettingsOf(kind), &choice);
        } else {
            const uint32_t recorded = player_->IsLoaded() ? player_->GetImage()->header.bgmSelection.Get() : 0;
            if (recorded != 0) {
                choice.slot0 = static_cast<int32_t>(recorded);
            } else {
                choice = GetReplayFallbackBgm(kind);
            }
        }
    }
    if (tournament) choice.slot0 = kTournamentBgm;
    ApplyBgmDefaults(kind, tournament && player_ != nullptr, &choice);
    *slot0 = choice.slot0;
    *slot4 = choice.slot4;
    *third = choice.third;
    return choice.selected;
}

// Without a list to draw from, a random tune with no pending pick falls to the kind's default.
void cGumo2P::ChooseBgmFromRecord(GameKindSelection* record, BgmChoice* choice) {
    if (record == nullptr) return;
    if ((record->stageChoice & kRandomBgmBit) != 0) {
        if (record->chosenBgm >= 0) {
            choice->slot0 = record->chosenBgm;
            record->chosenBgm = kNoBgm;
        }
    } else {
        choice->slot0 = static_cast<int32_t>(record->defaultBgm);
    }
    choice->selected = record->byte20 != 0;
}

cGumo2P::BgmChoice cGumo2P::GetReplayFallbackBgm(int32_t gameKind) {
    BgmChoice choice;
    switch (gameKind) {
        case kKindFever:
        case kKindSmall:
        case kKindNormal: choice.slot0 = 13; break;
        case kKindGumoVersusKlotan: choice.slot0 = 6; break;
        case kKindSwap:
            choice.slot0 = 7;
            choice.slot4 = 8;
            break;
        case kKindBigBang:
            choice.slot0 = 9;
            choice.slot4 = 10;
            choice.third = 9;
            break;
        case kKindParty: choice.slot0 = 11; break;
        case kKindSkillBattle: choice.slot0 = 15; break;
        case kKindMixedActive: choice.slot0 = 12; break;
        case kKindMarathon:
        case kKindLineRace:
        case kKindTimeAttack: choice.slot0 = 14; break;
        default: choice.selected = false; break;
    }
    return choice;
}

void cGumo2P::ApplyBgmDefaults(int32_t gameKind, bool tournamentReplay, BgmChoice* choice) {
    if (choice->slot0 < 0 && !tournamentReplay) choice->slot0 = GameKindToDefaultBgm(gameKind);
    if (gameKind == kKindSwap && choice->slot4 < 0) choice->slot4 = kSwapSecondBgm;
    if (gameKind == kKindBigBang) {
        if (choice->slot4 < 0) choice->slot4 = kBigBangSecondBgm;
        if (choice->third < 0) choice->third = kBigBangThirdBgm;
    }
}

// The rules learn whether the match has music; the sound front end gets the cues the game
// start plays. The replay keeps no tune: a drawn match's replay must equal an undrawn one's.
void cGumo2P::ApplyStageBgm() {
    int32_t slot0 = kNoBgm;
    int32_t slot4 = kNoBgm;
    int32_t third = kDefaultThirdBgm;
    const bool selected = GetBgmSelection(&slot0, &slot4, &third);
    if (Manager* manager = GetManager()) manager->SetBgmSelection(selected ? 1 : 0);
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) {
        if (selected) {
            if (slot0 >= 0) sound->SetBgm(kBgmSlotMain, static_cast<uint32_t>(slot0));
            if (slot4 >= 0) sound->SetBgm(kBgmSlotSecond, static_cast<uint32_t>(slot4));
            if (third >= 0) sound->SetBgm(kBgmSlotThird, static_cast<uint32_t>(third));
        } else {
            for (uint32_t slot = 0; slot < kBgmSlotsCleared; ++slot) sound->SetBgm(slot, Sound::kNone);
            if (sound->IsBgmPlaying(kBgmSlotMain)) sound->StopBgm(kBgmSlotMain, 0);
        }
    }
    restartBgm_ = kRestartBgm;
}

// A pinch tune waits on its slot for every game of a match with music.
void cGumo2P::RequestRestartBgm() {
    const Manager* manager = GetManager();
    if (restartBgm_ < 0 || manager == nullptr || manager->GetBgmSelection() == 0) return;
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) {
        sound->SetBgm(kBgmSlotRestart, static_cast<uint32_t>(restartBgm_));
    }
}

void cGumo2P::ClearPendingChoices() {
    SaveMainBlock* save = GetPrimarySaveMain();
    if (save == nullptr) return;
    for (GameKindSelection& record : save->selections) {
        record.chosenStage = GameKindSelection::kNone;
        record.chosenGumoSkin = GameKindSelection::kNone;
        record.chosenKlotanSkin = GameKindSelection::kNone;
        record.chosenBgm = kNoBgm;
    }
}

bool cGumo2P::IsSpectatableSession() const {
    if (player_ != nullptr) return false;
    const app::net::BaseMatching* session = SpectatorListPort2P::GetRunningSession();
    return session != nullptr && session->GetMaxMembers() > session->GetMaxPlayers();
}

std::span<const char* const> cGumo2P::GetGameKindPackages(int32_t gameKind) {
    switch (gameKind) {
        case kKindFever:
        case kKindSmall:
        case kKindNormal:
        case kKindMarathon:
        case kKindLineRace:
        case kKindTimeAttack:
            return kClassicPackages;
        case kKindGumoVersusKlotan: return kBlobAgainstFourBlockPackages;
        case kKindBigBang: return kBigBangPackages;
        case kKindSwap: return kSwapPackages;
        case kKindParty: return kPartyPackages;
        case kKindSkillBattle:
        case kKindSkillBattleBoss:
            return kSkillBattlePackages;
        case kKindMixed7:
        case kKindMixed8:
        case kKindMixedActive:
            return kMixedPackages;
        default:
            return {};
    }
}

// A pack the image lacks is reported by the source and left out: the match goes on without
// what it holds, as with any missing resource.
void cGumo2P::LoadGameKindPackages() {
    MatchPackSource* source = CurrentMatchPartMakers().gameKindPacks;
    if (source == nullptr) return;
    packSource_ = source;
    for (const char* pack : GetGameKindPackages(GetGameState()->gameKind)) {
        if (source->Hold(pack)) heldPacks_.push_back(pack);
    }
}

void cGumo2P::ReleaseGameKindPackages() {
    for (auto it = heldPacks_.rbegin(); it != heldPacks_.rend(); ++it) packSource_->Release(*it);
    heldPacks_.clear();
}

bool cGumo2P::IsWatchingSession() const {
    const app::net::BaseMatching* session = SpectatorListPort2P::GetRunningSession();
    app::net::UserRecord own{};
    if (session == nullptr || !session->GetMemberData(session->GetOwnPlayerNo(), &own)) return false;
    return own.bytes[app::net::user::kSpectator] != 0;
}

// The scene's packages are resident or queued through the loaders the services watch.
bool cGumo2P::IsExtraLoaderIdle() const { return Main::Services::Get().AreLoadersIdle(); }

}  // namespace Gumo::P2P
