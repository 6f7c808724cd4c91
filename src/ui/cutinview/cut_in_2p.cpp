#include "src/ui/cutinview/cut_in_2p.h"

#include <algorithm>
#include <cstdio>

#include "src/game/blob_rules/gumo_chara_table.h"
#include "src/game/mode/match_sound.h"
#include "src/game/mode/match_sound_output.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/layout/orvanite_cast_ref.h"
#include "src/overlay/gumo2p/effect_common.h"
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
constexpr uint32_t kTwoPlayerClass = 1;
constexpr uint32_t kDamEntry = 8;
// The match extra flag under which a blob-against-four-block match calls its chain steps by the
// character's drop pattern.
constexpr uint32_t kDropCallFlag = 1;

// "ui_cutin_2p_<code>_<kind>"; false for a character without a code.
bool CharacterProject(char (&name)[40], uint8_t character, const char* kind) {
    const char* code = Sound::GetCharacterCode(character);
    if (code == nullptr) return false;
    std::snprintf(name, sizeof(name), "ui_cutin_2p_%s_%s", code, kind);
    return true;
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
    : owner_(owner), game_(game), setup_(setup), voices_(*this), voiceSheets_(setup) {
    voices_.SetRuleKind(VoiceRuleKind(setup.gameKind));
    PrepareLayouts();
    PrepareOffsets();
}

CutIn2P::~CutIn2P() { ReleaseAll(); }

std::unique_ptr<MatchCutIns> CutIn2P::Make(TaskBase* owner, rk::game::GameManager* game,
                                           const MatchCutInSetup& setup) {
    auto cutIns = std::make_unique<CutIn2P>(owner, game, setup);
    cutIns->SetOffsetWatch(&cutIns->matchWatch_);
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
    voiceSheets_.Update();
    StepFade(&fadingPlayer_);
    StepFade(&offsetFadingPlayer_);
    PushOutFinishingForOffset();
    for (uint32_t p = 0; p < kPlayers; ++p) {
        OrvaniteScenePlayer* main = GetMain(p);
        const bool fading = static_cast<int32_t>(p) == fadingPlayer_ || static_cast<int32_t>(p) == offsetFadingPlayer_;
        if (main != nullptr && !fading && main->AreAnimationsEnded()) Release(p);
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

void CutIn2P::OnBlobChainStep(uint32_t player, uint32_t step, uint32_t total) {
    if (player >= kPlayers) return;
    const uint8_t character = setup_.seats[player].character;
    const bool known = character < kCharaCount;
    const uint8_t* patterns = known ? GetCharaPatternTable(static_cast<int8_t>(character)) : nullptr;
    const bool dropCalls = (*GetMatchExtraFlags() & kDropCallFlag) != 0 && setup_.gameKind == kKindGumoVersusKlotan;
    const uint8_t* drops = known && dropCalls ? GetCharaDropPattern(static_cast<int8_t>(character)) : nullptr;
    voices_.RequestBlobChainStepVoice(player, character, step, total, 0, patterns, drops);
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

void CutIn2P::ShowCutIn(uint32_t player, uint32_t entry) {
    if (player >= kPlayers || entry < CutInRules::kFirstChainEntry || entry > CutInRules::kLastChainEntry) return;
    CutInRules::ShowQuery query;
    query.entry = entry;
    query.offsetRunning = GetOffsetTask(OffsetSlot(player)) != nullptr;
    if (!CutInRules::ShouldShow(query)) return;
    // The three- and four-player layouts have cut-ins of their own, not built here.
    if (CutInRules::LayoutClass(setup_.playerCount) > kTwoPlayerClass) return;
    if (entry == CutInRules::kKime4 || entry == CutInRules::kKime5) {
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

// Only a match drawn with the two-player layouts shows these cut-ins.
void CutIn2P::PrepareLayouts() {
    if (CutInRules::LayoutClass(setup_.playerCount) > kTwoPlayerClass) return;
    for (uint32_t p = 0; p < setup_.playerCount && p < kPlayers; ++p) PrepareSeat(layouts_[p], setup_.seats[p].character);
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
    if (!layout.Create(owner_, game_, project, scene)) return;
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
