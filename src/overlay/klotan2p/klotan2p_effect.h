#pragma once
#include <cstdint>
#include <string>

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/gumo_types.h"
#include "src/graphic/draw_list.h"
#include "src/system/task_base.h"
#include "src/system/task_ref.h"

namespace Gumo::P2P {
class Field2PBase;
}

namespace Klotan::P2P {

using Gumo::Vec2;

// The names a notice goes by: the spin notice's scene for a spin (mini or not) and its line
// count, the layout scene and layer that place a notice by game kind, and the number a
// consecutive-clear notice shows.
struct NoticeNames {
    // "Tspin", "Tspinsingle" .. "Tspinminidouble": a mini spin shows at most two lines.
    [[nodiscard]] static std::string SpinName(bool mini, uint32_t lines);
    // The scene of a name on a screen of two fields or four: "<name>_2p", "<name>_4p".
    [[nodiscard]] static std::string SceneName(const std::string& name, uint32_t fields);
    // The placing layout scene and layer: by game kind, for a screen of 2 or 4 fields and
    // the player's slot on it. Back-to-back and spin notices take the mixed layout in kind 9.
    [[nodiscard]] static std::string LayoutScene(int32_t gameKind, uint32_t fields, bool spinOrBackToBack);
    [[nodiscard]] static std::string LayoutLayer(int32_t gameKind, uint32_t fields, uint32_t slot, bool spinOrBackToBack);
    // The consecutive-clear count shown: at most 99.
    [[nodiscard]] static uint32_t RenShown(uint32_t count) { return count > kMaxRen ? kMaxRen : count; }
    // Fields on one screen (2 or 4) and the player's slot among them.
    [[nodiscard]] static uint32_t FieldsOnScreen(uint32_t playerCount) { return playerCount <= 2 ? 2 : 4; }
    [[nodiscard]] static uint32_t SlotOf(uint32_t player, uint32_t fields) { return player % fields; }

    static constexpr uint32_t kMaxRen = 99;
};

// What a notice banner shows: rows of the notice sheet and a number.
struct NoticeLook {
    static constexpr int32_t kNone = -1;
    int32_t firstRow = kNone;
    int32_t secondRow = kNone;
    int32_t number = kNone;
    Vec2 cell{5.0f, 12.0f};  // where over the field (columns, rows from the bottom)
};

// A notice's banner over a field: it pops in, holds and fades over its life in ticks of
// match speed, then reports itself ended.
class NoticeDraw : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 73;
    static constexpr float kLifeTicks = 60.0f;

    NoticeDraw(TaskBase* owner, Gumo::P2P::Field2PBase* display);
    void Draw(void* context) override;
    void Show(const NoticeLook& look);
    void Hide() { shown_ = false; }
    // Advances the animation by the match's time step; true once it has ended.
    bool Advance(float step);
    [[nodiscard]] bool IsShown() const { return shown_; }
    [[nodiscard]] const NoticeLook& GetLook() const { return look_; }
    // The banner's scale and alpha at a tick of its life.
    static void LookAt(float tick, float* scale, float* alpha);

private:
    Gumo::P2P::Field2PBase* display_;
    NoticeLook look_;
    float tick_ = 0.0f;
    bool shown_ = false;
};

// A notice task over a field display (in the effects' task group): kept notices play again
// at every event, one-shot ones end (and are killed) when their animation ends.
class NoticeTask : public TaskBase {
public:

    NoticeTask(Gumo::P2P::Field2PBase* display, bool oneShot);
    void Update() override;
    void Play(const NoticeLook& look);
    [[nodiscard]] bool IsPlaying() const { return playing_; }
    [[nodiscard]] NoticeDraw* GetDraw() const { return draw_; }
    [[nodiscard]] const Gumo::P2P::Field2PBase* GetDisplay() const { return display_; }

private:
    Gumo::P2P::Field2PBase* display_;
    NoticeDraw* draw_;
    bool oneShot_;
    bool playing_ = false;
};

// The rules' handle of a kept notice of one player (back-to-back, spin or consecutive
// clears). The rules keep it for the whole match, so it is not a task: it finds or makes the
// notice task under the player's current field display at each request.
class KeptNotice final : public Gumo::Effect::Base::ClearDisplay {
public:
    enum Kind : uint32_t { kBackToBack, kSpin, kRen };
    static constexpr uint32_t kSpinMini = 1;

    KeptNotice(Kind kind, uint8_t player) : kind_(kind), player_(player) {}
    // Spin: kind 0 or 1 (mini) and the lines; consecutive clears: the count in the value.
    void Request(uint32_t kind, uint32_t value) override;
    [[nodiscard]] NoticeTask* GetTask() const { return static_cast<NoticeTask*>(task_.Get()); }
    // What a request shows.
    [[nodiscard]] static NoticeLook LookOf(Kind kind, uint32_t requestKind, uint32_t value);

private:
    Kind kind_;
    uint8_t player_;
    TaskRef task_;
};

// Rows of the notice sheet.
enum NoticeRow : int32_t {
    kRowSpin,
    kRowSpinMini,
    kRowSingle,
    kRowDouble,
    kRowTriple,
    kRowBackToBack,
    kRowRen,
    kRowPerfectClear,
    kRowLevelUp,
    kRowDigits,
    kNoticeRows
};

// Starts a one-shot notice (perfect clear, level-up) over a player's field display.
void StartOneShotNotice(Gumo::P2P::Field2PBase* display, NoticeRow row);

// Afterimages of a landed block: two fading copies, one and two cells above it, for six
// frames.
class KlotanFallEffTask : public TaskBase {
public:
    static constexpr uint8_t kPriority = 78;
    static constexpr int8_t kFrames = 5;

    KlotanFallEffTask(Gumo::P2P::Field2PBase* display, uint16_t kind, Vec2 cell);
    void Update() override;
    [[nodiscard]] bool IsFinished() const;

private:
    class FallDraw;
    FallDraw* draw_;
};

}  // namespace Klotan::P2P
