#include "src/game/match/replay/replay_record.h"

#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include <cstring>
#include <new>

#include "src/game/gumo/game_mode_interface.h"
#include "src/game/match/replay/packed_action_log.h"
#include "src/game/match/replay/mode_rule_summary.h"
#include "src/game/match/replay/player_summary_pack.h"

namespace Gumo::Replay {
namespace {

constexpr int32_t kSkillBossKind = 6;
constexpr int32_t kAdventureContext = 8;
constexpr uint64_t kMaxMatchSeconds = 65535;
constexpr uint32_t kFramesPerSecond = 60;

// The setup that seat i plays with: in the skill battle against a boss seat 1 is the special
// setup and every other seat the local player's.
GameState::PlayerSetup SeatSetup(uint32_t seat) {
    const GameState::MatchSettings& settings = GameState::Get().matchSettings;
    if (settings.gameKind == kSkillBossKind) {
        if (seat == 1) return *GetSpecialPlayerSetup();
        const uint32_t local = settings.localPlayerIndex;
        return *GetPlayerSetup(&local);
    }
    return *GetPlayerSetup(&seat);
}

uint8_t ClampByte(int32_t value) {
    return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

struct TagEntry {
    uint8_t code;
    uint8_t exclusion;
};
constexpr TagEntry kTagTable[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 2},
                                  {6, 4}, {7, 4}, {8, 4}, {9, 2}, {10, 8}};

}  // namespace

Record* Record::GetCurrent() { return MatchContext::Current().replayRecord; }

Record::Record(TaskBase* owner) : ReplayBase(owner) {
    // Left unzeroed: the block writes every byte before it reads or copies it, and clearing
    // its 160 KB costs more than a whole match records.
    block_.reset(new (std::nothrow) RecordBlock);
    image_.reset(new (std::nothrow) Image());
    if (block_) block_->Reset(0, false);
    MatchContext::Current().replayRecord = this;
}

Record::~Record() {
    if (MatchContext::Current().replayRecord == this) MatchContext::Current().replayRecord = nullptr;
}

void Record::SetFixedStamp(const ReplayStamp& stamp) {
    fixedStamp_ = true;
    stamp_ = stamp;
}

void Record::CopySetups() {
    const MatchLink* link = MatchLink::GetCurrent();
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        setups_[i] = SeatSetup(i);
        if (link != nullptr) setups_[i].setsWon = link->GetSetCount(i);
    }
}

void Record::WriteHeader() {
    // Without its block the recorder records nothing at all.
    recording_ = block_ != nullptr && image_ != nullptr;
    imageWritten_ = false;
    ClearHeader(header_);
    const GameState::MatchSettings& settings = GameState::Get().matchSettings;
    const uint8_t players = settings.playerCount < kMaxPlayers ? settings.playerCount : kMaxPlayers;
    if (block_) block_->Reset(players, settings.gameKind == kKindSkillBattle);
    StampHeader(header_);
    const MatchLink* link = MatchLink::GetCurrent();
    header_.playContext = static_cast<uint8_t>(settings.playContext);
    header_.gameKind = ClampByte(settings.gameKind);
    header_.playerCount = players;
    header_.localPlayerIndex = settings.localPlayerIndex;
    header_.kindFlags = link != nullptr && link->IsGameKindOneFlag() ? 1 : 0;
    header_.winsPerSet.Set(link != nullptr ? link->GetWinsPerSet() : 1);
    header_.onlineKind = link != nullptr ? link->GetOnlineKind() : 0;
    header_.ownerClass = link != nullptr && link->IsSpectating() ? 1 : 0;
    CopySetups();
    std::memset(sides_, 0, sizeof(sides_));
    std::memset(resultFlags_, 0, sizeof(resultFlags_));
    closeMatch_ = false;
    matchFrames_ = 0;
}

void Record::RefreshSetups() { CopySetups(); }

void Record::BeginGame() {
    if (!recording_) return;
    if (!block_->BeginGame()) {
        recording_ = false;
        return;
    }
    GameRecord* record = block_->GetCurrentRecord();
    for (uint32_t p = 0; p < kMaxPlayers; ++p) {
        record->handicap[p] = static_cast<uint8_t>(setups_[p].leagueBits & 7);
        lastLogFrame_[p] = 0;
        lastEvent_[p] = ActionRecord{};
    }
}

