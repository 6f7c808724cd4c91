#include "src/overlay/gumo2p/hud/action_log.h"

#include <algorithm>

#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/match/manager/gumo_manager.h"

namespace Gumo::P2P {
namespace {

enum LogKind : uint8_t {
    kLogStart = 0,
    kLogBlobBegin = 2,
    kLogChainEnd = 3,
    kLogOffset = 4,
    kLogCounter = 5,
    kLogDamage = 6,
    kLogAllClear = 9,
    kLogLinesBegin = 10,
    kLogLinesContinue = 11,
    kLogLinesEnd = 12,
    kLogKlotanOffset = 13,
    kLogKlotanCounter = 14,
    kLogKlotanDamage = 15,
    kLogPerfectClear = 18,
    kLogItem = 21,
    kLogSkill = 22,
};

constexpr uint32_t kLogLayouts = 2;
constexpr int32_t kLogLowestShown[kLogLayouts] = {-980, -366};
constexpr int32_t kLogHighestGroupLine[kLogLayouts] = {230, 144};
constexpr int32_t kLogStartOffset[kLogLayouts] = {110 - 439, 100 - 190};
constexpr std::string_view kLogShow[kLogLayouts] = {"in_2p", "in_4p"};
constexpr std::string_view kLogHide[kLogLayouts] = {"out_2p", "out_4p"};
constexpr std::string_view kLogLoop = "loop";
constexpr int32_t kLogScrollSteps = 10;
constexpr int32_t kLogGroupLineBase = 90;
constexpr float kLogGroupLineFramesPerUnit = 0.11560694f;
constexpr uint32_t kLogFourLines = 4;
constexpr uint8_t kLogColourBits = 0x1F;
constexpr uint8_t kLogPieceTitles = 7;
constexpr uint32_t kLogDenominations = 7;

bool IsLogBlobKind(uint8_t kind) { return (kind >= kLogBlobBegin && kind <= kLogAllClear) || kind == 23 || kind == 25; }
bool IsLogKlotanKind(uint8_t kind) { return (kind >= kLogLinesBegin && kind <= kLogPerfectClear) || kind == 24 || kind == 26; }

uint8_t LogLinesOf(const ActionRecord& e) { return e.extra[0]; }
uint8_t LogSpinOf(const ActionRecord& e) { return e.extra[1]; }
uint8_t LogTitleFrameOf(const ActionRecord& e) { return e.extra[2]; }
void SetLogTitleFrame(ActionRecord& e, uint8_t frame) { e.extra[2] = frame; }

ActionLogTitle LogSpinTitle(const ActionRecord& e, std::string_view animation) {
    static constexpr std::string_view kSpinKeys[] = {"", "history_tspins", "history_tspind", "history_tspint",
                                                     "history_tspinsm", "history_tspindm", "history_klotan"};
    const uint8_t spin = LogSpinOf(e);
    if (spin != 0 && spin < std::size(kSpinKeys)) return {animation, kSpinKeys[spin], 0};
    if (e.kind == kLogLinesContinue) return {animation, "history_ren", std::max<uint32_t>(e.chainLength, 2) - 1};
    if (LogLinesOf(e) == kLogFourLines) return {animation, "history_klotan", 0};
    return {animation, "history_lines", LogLinesOf(e)};
}

std::string_view LogDamageKey(const ActionRecord& e) {
    return e.value >= ActionLog::kBigDamage ? "history_bigdamage" : "history_damage";
}

}  // namespace

ActionLogTitle ActionLog::TitleOf(const ActionRecord& e) {
    switch (e.kind) {
        case kLogStart: return {"typ_start", "history_start", 0};
        case 1: return {"typ_fever", "history_bigbang", 0};
        case kLogBlobBegin:
        case kLogChainEnd: return {"typ_gumogumo", "history_chain", e.chainLength};
        case kLogOffset: return {"typ_gumogumo", "history_offset", 0};
        case kLogCounter: return {"typ_gumogumo", "history_counter", 0};
        case kLogDamage: return {"typ_gumogumo_damage", LogDamageKey(e), 0};
        case 7: return {"typ_fever", "history_fever", 0};
        case 8: return {"", "history_fever", 0};
        case kLogAllClear: return {"typ_normal", "history_allclear", 0};
        case kLogLinesBegin: return LogSpinTitle(e, "typ_klotan");
        case kLogLinesContinue:
            return e.chainLength > 1 && LogSpinOf(e) == 0 ? ActionLogTitle{"typ_klotan", "history_ren", e.chainLength - 1}
                                                      : LogSpinTitle(e, "typ_klotan");
        case kLogLinesEnd: return {"typ_klotan", "history_lines", 0};
        case kLogKlotanOffset: return {"typ_klotan", "history_offset", 0};
        case kLogKlotanCounter: return {"typ_klotan", "history_counter", 0};
        case kLogKlotanDamage: return {"typ_klotan_damage", LogDamageKey(e), 0};
        case 16: return {"typ_lucky", "history_lucky", 0};
        case 17: return {"", "history_lucky", 0};
        case kLogPerfectClear: return {"typ_normal", "history_perfect", 0};
        case 19:
        case 20: return {"typ_fever", "history_swap", 0};
        case kLogItem: return {"typ_normal", "ITEM", 0};
        // The skill's own name is the view's to look up by the skill id.
        case kLogSkill: return {"typ_character", "", 0};
        case 23:
        case 25: return {"typ_gumogumo", "history_mix", 0};
        case 24: return {"typ_klotan", "history_mix", 0};
        case 26: return {"typ_klotan", "", 0};
        default: return {"", "", 0};
    }
}

ActionLogIcons ActionLog::IconsOf(const ActionRecord& e) {
    ActionLogIcons icons;
    if (IsLogBlobKind(e.kind)) icons.colourBits = e.colourBits & kLogColourBits;
    if (IsLogKlotanKind(e.kind)) {
        const uint8_t piece = LogTitleFrameOf(e);
        icons.klotanTitle = piece >= 1 && piece <= kLogPieceTitles ? piece : 0;
    }
    if (e.kind == kLogStart || e.kind == kLogAllClear || e.kind == kLogPerfectClear) icons.effect = 0;
    icons.character = e.kind == kLogSkill;
    icons.fourBlockGarbage = IsLogKlotanKind(e.kind);
    OjamaGauge::SplitOjamaIcons(e.kind == kLogSkill ? 0 : e.value, 0, icons.garbage);
    return icons;
}

int32_t ActionLog::GarbageIconCrop(uint32_t denomination) {
    if (denomination < 1 || denomination > kLogDenominations) return ActionLogIcons::kNone;
    return static_cast<int32_t>(kLogDenominations - denomination);
}

uint32_t ActionLog::CharacterIconIndex(uint32_t id, bool alternateCostume) {
    constexpr uint32_t kPlainLast = 24;
    constexpr uint32_t kCostumed = 25;
    constexpr uint32_t kLast = 39;
    if (id >= 1 && id <= kPlainLast) return id;
    if (id == kCostumed) return kCostumed + (alternateCostume ? 1u : 0u);
    if (id > kCostumed && id <= kLast) return id + 1;
    return 0;
}

ActionLog::ActionLog(uint32_t playerCount, ActionLogView* view)
    : view_(view), playerCount_(playerCount), layout_(playerCount <= 2 ? 0u : 1u) {
    Reset();
}

ActionLog::~ActionLog() {
    if (recorder_ != nullptr) recorder_->RemoveListener(this);
}

void ActionLog::Listen(Replay::Record* recorder) {
    recorder_ = recorder;
    if (recorder_ != nullptr) recorder_->SetListener(this);
}

void ActionLog::OnActionLog(const ActionRecord& event) {
    const Manager* manager = Manager::GetCurrent();
    if (manager == nullptr || !manager->IsPlaying()) return;
    // The recorder hands over no step-by-step count of a running chain: its end brings the
    // chain's length and the garbage it sent into the chain's tile.
    if (event.kind == kLogChainEnd) UpdateOpenRow(event.playerIndex, event.chainLength, event.value);
    Receive(event);
}

void ActionLog::Reset() {
    for (uint32_t t = 0; t < kTiles; ++t) {
        if (view_ != nullptr) view_->HideTile(t);
    }
    entries_.fill(Entry{});
    rows_.fill(Row{});
    tiles_.fill(false);
    players_.fill(PlayerState{});
    oldest_ = newest_ = kNone;
    scrolling_ = false;
    step_ = 0;
    pending_ = kLogStartOffset[layout_];
    visible_ = opened_ = false;
    state_ = State::kHidden;
    for (uint32_t p = 0; p < kPlayers; ++p) {
        ActionRecord start{};
        start.playerIndex = static_cast<uint8_t>(p);
        start.kind = kLogStart;
        Receive(start);
    }
}

uint32_t ActionLog::CountEntries() const {
    return static_cast<uint32_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.used; }));
}

