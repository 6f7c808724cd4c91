#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/graphic/layout/orvanite_cast_ref.h"
#include "src/graphic/layout/orvanite_layer_ref.h"
#include "src/overlay/bigbang2p/field_damage.h"
#include "src/overlay/gumo2p/field/field_bg_2p.h"
#include "src/overlay/klotan2p/klotan2p_field_bg.h"
#include "src/system/task_base.h"
#include "src/system/task_ref.h"
#include "src/ui/outgameobject/legacy_layout.h"

namespace Gumo::P2P {
class Field2PBase;
struct MatchPartMakers;
}  // namespace Gumo::P2P

namespace BigBang::P2P {

class BigBangMode2P;

// What the big-bang backgrounds read of a player's rules field: whether it asks for the
// tunnel (its rush runs), the tunnel's colour, scroll counters and centre shift, its phase,
// rush stage and hit points.
struct BigBangFieldState {
    bool tunnel = false;
    uint32_t colour = 0;
    int32_t scrollA = 0;
    int32_t scrollB = 0;
    Gumo::Vec2 centreShift;
    uint32_t phase = 0;
    uint32_t rushStage = 0;
    int32_t hp = 0;
    // The rules field's turn about the vertical axis.
    uint16_t turn = 0;
};
// False without a player or a big-bang field behind the display.
bool ReadBigBangFieldState(const Gumo::P2P::Field2PBase& display, bool gumo, BigBangFieldState* state);

// The operations of a big-bang field's background the big-bang displays call.
class BigBangFieldBackground {
public:
    virtual ~BigBangFieldBackground() = default;
    // A hit has landed on the field at the screen point: its spark, the field's flash and
    // shake, and the frame's next crack.
    virtual void ShowHitEffect(Gumo::Vec2 point, float strength) = 0;
};

// The big-bang background of the field display of a player (null when it has none).
[[nodiscard]] BigBangFieldBackground* BigBangBackgroundOf(const Gumo::P2P::Field2PBase* display);

// The effects a big-bang background runs over its field, children of the field display.
class FieldBgBigBang2P_Effect : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 3;

    FieldBgBigBang2P_Effect(Gumo::P2P::Field2PBase* field, bool gumo);

    [[nodiscard]] bool IsActive() const { return active_ != 0; }
    [[nodiscard]] uint32_t GetStep() const { return step_; }
    [[nodiscard]] int32_t GetFrame() const { return frame_; }

protected:
    // The rules field's values now; false without them.
    bool ReadField(BigBangFieldState* state) const;
    // The screen point of the field's top-left cell less the screen's centre: where a scene
    // standing on that cell is placed.
    [[nodiscard]] Gumo::Vec2 CellOriginOffset() const;
    void PlaceScene(OrvaniteScenePlayer* scene, Gumo::Vec2 offset, Gumo::Vec2 scale, uint8_t priority) const;

    Gumo::P2P::Field2PBase* field_;
    uint8_t isGumo_;
    uint8_t active_ = 0;
    uint32_t step_ = 0;
    int32_t frame_ = 0;
};

// The big bang over a field as the attack sequence begins (the black hole opens, swirls and
// bursts under a screen mask), then the hits: a spark where each lands, the field's flash,
// the field's shake, harder as its hit points run out, and the frame breaking in four stages.
// While it plays the black hole it holds the rules' sequence.
class FieldBgBigBang2P_Effect_Main : public FieldBgBigBang2P_Effect {
public:
    static constexpr uint32_t kCasts = 13;
    enum Scene : uint32_t { kSceneMain, kSceneDamage, kSceneFlash, kSceneHit, kScenes };
    // The sequence's frames: the explosion, its shake's last frame, the hole's loop again
    // and the hold's end.
    static constexpr int32_t kExplosionFrame = 195;
    static constexpr int32_t kExplosionShakeEnd = 204;
    static constexpr int32_t kHoleLoopFrame = 200;
    static constexpr int32_t kReleaseFrame = 255;

    FieldBgBigBang2P_Effect_Main(Gumo::P2P::Field2PBase* field, bool gumo);
    ~FieldBgBigBang2P_Effect_Main() override;

    void Update() override;
    void ShowHitEffect(Gumo::Vec2 point, float strength);
    [[nodiscard]] int32_t GetCrackStage() const { return damage_.Stage(); }
    [[nodiscard]] int32_t GetMaxHp() const { return damage_.MaxHp(); }
    [[nodiscard]] OrvaniteScenePlayer* GetScene(uint32_t index) const {
        return index < kScenes ? scenes_[index].GetPlayer() : nullptr;
    }
    [[nodiscard]] bool IsSetUp() const { return setUp_; }
    // The last crack stage's animation played on the damage layer (null before any).
    [[nodiscard]] const char* GetLastCrackAnimation() const { return lastCrack_; }

protected:
    // What the four-field form changes: the scenes' scale, how far the screen mask reaches,
    // whether the field under the mask keeps the main priority, whether a crack shows its
    // layer again, and whether the attacks are looked for before the phase.
    [[nodiscard]] virtual Gumo::Vec2 SceneScale() const;
    [[nodiscard]] virtual float MaskReach() const;
    [[nodiscard]] virtual uint8_t MainPriority(bool maskField) const;
    [[nodiscard]] virtual bool ShowsDamageLayerOnCrack() const { return false; }
    [[nodiscard]] virtual bool LooksForAttacksFirst() const { return false; }

private:
    bool Setup();
    bool ShouldStart();
    void Begin(BigBangMode2P* mode);
    void PlayMainEffect();
    void UpdateCracks(const BigBangFieldState& state);
    void DecayShake();
    void Stop();
    void StartStep0();
    void StepHole();
    void ReleaseHold();
    [[nodiscard]] bool IsMaskField() const;