void Record::SetGameSeed(uint32_t seed) {
    if (GameRecord* r = recording_ ? block_->GetCurrentRecord() : nullptr) r->seed.Set(seed);
}

void Record::SetKlotanValue(uint32_t value) {
    if (GameRecord* r = recording_ ? block_->GetCurrentRecord() : nullptr) r->klotanValue.Set(value);
}

void Record::SetOwnerValue(uint32_t frame) {
    if (GameRecord* r = recording_ ? block_->GetCurrentRecord() : nullptr) r->stopFrame.Set(frame);
}

void Record::AddOperation(uint32_t player, uint8_t operation) {
    if (!recording_) return;
    if (!block_->AddOperation(player, operation) && block_->IsFull()) recording_ = false;
}

void Record::AddActionLog(const ActionRecord& event) {
    if (!recording_) return;
    const uint32_t player = event.playerIndex < kMaxPlayers ? event.playerIndex : kMaxPlayers - 1;
    const uint32_t since = event.frame >= lastLogFrame_[player] ? event.frame - lastLogFrame_[player] : 0;
    uint8_t bytes[kLogEntrySize];
    StoreActionLog(PackActionLog(event, since), bytes);
    if (block_->AddLogEntry(bytes)) lastLogFrame_[player] = event.frame;
    lastEvent_[player] = event;
    if (listener_ != nullptr) listener_->OnActionLog(event);
}

void Record::RemoveListener(RecordListener* listener) {
    if (listener_ == listener) listener_ = nullptr;
}

void Record::EndGame() {
    if (!recording_) return;
    GameRecord* record = block_->GetCurrentRecord();
    if (record == nullptr) return;
    const MatchLink* link = MatchLink::GetCurrent();
    const uint32_t frames = link != nullptr ? link->GetFrameCount() : 0;
    record->frameCount.Set(frames);
    matchFrames_ += frames;
    header_.gameCount.Set(static_cast<uint16_t>(header_.gameCount.Get() + 1));
}

void Record::SetSideEntry(uint32_t side, uint8_t first, uint8_t second) {
    if (side > 1) return;
    sides_[side].fallLevels[0] = first;
    sides_[side].fallLevels[1] = second;
}

void Record::WriteModeRules() {
    GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    if (mode == nullptr) return;
    const uint8_t* rules = mode->GetRuleSettings(header_.gameKind);
    // The mode answers for its own record; the summary reads at most 40 bytes of it.
    WriteModeRuleSummary(header_.gameKind, rules, 40, header_);
}

void Record::NoteResultFlags() {
    const MatchLink* link = MatchLink::GetCurrent();
    if (link == nullptr) return;
    for (uint32_t p = 0; p < header_.playerCount; ++p) {
        const SeatFacts facts = link->GetSeatFacts(p);
        if (!facts.present || !facts.finished || facts.hasBrain) continue;
        if (facts.crowded) resultFlags_[p] = 1;
        if (facts.nearlyFull) resultFlags_[p] = 2;
    }
}

void Record::NoteCloseMatch() {
    const MatchLink* link = MatchLink::GetCurrent();
    if (link == nullptr || closeMatch_) return;
    uint32_t counts[kMaxPlayers] = {};
    for (uint32_t p = 0; p < header_.playerCount; ++p) {
        counts[p] = link->GetSeatFacts(p).dangerCount;
        if (counts[p] < 4) return;
    }
    for (uint32_t a = 0; a < header_.playerCount; ++a) {
        for (uint32_t b = a + 1; b < header_.playerCount; ++b) {
            if (counts[a] == counts[b]) return;
        }
    }
    closeMatch_ = true;
}

bool Record::AddTag(uint8_t code, uint8_t exclusion) {
    if ((tagMask_ & exclusion) != 0 || tagCount_ >= sizeof(tags_)) return false;
    tagMask_ |= exclusion;
    tags_[tagCount_++] = code;
    return true;
}