const ActionLog::Row* ActionLog::NewestRowOf(uint32_t player) const {
    if (player >= kPlayers) return nullptr;
    for (int16_t e = players_[player].lastEntry; Has(e); e = entries_[e].playerPrevious) {
        if (Has(entries_[e].row)) return &rows_[entries_[e].row];
    }
    return nullptr;
}

bool ActionLog::Receive(const ActionRecord& event) {
    if (event.playerIndex >= kPlayers) return false;
    const auto free = std::find_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.used; });
    if (free == entries_.end()) return false;
    const auto index = static_cast<int16_t>(free - entries_.begin());
    *free = Entry{};
    free->used = true;
    free->event = event;
    InsertInTime(index);
    PlayerState& p = players_[event.playerIndex];
    free->playerPrevious = p.lastEntry;
    if (Has(p.lastEntry)) entries_[p.lastEntry].playerNext = index;
    else p.firstEntry = index;
    p.lastEntry = index;
    if (ApplyKindRule(index)) {
        StartScroll();
        for (const Row& row : rows_) {
            if (visible_ && row.used && row.shown && view_ != nullptr) view_->PlayTile(static_cast<uint32_t>(row.tile), "loop_off");
        }
    }
    p.last = event;
    p.hasLast = true;
    return true;
}

void ActionLog::InsertInTime(int16_t index) {
    Entry& entry = entries_[index];
    int16_t after = newest_;
    while (Has(after) && entries_[after].event.frame > entry.event.frame) after = entries_[after].previous;
    entry.previous = after;
    entry.next = Has(after) ? entries_[after].next : oldest_;
    if (Has(entry.next)) entries_[entry.next].previous = index;
    else newest_ = index;
    if (Has(after)) entries_[after].next = index;
    else oldest_ = index;
}