    std::array<app::ui::LegacyLayout, kScenes> scenes_;
    OrvaniteLayerRef mask_;
    OrvaniteLayerRef hole_;
    OrvaniteLayerRef blast_;
    OrvaniteLayerRef damageLayer_;
    std::array<OrvaniteCastRef, kCasts> casts_{};
    std::array<Gumo::Vec2, kCasts> castStart_{};
    FieldDamageTracker damage_;
    const char* lastCrack_ = nullptr;
    bool holding_ = false;
    bool setUp_ = false;
};

// The banner a field shows as a new preset field drops: "fever" over a blob field, "lucky
// attack" over a four-block one.
class FieldBgBigBang2P_Effect_Fever : public FieldBgBigBang2P_Effect {
public:
    FieldBgBigBang2P_Effect_Fever(Gumo::P2P::Field2PBase* field, bool gumo);

    void Update() override;
    [[nodiscard]] OrvaniteScenePlayer* GetScene() const { return scene_.GetPlayer(); }
    [[nodiscard]] bool IsPending() const { return pending_ != 0; }
    [[nodiscard]] uint32_t GetBannersPlayed() const { return played_; }

protected:
    // How far right of the field's top-left cell the banner stands, and its scale.
    [[nodiscard]] virtual float BannerShift() const;
    [[nodiscard]] virtual Gumo::Vec2 BannerScale() const;

private:
    bool Setup();
    bool ShouldStart();

    app::ui::LegacyLayout scene_;
    OrvaniteLayerRef layer_;
    uint8_t pending_ = 0;
    uint32_t played_ = 0;
    bool setUp_ = false;
};

// What both big-bang backgrounds share: the two effects and the tunnel's draw.
class BigBangBackgroundParts : public BigBangFieldBackground {
public:
    void ShowHitEffect(Gumo::Vec2 point, float strength) override;
    [[nodiscard]] FieldBgBigBang2P_Effect_Main* GetMainEffect() const;
    [[nodiscard]] FieldBgBigBang2P_Effect_Fever* GetFeverEffect() const;
    [[nodiscard]] uint32_t GetTunnelFramesDrawn() const { return tunnelFrames_; }

protected:
    void CreateEffects(Gumo::P2P::Field2PBase* field, bool gumo);
    // The effects of the background's form (the two-field ones here).
    [[nodiscard]] virtual FieldBgBigBang2P_Effect_Main* NewMainEffect(Gumo::P2P::Field2PBase* field, bool gumo) const;
    [[nodiscard]] virtual FieldBgBigBang2P_Effect_Fever* NewFeverEffect(Gumo::P2P::Field2PBase* field, bool gumo) const;
    // The mode's tunnel for the field in the frame the caller opened; false without a rush
    // asking for it.
    bool DrawModeTunnel(const Gumo::P2P::Field2PBase& field, bool gumo);
    void ResetEffects();

    TaskRef mainEffect_;
    TaskRef feverEffect_;
    uint32_t tunnelFrames_ = 0;
};

// A blob field's background in the big-bang kind: the scrolling tunnel while the rules field's
// rush runs, the plain background otherwise.
class FieldBgBigBang2P final : public Gumo::P2P::FieldBg2P, public BigBangBackgroundParts {
public:
    FieldBgBigBang2P(Gumo::P2P::GumoField2P* field, ResTex* plate);
    ~FieldBgBigBang2P() override;

    void Draw(void* context) override;
    void CreateParts();

private:
    void DrawTunnel();

    Gumo::P2P::GumoField2P* display_;
};

// The four-block twin: the tunnel in the four-block colours.
class FieldBgKlotan2P final : public Klotan::P2P::FieldBg2P, public BigBangBackgroundParts {
public:
    FieldBgKlotan2P(Klotan::P2P::Field2P* field, ResTex* plate);
    ~FieldBgKlotan2P() override;

    void Draw(void* context) override;
    void CreateParts();

private:
    void DrawTunnel();
};

// Fills the big-bang kind's field backgrounds into a match's part makers.
void AddBigBangFieldBackgrounds(Gumo::P2P::MatchPartMakers& makers);

}  // namespace BigBang::P2P