void Record::BuildTags() {
    tagMask_ = 0;
    tagCount_ = 0;
    std::memset(tags_, 0, sizeof(tags_));
    const MatchLink* link = MatchLink::GetCurrent();
    if (link == nullptr) return;
    const uint32_t players = header_.playerCount;
    SeatFacts facts[kMaxPlayers];
    for (uint32_t p = 0; p < players; ++p) facts[p] = link->GetSeatFacts(p);
    const uint8_t kind = header_.gameKind;
    auto human = [&](uint32_t p) { return StoredComputerNumber(setups_[p]) == 0; };
    auto word = [&](uint32_t p, uint32_t at) {
        return static_cast<uint32_t>(facts[p].countersA[at] | (facts[p].countersA[at + 1] << 8));
    };
    // Steps of one achievement: index 0 tag 3, 1 tag 5, 2 tag 9.
    auto achieved = [&](uint32_t step) {
        for (uint32_t p = 0; p < players; ++p) {
            const uint8_t* a = facts[p].countersA;
            if (kind == kKindBigBang) {
                static constexpr uint32_t kBig[] = {1000000, 500000, 250000};
                const uint32_t value = word(p, 12) | (word(p, 14) << 16);
                if (facts[p].finished && value >= kBig[step]) return true;
            } else if (kind == kKindMixedActive) {
                static constexpr uint8_t kMixed[] = {24, 18, 12};
                if (a[16] >= kMixed[step]) return true;
            } else if (kind == kKindGumoVersusKlotan || kind == kKindSwap || kind == kKindParty ||
                       kind == kKindSkillBattle || (kind >= kKindSmall && kind <= kKindTimeAttack)) {
                if (!human(p)) continue;
                static constexpr uint8_t k2[] = {13, 11, 9}, k3[] = {20, 15, 10}, k4[] = {5, 4, 3};
                static constexpr uint8_t k1[] = {13, 11, 10}, k0[] = {50, 45, 40};
                static constexpr uint8_t s1[] = {42, 35, 30}, s0[] = {140, 130, 120};
                const bool first = a[2] >= k2[step] || a[3] >= k3[step] || a[4] >= k4[step];
                const bool ownFlag = (setups_[p].klotLevel & 0x4000) != 0;
                bool second = kind == kKindSmall ? (a[1] >= s1[step] || a[0] >= s0[step])
                                         : (a[1] >= k1[step] || a[0] >= k0[step]);
                if (ownFlag ? first : second) return true;
                if (kind == kKindSwap && (first || (step < 2 && a[8] >= (step == 0 ? 24 : 18)))) return true;
            } else if (kind == kKindFever) {
                static constexpr uint32_t kFever[] = {25200, 21600, 18000};
                if (human(p) && facts[p].frameCount >= kFever[step]) return true;
            }
            if (kind == kKindLineRace) {
                static constexpr uint32_t kRush[] = {3600, 5100, 6600};
                if (human(p) && facts[p].finished && facts[p].goalReached &&
                    facts[p].endFrame <= kRush[step]) {
                    return true;
                }
            }
            if (kind == kKindMarathon || kind == kKindTimeAttack) {
                static constexpr uint32_t k12[] = {500, 350, 200}, k14[] = {100, 85, 70};
                if (human(p) && word(p, 6) >= (kind == kKindMarathon ? k12[step] : k14[step])) return true;
            }
        }
        return false;
    };
    auto rating = [&](uint32_t p) { return header_.players[p].networkValue[0].Get(); };
    auto allRatingsWithin = [&](uint32_t high) {
        if (players == 0) return false;
        for (uint32_t p = 0; p < players; ++p) {
            if (rating(p) < 1 || rating(p) > high) return false;
        }
        return true;
    };
    auto upset = [&] {
        uint32_t first = 0;
        for (uint32_t p = 0; p < players; ++p) {
            if (facts[p].finished) { first = p; break; }
        }
        for (uint32_t p = 0; p < players; ++p) {
            if (p != first && rating(p) + 1000 <= rating(first)) return true;
        }
        return false;
    };
    auto anyFlag = [&](uint8_t flag) {
        for (uint32_t p = 0; p < players; ++p) {
            if (resultFlags_[p] == flag) return true;
        }
        return false;
    };
    auto closeWithoutBrains = [&] {
        if (!closeMatch_) return false;
        for (uint32_t p = 0; p < players; ++p) {
            if (facts[p].finished && facts[p].hasBrain) return false;
        }
        return true;
    };
    const bool online = header_.onlineKind == 1;
    for (const TagEntry& entry : kTagTable) {
        bool holds = false;
        switch (entry.code) {
            case 1: holds = online && allRatingsWithin(10); break;
            case 2: holds = online && allRatingsWithin(100); break;
            case 3: holds = achieved(0); break;
            case 4: holds = online && upset(); break;
            case 5: holds = achieved(1); break;
            case 6: holds = anyFlag(2); break;
            case 7: holds = closeWithoutBrains(); break;
            case 8: holds = anyFlag(1); break;
            case 9: holds = achieved(2); break;
            case 10: holds = false; break;  // needs the internet matching object (online only)
            default: break;
        }
        if (holds) AddTag(entry.code, entry.exclusion);
    }
    header_.tags[0] = tags_[0];
    header_.tags[1] = tags_[1];
}