void ActionLog::ClearRunning(PlayerState& p) {
    p.firstFrame = kNoFrame;
    p.sum = 0;
    p.maximum = 0;
    p.titleFrame = 0;
    p.followUpDone = false;
}

void ActionLog::SetGrouped(int16_t row, bool grouped) {
    if (Has(row)) rows_[row].grouped = grouped;
}

bool ActionLog::ApplyKindRule(int16_t index) {
    ActionRecord event = entries_[index].event;
    PlayerState& p = players_[event.playerIndex];
    const auto frame = static_cast<int32_t>(std::min<uint32_t>(event.frame, kNoFrame));
    const uint8_t lastKind = p.hasLast ? p.last.kind : 0xFF;
    const auto add = [&](const ActionRecord& e, bool link) { return Has(AddRow(index, e, link)); };
    switch (event.kind) {
        case kLogStart:
        case kLogDamage:
        case kLogKlotanDamage:
        case kLogSkill: {
            if (event.kind == kLogKlotanDamage) p.firstFrame = std::min(p.firstFrame, frame);
            const bool added = add(event, true);
            if (event.kind == kLogDamage) ClearRunning(p);
            return added;
        }
        case kLogBlobBegin:
        case kLogLinesBegin: {
            SetGrouped(p.currentRow, false);
            ClearRunning(p);
            p.firstFrame = frame;
            if (event.kind == kLogLinesBegin) {
                p.sum = event.value;
                p.titleFrame = LogTitleFrameOf(event);
            }
            const int16_t row = AddRow(index, event, false);
            if (!Has(row)) return false;
            p.currentRow = p.openRow = row;
            return true;
        }
        case kLogChainEnd:
        case kLogLinesEnd:
            ClearRunning(p);
            p.openRow = kNone;
            return false;
        case kLogOffset:
        case kLogKlotanOffset: {
            const bool begun = event.kind == kLogOffset ? lastKind == kLogBlobBegin
                                                     : lastKind == kLogLinesBegin || lastKind == kLogLinesContinue;
            if (begun) SetGrouped(p.currentRow, true);
            p.firstFrame = event.kind == kLogOffset ? std::min(p.firstFrame, frame) : frame;
            p.followUpDone = true;
            const int16_t row = AddRow(index, event, true);
            SetGrouped(row, true);
            return Has(row);
        }
        case kLogCounter: {
            if (p.firstFrame == kNoFrame) return false;
            p.firstFrame = std::min(p.firstFrame, frame);
            p.sum += event.value;
            p.maximum = std::max(p.maximum, event.chainLength);
            bool added = false;
            if (p.hasLast && lastKind != kLogOffset) {
                p.last.kind = kLogOffset;
                p.last.frame = static_cast<uint32_t>(p.firstFrame);
                p.last.value = p.sum;
                added = add(p.last, true);
            }
            SetGrouped(p.currentRow, true);
            event.value = p.sum;
            return add(event, true) || added;
        }
        case kLogAllClear:
        case kLogPerfectClear:
            if (!p.followUpDone) SetGrouped(p.currentRow, true);
            return add(event, true);
        case kLogLinesContinue: {
            if (lastKind == kLogLinesBegin) SetGrouped(p.currentRow, true);
            if (!Has(p.openRow)) return false;
            Row& open = rows_[p.openRow];
            p.firstFrame = frame;
            p.sum += event.value;
            p.titleFrame = LogTitleFrameOf(event);
            if (open.event.kind == kLogLinesBegin) {
                const int16_t row = AddRow(index, event, true);
                if (!Has(row)) return false;
                SetGrouped(row, true);
                p.currentRow = p.openRow = row;
                return true;
            }
            if (open.event.kind == kLogLinesContinue) {
                const uint32_t before = open.event.value;
                open.event = event;
                open.event.value += before;
                if (open.shown && view_ != nullptr) {
                    view_->ShowTile(static_cast<uint32_t>(open.tile), open.event, TitleOf(open.event), visible_ && opened_);
                    view_->PlayTile(static_cast<uint32_t>(open.tile), "count_up");
                }
            }
            return false;
        }
        case kLogKlotanCounter: {
            if (Has(p.currentRow) && rows_[p.currentRow].event.kind == kLogKlotanCounter) return false;
            p.firstFrame = std::min(p.firstFrame, frame);
            p.sum += event.value;
            if (!Has(p.currentRow)) {
                event.value = p.sum;
                SetLogTitleFrame(event, p.titleFrame);
                return add(event, true);
            }
            if (rows_[p.currentRow].event.kind == kLogKlotanOffset) return false;
            ActionRecord offset{};
            offset.kind = kLogKlotanOffset;
            offset.playerIndex = event.playerIndex;
            offset.frame = offset.controlStartFrame = static_cast<uint32_t>(p.firstFrame);
            offset.value = p.sum;
            SetLogTitleFrame(offset, p.titleFrame);
            return add(offset, true);
        }
        default:
            return false;
    }
}

