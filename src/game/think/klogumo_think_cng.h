#pragma once
#include <cstdint>

#include "src/game/gumo/think_interface.h"
#include "src/game/mode/think_params.h"
#include "src/game/rules/operation_input.h"
#include "src/system/task_base.h"

namespace Gumo::Player {
class GumoPlayerBase;
}
namespace Klotan::Think {
class Mix;
}
namespace KloGumo {
namespace Operate {
class KloGumoOperateBase;
}
namespace Think {
class Base;

// The mixed field's computer player: it holds a blob brain and a four-block brain and hands
// every call to one of them. Planning goes to the side of the next piece in the queue; the
// operation byte comes from the side of the piece that is falling now, so the brain that
// planned a piece also steers it. The player task's work list owns all three objects.
class CngThinkBase final : public TaskBase::WorkClass,
                           public Gumo::Think::IBase,
                           public Klotan::Operate::IOperationBrain {
public:
    enum Side : uint32_t { kBlobSide = 0, kBlockSide = 1 };
    static constexpr uint8_t kMixTypeMask = 0x7;
    static constexpr uint8_t kNoHardDropBit = 0x10;
    static constexpr uint16_t kHardDropFlag = 1u << 14;

    // blobParams: the blob side's level row; blockLevel: the four-block side's level row.
    CngThinkBase(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& blobParams,
                 const Gumo::Think::KlotanThinkParams& blockLevel, uint32_t seed);

    // --- Gumo::Think::IBase ------------------------------------------------------------------
    void Update(uint32_t mode) override { BeginThink(mode); }
    void Start(uint32_t /*flag*/, Gumo::Operate::IOperate* /*operate*/) override {}
    void ResetCounters() override;
    void StepFrame() override;
    bool IsDone() override;
    bool IsDecisionReady() override;
    void Finish() override;
    bool IsThinking() override;
    bool HasDecided() override;
    void TakeDecision() override;
    bool KeepsPlan() override;
    void AddWaitFrames(uint8_t chainLength) override;
    void SetTarget(uint8_t column, uint8_t row, uint8_t length) override;

    // --- The piece operation's questions -----------------------------------------------------
    uint8_t GetOperation() override;
    bool WantsFastDrop() const override { return false; }

    void BeginThink(uint32_t mode);
    void SetParams(const Gumo::Think::ThinkParams& params);
    [[nodiscard]] uint32_t GetActiveSide() const { return activeSide_; }
    [[nodiscard]] uint32_t GetMixType() const { return mixType_; }
    [[nodiscard]] Base* GetBlobBrain() const { return blobBrain_; }
    [[nodiscard]] Klotan::Think::Mix* GetBlockBrain() const { return blockBrain_; }
    // The side of the piece the player's operation object controls now.
    [[nodiscard]] uint32_t FallingSide();
    // The side of the next queue's first piece.
    [[nodiscard]] uint32_t NextSide() const;

private:
    [[nodiscard]] Gumo::Think::IBase* Active() const;
    [[nodiscard]] Gumo::Think::IBase* SideBrain(uint32_t side) const;
    [[nodiscard]] Klotan::Operate::IOperationBrain* SideOperationBrain(uint32_t side) const;
    [[nodiscard]] Operate::KloGumoOperateBase* MixedOperate();

    Gumo::Player::GumoPlayerBase* player_;
    uint32_t activeSide_ = kBlobSide;
    uint32_t mixType_ = 0;
    Base* blobBrain_ = nullptr;
    Klotan::Think::Mix* blockBrain_ = nullptr;
    Gumo::Operate::IOperate* operateSeen_ = nullptr;
    Operate::KloGumoOperateBase* operate_ = nullptr;
};

}  // namespace Think
}  // namespace KloGumo
