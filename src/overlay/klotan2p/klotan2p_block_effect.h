#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "src/game/gumo/gumo_types.h"
#include "src/graphic/draw_list.h"
#include "src/system/task_base.h"
#include "src/ui/outgameobject/legacy_layout.h"

namespace Gumo::P2P {
class Field2PBase;
}

namespace Klotan {
class KlotanPiece;
}

namespace Klotan::P2P {

using Gumo::Vec2;
class KlotanDisplays;

// Layout scenes played over a field display for one event: each player stands at a screen
// point of the 1920 x 1080 virtual screen (the scenes are authored round its centre), and the
// task advances them itself, so a drawn match steps as an undrawn one. A player whose project
// or scene is missing stays null; the task ends once every player it has made has played its
// animation to the end (at once when it made none).
class BlockLayoutEffTask : public TaskBase {
public:
    static constexpr uint8_t kPriority = 73;
    static constexpr uint32_t kMaxPlayers = 5;
    static constexpr const char* kAnimation = "in";

    ~BlockLayoutEffTask() override;
    BlockLayoutEffTask(const BlockLayoutEffTask&) = delete;
    BlockLayoutEffTask& operator=(const BlockLayoutEffTask&) = delete;

    void Update() override;
    // The players asked for (made or not) and the one of index i (null when it could not be made).
    [[nodiscard]] uint32_t GetPlayerCount() const { return count_; }
    [[nodiscard]] OrvaniteScenePlayer* GetPlayer(uint32_t i) const;
    [[nodiscard]] const Gumo::P2P::Field2PBase* GetDisplay() const { return display_; }
    // The layout player's position for a screen point: from the screen's centre, y upward.
    [[nodiscard]] static Vec2 PlayerPosition(Vec2 screenPoint);

    // From now on the task parks, its players hidden, when they have played instead of ending;
    // started again, it plays the players it has made again rather than making new ones.
    void KeepForReuse() { keptForReuse_ = true; }
    [[nodiscard]] bool IsParked() const { return parked_; }
    [[nodiscard]] TaskBase* GetParentTask() const;

protected:
    explicit BlockLayoutEffTask(Gumo::P2P::Field2PBase* display);
    // Adds a player of a scene of a project at a screen point and scale; a layer named
    // `layer` (when given) is shown. Beyond the players' room nothing is added.
    void AddPlayer(const char* project, const char* scene, Vec2 at, Vec2 scale, const char* layer);
    // A parked task starts again with no players asked for; AddPlayer then takes the ones made
    // before in their order.
    void BeginAgain();

private:
    // The layout made before at this place when it plays the same scene of the same project.
    [[nodiscard]] bool HasMade(uint32_t index, const char* project, const char* scene) const;

    Gumo::P2P::Field2PBase* display_;
    std::array<app::ui::LegacyLayout, kMaxPlayers> layouts_;
    struct Made {
        const char* project = nullptr;
        const char* scene = nullptr;
    };
    std::array<Made, kMaxPlayers> made_{};
    uint32_t count_ = 0;
    bool clearSceneOffset_ = false;
    bool keptForReuse_ = false;
    bool parked_ = false;
};

// The flash of each block of a piece that came to rest without a hard drop (at most five).
class KloBlockDropEffTask final : public BlockLayoutEffTask {
public:
    static constexpr const char* kProject = "ui_klotan_drop";
    // The mixed field's flash, authored for a cell of the mixed sheet's size.
    static constexpr const char* kMixProject = "ui_klotan_mix_drop";
    static constexpr const char* kLayer = "klotan_drop";
    static constexpr uint32_t kMaxBlocks = 5;
    static constexpr Vec2 kMixAuthoredCell{48.0f, 44.0f};

    // A block's flash on a field whose cells the caller has placed: the screen point of the
    // lower-left corner of the cell as drawn, and the drawn cell's size.
    struct CellOnScreen {
        Vec2 lowerLeft;
        Vec2 size;
    };