int16_t ActionLog::AddRow(int16_t entry, const ActionRecord& event, bool withGroupLink) {
    const auto free = std::find_if(rows_.begin(), rows_.end(), [](const Row& r) { return !r.used; });
    if (free == rows_.end()) return kNone;
    const auto index = static_cast<int16_t>(free - rows_.begin());
    const uint32_t player = event.playerIndex;
    PlayerState& p = players_[player];
    *free = Row{};
    free->used = true;
    free->event = event;
    free->entry = entry;
    free->playerRowAtCreation = p.currentRow;
    if (withGroupLink && Has(p.currentRow) && rows_[p.currentRow].grouped) {
        Row& current = rows_[p.currentRow];
        current.groupNext = index;
        free->groupHead = Has(current.groupHead) ? current.groupHead : p.currentRow;
    }
    free->y = PlaceRow(entry, event, player);
    const auto tile = std::find(tiles_.begin(), tiles_.end(), false);
    if (tile == tiles_.end()) {
        ReleaseRow(index);
        return kNone;
    }
    *tile = true;
    free->tile = static_cast<int16_t>(tile - tiles_.begin());
    free->shown = true;
    entries_[entry].row = index;
    if (view_ != nullptr) {
        const auto slot = static_cast<uint32_t>(free->tile);
        view_->ShowTile(slot, event, TitleOf(event), visible_ && opened_);
        view_->PlaceTile(slot, player, free->y);
    }
    return index;
}

