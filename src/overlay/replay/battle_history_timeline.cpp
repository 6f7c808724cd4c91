#include "src/overlay/replay/battle_history_timeline.h"

#include <algorithm>
#include <climits>

namespace Gumo::P2P {
namespace {

constexpr int32_t kHistoryHalfStep = BattleHistoryTimeline::kColumnStep / 2;
constexpr int32_t kHistoryEndOfMatch = INT32_MAX;

// The kinds whose reading moves the track's last event read.
bool MovesHistoryLastEvent(uint8_t kind) {
    return (kind >= 1 && kind <= 4) || (kind >= 10 && kind <= 13) || (kind >= 21 && kind <= 24) ||
           (kind >= 27 && kind <= 30);
}

bool SameHistoryMoment(const BattleHistoryEntry& a, const BattleHistoryEntry& b) {
    return a.event.frame == b.event.frame && a.order == b.order;
}

}  // namespace

void BattleHistoryTimeline::Build(uint32_t playerCount, std::span<const BattleHistoryEvent> events, bool swapKind) {
    swapKind_ = swapKind;
    entries_.clear();
    columns_.clear();
    for (BattleHistoryTrack& track : tracks_) track = BattleHistoryTrack{};
    const uint32_t players = std::min(playerCount, kMaxPlayers);
    std::vector<BattleHistoryEvent> kept;
    kept.reserve(events.size());
    for (const BattleHistoryEvent& event : events) {
        if (event.player < players) kept.push_back(event);
    }
    events_ = kept;
    entries_.reserve(players + kept.size() * 2);
    for (uint32_t p = 0; p < players; ++p) {
        BattleHistoryEntry start;
        start.event.kind = kStart;
        start.event.player = static_cast<uint8_t>(p);
        entries_.push_back(start);
    }
    for (uint32_t i = 0; i < kept.size(); ++i) ReadEvent(i);
    events_ = {};
    SortAndLink();
    MakeColumns();
}

void BattleHistoryTimeline::CloseGroup(BattleHistoryTrack& track) {
    track.groupStart = kNoGroup;
    track.groupStart2 = kNoGroup;
    track.accumulated = 0;
    track.active = false;
}

void BattleHistoryTimeline::WidenGroup(BattleHistoryTrack& track, const BattleHistoryEvent& event) {
    if (event.frame >= track.groupStart) return;
    track.groupStart = event.frame;
    track.groupStart2 = event.startFrame;
}

// A chain takes the garbage of its steps and counters up to its end, and its longest count.
void BattleHistoryTimeline::MergeChain(uint32_t index, BattleHistoryEvent* event) const {
    int32_t sum = 0;
    int32_t longest = 0;
    for (uint32_t j = index + 1; j < events_.size(); ++j) {
        const BattleHistoryEvent& later = events_[j];
        if (later.player != event->player) continue;
        if (later.kind == kChain) break;
        if (later.kind != kChainEnd && later.kind != kCounter) continue;
        sum += later.a;
        longest = std::max(longest, later.b);
        if (later.kind == kChainEnd) break;
    }
    event->b = std::max(event->b, longest);
    event->a = sum;
}

void BattleHistoryTimeline::MakeEntry(const BattleHistoryEvent& event, bool lineFromPrevious) {
    BattleHistoryTrack& track = tracks_[event.player];
    BattleHistoryEntry entry;
    entry.event = event;
    if (track.lastEntry >= 0) {
        const BattleHistoryEntry& last = entries_[static_cast<size_t>(track.lastEntry)];
        if (last.event.frame == event.frame) entry.order = last.order + 1;
        if (lineFromPrevious && !swapKind_) entries_[static_cast<size_t>(track.lastEntry)].lineToNext = true;
    }
    entry.inFever = track.feverStart <= event.frame && event.frame <= track.feverEnd;
    entries_.push_back(entry);
    track.lastEntry = static_cast<int32_t>(entries_.size() - 1);
}

void BattleHistoryTimeline::ReadEvent(uint32_t index) {
    BattleHistoryEvent event = events_[index];
    BattleHistoryTrack& track = tracks_[event.player];
    const int32_t lastKind = track.lastEntry >= 0 ? entries_[static_cast<size_t>(track.lastEntry)].event.kind : -1;
    switch (event.kind) {
        case kBigBang:
            track.bigBang = event.a;
            CloseGroup(track);
            MakeEntry(event, false);
            break;
        case kChain:
            CloseGroup(track);
            if (event.frame < kNoGroup) {
                track.groupStart = event.frame;
                track.groupStart2 = event.startFrame;
            }
            MergeChain(index, &event);
            MakeEntry(event, false);
            break;
        case kChainEnd:
        case kLinesEnd:
        case kMixEnd:
        case kRoundTotal: CloseGroup(track); break;
        case kOffset:
            WidenGroup(track, event);
            event.startFrame = track.groupStart2;
            MakeEntry(event, true);
            break;
        case kCounter:
        case kLinesCounter: {
            // A second counter in a row is not shown; a counter without its offset shows the
            // offset it merged first.
            if (lastKind == event.kind) break;
            const bool lines = event.kind == kLinesCounter;
            if (lines && track.lastEvent >= 0) WidenGroup(track, events_[static_cast<size_t>(track.lastEvent)]);
            WidenGroup(track, event);
            track.accumulated += event.a;
            if (lastKind != (lines ? kLinesOffset : kOffset)) {
                BattleHistoryEvent merged;
                merged.kind = lines ? kLinesOffset : kOffset;
                merged.frame = track.groupStart;
                merged.startFrame = track.groupStart2;
                merged.a = track.accumulated;
                merged.player = event.player;
                if (lines) merged.blockAttribute = track.attribute;
                MakeEntry(merged, true);
            }
            event.a = track.accumulated;
            if (lines) event.blockAttribute = track.attribute;
            MakeEntry(event, true);
            break;
        }
        case kDamage:
            MakeEntry(event, false);
            CloseGroup(track);
            break;
        case kFever:
        case kLucky:
            MakeEntry(event, false);
            track.feverStart = event.frame;
            track.feverEnd = kHistoryEndOfMatch;
            break;
        case kFeverEnd:
        case kLuckyEnd: track.feverEnd = event.frame; break;
        case kAllClear:
        case kPerfect: MakeEntry(event, true); break;
        case kLines:
            track.groupStart = event.frame;
            track.groupStart2 = event.startFrame;
            track.accumulated = event.a;
            track.attribute = event.blockAttribute;
            track.active = true;
            MakeEntry(event, false);
            break;
        case kLinesMore:
            track.groupStart = event.frame;
            track.accumulated += event.a;
            event.a = track.accumulated;
            track.attribute = event.blockAttribute;
            track.active = true;
            MakeEntry(event, true);
            break;
        case kLinesOffset:
            track.groupStart = event.frame;
            event.startFrame = track.groupStart2;
            MakeEntry(event, true);
            break;
        case kLinesDamage: {
            // The group goes on only when more lines follow before a new group or its end.
            bool goesOn = false;
            for (uint32_t j = index + 1; j < events_.size(); ++j) {
                const BattleHistoryEvent& later = events_[j];
                if (later.player != event.player) continue;
                if (later.kind == kLinesMore) goesOn = true;
                if (later.kind == kLines || later.kind == kLinesMore || later.kind == kLinesEnd) break;
            }
            if (!goesOn) track.active = false;
            WidenGroup(track, event);
            MakeEntry(event, track.active);
            break;
        }
        case kSwap: {
            bool raised = false;
            for (uint32_t j = index + 1; j < events_.size(); ++j) {
                const BattleHistoryEvent& later = events_[j];
                if (later.player != event.player) continue;
                if (later.kind == kSwap) break;
                if (later.kind == kSwapStep && later.b > event.b) {
                    event.b = later.b;
                    raised = true;
                }
            }
            if (raised) MakeEntry(event, false);
            break;
        }
        case kItem:
            WidenGroup(track, event);
            MakeEntry(event, true);
            break;
        case kSkill:
        case kAllClearOther: MakeEntry(event, false); break;
        case kMix:
        case kMixLines:
            track.accumulated = event.a;
            CloseGroup(track);
            MakeEntry(event, false);
            break;
        case kRoundValue: {
            const int32_t own = event.a;
            CloseGroup(track);
            int32_t other = own;
            for (uint32_t j = index + 1; j < events_.size(); ++j) {
                if (events_[j].player == event.player && events_[j].kind == kRoundTotal) {
                    other = events_[j].a;
                    break;
                }
            }
            if (own - other >= 1) {
                event.b = track.bigBang;
                event.a = own - other;
                MakeEntry(event, true);
            }
            break;
        }
        default: break;  // the start, the swap steps and kinds the timeline leaves out
    }
    if (MovesHistoryLastEvent(events_[index].kind)) track.lastEvent = static_cast<int32_t>(index);
}

void BattleHistoryTimeline::SortAndLink() {
    std::stable_sort(entries_.begin(), entries_.end(), [](const BattleHistoryEntry& a, const BattleHistoryEntry& b) {
        return a.event.frame != b.event.frame ? a.event.frame < b.event.frame : a.order < b.order;
    });
    int32_t last[kMaxPlayers] = {-1, -1, -1, -1};
    for (size_t i = 0; i < entries_.size(); ++i) {
        BattleHistoryEntry& entry = entries_[i];
        const uint8_t player = entry.event.player;
        entry.playerPrev = last[player];
        if (last[player] >= 0) entries_[static_cast<size_t>(last[player])].playerNext = static_cast<int32_t>(i);
        last[player] = static_cast<int32_t>(i);
    }
}

void BattleHistoryTimeline::MakeColumns() {
    int32_t cursor = 0;
    int32_t lastX[kMaxPlayers] = {};
    for (size_t i = 0; i < entries_.size();) {
        size_t end = i + 1;
        while (end < entries_.size() && SameHistoryMoment(entries_[end], entries_[i])) ++end;
        bool follows = false;
        for (size_t k = i; k < end; ++k) follows = follows || lastX[entries_[k].event.player] == cursor;
        const int32_t x = cursor + (follows ? kColumnStep : kHistoryHalfStep);
        for (size_t k = i; k < end; ++k) {
            entries_[k].column = static_cast<int32_t>(columns_.size());
            lastX[entries_[k].event.player] = x;
        }
        columns_.push_back({static_cast<uint32_t>(i), x});
        cursor = x;
        i = end;
    }
}

int32_t BattleHistoryTimeline::NearestColumn(int32_t frame) const {
    if (columns_.empty()) return -1;
    const auto count = static_cast<int32_t>(columns_.size());
    int32_t later = 0;
    while (later < count && entries_[columns_[static_cast<size_t>(later)].firstEntry].event.frame < frame) ++later;
    if (later == count) return count - 1;
    if (later == 0) return 0;
    const int64_t d1 = int64_t{entries_[columns_[static_cast<size_t>(later)].firstEntry].event.frame} - frame;
    const int64_t d0 = int64_t{frame} - entries_[columns_[static_cast<size_t>(later - 1)].firstEntry].event.frame;
    return d0 < d1 ? later - 1 : later;
}

int32_t BattleHistoryTimeline::SeekFrame(int32_t column) const {
    if (column < 0 || static_cast<size_t>(column) >= columns_.size()) return 0;
    const uint32_t first = columns_[static_cast<size_t>(column)].firstEntry;
    int32_t frame = entries_[first].event.startFrame;
    for (size_t i = first; i < entries_.size() && entries_[i].column == column; ++i) {
        frame = std::min(frame, entries_[i].event.frame);
    }
    return frame;
}

int32_t BattleHistoryTimeline::ScrollStep(int32_t distance) {
    const int32_t step = distance / kScrollFrames;
    if (step != 0 || distance == 0) return step;
    return distance > 0 ? 1 : -1;
}

int32_t BattleHistoryTimeline::ScrollRest(int32_t remaining, int32_t step) {
    if (remaining > 0) return std::max(remaining - step, 0);
    if (remaining < 0) return std::min(remaining - step, 0);
    return 0;
}

}  // namespace Gumo::P2P
