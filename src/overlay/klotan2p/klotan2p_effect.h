#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/gumo_types.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/gumo2p/effect/base_btb_eff_task.h"
#include "src/overlay/gumo2p/effect/base_ren_eff_task.h"
#include "src/overlay/gumo2p/effect/base_tspin_eff_task.h"
#include "src/overlay/klotan2p/klotan2p_common.h"
#include "src/system/task_base.h"
#include "src/system/task_ref.h"
#include "src/ui/outgameobject/legacy_layout.h"

namespace Gumo::P2P {
class Field2PBase;
}
namespace Orvanite {
class Project;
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
    // The cast that spells the count in the consecutive-clear notice of 2 or 4 fields.
    [[nodiscard]] static const char* RenCountCast(uint32_t fields) { return fields == 2 ? "grfont_01" : "grfont_04"; }
    // Fields on one screen (2 or 4) and the player's slot among them.
    [[nodiscard]] static uint32_t FieldsOnScreen(uint32_t playerCount) { return playerCount <= 2 ? 2 : 4; }
    [[nodiscard]] static uint32_t SlotOf(uint32_t player, uint32_t fields) { return player % fields; }

    static constexpr uint32_t kMaxRen = 99;
};

// A notice of the layout project "ui_klotan_notice" over a player's field display: one scene
// player, whose one layer is named like its scene, placed where the cast of the notice's name
// stands in the placing scene and layer of the game kind, the player count and the slot. The
// task that owns it advances the scene itself, one frame a step.
class NoticeScene {
public:
    static constexpr const char* kProject = "ui_klotan_notice";
    static constexpr uint8_t kPriority = 73;
    // Which placing scene a notice takes: the game kind's, the kind's where back-to-back and
    // spin notices have a mixed one of their own, or the classic or the swap one whatever the
    // kind.
    enum class Placing : uint8_t { kByKind, kSpinOrBackToBack, kClassic, kSwap };

    NoticeScene(TaskBase* owner, Gumo::P2P::Field2PBase* display, Placing placing);
    ~NoticeScene();
    NoticeScene(const NoticeScene&) = delete;
    NoticeScene& operator=(const NoticeScene&) = delete;

    [[nodiscard]] OrvaniteScenePlayer* GetPlayer() const { return layout_.GetPlayer(); }
    [[nodiscard]] bool IsPlaying() const { return playing_; }
    [[nodiscard]] const Gumo::P2P::Field2PBase* GetDisplay() const { return display_; }
    // 2 or 4: the fields on the screen, which pick the notices' scenes.
    [[nodiscard]] uint32_t GetFields() const { return fields_; }
    [[nodiscard]] const std::string& GetSceneName() const { return scene_; }
    // The scene and layer of the project whose cast places the notice.
    [[nodiscard]] const std::string& GetPlacingScene() const { return placingScene_; }
    [[nodiscard]] const std::string& GetPlacingLayer() const { return placingLayer_; }

    // Makes the scene player of `scene` hidden, placed by the cast `cast`; false (no player)
    // when the project or the scene is missing.
    bool Build(const std::string& scene, const std::string& cast);
    // Keeps the built scene's state, so that every Restart plays it as Build left it.
    void KeepForReplay();
    // Shows the scene from its start.
    void Restart();
    // Advances a shown scene one frame; once its animations have ended it is hidden and false
    // is returned.
    bool Advance();
    void Stop();

private:
    TaskBase* owner_;
    Gumo::P2P::Field2PBase* display_;
    app::ui::LegacyLayout layout_;
    std::string scene_;
    std::string placingScene_;
    std::string placingLayer_;
    uint32_t fields_;
    bool clearSceneOffset_;
    bool playing_ = false;
    bool kept_ = false;
};

// A notice task shown once: it plays at once and ends with its animations. It also places the
// other notices of the project over a display.
class NoticeEffTask : public TaskBase {
public:
    using Placing = NoticeScene::Placing;

    NoticeEffTask(Gumo::P2P::Field2PBase* display, Placing placing);
    void Update() override;
    [[nodiscard]] const NoticeScene& GetNotice() const { return notice_; }

    // Where a cast of a scene and layer of the project stands (x right, y down, in the scene's
    // units); (0, 0) when any of them is missing.
    [[nodiscard]] static Vec2 FindPlacingPoint(const Orvanite::Project* project, const std::string& scene,
                                               const std::string& layer, const std::string& cast);
    // Starts `scene` of the layout's player over the display: at `at` (scene units) scaled to
    // the display's cells and moved onto its screen, advanced by the task itself, the scene's
    // words in the game's language, its "in" animation playing.
    static void StartOverDisplay(app::ui::LegacyLayout& layout, const Gumo::P2P::Field2PBase& display, Vec2 at,
                                 const std::string& scene, uint8_t priority, bool clearSceneOffset);

protected:
    // Builds the notice's scene and plays it.
    void Show(const std::string& scene, const std::string& cast);

private:
    NoticeScene notice_;
};

