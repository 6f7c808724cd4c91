#pragma once
#include <array>
#include <cstdint>

#include "src/game/mode/big_bang_mode.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/bigbang2p/bigbang_timer_number.h"
#include "src/overlay/bigbang2p/bigbang_tunnel.h"
#include "src/overlay/bigbang2p/crash_shards.h"
#include "src/overlay/bigbang2p/field_hp_gauge.h"
#include "src/overlay/bigbang2p/ojama_burst.h"
#include "src/system/task_ref.h"
#include "src/ui/outgameobject/legacy_layout.h"

class ResTex;

namespace Gumo::P2P {
class Field2PBase;
}

namespace BigBang::P2P {

class BigBangMode2P;

// The round's countdown over the fields: whole seconds from the digit sheet.
class cTimerDraw : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 63;
    static constexpr Vec2 kPlace{960.0f, 125.0f};

    cTimerDraw(BigBangMode2P* mode, ResTex* digits) : cTimerDraw(mode, digits, kPlace, 1.0f) {}
    void Draw(void* context) override;
    void DrawNumber(uint32_t frames, float depth);
    [[nodiscard]] Vec2 GetPlace() const { return at_; }
    [[nodiscard]] float GetScale() const { return scale_; }

protected:
    cTimerDraw(BigBangMode2P* mode, ResTex* digits, Vec2 at, float scale);

private:
    BigBangMode2P* mode_;
    ResTex* digits_;
    Vec2 at_;
    float scale_;
};

// Follows the time left: which ring loop runs, and the number's draw object.
class cTimerObj : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 7;

    explicit cTimerObj(BigBangMode2P* mode) : cTimerObj(mode, false) {}
    // Every game start: the ring goes back to off; the digit sheet is found once.
    void Setup();
    void Update() override;
    [[nodiscard]] const TimerRingTracker& Ring() const { return ring_; }
    // The ring's scene (null when its project is not in the game image).
    [[nodiscard]] OrvaniteScenePlayer* GetRingScene() const { return ringScene_.GetPlayer(); }
    // The number's draw object (null without the digit sheet).
    [[nodiscard]] const cTimerDraw* GetDraw() const { return draw_; }

protected:
    // `fourFields`: the four-field ring scene, which waits for its first frame and runs
    // whatever the match's phase.
    cTimerObj(BigBangMode2P* mode, bool fourFields);
    [[nodiscard]] BigBangMode2P* GetMode() const { return mode_; }
    // The number's draw object of this screen's shape.
    [[nodiscard]] virtual cTimerDraw* CreateDraw(ResTex* digits);

private:
    void SetupRingScene();
    void StartRingLoop();

    BigBangMode2P* mode_;
    cTimerDraw* draw_ = nullptr;
    TimerRingTracker ring_;
    app::ui::LegacyLayout ringScene_;
    bool fourFields_;
};

// A player's burst of garbage pieces, one draw object for all of them.
class cOjamaObj final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 7;

    cOjamaObj(BigBangMode2P* mode, uint32_t player, bool fourFields);
    void Update() override;
    [[nodiscard]] OjamaBurst& Burst() { return burst_; }
    [[nodiscard]] const OjamaBurst& Burst() const { return burst_; }
    [[nodiscard]] uint32_t Player() const { return player_; }

private:
    OjamaBurst burst_;
    uint32_t player_;
    bool fourFields_;
};

// One attack: waits its turn, flies out of its own field and, on landing, sends a hit to every
// opponent it gets through to.
class cAttackObj final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 7;

    cAttackObj(BigBangMode2P* mode, uint32_t player, int32_t delay);
    void Update() override;

private:
    void Launch();

    BigBangMode2P* mode_;
    TaskRef effect_;
    Vec2 target_;
    uint32_t game_;
    int32_t delay_;
    uint32_t state_ = 0;
    uint8_t player_;
};

// One hit on its way to a field: on landing it costs the field hit points and shakes it.
class cDamageObj final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 7;

    cDamageObj(BigBangMode2P* mode, uint32_t player, uint32_t attacker);
    void Update() override;

private:
    BigBangMode2P* mode_;
    TaskRef effect_;
    Vec2 target_;
    uint32_t game_;
    uint8_t player_;
    uint32_t attacker_;
};

