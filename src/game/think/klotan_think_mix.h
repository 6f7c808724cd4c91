#pragma once
#include <cstdint>
#include <memory>

#include "src/game/think/klotan_think_classic.h"

namespace Gumo::Operate {
class IOperate;
}
namespace KloGumo {
namespace Field {
class KloGumoFieldBase;
}
namespace Next {
class Normal;
}
namespace Operate {
class KloGumoOperateBase;
}
}  // namespace KloGumo

namespace Klotan::Think {

// The four-block brain of the mixed field, where blobs share the columns: it plans on a
// copy of the mixed grid's inner columns (rows counted from the bottom) in which blobs and
// garbage are filled cells, prefers placements over garbage, above all in losing columns,
// and refuses placements that leave a losing column's stack too close to the spawn row.
// It plans every piece kind of the queue, two-block pieces included. The mixed field drives
// it like a blob brain, once per turn.
class Mix final : public Classic {
public:
    static constexpr int32_t kMaxColumns = 16;
    // Queue kinds of the mixed pieces with fewer than four blocks, and the types they plan as.
    static constexpr int32_t kKindTwoBlocks = 10;
    static constexpr int32_t kKindOneBlock = 11;
    static constexpr int32_t kTypeTwoBlocks = 8;
    static constexpr int32_t kTypeOneBlock = 7;

    Mix(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::KlotanThinkParams& level, uint8_t mixType,
        uint32_t seed);
    ~Mix() override;

    uint8_t GetOperation() override;
    bool IsResultFinal() override { return false; }
    void BeginThink(uint32_t mode) override;
    bool Decide() override;
    [[nodiscard]] int32_t EvaluatePlayfield(int32_t lowest, bool spin) override;
    [[nodiscard]] bool ScoresOnTrialField() const override { return true; }

    // The planning type of a mixed piece kind.
    [[nodiscard]] static int32_t TypeOfKind(uint32_t kind);
    // The cell of the mixed grid a work cell stands for: -1 empty, or while the object there
    // is still moving; blocks read their value, any other occupant 8.
    [[nodiscard]] int32_t GetWorkCell(int32_t column, int32_t row) const;
    [[nodiscard]] uint8_t GetMixType() const { return mixType_; }
    // The column's garbage (plain or big), and its other non-block cells beyond that count.
    [[nodiscard]] int32_t GetBlobCount(int32_t column) const { return columnBlobs_[column]; }
    [[nodiscard]] int32_t GetRowExcess(int32_t column) const { return rowExcess_[column]; }

protected:
    [[nodiscard]] const KlotanPlayfield* LivePlayfield() const override { return live_.get(); }
    void ReadPieceQueue() override;
    void ConsiderHold() override;
    void AssessDanger() override;

private:
    void SetupMix();
    void RefreshLive();
    void CountBlobs();
    void CountRowExcess(int32_t column);
    [[nodiscard]] bool IsDeathWorkColumn(int32_t column) const;
    [[nodiscard]] KloGumo::Field::KloGumoFieldBase* MixedField() const;
    [[nodiscard]] KloGumo::Operate::KloGumoOperateBase* MixedOperate();
    [[nodiscard]] uint8_t BuildMixOperation(const KloGumo::Operate::KloGumoOperateBase& operate);

    std::unique_ptr<KlotanPlayfield> live_;
    KloGumo::Field::KloGumoFieldBase* mixedField_ = nullptr;
    Gumo::Operate::IOperate* operateSeen_ = nullptr;
    KloGumo::Operate::KloGumoOperateBase* operate_ = nullptr;
    uint8_t columnBlobs_[kMaxColumns] = {};
    uint8_t rowExcess_[kMaxColumns] = {};
    uint8_t mixType_ = 0;
    uint8_t holdTakesQueued_ = 0;  // the decision's hold takes the queue's next piece
};

}  // namespace Klotan::Think
