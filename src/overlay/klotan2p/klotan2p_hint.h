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

namespace Klotan::P2P {

class Field2P;

// A placement hint over a four-block field: a frame on each of the four cells where the
// piece is suggested to go, and a bobbing hint text under the field. It listens to the
// player's rules field, which hides it whenever the field changes.
class ChainHintKlotan : public DrawList::Obj, public Gumo::Field::GumoFieldListener {
public:
    static constexpr uint8_t kPriority = 69;
    static constexpr uint32_t kCells = 4;
    static constexpr uint8_t kMaxLevel = 2;

    // A hint: the number of moves it stands for (0 hides it) and four playfield cells
    // (row x width + column).
    struct Record {
        uint8_t count = 0;
        std::array<uint32_t, kCells> cells{};
    };

    explicit ChainHintKlotan(Field2P* display);
    ~ChainHintKlotan() override;

    void Draw(void* context) override;
    void OnChainHint(const Record& record);
    void OnFieldChanged() override { shown_ = false; }
    void OnFieldDestroyed() override { rules_ = nullptr; }

    [[nodiscard]] bool IsShown() const { return shown_; }
    [[nodiscard]] uint8_t GetLevel() const { return level_; }
    // The hint level of a record's count (0 to 2).
    [[nodiscard]] static uint8_t LevelOf(uint8_t count) {
        return count == 0 ? 0 : static_cast<uint8_t>(count - 1u < kMaxLevel ? count - 1u : kMaxLevel);
    }
    // The cell's column and row on a playfield of a width.
    [[nodiscard]] static Gumo::Vec2 CellOf(uint32_t index, uint32_t width);
    // The text's vertical bob for the match's play frames: 4 pixels over 128 frames.
    [[nodiscard]] static float TextBob(uint32_t playFrames);

private:
    Field2P* display_;
    Gumo::Field::GumoFieldBase* rules_ = nullptr;
    ResTex* frame_ = nullptr;
    ResTex* text_ = nullptr;
    std::array<uint32_t, kCells> cells_{};
    uint32_t width_ = 10;
    uint8_t level_ = 0;
    bool shown_ = false;
    bool fourFields_ = false;
};

}  // namespace Klotan::P2P
