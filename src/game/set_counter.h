#pragma once
#include <array>
#include <cstdint>

#include "src/system/task_base.h"

// The games each player has won in the current set of a multi-game match. The counts are
// mirrored in a record of the match context that outlives the match scene, so that a scene
// rebuilt between games (a retry, the next game) takes them up again. One counter exists at a
// time in a context.
class SetCounter final : public TaskBase {
public:
    static constexpr uint16_t kGroup = 0;
    static constexpr uint32_t kPlayerCount = 4;
    static constexpr uint16_t kMaxWins = 100;

    SetCounter(TaskBase* parent, uint32_t setsToWin);
    ~SetCounter() override;

    [[nodiscard]] static SetCounter* GetCurrent();

    // 0 for players 4 and above.
    [[nodiscard]] uint16_t GetWins(uint32_t player) const;
    [[nodiscard]] uint16_t GetPreviousWins(uint32_t player) const;
    // Counts above 100 store 100; players 4 and above are ignored.
    void SetWins(uint32_t player, uint32_t count);
    void SaveWins() { savedWins_ = wins_; }
    // Clears the counts and both mirrors.
    void Reset();
    [[nodiscard]] uint32_t GetSetsToWin() const { return setsToWin_; }

    // The mirror keeps the win counts and, while a match manager exists, its points won.
    void StoreToMirror() const;
    void LoadFromMirror();
    static void ClearMirrors();

private:
    std::array<uint16_t, kPlayerCount> wins_{};
    std::array<uint16_t, kPlayerCount> savedWins_{};
    uint32_t setsToWin_;
};
