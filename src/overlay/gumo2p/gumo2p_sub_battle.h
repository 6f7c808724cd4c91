#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "src/overlay/gumo2p/gumo2p_sub_battle_effects.h"
#include "src/system/task_base.h"
#include "src/system/task_ref.h"

class OrvaniteScenePlayer;
namespace app::ui {
class LegacyLayout;
}

namespace Gumo::P2P {

class SubBattle2P;

// What the sub-battle's cut-ins read of the match and the one request word they clear. The
// program's reads the current match manager; a test gives its own.
class SubBattleMatch {
public:
    virtual ~SubBattleMatch() = default;
    // The player's setup keeps its cut-in out of the display.
    [[nodiscard]] virtual bool IsCutInHidden(uint32_t player) const = 0;
    // 0: the left cut-in, else the right one.
    [[nodiscard]] virtual uint32_t GetSide(uint32_t player) const = 0;
    // The request the rules posted for the player's cut-in (0 none, 1 to 7), and its clearing.
    [[nodiscard]] virtual uint32_t GetStage(uint32_t player) const = 0;
    virtual void ClearStage(uint32_t player) = 0;
    [[nodiscard]] virtual float GetSpeed() const = 0;
    [[nodiscard]] virtual int32_t GetChainCount(uint32_t player) const = 0;
    // The chain length the field's chain will reach.
    [[nodiscard]] virtual int32_t GetPredictedChain(uint32_t player) const = 0;
    // How hard the player's field looks (0 calm, 1 ahead, 2 and 3 in trouble).
    [[nodiscard]] virtual uint32_t GetExpressionLevel(uint32_t player) const = 0;
    [[nodiscard]] virtual bool HasPlayer(uint32_t player) const = 0;
    [[nodiscard]] virtual bool IsFinished(uint32_t player) const = 0;
    // Every player whose field is over has played its end.
    [[nodiscard]] virtual bool AreEndSequencesDone() const = 0;
    // The character whose picture the player's cut-in shows (255: none, drawn by nothing).
    [[nodiscard]] virtual uint8_t GetCharacter(uint32_t /*player*/) const { return kNoCharacter; }

    static constexpr uint8_t kNoCharacter = 255;
};

// The program's: the current match manager and its players' fields. A field's chain length is
// the one its player's chain simulation predicted (never below the chain already running); the
// players keep no expression level, so an idle cut-in stays calm.
class ManagerSubBattleMatch final : public SubBattleMatch {
public:
    bool IsCutInHidden(uint32_t player) const override;
    uint32_t GetSide(uint32_t player) const override { return player; }
    uint32_t GetStage(uint32_t player) const override;
    void ClearStage(uint32_t player) override;
    float GetSpeed() const override;
    int32_t GetChainCount(uint32_t player) const override;
    int32_t GetPredictedChain(uint32_t player) const override;
    uint32_t GetExpressionLevel(uint32_t /*player*/) const override { return 0; }
    bool HasPlayer(uint32_t player) const override;
    bool IsFinished(uint32_t player) const override;
    bool AreEndSequencesDone() const override;
    uint8_t GetCharacter(uint32_t player) const override;
};

// One player's animated cut-in beside the fields of an endless versus: it bobs while idle,
// hops when its player chains, charges at the other cut-in and strikes it, shakes when garbage
// falls and drops out of view when its player loses. It keeps its pose (position, bob, tilt,
// pulse and face), and its character's picture in the project's scene follows its place, turns
// by its tilt and shows the layer of its face. A strike throws a flash, sparks and a glow
// between the cut-ins; a cut-in that is ahead blinks a mark, one in trouble sweats.
class SubCutIn2P_New final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 4;
    enum Phase : uint32_t { kEntering = 0, kActive = 1, kKnockedOut = 2, kWaitingForEnd = 3, kGone = 4 };
    enum State : uint32_t {
        kIdle = 0, kShaken = 1, kChainHop = 2, kAttack = 3, kOffensive = 4, kFeverHop = 5, kLost = 6, kDropOut = 7,
    };
    // Faces: the layers of the cut-in scene by face index.
    static constexpr uint32_t kFaceCount = 7;
    [[nodiscard]] static const char* FaceLayer(uint32_t face);

    // The scene that draws the cut-in's faces and the priority it is drawn at.
    static constexpr const char* kScene = "sub";
    static constexpr uint8_t kPriority = 54;
    // The cast of each face's layer the picture hangs from, at the cut-in's place.
    static constexpr const char* kPlaceCast = "pos";

    // Without a loaded project (or an empty name) the cut-in moves as ever and draws nothing.
    SubCutIn2P_New(SubBattle2P* display, SubBattleMatch* match, uint32_t player, uint32_t side, const char* project);
    ~SubCutIn2P_New() override;

    void Update() override;
    void SetState(uint32_t state);
    // A strike landed: counted, and the strong one knocks the opponent out.
    void StartHitEffect(bool strong);

