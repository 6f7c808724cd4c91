#pragma once
#include <array>
#include <cstdint>

namespace Gumo::GameMode::Party {

// Item kinds as queues, replays and cells store them.
enum ItemKind : uint32_t {
    kItemPowerUp = 0,
    kItemFieldClear = 1,
    kItemReflect = 2,
    kItemSpeedUp = 3,
    kItemDarkness = 4,
    kItemKeyLock = 5,
    kItemScoreSteal = 6,
    kItemSpecialPieces = 7,
    kItemFreeze = 8,
    kItemSingleColor = 9,
    kItemRepeatPiece = 10,
    kItemNone = 11,
};
inline constexpr uint32_t kItemKinds = 11;

// Frames an item's effect lasts once applied (0: instant or until used up).
inline constexpr uint32_t kPowerUpFrames = 600;
inline constexpr uint32_t kReflectFrames = 420;
inline constexpr uint32_t kSpeedUpFrames = 420;
inline constexpr uint32_t kDarknessFrames = 450;
inline constexpr uint32_t kKeyLockFrames = 240;
// An item takes effect this many frames of its user after the use.
inline constexpr uint32_t kItemDelayFrames = 30;

// Bad items go to every opponent, good ones to the user.
[[nodiscard]] bool IsBadItem(uint32_t kind);
// The obtained-flag of an item kind: 1 good, 2 bad.
[[nodiscard]] uint8_t ObtainedFlagOf(uint32_t kind);
// Merges a newly obtained item into the step's obtained flags (0 none, 1 good, 2 bad, 3 more
// than one).
[[nodiscard]] uint8_t MergeObtainedFlags(uint8_t flags, uint32_t kind);
// The match sound played when an item takes effect, or 0 for none.
[[nodiscard]] uint32_t ItemSoundOf(uint32_t kind);

// Blob item objects: kinds 24..33 (items 8, 9 and 10 are swapped to 32, 31 and 33).
[[nodiscard]] uint32_t ItemToObjKind(uint32_t kind);
// Object kinds 24..33 back to the item; anything else (ice items too) is no item.
[[nodiscard]] uint32_t ObjKindToItem(uint32_t objKind);
// Four-block item blocks: 2x2 cells with codes b..b+3.
[[nodiscard]] int32_t ItemToCellCode(uint32_t kind);
[[nodiscard]] uint32_t CellCodeToItem(int32_t code);
[[nodiscard]] bool IsItemCellCode(int32_t code);

// The attack level of a blob party chain's attack amount: the level 0..10, its base and what
// is carried into the next attack.
struct AttackLevel {
    uint32_t level = 0;
    uint32_t base = 0;
    uint32_t remainder = 0;
};
[[nodiscard]] AttackLevel GetBlobAttackLevel(uint32_t amount);

// The four-block party score of a line clear before back-to-back and combo.
[[nodiscard]] uint32_t GetLineClearScore(uint32_t lines, bool miniSpin, bool spin);
// The four-block party attack of a clear for table kinds 0 and 1 (others give 0). allFourBlock
// says whether every player of the game plays the four-block rules.
[[nodiscard]] uint32_t GetPartyLineAttack(uint32_t lines, bool spin, uint32_t backToBack, uint32_t combo,
                                          uint32_t tableKind, bool allFourBlock);
[[nodiscard]] uint32_t GetPartyAttackStep(uint32_t value);

// Items waiting for their due frame on one field: a ring of 32 applied in order. A full ring
// refuses more.
class EffectQueue {
public:
    static constexpr uint8_t kCapacity = 32;
    struct Entry {
        uint32_t kind = kItemNone;
        uint32_t due = 0;
    };

    bool Push(uint32_t kind, uint32_t due);
    [[nodiscard]] bool Empty() const { return count_ == 0; }
    [[nodiscard]] uint8_t Count() const { return count_; }
    [[nodiscard]] const Entry& Head() const { return entries_[head_]; }
    [[nodiscard]] const Entry& At(uint8_t offset) const { return entries_[(head_ + offset) % kCapacity]; }
    void Pop();
    void Clear();

private:
    std::array<Entry, kCapacity> entries_{};
    uint8_t head_ = 0;
    uint8_t count_ = 0;
};

// The item kinds obtained in the current turn: each kind is used once per turn.
class HeldItems {
public:
    static constexpr uint32_t kCapacity = 10;

    HeldItems() { Clear(); }
    void Clear() { kinds_.fill(kItemNone); }
    // False when the kind is already held; true when it was added (or the list is full).
    bool Add(uint32_t kind);
    [[nodiscard]] const std::array<uint32_t, kCapacity>& Kinds() const { return kinds_; }

private:
    std::array<uint32_t, kCapacity> kinds_{};
};

}  // namespace Gumo::GameMode::Party