// A notice the rules keep, on the interface task of its kind: built hidden when its player's
// field display is made (or at the first request), replayed from its start at each one, hidden when its animations end.
template <class Interface>
class KeptNoticeEffTask : public Interface {
public:
    KeptNoticeEffTask(Gumo::P2P::Field2PBase* display, NoticeScene::Placing placing)
        : Interface(kEffectTaskGroup, display), notice_(this, display, placing) {}
    void Update() override { static_cast<void>(notice_.Advance()); }
    [[nodiscard]] const NoticeScene& GetNotice() const { return notice_; }

protected:
    NoticeScene notice_;
};

class BackToBackEffTask final : public KeptNoticeEffTask<Effect::BaseBTBEffTask> {
public:
    [[nodiscard]] static BackToBackEffTask* StartNotice(Gumo::P2P::Field2PBase* display);
    void Play() override;

private:
    explicit BackToBackEffTask(Gumo::P2P::Field2PBase* display);
};

// Each spin the notice can name (plain or mini, by lines cleared) has a scene of its own, built
// hidden with the task and replayed at each spin of its kind; the task's own notice scene only
// carries the display and is never built.
class TSpinEffTask final : public KeptNoticeEffTask<Effect::BaseTspinEffTask> {
public:
    // Plain spins name 0 to 3 lines, mini ones 0 to 2.
    static constexpr uint32_t kPlainVariants = 4;
    static constexpr uint32_t kVariants = kPlainVariants + 3;

    [[nodiscard]] static TSpinEffTask* StartNotice(Gumo::P2P::Field2PBase* display);
    // Plays the scene of the spin: mini or not and the lines cleared; any other stops.
    void Play(bool mini, uint32_t lines) override;
    void Update() override;
    // The variant a spin shows (its scene is NoticeNames::SpinName's).
    [[nodiscard]] static uint32_t VariantOf(bool mini, uint32_t lines);
    [[nodiscard]] const NoticeScene& GetVariant(uint32_t variant) const { return *variants_[variant % kVariants]; }
    // The variant the last spin played (the plain one before any).
    [[nodiscard]] const NoticeScene& GetShown() const { return *variants_[shown_]; }

private:
    explicit TSpinEffTask(Gumo::P2P::Field2PBase* display);

    std::array<std::unique_ptr<NoticeScene>, kVariants> variants_;
    uint32_t shown_ = 0;
};

class RenEffTask final : public KeptNoticeEffTask<Effect::BaseRenEffTask> {
public:
    [[nodiscard]] static RenEffTask* StartNotice(Gumo::P2P::Field2PBase* display);
    void Play(uint32_t count) override;

private:
    explicit RenEffTask(Gumo::P2P::Field2PBase* display);
};

class PerfectClearEffTask final : public NoticeEffTask {
public:
    static PerfectClearEffTask* StartNotice(Gumo::P2P::Field2PBase* display);

private:
    explicit PerfectClearEffTask(Gumo::P2P::Field2PBase* display);
};

// The swap match's perfect clear, over the four-block side's field, placed as in the swap match.
class PerfectClearSwapEffTask final : public NoticeEffTask {
public:
    static PerfectClearSwapEffTask* StartNotice(Gumo::P2P::Field2PBase* display);

private:
    explicit PerfectClearSwapEffTask(Gumo::P2P::Field2PBase* display);
};

class KloLevelUpEffTask final : public NoticeEffTask {
public:
    static KloLevelUpEffTask* StartNotice(Gumo::P2P::Field2PBase* display);

private:
    explicit KloLevelUpEffTask(Gumo::P2P::Field2PBase* display);
};

// The rules' handle of a kept notice of one player (back-to-back, spin or consecutive
// clears). The rules keep it for the whole match, so it is not a task: it finds or makes the
// notice task under the player's current field display at each request and plays it through
// the interface of its kind.
class KeptNotice final : public Gumo::Effect::Base::ClearDisplay {
public:
    enum Kind : uint32_t { kBackToBack, kSpin, kRen };
    static constexpr uint32_t kSpinMini = 1;

    KeptNotice(Kind kind, uint8_t player) : kind_(kind), player_(player) {}
    // Spin: kind 0 or 1 (mini) and the lines; consecutive clears: the count in the value.
    void Request(uint32_t kind, uint32_t value) override;
    // Makes the notice task, hidden, under the display unless it stands there already, so that
    // the first request of a game makes nothing.
    void Prepare(Gumo::P2P::Field2PBase* display);
    // The notice task made at the last request (null before one, or once it has gone).
    [[nodiscard]] TaskBase* GetTask() const { return task_.Get(); }
    // Its notice scene, the spin notice's of the last spin it played (null without the task).
    [[nodiscard]] const NoticeScene* GetNotice() const { return task_.Get() != nullptr ? notice_ : nullptr; }

private:
    void Make(Gumo::P2P::Field2PBase* display);
    void Play(uint32_t kind, uint32_t value);

    Kind kind_;
    uint8_t player_;
    TaskRef task_;
    const NoticeScene* notice_ = nullptr;
};

class KlotanFallEffDraw;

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
    KlotanFallEffDraw* draw_;
};

}  // namespace Klotan::P2P