    [[nodiscard]] uint32_t GetPhase() const { return phase_; }
    void SetPhase(uint32_t phase) { phase_ = phase; }
    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] uint32_t GetWantedFace() const { return wantedFace_; }
    [[nodiscard]] uint32_t GetShownFace() const { return shownFace_; }
    [[nodiscard]] bool IsRight() const { return side_ != 0; }
    [[nodiscard]] float GetX() const { return x_; }
    [[nodiscard]] float GetY() const { return y_; }
    [[nodiscard]] float GetSlideOffset() const { return slide_; }
    [[nodiscard]] float GetBob() const { return bob_; }
    [[nodiscard]] float GetPush() const { return push_; }
    // 1 at rest; a shaken cut-in shrinks to a half and grows back.
    [[nodiscard]] float GetPulse() const { return pulse_; }
    void Push(float push) {
        push_ = push;
        pushTime_ = 0.0f;
    }
    [[nodiscard]] uint32_t GetStrikes() const { return strikes_; }
    // The tilt in 16-bit angle units (65,536 a turn), as the picture turns by it.
    [[nodiscard]] float GetTilt() const { return tilt_; }
    [[nodiscard]] float GetFrameSpeed() const;
    // Where the picture stands now on the 1,920 x 1,080 screen: the place of its face, moved
    // by the pose. The effects and the plate are placed from it.
    [[nodiscard]] SubBattlePoint GetDrawnPoint() const;
    // The mark and the sweat emitter the last face change made (null once they are gone).
    [[nodiscard]] const TaskBase* GetMark() const { return mark_.Get(); }
    [[nodiscard]] const TaskBase* GetSweatEmitter() const { return sweat_.Get(); }
    // The scene player drawing the cut-in (null when its project is not loaded).
    [[nodiscard]] ::OrvaniteScenePlayer* GetScenePlayer() const;
    // The point the strike test and the effects measure from: the screen origin.
    [[nodiscard]] static std::array<float, 2> GetReferencePoint() { return {0.0f, 0.0f}; }

private:
    [[nodiscard]] SubCutIn2P_New* Opponent() const;
    void StepFace(float speed);
    void StepActive(float speed);
    void StepIdle(float speed);
    void StepShaken(float speed);
    bool StepBounces(float speed);
    void StepChainHop(float speed);
    void StepAttack(float speed);
    void StepFeverHop(float speed);
    void StepDropOut(float speed);
    void StepKnockedOut(float speed);
    void StepPush(float speed);
    void MoveToward(float* value, float target, float step) const;
    void MakeScene(const char* project);
    void ShowFaceLayer(uint32_t face, bool shown);
    // The scene's offset for the pose, in the layout's units.
    [[nodiscard]] SubBattlePoint SceneOffset() const;
    // The pose reaches the scene player: its place, its slide, its bob, pulse and tilt.
    void PlaceScene();
    // The face the flip turns to has its own companion: the mark or the sweat.
    void StartFaceCompanion(uint32_t face);

    SubBattle2P* display_;
    SubBattleMatch* match_;
    uint32_t player_;
    uint32_t opponent_;
    uint32_t side_;
    uint32_t phase_ = kEntering;
    uint32_t step_ = 0;
    uint32_t state_ = kIdle;
    float timer_ = 0.0f;
    uint32_t wantedFace_ = 0;
    uint32_t shownFace_ = 0;
    uint32_t flip_ = 0;
    float x_ = 0.0f;
    float y_ = 0.0f;
    float slide_ = 0.0f;
    float bob_ = 0.0f;
    float vx_ = 0.0f;
    float vy_ = 0.0f;
    float push_ = 0.0f;
    float pushTime_ = 0.0f;
    float restX_ = 0.0f;
    float restY_ = 0.0f;
    float pulse_ = 1.0f;
    float pulseSpeed_ = 0.0f;
    uint32_t bobPhase_ = 0;
    uint32_t flipAngle_ = 0;
    uint32_t hangPhase_ = 0;
    uint32_t hangCount_ = 0;
    float tilt_ = 0.0f;
    float bounce_ = 0.0f;
    float amplitude_ = 0.0f;
    int32_t chainSnapshot_ = 0;
    int32_t predictedChain_ = 0;
    float entryOffset_ = 0.0f;
    uint32_t crouchFrames_ = 0;
    uint32_t strikes_ = 0;
    bool knockOutBegun_ = false;
    TaskRef mark_;
    TaskRef sweat_;
    // Null while the cut-in draws nothing.
    std::unique_ptr<app::ui::LegacyLayout> layout_;
};

// The sub-battle display of an endless versus: one cut-in per player. The endless versus'
// opponent loader creates, polls and releases the cut-in of each entering opponent.
class SubBattle2P final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 4;
    static constexpr uint32_t kPlayers = 2;

    // The pictures of the plates and effects in the game image.
    static constexpr const char* kEffectTexture = "sub_battle_effect";
    static constexpr const char* kMarkTexture = "sub_battle_mark";
    static constexpr const char* kPlateTexture = "sub_battle_plate";

    // `match` must outlive the display.
    SubBattle2P(TaskBase* parent, SubBattleMatch* match);

    // The layout project of a character's cut-in: "ui_cutin_2p_<code>_sub"; false for a
    // character without a code.
    static bool CutInProject(char (&name)[40], uint8_t character);

    void CreateCutIn(uint32_t player);
    [[nodiscard]] bool IsCutInIdle(uint32_t player) const;
    void ReleaseCutIn(uint32_t player);
    void ReleaseCutInUnlessHidden(uint32_t player);
    [[nodiscard]] SubCutIn2P_New* GetCutIn(uint32_t player) const;
    [[nodiscard]] SubBattlePlate* GetPlate(uint32_t player) const;
    [[nodiscard]] const SubBattleTextures& GetTextures() const { return textures_; }

private:
    // The player's plate made again under the player's cut-in.
    void RebuildPlate(uint32_t player);

    SubBattleMatch* match_;
    SubBattleTextures textures_;
    std::array<TaskRef, kPlayers> plates_;
    // Emptied when a cut-in dies.
    std::array<TaskRef, kPlayers> cutIns_;
};

}  // namespace Gumo::P2P
