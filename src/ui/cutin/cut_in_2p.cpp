#include "src/ui/cutin/cut_in_2p.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/ui/orvanite/cast.h"
#include "src/game/blob_rules/gumo_chara_table.h"
#include "src/game/mode/match_sound.h"
#include "src/game/mode/match_sound_output.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/layout/orvanite_cast_ref.h"
#include "src/graphic/layout/orvanite_layer_ref.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/sound/sound_cue_tables.h"
#include "src/ui/cutin/cut_in_rules.h"

namespace Gumo::P2P {
namespace {

using CutIn::CutInRules;

// The cut-in projects of a character by the entry table's project index, each with the
// character's portrait; the frames and the dimming serve every character.
constexpr const char* kChainProject = "nml";
constexpr const char* kKime4Project = "kime4";
constexpr const char* kKime5Project = "kime5";
constexpr const char* kChainFrame = "ui_cutin_2p_frm_1_3";
constexpr const char* kFadeProject = "ui_cutin_2p_fade";
constexpr const char* kIn = "in";
constexpr const char* kLoop = "loop";
constexpr const char* kResultLayer = "chara";
constexpr uint32_t kTwoPlayerClass = 1;
constexpr uint32_t kFourPlayerClass = 2;
constexpr uint32_t kHangekiEntry = 7;
constexpr uint32_t kRecoveryEntry = 16;
constexpr uint32_t kBlindEntry = 17;
constexpr const char* kSkillProject = "ui_ability_buff";
constexpr const char* kBlindLayer = "dark";
// The layer each skill cut-in's scene poses and plays, from entry 10 on.
constexpr const char* kSkillLayers[] = {"attack", "guard", "heal", "boss_attack", "boss_guard", "heal", "heal", "dark"};
constexpr uint32_t kDamEntry = 8;
// The match extra flag under which a blob-against-four-block match calls its chain steps by the
// character's drop pattern.
constexpr uint32_t kDropCallFlag = 1;

// "ui_cutin_<n>p_<code>_<kind>"; false for a character without a code.
bool CharacterProject(char (&name)[40], uint8_t character, const char* kind, uint32_t layoutPlayers = 2) {
    const char* code = Sound::GetCharacterCode(character);
    if (code == nullptr) return false;
    std::snprintf(name, sizeof(name), "ui_cutin_%up_%s_%s", layoutPlayers, code, kind);
    return true;
}

bool IsResultEntry(uint32_t entry) { return entry < CutInRules::kFirstChainEntry; }

// The layer of a shown entry that plays "in", then "loop"; null for the entries that play out.
const char* LoopingLayer(uint32_t entry) {
    if (IsResultEntry(entry)) return kResultLayer;
    return entry == kBlindEntry ? kBlindLayer : nullptr;
}

const char* SidePattern(uint8_t displayIndex) { return (displayIndex & 1u) != 0 ? "PRM_r" : "PRM_l"; }

void PoseSide(OrvaniteScenePlayer* player, const char* layer, const char* pattern) {
    if (player == nullptr) return;
    const OrvaniteLayerRef ref = player->GetLayer(layer);
    if (!ref.IsNull()) player->ApplyLayerPoseAtStart(ref, pattern);
}

// The project of an entry's main scene: the finishing ones have their own.
const char* EntryProject(uint32_t entry) {
    if (entry == CutInRules::kKime4) return kKime4Project;
    if (entry == CutInRules::kKime5) return kKime5Project;
    return kChainProject;
}

void Hide(app::ui::LegacyLayout* layout) {
    if (layout == nullptr || layout->GetPlayer() == nullptr) return;
    layout->GetPlayer()->SetVisible(false);
}

void StartShown(OrvaniteScenePlayer* player) {
    if (player == nullptr) return;
    player->PlayAnimationAllByName(kIn, true);
    player->SetVisible(true);
}

void LowerAlpha(OrvaniteScenePlayer* player, const char* layer, const char* cast) {
    if (player == nullptr) return;
    const OrvaniteCastRef ref = player->GetLayer(layer).GetCast(cast);
    if (ref.IsNull()) return;
    const uint8_t alpha = ref.GetAlpha();
    ref.SetAlpha(alpha > CutIn2P::kFadeAlphaStep ? static_cast<uint8_t>(alpha - CutIn2P::kFadeAlphaStep) : 0);
}

}  // namespace

CutIn2P::CutIn2P(TaskBase* owner, rk::game::GameManager* game, const MatchCutInSetup& setup)
    : owner_(owner), game_(game), setup_(setup), voices_(*this), voiceSheets_(std::make_unique<MatchVoiceSheets>(setup)) {
    voices_.SetRuleKind(VoiceRuleKind(setup.gameKind));
    PrepareLayouts();
    PrepareOffsets();
}

CutIn2P::~CutIn2P() { ReleaseAll(); }

std::unique_ptr<MatchCutIns> CutIn2P::Make(TaskBase* owner, rk::game::GameManager* game,
                                           const MatchCutInSetup& setup) {
    auto cutIns = std::make_unique<CutIn2P>(owner, game, setup);
    cutIns->SetOffsetWatch(&cutIns->matchWatch_);
    cutIns->SetShowWatch(&cutIns->matchShowWatch_);
    return cutIns;
}

void CutIn2P::AddTo(MatchPartMakers& makers) { makers.cutIns = &CutIn2P::Make; }

uint32_t CutIn2P::VoiceRuleKind(int32_t gameKind) {
    switch (gameKind) {
        case kKindNormal:
        case kKindGumoVersusKlotan:
        case kKindSwap:
        case kKindMixedActive:
        case kKindSkillBattle:
            return CutIn::VoiceRules::kKindNormal;
        case kKindBigBang:
            return CutIn::VoiceRules::kKindBigBang;
        default:
            return CutIn::VoiceRules::kKindPattern;
    }
}

void CutIn2P::Update() {
    voiceSheets_->Update();
    StepFade(&fadingPlayer_);
    StepFade(&offsetFadingPlayer_);
    PushOutFinishingForOffset();
    StepLoops();
    for (uint32_t p = 0; p < kPlayers; ++p) {
        OrvaniteScenePlayer* main = GetMain(p);
        const bool fading = static_cast<int32_t>(p) == fadingPlayer_ || static_cast<int32_t>(p) == offsetFadingPlayer_;
        const bool stays = IsResultEntry(shown_[p].entry);
        if (main != nullptr && !fading && !stays && main->AreAnimationsEnded()) Release(p);
    }
    StepOffsets();
    StepVoices();
}

uint32_t CutIn2P::OffsetSlot(uint32_t player) const { return setup_.playerCount < 3 ? 0 : player; }

bool CutIn2P::RequestOffsetCutIn(uint32_t player, uint32_t amount) {
    if (player >= kPlayers) return false;
    const bool fever = offsetWatch_ != nullptr && offsetWatch_->IsFeverRunning(player);
    const uint32_t chainAttack = offsetWatch_ != nullptr ? offsetWatch_->GetChainAttack(player) : 0;
    if (!CutInRules::CanStartOffset(setup_.gameKind, fever, chainAttack, amount)) return false;
    const uint32_t slot = OffsetSlot(player);
    if (const CutinSousaiTask* running = GetOffsetTask(slot); running != nullptr && running->GetPlayer() == player) {
        return false;
    }
    if (setup_.playerCount < 3) {
        StartOffset2p(slot, player, amount);
    } else {
        Release(player);
        StartOffset4p(slot, player, amount);
    }
    return true;
}

// Each slot the match uses has its task made with the cut-ins, its scene hidden, and every
// request plays it again. A request without its layouts still counts as started: the chain
// cut-ins wait on it.
void CutIn2P::PrepareOffsets() {
    const uint32_t slots = setup_.playerCount < 3 ? 1 : std::min(setup_.playerCount, kPlayers);
    for (uint32_t slot = 0; slot < slots; ++slot) {
        if (setup_.playerCount < 3) {
            offsets2p_[slot] = std::make_unique<CutinSousaiTask2p>(nullptr, slot, 0, false);
            offsets_[slot] = offsets2p_[slot].get();
        } else {
            offsets4p_[slot] = std::make_unique<CutinSousaiTask4p>(nullptr, slot, 0, false);
            offsets_[slot] = offsets4p_[slot].get();
        }
        static_cast<void>(offsets_[slot]->Prepare(owner_, game_));
    }
}

void CutIn2P::StartOffset2p(uint32_t slot, uint32_t player, uint32_t amount) {
    const bool mirrored = (setup_.seats[player].displayIndex & 1u) != 0;
    if (offsets2p_[slot] != nullptr) offsets2p_[slot]->Restart(offsetWatch_, player, amount, mirrored);
}

void CutIn2P::StartOffset4p(uint32_t slot, uint32_t player, uint32_t amount) {
    const bool blocks = offsetWatch_ != nullptr && offsetWatch_->IsGarbageFromBlocks(player);
    if (offsets4p_[slot] != nullptr && offsets4p_[slot]->GetPlayer() == player) {
        offsets4p_[slot]->Restart(offsetWatch_, amount, blocks);
    }
}

CutinSousaiTask* CutIn2P::GetOffsetTask(uint32_t slot) const {
    if (slot >= kPlayers || offsets_[slot] == nullptr || offsets_[slot]->IsDone()) return nullptr;
    return offsets_[slot];
}

void CutIn2P::SetOffsetOutcome(uint32_t player, uint32_t outcome) {
    if (player >= kPlayers) return;
    if (CutinSousaiTask* task = GetOffsetTask(OffsetSlot(player)); task != nullptr && task->GetPlayer() == player) {
        task->SetOutcome(outcome);
    }
}

void CutIn2P::CheckOffsetAttackers() {
    constexpr uint32_t kFewestPlayers = 3;
    if (setup_.playerCount < kFewestPlayers || offsetWatch_ == nullptr) return;
    for (uint32_t p = 0; p < setup_.playerCount && p < kPlayers; ++p) {
        if (!offsetWatch_->HasLiveAttacker(p)) SetOffsetOutcome(p, CutinSousaiTask::kOutcomeDraw);
    }
}

void CutIn2P::StepOffsets() {
    for (uint32_t slot = 0; slot < kPlayers; ++slot) {
        if (CutinSousaiTask* task = GetOffsetTask(slot)) task->Exec();
    }
}

// In a two-player match a finishing cut-in still playing when an offset cut-in runs fades out.
void CutIn2P::PushOutFinishingForOffset() {
    if (offsetFadingPlayer_ >= 0 || setup_.playerCount != 2 || GetOffsetTask(0) == nullptr) return;
    for (uint32_t p = 0; p < 2; ++p) {
        if (static_cast<int32_t>(p) == fadingPlayer_ || !IsFinishingPlaying(p)) continue;
        offsetFadingPlayer_ = static_cast<int32_t>(p);
        Hide(shown_[p].fade);
        shown_[p].fade = nullptr;
        return;
    }
}

void CutIn2P::OnBlobChainStep(uint32_t player, uint32_t step, uint32_t total, uint32_t attackLevel) {
    if (player >= kPlayers) return;
    const uint8_t character = setup_.seats[player].character;
    const bool known = character < kCharaCount;
    const uint8_t* patterns = known ? GetCharaPatternTable(static_cast<int8_t>(character)) : nullptr;
    const bool dropCalls = (*GetMatchExtraFlags() & kDropCallFlag) != 0 && setup_.gameKind == kKindGumoVersusKlotan;
    const uint8_t* drops = known && dropCalls ? GetCharaDropPattern(static_cast<int8_t>(character)) : nullptr;
    voices_.RequestBlobChainStepVoice(player, character, step, total, attackLevel, patterns, drops);
}

void CutIn2P::OnKlotanClear(uint32_t player, uint32_t secondCount, int32_t clearCount, uint32_t clearKind,
                            uint32_t partyAttack) {
    if (player >= kPlayers) return;
    voices_.RequestKlotanClearVoice(player, secondCount, clearCount, clearKind, partyAttack);
}

void CutIn2P::ReleaseAll() {
    for (uint32_t p = 0; p < kPlayers; ++p) Release(p);
    for (CutinSousaiTask* task : offsets_) {
        if (task != nullptr) task->Stop();
    }
    queued_ = {};
    voices_.ResetVoiceCounters();
}

void CutIn2P::ReleasePlayer(uint32_t player) {
    if (player >= kPlayers) return;
    Release(player);
    queued_[player] = {};
}

void CutIn2P::LoadSeat(uint32_t player, const MatchCutInSeat& seat) {
    if (player >= kPlayers || player >= setup_.playerCount) return;
    ReleasePlayer(player);
    ReleaseSeatLayouts(layouts_[player]);
    setup_.seats[player] = seat;
    auto sheets = std::make_unique<MatchVoiceSheets>(setup_);
    voiceSheets_.swap(sheets);
    if (CutInRules::LayoutClass(setup_.playerCount) > kFourPlayerClass) return;
    PrepareSeatLayouts(player);
    ReadPlacements();
}

// The offset cut-in (9) starts by its own request.
void CutIn2P::ShowCutIn(uint32_t player, uint32_t entry) {
    constexpr uint32_t kOffsetEntry = 9;
    if (player >= kPlayers || entry >= CutInRules::kEntries || entry == kOffsetEntry) return;
    CutInRules::ShowQuery query;
    query.entry = entry;
    query.offsetRunning = GetOffsetTask(OffsetSlot(player)) != nullptr;
    const ShowFacts facts = showWatch_ != nullptr ? showWatch_->Read() : ShowFacts{};
    query.cutInsAllowed = facts.cutInsAllowed;
    query.replayFinishedFlag = facts.replaySeeking;
    query.framesToJump = facts.framesToJump;
    if (!CutInRules::ShouldShow(query)) return;
    const uint32_t layoutClass = CutInRules::LayoutClass(setup_.playerCount);
    if (IsResultEntry(entry)) {
        if (layoutClass <= kFourPlayerClass) ShowResult(player, entry);
    } else if (entry >= CutInRules::kFirstSkillEntry) {
        ShowSkill(player, entry);
    } else if (layoutClass == kFourPlayerClass) {
        ShowFourPlayer(player, entry);
    } else if (layoutClass > kFourPlayerClass) {
        return;
    } else if (entry == CutInRules::kKime4 || entry == CutInRules::kKime5) {
        ShowFinishing(player, entry);
    } else {
        ShowChain(player, entry);
    }
}

uint32_t CutIn2P::GetShownEntry(uint32_t player) const { return player < kPlayers ? shown_[player].entry : kNoEntry; }

OrvaniteScenePlayer* CutIn2P::GetMain(uint32_t player) const {
    return player < kPlayers && shown_[player].main != nullptr ? shown_[player].main->GetPlayer() : nullptr;
}

OrvaniteScenePlayer* CutIn2P::GetFrame(uint32_t player) const {
    return player < kPlayers && shown_[player].frame != nullptr ? shown_[player].frame->GetPlayer() : nullptr;
}

OrvaniteScenePlayer* CutIn2P::GetFade(uint32_t player) const {
    return player < kPlayers && shown_[player].fade != nullptr ? shown_[player].fade->GetPlayer() : nullptr;
}

// The rules' queue of a player: the voice plays `count` times, one interval apart, the first
// one interval from now. A new voice takes the old one's place.
void CutIn2P::QueueVoice(uint32_t player, uint8_t countWord, uint8_t level, uint16_t delay) {
    if (player >= kPlayers) return;
    queued_[player] = {static_cast<uint8_t>(countWord >> 1), level, delay, delay};
}

void CutIn2P::PlayVoice(uint32_t player, uint32_t voice) {
    if (player >= kPlayers) return;
    queued_[player] = {};
    Speak(player, voice);
}

void CutIn2P::Speak(uint32_t player, uint32_t voice) const {
    const MatchCutInSeat& seat = setup_.seats[player];
    if (seat.character >= kCharaCount || !IsMatchSoundEnabled()) return;
    if (IMatchSoundOutput* output = GetMatchSoundOutput()) {
        output->PlayVoice(kVoiceChannelBase + player, seat.character, voice, seat.voiceVariant);
    }
}

void CutIn2P::StepVoices() {
    for (uint32_t p = 0; p < kPlayers; ++p) {
        QueuedVoice& q = queued_[p];
        if (q.plays == 0) continue;
        if (q.framesLeft > 1) {
            --q.framesLeft;
            continue;
        }
        Speak(p, q.voice);
        --q.plays;
        q.framesLeft = q.interval;
    }
}

// A finishing cut-in pushed out by a newer one fades for a few frames, then goes.
void CutIn2P::StepFade(int32_t* fadingPlayer) {
    if (*fadingPlayer < 0) return;
    const auto player = static_cast<uint32_t>(*fadingPlayer);
    const Shown& shown = shown_[player];
    OrvaniteScenePlayer* main = GetMain(player);
    char frameLayer[32];
    std::snprintf(frameLayer, sizeof(frameLayer), "lay_kime%u_frm", shown.entry - CutInRules::kKime4 + 4);
    LowerAlpha(main, "chara_bg", "pos");
    LowerAlpha(main, "alpha_1", "pos");
    LowerAlpha(GetFrame(player), frameLayer, "pos");
    ++fadeStep_;
    if (fadeStep_ < kFadeFrames && main != nullptr && !main->AreAnimationsEnded()) return;
    *fadingPlayer = -1;
    fadeStep_ = 0;
    Release(player);
}

// Matches of more than four players show none of these cut-ins.
void CutIn2P::PrepareLayouts() {
    const uint32_t layoutClass = CutInRules::LayoutClass(setup_.playerCount);
    if (layoutClass > kFourPlayerClass) return;
    for (uint32_t p = 0; p < setup_.playerCount && p < kPlayers; ++p) PrepareSeatLayouts(p);
    ReadPlacements();
}

void CutIn2P::PrepareSeatLayouts(uint32_t player) {
    SeatLayouts& layouts = layouts_[player];
    const uint8_t character = setup_.seats[player].character;
    if (CutInRules::LayoutClass(setup_.playerCount) == kFourPlayerClass) PrepareFourPlayerSeat(layouts, character);
    else PrepareSeat(layouts, character);
    PrepareResults(layouts, character);
    const bool skillBattle = setup_.gameKind == kKindSkillBattle || setup_.gameKind == kKindSkillBattleBoss;
    if (skillBattle) PrepareSkills(layouts);
}

void CutIn2P::ReleaseSeatLayouts(SeatLayouts& layouts) {
    for (app::ui::LegacyLayout& layout : layouts.mains) layout.Release();
    for (app::ui::LegacyLayout& layout : layouts.results) layout.Release();
    for (app::ui::LegacyLayout& layout : layouts.skills) layout.Release();
    for (app::ui::LegacyLayout& layout : layouts.finishingFrames) layout.Release();
    for (app::ui::LegacyLayout& layout : layouts.fades) layout.Release();
    layouts.chainFrame.Release();
}

// The four-player cut-ins hold every chain entry's scene in one project.
void CutIn2P::PrepareFourPlayerSeat(SeatLayouts& layouts, uint8_t character) {
    char project[40];
    if (!CharacterProject(project, character, kChainProject, 4)) return;
    for (uint32_t i = 0; i < kEntryCount; ++i) {
        Keep(layouts.mains[i], project, CutInRules::GetEntry(CutInRules::kFirstChainEntry + i)->scene);
    }
}

void CutIn2P::PrepareResults(SeatLayouts& layouts, uint8_t character) {
    char project[40];
    if (!CharacterProject(project, character, "win")) return;
    for (uint32_t entry = 0; entry < kResultEntries; ++entry) {
        char scene[24];
        std::snprintf(scene, sizeof(scene), "ui_1p_%s", CutInRules::GetEntry(entry)->scene);
        Keep(layouts.results[entry], project, scene);
    }
}

void CutIn2P::PrepareSkills(SeatLayouts& layouts) {
    for (uint32_t i = 0; i < kSkillEntries; ++i) {
        Keep(layouts.skills[i], kSkillProject, CutInRules::GetEntry(CutInRules::kFirstSkillEntry + i)->scene);
    }
}

// The position project is read once: each seat's places by its field's display index in the
// layer of the match's kind of layout.
void CutIn2P::ReadPlacements() {
    const bool four = CutInRules::LayoutClass(setup_.playerCount) == kFourPlayerClass;
    app::ui::LegacyLayout positions;
    if (!positions.Create(owner_, game_, four ? "ui_cutin_4p_pos" : "ui_cutin_2p_pos",
                          four ? "ui_cutin_pos_4p" : "ui_cutin_pos_2p")) {
        return;
    }
    positions.GetPlayer()->SetVisible(false);
    const OrvaniteLayerRef layer = positions.GetPlayer()->GetLayer(CutInRules::LayoutKind(setup_.gameKind));
    const OrvaniteLayerRef skills = positions.GetPlayer()->GetLayer("skill_buff");
    const auto read = [](const OrvaniteLayerRef& from, const char* name) {
        Orvanite::Cast* cast = from.FindCast(name);
        if (cast == nullptr) return Placement{};
        const std::array<float, 3> at = cast->GetWorldPosition();
        return Placement{at[0], at[1], cast->GetWorldScale()[0], true};
    };
    for (uint32_t p = 0; p < setup_.playerCount && p < kPlayers; ++p) {
        char name[24];
        std::snprintf(name, sizeof(name), "player_%02u", setup_.seats[p].displayIndex + 1u);
        layouts_[p].chainAt = read(layer, name);
        std::snprintf(name, sizeof(name), "player_%02u_win", setup_.seats[p].displayIndex + 1u);
        layouts_[p].resultAt = read(layer, name);
        const char* side = p == 0 ? "l" : "r";
        for (const bool klotan : {false, true}) {
            std::snprintf(name, sizeof(name), "%s%s", klotan ? "klot_" : "gumo_", side);
            layouts_[p].skillAt[klotan ? 1 : 0] = read(skills, name);
        }
    }
}

void CutIn2P::PrepareSeat(SeatLayouts& layouts, uint8_t character) {
    for (uint32_t i = 0; i < kEntryCount; ++i) {
        const uint32_t entry = CutInRules::kFirstChainEntry + i;
        char project[40];
        if (CharacterProject(project, character, EntryProject(entry))) {
            Keep(layouts.mains[i], project, CutInRules::GetEntry(entry)->scene);
        }
    }
    Keep(layouts.chainFrame, kChainFrame, kChainFrame);
    for (uint32_t i = 0; i < kFinishingKinds; ++i) {
        char name[40];
        std::snprintf(name, sizeof(name), "ui_cutin_2p_frm_kime%u", i + 4);
        Keep(layouts.finishingFrames[i], name, name);
        std::snprintf(name, sizeof(name), "ui_cutin_2p_fade_kime%u", i + 4);
        Keep(layouts.fades[i], kFadeProject, name);
    }
}

// Made hidden, its state kept to play each request from; one not loaded stays empty.
void CutIn2P::Keep(app::ui::LegacyLayout& layout, const char* project, const char* scene) {
    // A character's cut-in project holds a scene per entry; each kept layout plays one.
    if (!layout.Create(owner_, game_, project, scene, OrvaniteScenePlayer::Scenes::kPlayedOnly)) return;
    OrvaniteScenePlayer* player = layout.GetPlayer();
    player->KeepLayerStates();
    player->SetVisible(false);
}

void CutIn2P::Release(uint32_t player) {
    Shown& shown = shown_[player];
    for (app::ui::LegacyLayout* layout : {shown.main, shown.frame, shown.fade}) Hide(layout);
    shown = Shown{};
    for (int32_t* fading : {&fadingPlayer_, &offsetFadingPlayer_}) {
        if (*fading != static_cast<int32_t>(player)) continue;
        *fading = -1;
        fadeStep_ = 0;
    }
}

bool CutIn2P::IsFinishingPlaying(uint32_t player) const {
    const Shown& shown = shown_[player];
    OrvaniteScenePlayer* main = GetMain(player);
    const bool finishing = shown.entry == CutInRules::kKime4 || shown.entry == CutInRules::kKime5;
    return finishing && main != nullptr && !main->AreAnimationsEnded();
}

// A kept layout put back as it was made, drawing over what its priority shares as one made now
// would; null when it was never made.
app::ui::LegacyLayout* CutIn2P::Play(app::ui::LegacyLayout& layout, uint8_t priority) {
    OrvaniteScenePlayer* player = layout.GetPlayer();
    if (player == nullptr) return nullptr;
    player->RestoreLayerStates();
    player->flags &= static_cast<uint16_t>(~OrvanitePlayerBase::kPaused);
    player->SetPriority(priority);
    PlaceAsNewest(player);
    return &layout;
}

void CutIn2P::ShowChain(uint32_t player, uint32_t entry) {
    Release(player);
    Shown& shown = shown_[player];
    SeatLayouts& layouts = layouts_[player];
    const char* side = SidePattern(setup_.seats[player].displayIndex);
    shown.main = Play(layouts.mains[entry - CutInRules::kFirstChainEntry], kChainPriority);
    if (shown.main == nullptr) return;
    shown.entry = entry;
    shown.frame = Play(layouts.chainFrame, kChainFramePriority);
    if (shown.frame != nullptr) {
        PoseSide(GetFrame(player), "lay_frm", side);
        StartShown(GetFrame(player));
    }
    OrvaniteScenePlayer* main = GetMain(player);
    PoseSide(main, "chara_bg", side);
    PoseSide(main, "alpha_1", side);
    shown.main->ApplyWordPattern("alpha_1");
    if (entry == kDamEntry) PoseSide(main, "gumo", side);
    StartShown(main);
}

// A kept layout shown as the player's cut-in of an entry, standing round its origin where the
// position project puts it; null, with nothing shown, when the layout or its place is missing.
OrvaniteScenePlayer* CutIn2P::ShowPlaced(uint32_t player, uint32_t entry, app::ui::LegacyLayout& layout,
                                         uint8_t priority, const Placement& at) {
    Release(player);
    if (!at.found) return nullptr;
    Shown& shown = shown_[player];
    shown.main = Play(layout, priority);
    if (shown.main == nullptr) return nullptr;
    shown.entry = entry;
    OrvaniteScenePlayer* main = GetMain(player);
    main->position[0] = at.x;
    main->position[1] = -at.y;
    main->scale[0] = at.scale;
    main->scale[1] = at.scale;
    return main;
}

// A three- or four-player match's cut-in, where the position project puts it; it plays "in"
// and goes.
void CutIn2P::ShowFourPlayer(uint32_t player, uint32_t entry) {
    SeatLayouts& layouts = layouts_[player];
    const uint8_t priority = entry == kHangekiEntry ? kChainPriority : kFourPlayerPriority;
    OrvaniteScenePlayer* main =
        ShowPlaced(player, entry, layouts.mains[entry - CutInRules::kFirstChainEntry], priority, layouts.chainAt);
    if (main == nullptr) return;
    shown_[player].main->ApplyWordPattern("alpha_1");
    StartShown(main);
    if (entry == CutInRules::kKime4 || entry == CutInRules::kKime5) static_cast<void>(PlaySe(kFinishingSound, 0));
}

// The win or lose picture, which stays until the game's end takes it.
void CutIn2P::ShowResult(uint32_t player, uint32_t entry) {
    SeatLayouts& layouts = layouts_[player];
    const bool four = CutInRules::LayoutClass(setup_.playerCount) == kFourPlayerClass;
    StartShown(ShowPlaced(player, entry, layouts.results[entry], four ? kFourPlayerPriority : kChainPriority,
                          layouts.resultAt));
}

// A skill cut-in beside the asking player's field, by the kind of piece it plays: a buff or a
// debuff plays out and goes, a blinding stays in its loop until the next cut-in.
void CutIn2P::ShowSkill(uint32_t player, uint32_t entry) {
    SeatLayouts& layouts = layouts_[player];
    const uint32_t index = entry - CutInRules::kFirstSkillEntry;
    const uint8_t priority = entry == kBlindEntry ? kBlindPriority : kSkillPriority;
    OrvaniteScenePlayer* main =
        ShowPlaced(player, entry, layouts.skills[index], priority, layouts.skillAt[skillKlotan_ ? 1 : 0]);
    if (main == nullptr) return;
    PoseSide(main, kSkillLayers[index], skillKlotan_ ? "PRM_klot" : "PRM_gumo");
    const bool plain = entry == kRecoveryEntry || entry == kBlindEntry;
    main->PlayAnimationAllByName(plain ? kIn : (skillDebuff_ ? "debuff_in" : "buff_in"), true);
    main->SetVisible(true);
}

// A picture's (or a blinding's) "in" goes on into its "loop".
void CutIn2P::StepLoops() {
    for (uint32_t p = 0; p < kPlayers; ++p) {
        const char* name = LoopingLayer(shown_[p].entry);
        if (name == nullptr || GetMain(p) == nullptr) continue;
        const OrvaniteLayerRef layer = GetMain(p)->GetLayer(name);
        if (layer.IsNull() || !layer.IsAnimationEnded() || layer.GetCurrentAnimation() != layer.FindAnimation(kIn)) continue;
        layer.PlayAnimation(layer.FindAnimation(kLoop), true);
    }
}

// In a two-player match a finishing cut-in over the other player's one still playing draws
// above it, and the older one fades out.
void CutIn2P::ShowFinishing(uint32_t player, uint32_t entry) {
    Release(player);
    const uint32_t other = player ^ 1u;
    const bool overlapping = setup_.playerCount == 2 && other < kPlayers && IsFinishingPlaying(other);
    if (overlapping) {
        if (fadingPlayer_ >= 0 && static_cast<uint32_t>(fadingPlayer_) != other) Release(static_cast<uint32_t>(fadingPlayer_));
        fadingPlayer_ = static_cast<int32_t>(other);
        fadeStep_ = 0;
        Hide(shown_[other].fade);
        shown_[other].fade = nullptr;
    }
    const CutInRules::Priorities priorities = CutInRules::FinishingPriorities(overlapping);
    const uint32_t k = entry - CutInRules::kKime4 + 4;
    const char* side = SidePattern(setup_.seats[player].displayIndex);
    Shown& shown = shown_[player];
    SeatLayouts& layouts = layouts_[player];
    shown.main = Play(layouts.mains[entry - CutInRules::kFirstChainEntry], priorities.main);
    if (shown.main == nullptr) return;
    shown.entry = entry;
    const uint32_t kind = entry - CutInRules::kKime4;
    shown.frame = Play(layouts.finishingFrames[kind], priorities.frame);
    if (shown.frame != nullptr) {
        char layer[32];
        std::snprintf(layer, sizeof(layer), "lay_kime%u_frm", k);
        PoseSide(GetFrame(player), layer, side);
        StartShown(GetFrame(player));
    }
    shown.fade = Play(layouts.fades[kind], priorities.fade);
    if (shown.fade != nullptr) StartShown(GetFade(player));
    OrvaniteScenePlayer* main = GetMain(player);
    PoseSide(main, "chara_bg", side);
    PoseSide(main, "alpha_1", side);
    shown.main->ApplyWordPattern("alpha_1");
    StartShown(main);
    static_cast<void>(PlaySe(kFinishingSound, 0));
}

}  // namespace Gumo::P2P