    KloBlockDropEffTask(Gumo::P2P::Field2PBase* display, const KlotanPiece* piece);
    // The mixed field's flashes: its cells change size with the draw style, so each flash
    // stands on the cell rectangle the field draws and is scaled to it.
    KloBlockDropEffTask(Gumo::P2P::Field2PBase* display, std::span<const CellOnScreen> cells);
    // A parked mixed flash shown again over other cells.
    void Restart(std::span<const CellOnScreen> cells);
    // The scale of the mixed flash over a cell drawn at a size.
    [[nodiscard]] static Vec2 MixScaleOf(Vec2 drawnCell) {
        return {drawnCell.x / kMixAuthoredCell.x, drawnCell.y / kMixAuthoredCell.y};
    }
    // The flashes a piece of that many blocks shows.
    [[nodiscard]] static uint32_t FlashesOf(int32_t blocks);

private:
    void Start(const KlotanPiece* piece);
    void StartMixed(std::span<const CellOnScreen> cells);
};

// The four cells of a swap field's landed piece vanishing when its side goes to the back.
class KloBlockVanishSwapEffTask final : public BlockLayoutEffTask {
public:
    static constexpr const char* kProject = "ui_swap_eff_vanish";
    static constexpr uint32_t kCells = 4;
    using Cells = std::array<Vec2, kCells>;

    KloBlockVanishSwapEffTask(Gumo::P2P::Field2PBase* display, const Cells& cells);
    // A cell of the four-block playfield by its index (row x width + column).
    [[nodiscard]] static Vec2 CellOfIndex(uint32_t index);
};

// One blob of a swap blob field's landed piece vanishing, at a cell of the blob display.
class GumoBlockVanishSwapEffTask final : public BlockLayoutEffTask {
public:
    GumoBlockVanishSwapEffTask(Gumo::P2P::Field2PBase* display, Vec2 cell);
};

// The field ruffling: one scene by how many rows the rules stirred.
class KloRufflingEffTask final : public BlockLayoutEffTask {
public:
    static constexpr const char* kProject = "ui_klotan_eff_ruffling";

    KloRufflingEffTask(Gumo::P2P::Field2PBase* display, uint32_t count);
    // 1 to 3: the first scene, 4 to 6 the second, any other count the third.
    [[nodiscard]] static const char* SceneOf(uint32_t count);
    [[nodiscard]] uint32_t GetCount() const { return count_; }

private:
    uint32_t count_;
};

// The endless mode's clear shows nothing: its task ends at its first step.
class KloTokotonClearEffTask final : public TaskBase {
public:
    explicit KloTokotonClearEffTask(Gumo::P2P::Field2PBase* display);
    void Update() override;
};

class cBreakBlockDraw;

// A block breaking away from the field: it flies up, spins, swells and fades over 93 steps of
// match time (its looks come from the displays' own random word).
class cBreakBlockObj final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 7;
    static constexpr uint8_t kPriority = 78;
    static constexpr int32_t kAlphaThirds = 93;

    cBreakBlockObj(TaskBase* parent, Gumo::P2P::Field2PBase* display, uint16_t kind, Vec2 at);
    void Update() override;
    // One step of its flight; true once it has faded out.
    bool Step();
    [[nodiscard]] float GetAlpha() const { return static_cast<float>(alphaThirds_) / 3.0f; }
    [[nodiscard]] const Vec2& GetPosition() const { return at_; }
    [[nodiscard]] float GetScale() const { return scale_; }

private:
    friend class cBreakBlockDraw;

    cBreakBlockDraw* draw_ = nullptr;
    uint16_t kind_;
    Vec2 at_;
    Vec2 velocity_;
    float scale_ = 1.0f;
    float maxScale_;
    float scaleStep_;
    uint16_t angle_ = 0;
    uint16_t angleStep_;
    int32_t alphaThirds_ = kAlphaThirds;
    float ticks_ = 0.0f;
};

}  // namespace Klotan::P2P
