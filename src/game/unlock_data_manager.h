#pragma once
#include <array>
#include <cstdint>

struct SaveMainBlock;

namespace app::game {

// The single keeper of the unlockables: 768 unlock bits and the bits already shown to the
// player, mirrored from the unlock area of the primary user's main save record and written
// back through the save blocks. It loads lazily on the first query and again after a sign-in
// change.
class UnlockDataManager {
public:
    static constexpr uint32_t kBitCount = 768;
    static constexpr uint32_t kWordCount = kBitCount / 32;
    static constexpr uint32_t kCharacterCount = 40;

    // Writes the main record as block 0 (with commit); answers whether it was written.
    using MainBlockWriter = bool (*)(SaveMainBlock* record);

    static UnlockDataManager* Create();
    static void Destroy();
    [[nodiscard]] static UnlockDataManager* GetInstance();

    // The record the bits mirror: the primary user's main record unless a test hands in one.
    void SetSaveRecord(SaveMainBlock* record) { record_ = record; loaded_ = false; }

    void Load(bool force);
    [[nodiscard]] bool IsUnlocked(uint32_t bit);
    [[nodiscard]] bool IsSeen(uint32_t bit);
    void Unlock(uint32_t bit);
    void MarkSeen(uint32_t bit);
    [[nodiscard]] bool HasUnseenUnlocks() const;

    // The six characters won in play answer their unlock bit; every other character is in.
    [[nodiscard]] bool IsCharacterUnlocked(uint32_t id);
    // Whether the character's entry of the selection grid is open.
    [[nodiscard]] bool IsCharacterEntryUnlocked(uint32_t id);
    // Whether the character may be chosen, by the unlock-flag bytes of the save record.
    [[nodiscard]] bool IsCharacterAvailable(uint32_t id);

    // Writes the bits back when they differ from the record or a save is forced; true when
    // written. Null uses the save blocks.
    bool Save(MainBlockWriter writer = nullptr);
    void MarkDirty() { dirty_ = true; }
    // Unlocks bits 1..71 and marks every story stage cleared.
    void UnlockAll(bool save, MainBlockWriter writer = nullptr);
    // Sign-in changes (events 0 and 6) make the next query load again.
    void OnUserInfoEvent(uint32_t event);

private:
    [[nodiscard]] SaveMainBlock* Record() const;
    [[nodiscard]] uint32_t* UnlockArea() const;

    bool loaded_ = false;
    std::array<uint32_t, kWordCount> unlocked_{};
    std::array<uint32_t, kWordCount> seen_{};
    bool dirty_ = false;
    SaveMainBlock* record_ = nullptr;
};

// The text key of the special-command message n ("" for an unknown n).
[[nodiscard]] const char* GetCommandMessageKey(int32_t n);

}  // namespace app::game