int32_t ActionLog::PlaceRow(int16_t entry, const ActionRecord& event, uint32_t player) const {
    int16_t q = entries_[entry].previous;
    while (Has(q) && !Has(entries_[q].row)) q = entries_[q].previous;
    int32_t y = 0;
    if (Has(q)) {
        const Row& earlier = rows_[entries_[q].row];
        const bool samePlayerThen = std::any_of(rows_.begin(), rows_.end(), [&](const Row& r) {
            return r.used && r.entry != entry && r.event.frame == earlier.event.frame && r.event.playerIndex == player;
        });
        if (samePlayerThen) y = earlier.y + kSamePlayerGap;
        else if (earlier.event.frame != event.frame) y = earlier.y + kOtherPlayerGap;
        else y = earlier.y;
    }
    if (const Row* mine = NewestRowOf(player); mine != nullptr && y - mine->y < kSamePlayerGap) y = mine->y + kSamePlayerGap;
    return y;
}

void ActionLog::ReleaseRow(int16_t index) {
    Row& row = rows_[index];
    if (Has(row.tile)) {
        tiles_[row.tile] = false;
        if (view_ != nullptr) view_->HideTile(static_cast<uint32_t>(row.tile));
    }
    if (Has(row.entry) && entries_[row.entry].row == index) {
        entries_[row.entry].row = kNone;
        for (uint32_t r = 0; r < kRows; ++r) {
            if (r != static_cast<uint32_t>(index) && rows_[r].used && rows_[r].entry == row.entry) {
                entries_[row.entry].row = static_cast<int16_t>(r);
            }
        }
    }
    for (Row& other : rows_) {
        if (other.groupNext == index) other.groupNext = kNone;
        if (other.groupHead == index) other.groupHead = kNone;
    }
    for (PlayerState& p : players_) {
        if (p.currentRow == index) p.currentRow = kNone;
        if (p.openRow == index) p.openRow = kNone;
    }
    row = Row{};
}

void ActionLog::UpdateOpenRow(uint32_t player, uint32_t count, uint32_t amount) {
    if (player >= kPlayers || !Has(players_[player].openRow)) return;
    Row& row = rows_[players_[player].openRow];
    row.event.chainLength = count;
    row.event.value = amount;
    if (row.shown && view_ != nullptr) {
        view_->ShowTile(static_cast<uint32_t>(row.tile), row.event, TitleOf(row.event), visible_ && opened_);
        view_->PlayTile(static_cast<uint32_t>(row.tile), "count_up");
    }
}

void ActionLog::StartScroll() {
    for (int16_t e = newest_; Has(e); e = entries_[e].previous) {
        if (!Has(entries_[e].row)) continue;
        pending_ = rows_[entries_[e].row].y;
        break;
    }
    step_ = pending_ / kLogScrollSteps;
    scrolling_ = true;
}

void ActionLog::StepScroll() {
    if (!scrolling_) return;
    const int32_t before = pending_;
    if (pending_ > 0) pending_ = std::max(pending_ - step_, 0);
    else if (pending_ < 0) pending_ = std::min(pending_ - step_, 0);
    const int32_t moved = before - pending_;
    if (moved > 0) {
        for (Row& row : rows_) {
            if (!row.used) continue;
            row.y -= moved;
            if (row.shown && view_ != nullptr) view_->PlaceTile(static_cast<uint32_t>(row.tile), row.event.playerIndex, row.y);
        }
    }
    // A step of 0 never reaches 0 from a small offset: the scroll ends there.
    if (pending_ == 0 || step_ == 0) scrolling_ = false;
}

void ActionLog::RefreshTiles() {
    const int32_t lowest = kLogLowestShown[layout_];
    const int32_t highest = kLogHighestGroupLine[layout_];
    for (Row& row : rows_) {
        if (!row.used || !row.shown) continue;
        const bool successorBelow = !Has(row.groupNext) || rows_[row.groupNext].y < lowest;
        if (row.y < lowest && (!row.grouped || successorBelow)) {
            row.shown = false;
            tiles_[row.tile] = false;
            if (view_ != nullptr) view_->HideTile(static_cast<uint32_t>(row.tile));
            row.tile = kNone;
            continue;
        }
        if (!Has(row.groupNext) || view_ == nullptr) continue;
        const int32_t next = rows_[row.groupNext].y;
        const bool bothAbove = row.y > highest && next > highest;
        const bool bothBelow = row.y < lowest && next < lowest;
        const float frame = bothAbove || bothBelow ? 0.0f
                                                   : static_cast<float>(next - row.y - kLogGroupLineBase) * kLogGroupLineFramesPerUnit;
        view_->SetGroupLine(static_cast<uint32_t>(row.tile), frame);
    }
    PruneRows();
}