// A field's hit points under it, faded in while the attack sequence shows them.
class cFieldHpObj final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 7;
    static constexpr uint8_t kPriority = 73;

    cFieldHpObj(BigBangMode2P* mode, uint32_t player, ResTex* texture);
    void Update() override;
    [[nodiscard]] FieldHpGauge& Gauge() { return gauge_; }
    [[nodiscard]] const FieldHpGauge& Gauge() const { return gauge_; }
    [[nodiscard]] uint32_t Player() const { return player_; }

private:
    class GaugeDraw;

    void PlaceGauge();

    BigBangMode2P* mode_;
    FieldHpGauge gauge_;
    uint32_t player_;
};

// A banner of a layout scene over the match: it plays one animation and ends with it.
class BigBangBannerObj : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 3;

    void Update() override;
    // The banner's scene (null when its project is not in the game image).
    [[nodiscard]] OrvaniteScenePlayer* GetScene() const { return scene_.GetPlayer(); }

protected:
    // The scene of the project at its offset from the screen's centre (y down), posed in the
    // current language's words, its animation started.
    BigBangBannerObj(TaskBase* parent, const char* project, const char* scene, const char* layer,
                     const char* animation, Vec2 offset, float scale, uint8_t priority);

private:
    app::ui::LegacyLayout scene_;
};

// "Clear" or "miss" over a field whose preset field was cleared or failed.
class cClearMissObj final : public BigBangBannerObj {
public:
    static constexpr uint8_t kPriority = 80;

    cClearMissObj(TaskBase* field, bool cleared, Vec2 offset, float scale);
};

// The calls over the match: "ready" before the attacks, "big bang" as they fly.
class cBigBangCallObj final : public BigBangBannerObj {
public:
    static constexpr uint8_t kPriority = 86;

    cBigBangCallObj(TaskBase* field, const char* animation);
};

// A field breaking into tumbling white triangles when its hit points have run out.
class FieldCrashObj final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 6;
    static constexpr uint8_t kPriority = 78;

    FieldCrashObj(TaskBase* mode, Vec2 origin, Vec2 size);
    void Update() override;
    [[nodiscard]] const CrashShards& Pieces() const { return pieces_; }

private:
    CrashShards pieces_;
};

// The big-bang mode of a drawn match: the round timer, the garbage bursts that show each
// player's attacks, the attacks and hits flying between the fields, and the crash of a field
// whose hit points run out. The rules wait for the displays before they go on.
class BigBangMode2P : public Gumo::GameMode::BigBangMode {
public:
    static constexpr uint32_t kPlayers = kMaxPlayers;

    explicit BigBangMode2P(TaskBase* scene);
    ~BigBangMode2P() override;

    [[nodiscard]] static BigBangMode2P* GetCurrent2P();

    void OnGameStart() override;
    void SetupAttackDisplays() override;
    [[nodiscard]] bool AreDisplaysIdle() const override;
    uint32_t LaunchAttacks() override;
    [[nodiscard]] bool AreAttacksDone() const override;
    void ShowFieldCrash(uint32_t position, uint32_t player) override;
    [[nodiscard]] bool AreHitsDone() const override;
    void UpdateHpGauge(uint32_t player) override;
    void InitHpGauge(uint32_t player, int32_t hp, int32_t hpMax) override;
    void SetHpGaugeValue(uint32_t player, int32_t hp) override;
    void SetHpGaugeFlag(uint32_t player, uint32_t flag) override;
    void ShowClearMiss(uint32_t player, bool cleared) override;
    // A call over the first field ("ready", "bigbang").
    void ShowCall(const char* animation);
    // The big-bang call, once a game.
    void ShowBigBangCall();

    // Makes the player's burst when it has none (the field displays' set-up).
    void CreatePlayerDisplays(uint32_t player);
    [[nodiscard]] bool IsOjamaDisplayIdle(uint32_t player) const;
    // True while a piece of some player's burst is on its way.
    [[nodiscard]] bool IsBurstFalling() const;
    void ResetOjamaDisplay(uint32_t player);
    [[nodiscard]] cOjamaObj* GetBurst(uint32_t player) const;
    [[nodiscard]] cTimerObj* GetTimer() const;
    [[nodiscard]] cFieldHpObj* GetHpGauge(uint32_t player) const;
    // Where a field's gauge sits from the field's corner: index 0 for a blob field, 1 (and
    // above) for a four-block one.
    [[nodiscard]] Vec2 GetFieldHpGaugeOffset(uint32_t index) const;
    [[nodiscard]] bool IsFourFields() const { return fourFields_; }

