#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/field/gumo_field_listener.h"
#include "src/game/gumo/gumo_types.h"
#include "src/graphic/draw_list.h"

class ResTex;

namespace Gumo::Field {
class GumoFieldBase;
}

namespace Gumo::P2P {

class Field2PBase;

// Marks the cells where the player's ready chain would be set off and tells how long it would
// be, from the rules field's evaluation; any change of the field takes the hint away until the
// next evaluation.
class ChainHint final : public DrawList::Obj, public Field::GumoFieldListener {
public:
    static constexpr uint8_t kPriority = 69;
    // The flags a hint reads: the field's cells by index, never more.
    static constexpr uint32_t kMaxCells = 128;
    static constexpr uint32_t kMaxLevel = 6;

    explicit ChainHint(Field2PBase* display);
    ~ChainHint() override;

    void Draw(void* context) override;
    void OnWatchResult(const ChainSimulate::WatchResult& result) override;
    void OnFieldChanged() override { shown_ = 0; }
    void OnFieldDestroyed() override { rules_ = nullptr; }

    [[nodiscard]] bool IsShown() const { return shown_ != 0; }
    [[nodiscard]] uint32_t GetLevel() const { return level_; }
    [[nodiscard]] uint32_t GetMarkedCount() const { return markedCount_; }
    [[nodiscard]] uint32_t GetMarkedCell(uint32_t i) const { return i < markedCount_ ? marked_[i] : 0; }
    // The text's point on the screen for a display slot, before the bob.
    [[nodiscard]] static Vec2 TextPoint(uint32_t slot, bool fourPlayers);
    // Takes a hint: the flagged cells (bounded by the field's cells) and the chain length.
    void Show(const uint8_t* flags, uint32_t flagCount, uint32_t chainLength);

private:
    void LoadTextures();

    Field2PBase* display_;
    Field::GumoFieldBase* rules_ = nullptr;
    ResTex* text_ = nullptr;
    ResTex* frame_ = nullptr;
    bool fourPlayers_ = false;
    float markRect_[4] = {};
    Vec2 cellSize_;
    Vec2 markOffset_;
    std::array<uint16_t, kMaxCells> marked_{};
    uint32_t markedCount_ = 0;
    uint32_t cellCount_ = 0;
    uint32_t columnCount_ = 1;
    uint32_t level_ = 0;
    uint8_t shown_ = 0;
};

}  // namespace Gumo::P2P
