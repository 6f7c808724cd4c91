#include "src/game/mode/party_items.h"

#include <algorithm>

namespace Gumo::GameMode::Party {
namespace {

constexpr std::array<uint8_t, kItemKinds> kItemIsBad = {0, 0, 0, 1, 1, 1, 0, 0, 1, 0, 1};
constexpr std::array<uint32_t, kItemKinds> kItemSounds = {59, 60, 61, 0, 0, 0, 0, 64, 0, 64, 65};
constexpr std::array<uint32_t, kItemKinds> kItemObjKinds = {24, 25, 26, 27, 28, 29, 30, 31, 32, 31, 33};
constexpr uint32_t kItemObjFirst = 24;
constexpr uint32_t kItemObjLast = 33;
// Object kinds 24..33 in order: the single-colour blob sits where special pieces would.
constexpr std::array<uint32_t, 10> kObjKindItems = {0, 1, 2, 3, 4, 5, 6, 9, 8, 10};

constexpr int32_t kItemCellFirst = 11;
constexpr int32_t kItemCellLast = 50;
constexpr int32_t kItemCellRepeat = 43;
constexpr int32_t kItemCellFreeze = 47;

constexpr std::array<uint32_t, 11> kBlobAttackThresholds = {0, 3, 9, 15, 25, 50, 100, 200, 400, 800, 1600};

constexpr std::array<uint32_t, 6> kClearScorePlain = {0, 200, 600, 1000, 1600, 3200};
constexpr std::array<uint32_t, 6> kClearScoreMini = {0, 400, 800, 1000, 1600, 3200};
constexpr std::array<uint32_t, 6> kClearScoreSpin = {0, 1600, 2400, 3200, 1600, 3200};

constexpr std::array<uint32_t, 5> kPartyLineAttack = {0, 0, 1, 2, 4};
constexpr std::array<uint32_t, 4> kPartySpinAttack = {0, 2, 4, 6};
constexpr uint32_t kPartyComboEntries = 21;
constexpr std::array<uint32_t, 12> kPartyComboAllFour = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
constexpr std::array<uint32_t, 12> kPartyComboMixed = {0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 4, 4};
constexpr uint32_t kPartyComboTail = 5;

constexpr std::array<uint32_t, 61> kPartyAttackSteps = {
    0,   3,   4,   5,   7,   9,   11,  13,  16,  19,  22,  26,  30,  34,  39,  44,  49,  55,  61,  68,  75,
    83,  91,  100, 109, 119, 129, 140, 151, 163, 174, 187, 200, 214, 228, 243, 258, 274, 290, 307, 324, 342,
    360, 379, 398, 418, 438, 459, 480, 502, 524, 547, 570, 594, 618, 643, 668, 694, 720, 747, 774,
};

uint32_t PartyComboAttack(uint32_t combo, bool allFourBlock) {
    const uint32_t entry = std::min(combo, kPartyComboEntries - 1);
    const auto& table = allFourBlock ? kPartyComboAllFour : kPartyComboMixed;
    return entry < table.size() ? table[entry] : kPartyComboTail;
}

}  // namespace

bool IsBadItem(uint32_t kind) { return kind < kItemKinds && kItemIsBad[kind] != 0; }

uint8_t ObtainedFlagOf(uint32_t kind) { return IsBadItem(kind) ? 2 : 1; }

uint8_t MergeObtainedFlags(uint8_t flags, uint32_t kind) {
    constexpr uint8_t kSeveralItems = 3;
    return flags == 0 ? ObtainedFlagOf(kind) : kSeveralItems;
}

uint32_t ItemSoundOf(uint32_t kind) { return kind < kItemKinds ? kItemSounds[kind] : 0; }

uint32_t ItemToObjKind(uint32_t kind) { return kind < kItemKinds ? kItemObjKinds[kind] : 0; }

uint32_t ObjKindToItem(uint32_t objKind) {
    if (objKind < kItemObjFirst || objKind > kItemObjLast) return kItemNone;
    return kObjKindItems[objKind - kItemObjFirst];
}

int32_t ItemToCellCode(uint32_t kind) {
    if (kind == kItemRepeatPiece) return kItemCellRepeat;
    if (kind == kItemFreeze) return kItemCellFreeze;
    if (kind <= kItemSpecialPieces) return kItemCellFirst + 4 * static_cast<int32_t>(kind);
    return -1;
}

uint32_t CellCodeToItem(int32_t code) {
    if (!IsItemCellCode(code)) return kItemNone;
    const int32_t base = kItemCellFirst + 4 * ((code - kItemCellFirst) / 4);
    if (base == kItemCellRepeat) return kItemRepeatPiece;
    if (base == kItemCellFreeze) return kItemFreeze;
    return static_cast<uint32_t>((base - kItemCellFirst) / 4);
}

bool IsItemCellCode(int32_t code) { return code >= kItemCellFirst && code <= kItemCellLast; }

AttackLevel GetBlobAttackLevel(uint32_t amount) {
    AttackLevel out;
    for (uint32_t level = 0; level < kBlobAttackThresholds.size(); ++level) {
        if (kBlobAttackThresholds[level] <= amount) out.level = level;
    }
    out.base = kBlobAttackThresholds[out.level];
    out.remainder = amount - out.base;
    return out;
}

uint32_t GetLineClearScore(uint32_t lines, bool miniSpin, bool spin) {
    if (lines >= kClearScorePlain.size()) return 0;
    if (spin) return kClearScoreSpin[lines];
    return miniSpin ? kClearScoreMini[lines] : kClearScorePlain[lines];
}

uint32_t GetPartyLineAttack(uint32_t lines, bool spin, uint32_t backToBack, uint32_t combo, uint32_t tableKind,
                            bool allFourBlock) {
    if (tableKind > 1) return 0;
    const uint32_t base = spin ? kPartySpinAttack[std::min<uint32_t>(lines, 3)] : kPartyLineAttack[std::min<uint32_t>(lines, 4)];
    return base + PartyComboAttack(combo, allFourBlock) + backToBack;
}

uint32_t GetPartyAttackStep(uint32_t value) {
    return kPartyAttackSteps[std::min<uint32_t>(value, kPartyAttackSteps.size() - 1)];
}

bool EffectQueue::Push(uint32_t kind, uint32_t due) {
    if (count_ >= kCapacity) return false;
    entries_[(head_ + count_) % kCapacity] = {kind, due};
    ++count_;
    return true;
}

void EffectQueue::Pop() {
    if (count_ == 0) return;
    head_ = static_cast<uint8_t>((head_ + 1) % kCapacity);
    --count_;
}

void EffectQueue::Clear() {
    entries_.fill({});
    head_ = count_ = 0;
}

bool HeldItems::Add(uint32_t kind) {
    if (std::find(kinds_.begin(), kinds_.end(), kind) != kinds_.end()) return false;
    const auto free = std::find(kinds_.begin(), kinds_.end(), kItemNone);
    if (free != kinds_.end()) *free = kind;
    return true;
}

}  // namespace Gumo::GameMode::Party