    // An attack of the player has landed: a hit for every opponent it gets through to.
    void LandAttack(uint32_t attacker);
    // A hit has reached the player's field at the point.
    void LandDamage(uint32_t player, uint32_t attacker, Vec2 point);
    // The hit's flash at the point in the attacker's colour, and its sound.
    void ShowDamageHit(uint32_t target, uint32_t attacker, Vec2 point);
    // Counts left of the exchange, for the displays and their tests.
    [[nodiscard]] uint32_t AttacksLeft(uint32_t player) const { return player < kPlayers ? attacksInFlight_[player] : 0; }
    [[nodiscard]] uint32_t PendingDamage(uint32_t player) const { return player < kPlayers ? hitsPending_[player] : 0; }
    // Counts the games begun: an attack or hit of an earlier game (a restart from the pause
    // menu mid-sequence) ends without landing on the new one.
    [[nodiscard]] uint32_t GetGameNumber() const { return gameNumber_; }

    // --- The field backgrounds' resources --------------------------------------------------
    // The scenes of the backgrounds' effects, owned by the owner task: the main effect's
    // scene by index (0 the big bang, 1 and 2 the blob and four-block frame damage, 3 and 4
    // their flashes, 5 the hit), the fever and the lucky-attack banners. False, with nothing
    // made, when the project is not in the game image.
    static constexpr uint32_t kMainEffectScenes = 6;
    bool CreateMainEffectScene(TaskBase* owner, uint32_t index, app::ui::LegacyLayout* layout) const;
    bool CreateFeverScene(TaskBase* owner, app::ui::LegacyLayout* layout) const;
    bool CreateLuckyAttackScene(TaskBase* owner, app::ui::LegacyLayout* layout) const;
    // The tunnel of a blob or four-block field's rush, in the field's frame the caller opened:
    // the colour's tint over the field, then the tunnel's three bands in its texture, shown
    // only over the tinted field. `offset` is the field's shake.
    void DrawFieldTunnelGumo(const Gumo::P2P::Field2PBase& display, uint8_t colour, int32_t scrollA, int32_t scrollB,
                             Vec2 centreShift, Vec2 offset);
    void DrawFieldTunnelKlotan(const Gumo::P2P::Field2PBase& display, uint8_t colour, int32_t scrollA,
                               int32_t scrollB, Vec2 centreShift, Vec2 offset);
    // Loads both tunnel texture lists again.
    void ReloadBgTextures();
    [[nodiscard]] const BigBangTunnel::Vertices& GetTunnel() const { return tunnel_; }
    // Whether a display slot's field shows its big bang now.
    void SetMainEffectShown(uint32_t slot, bool shown);
    [[nodiscard]] bool IsMainEffectShown(uint32_t slot) const { return slot < kPlayers && mainEffectShown_[slot] != 0; }

protected:
    BigBangMode2P(TaskBase* scene, bool fourFields);
    // The countdown of this screen's shape, made at the first game start.
    [[nodiscard]] virtual cTimerObj* CreateTimer();

private:
    void CreateFieldHpGauge(uint32_t player);
    void DrawFieldTunnel(const Gumo::P2P::Field2PBase& display, const TunnelTint& tint, ResTex* texture,
                         int32_t scrollA, int32_t scrollB, Vec2 centreShift, Vec2 offset);

    std::array<TaskRef, kPlayers> bursts_{};
    std::array<TaskRef, kPlayers> gauges_{};
    ResTex* gaugeTexture_ = nullptr;
    bool bigBangCallShown_ = false;
    bool gaugeTextureAsked_ = false;
    TaskRef timer_;
    uint32_t gameNumber_ = 0;
    bool fourFields_;
    TaskBase* scene_;
    std::array<ResTex*, kBlobTunnelTextures> bgTexturesGumo_{};
    std::array<ResTex*, kKlotanTunnelTextures> bgTexturesKlotan_{};
    BigBangTunnel::Vertices tunnel_{};
    std::array<uint8_t, kPlayers> mainEffectShown_{};
};

// The screen geometry a burst needs of a player's field display (false without one).
bool BurstGeometryOf(uint32_t player, BurstFieldGeometry* geometry, Gumo::P2P::Field2PBase** display);
// The centre and top-left corner of a player's field display on the screen.
bool FieldCentreOf(uint32_t player, bool fourFields, Vec2* centre, Vec2* corner);

}  // namespace BigBang::P2P