void Record::WritePlayerSummaries() {
    if (image_ == nullptr || block_ == nullptr || header_.gameCount.Get() == 0) return;
    // The image is made zeroed; only one written before needs clearing again.
    if (!imageBlank_) ClearFile(*image_);
    imageBlank_ = false;
    const GameState::MatchSettings& settings = GameState::Get().matchSettings;
    const MatchLink* link = MatchLink::GetCurrent();
    const bool spectating = header_.ownerClass != 0;
    image_->body.spectator = spectating ? 1 : 0;

    uint8_t numbers[kMaxPlayers] = {};
    uint8_t ordinals[kMaxPlayers] = {};
    for (uint32_t p = 0; p < kMaxPlayers; ++p) numbers[p] = StoredComputerNumber(setups_[p]);
    ComputeComputerOrdinals(numbers, header_.playerCount, ordinals);

    // The team of the first seat whose play has ended is the winning side's mark.
    int32_t endedTeam = -1;
    SeatFacts facts[kMaxPlayers];
    for (uint32_t p = 0; p < kMaxPlayers; ++p) {
        if (link != nullptr && p < header_.playerCount) facts[p] = link->GetSeatFacts(p);
        if (endedTeam < 0 && facts[p].finished) endedTeam = facts[p].team;
    }
    for (uint32_t p = 0; p < kMaxPlayers; ++p) {
        if (p >= header_.playerCount) {
            std::memset(&header_.players[p], 0, sizeof(PlayerEntry));
            continue;
        }
        SeatPacking packing;
        packing.slot = static_cast<uint8_t>(p);
        packing.computerOrdinal = ordinals[p];
        packing.onWinningTeam = settings.playContext != kContextTeamBattle && endedTeam >= 0 &&
                                ((setups_[p].control >> 10) & 15) == endedTeam;
        PackPlayerEntry(setups_[p], packing, header_.players[p]);
        PackPlayerSummary(setups_[p], ordinals[p], image_->body.summaries[p]);
    }
    MatchLink* stampLink = MatchLink::GetCurrent();
    const ReplayStamp stamp = fixedStamp_ ? stamp_ : (stampLink != nullptr ? stampLink->TakeStamp()
                                                                           : ReadClockStamp());
    if (spectating) {
        for (uint32_t i = 0; i < kNameUnits; ++i) header_.contributorName[i] = header_.players[0].name[i];
        header_.contributorYear.Set(static_cast<uint16_t>(stamp.year % 100));
        header_.contributorMonth = stamp.month;
        header_.contributorDay = stamp.day;
        header_.contributorHour = stamp.hour;
        header_.contributorMinute = stamp.minute;
    }
    if (settings.playContext == kAdventureContext) {
        image_->body.sides[0] = sides_[0];
        image_->body.sides[1] = sides_[1];
    }
    const uint64_t seconds = matchFrames_ / kFramesPerSecond;
    header_.matchSeconds.Set(static_cast<uint16_t>(seconds < kMaxMatchSeconds ? seconds : kMaxMatchSeconds));
    BuildTags();
    header_.flags.Set(0);
    header_.finalClock.Set(stamp.millisecondClock);
    header_.identityRandom.Set(stamp.randomValue);
    header_.createdYear.Set(static_cast<uint16_t>(stamp.year % 100));
    header_.createdMonth = stamp.month;
    header_.createdDay = stamp.day;
    header_.createdHour = stamp.hour;
    header_.createdMinute = stamp.minute;
    header_.createdSecond = static_cast<uint8_t>(stamp.second & ~1u);
    image_->header = header_;
    block_->Serialise(header_.gameCount.Get(), image_->body.dataArea);
    imageWritten_ = true;
}

bool Record::IsFull() const { return block_ == nullptr || block_->IsFull(); }

bool Record::RequestSave(bool askFirst) {
    if (!imageWritten_ || header_.gameCount.Get() == 0) return false;
    return StartSave(image_.get(), askFirst);
}

}  // namespace Gumo::Replay