bool ActionLog::IsRowNeeded(int16_t index) const {
    const Row& row = rows_[index];
    if (row.shown) return true;
    if (Has(row.groupNext) && rows_[row.groupNext].shown) return true;
    if (Has(row.groupHead) && rows_[row.groupHead].shown) return true;
    return players_[row.event.playerIndex].currentRow == index;
}

void ActionLog::PruneRows() {
    for (uint32_t r = 0; r < kRows; ++r) {
        const auto index = static_cast<int16_t>(r);
        if (!rows_[r].used || IsRowNeeded(index)) continue;
        const int16_t entry = rows_[r].entry;
        ReleaseRow(index);
        // A counter's event may hold a second row (the offset it stands for); the entry stays
        // while that one does.
        const bool stillHeld = std::any_of(rows_.begin(), rows_.end(), [&](const Row& row) { return row.used && row.entry == entry; });
        if (Has(entry) && !stillHeld) RemoveEntry(entry);
    }
}

void ActionLog::RemoveEntry(int16_t index) {
    Entry& entry = entries_[index];
    if (Has(entry.previous)) entries_[entry.previous].next = entry.next;
    else oldest_ = entry.next;
    if (Has(entry.next)) entries_[entry.next].previous = entry.previous;
    else newest_ = entry.previous;
    PlayerState& p = players_[entry.event.playerIndex];
    if (Has(entry.playerPrevious)) entries_[entry.playerPrevious].playerNext = entry.playerNext;
    else p.firstEntry = entry.playerNext;
    if (Has(entry.playerNext)) entries_[entry.playerNext].playerPrevious = entry.playerPrevious;
    else p.lastEntry = entry.playerPrevious;
    entry = Entry{};
}

void ActionLog::Open() {
    if (CountEntries() == 0) return;
    opened_ = true;
    if (view_ != nullptr) view_->ChooseHeader();
    visible_ = true;
}

void ActionLog::AutoOpen() {
    if (!hiddenByUser_ && !visible_) Open();
}

void ActionLog::CloseForResult() {
    if (visible_ && CountEntries() > 0) visible_ = false;
}

void ActionLog::Toggle(bool allowed) {
    if (!allowed) return;
    if (visible_) {
        hiddenByUser_ = true;
        if (CountEntries() > 0) visible_ = false;
        if (view_ != nullptr) view_->PlaySystemSound(kCloseSound);
        return;
    }
    hiddenByUser_ = false;
    Open();
    if (view_ != nullptr) view_->PlaySystemSound(kOpenSound);
}

void ActionLog::EnterState(State state) {
    state_ = state;
    if (view_ == nullptr) return;
    switch (state) {
        case State::kOpening:
            view_->PlayPanel(kLogShow[layout_], true);
            for (const Row& row : rows_) {
                if (row.used && row.shown) view_->PlayTile(static_cast<uint32_t>(row.tile), "in_off");
            }
            break;
        case State::kClosing:
            view_->PlayPanel(kLogHide[layout_], true);
            for (const Row& row : rows_) {
                if (row.used && row.shown) view_->PlayTile(static_cast<uint32_t>(row.tile), "out_off");
            }
            break;
        default:
            break;
    }
}

void ActionLog::Update() {
    const bool panelEnded = view_ == nullptr || view_->IsPanelAnimationEnded();
    switch (state_) {
        case State::kHidden:
            if (visible_) EnterState(State::kOpening);
            return;
        case State::kOpening:
            StepScroll();
            RefreshTiles();
            if (!panelEnded) return;
            if (view_ != nullptr) {
                view_->PlayPanel(kLogLoop, true);
                for (const Row& row : rows_) {
                    if (row.used && row.shown) view_->PlayTile(static_cast<uint32_t>(row.tile), "loop_off");
                }
            }
            StartScroll();
            EnterState(State::kShown);
            return;
        case State::kShown:
            StepScroll();
            RefreshTiles();
            if (!visible_) EnterState(State::kClosing);
            return;
        case State::kClosing:
            StepScroll();
            RefreshTiles();
            if (!panelEnded) return;
            if (view_ != nullptr) {
                view_->PlayPanel(kLogLoop, false);
                for (const Row& row : rows_) {
                    if (row.used && row.shown) view_->HideTile(static_cast<uint32_t>(row.tile));
                }
            }
            opened_ = false;
            EnterState(State::kHidden);
            return;
    }
}

}  // namespace Gumo::P2P
