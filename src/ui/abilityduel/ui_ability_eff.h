#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/klotan/playfield_interface.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
}  // namespace rk::ui

namespace app::ui {

class AbilityDuelCues;
class AbilityDuelStatusSource;

// The skills' effects over one player's field in the skill battle: blobs changing colour,
// single blobs or pieces vanishing, lines locked on and deleted, garbage cleared, four-block
// cells re-aligned, and buffs and debuffs. The skills call the play operations with points in
// the player's field display; the four-block playfield tells it every cell it re-aligns.
class UIAbilityEff final : public rk::game::GameObject, public Klotan::SlideListener {
public:
    using Vector3 = rk::ui::LayerController::Vector3;

    static constexpr const char* kEffectProject = "ui_ability_eff";
    static constexpr const char* kBuffProject = "ui_ability_buff";
    static constexpr const char* kPositionProject = "ui_cutin_2p_pos";
    static constexpr uint8_t kEffectPriority = 78;
    static constexpr uint8_t kBuffPriority = 21;
    static constexpr uint8_t kPositionPriority = 21;

    // The effect sprite's controllers.
    static constexpr uint16_t kColorChangeFirst = 0;
    static constexpr uint32_t kColorChanges = 50;
    static constexpr uint16_t kSingleDeleteFirst = 50;
    static constexpr uint16_t kOperationChangeFirst = 54;
    static constexpr uint32_t kSmallEffects = 4;
    static constexpr uint16_t kPieceDelete = 58;
    static constexpr uint16_t kLockOn = 59;
    static constexpr uint16_t kSupport = 60;
    static constexpr uint16_t kSupportPartsFirst = 61;
    static constexpr uint16_t kSupportErase = 66;
    static constexpr uint16_t kAlignmentTemplate = 67;
    static constexpr uint16_t kAlignmentFirst = 68;
    static constexpr uint32_t kAlignmentCells = 256;
    static constexpr uint16_t kGarbageTemplate = 325;
    static constexpr uint16_t kGarbageFirst = 326;
    static constexpr uint32_t kGarbagePoints = 6;
    // The layers the lock-on's casts show, rewound with each lock-on.
    static constexpr uint16_t kLockOnPartsFirst = 340;
    static constexpr uint32_t kLockOnParts = 24;
    static constexpr uint32_t kLockOnRecords = 4;
    static constexpr uint32_t kBuffPositions = 4;
    static constexpr uint32_t kBuffControllers = 8;

    // One cue that waits for a layer to reach a frame.
    struct CueRecord {
        bool active = false;
        float frame = 0.0f;
        const char* cue = nullptr;
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit UIAbilityEff(qel::fnd::IAllocator* allocator);

    // Only before the object is added: the player whose field it draws over.
    void StoreSetupByte(uint8_t player) { player_ = player; }
    // Where the cues go and where a viewed replay's playback speed is read (both may be null).
    void SetCues(AbilityDuelCues* cues) { cues_ = cues; }
    void SetStatusSource(const AbilityDuelStatusSource* status) { status_ = status; }
    [[nodiscard]] uint8_t GetPlayer() const { return player_; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    // Colour change (colour 1 to 5, index 0 to 49), operation change and single blob delete
    // (index 0 to 3) at a point of the field display.
    void SetColorTypePattern(uint32_t colour, uint32_t index, float x, float y);
    void SetColorTypePattern2(uint32_t colour, uint32_t index, float x, float y);
    void SetColorTypePattern3(uint32_t colour, uint32_t index, float x, float y);
    // A four-block piece (0 to 6) vanishing at a point.
    void SetPieceTypePattern(uint32_t piece, float x, float y);
    // Lines locked on and deleted.
    void SetLockOnPattern(uint32_t lines);
    // The four-block clear support (kind 12 to 15) at a point.
    void PlaySupportEffect(uint32_t kind, float x, float y);
    // Garbage cleared at the points the field display's garbage warning shows.
    void PlayAtField();
    // A buff, debuff or recovery badge beside the field of its side.
    void PlayBuff(uint32_t kind, bool blob, bool boss, uint32_t colour);
    // The colour changes hidden and rewound.
    void ResetAllEffects();
    // A four-block cell re-aligned by the playfield: an alignment cell plays there.
    void OnCellMoved(int32_t column, int32_t row) override;

    // The layout point of a point of the player's field display; false when the field is not
    // shown (the point is then left as it is).
    bool ToLayoutPoint(float x, float y, Vector3* out) const;

    [[nodiscard]] rk::ui::LayerController* GetEffectLayer(uint16_t id) const;
    [[nodiscard]] rk::ui::LayerController* GetBuffLayer(uint32_t id) const {
        return id < kBuffControllers ? buffLayers_[id] : nullptr;
    }
    [[nodiscard]] const CueRecord& GetLockOnRecord(uint32_t i) const { return lockOn_[i % kLockOnRecords]; }
    [[nodiscard]] const CueRecord& GetAlignmentRecord() const { return alignment_; }
    [[nodiscard]] uint32_t GetAlignmentCount() const { return alignmentCount_; }
    [[nodiscard]] const Vector3& GetBuffPosition(uint32_t i) const { return buffPositions_[i % kBuffPositions]; }

    // The tables the operations read.
    [[nodiscard]] static const char* ColourPattern(uint32_t colour);
    [[nodiscard]] static const char* PiecePattern(uint32_t piece);
    [[nodiscard]] static const char* LockOnPattern(uint32_t lines);
    [[nodiscard]] static const char* SupportPattern(uint32_t kind);
    [[nodiscard]] static const char* BuffColourPattern(uint32_t colour);
    // The buff controller and animation of a kind (null animation: none), and which buff
    // position it takes: 0 blob left, 1 blob right, 2 four-block left, 3 four-block right.
    struct BuffPlay {
        uint32_t controller = 0;
        const char* animation = nullptr;
    };
    [[nodiscard]] static BuffPlay BuffPlayOf(uint32_t kind, bool boss);
    [[nodiscard]] static uint32_t BuffPositionOf(uint32_t kind, bool blob, uint32_t side);

private:
    void BuildEffectLayers();
    void BuildBuffLayers();
    void PlayPointEffect(rk::ui::LayerController* layer, Vector3* slot, const char* pattern, float x, float y,
                         bool hideAtEnd);
    [[nodiscard]] rk::ui::LayerController* CloneOf(uint16_t templateId, uint16_t id);
    void PlayCue(const char* cue);
    void FollowPlaybackSpeed();
    void UpdateLockOnCues();
    void UpdateAlignmentCue();
    // The side (0 left, 1 right) of this object's player.
    [[nodiscard]] uint32_t SideOfPlayer() const;

    uint8_t player_ = 0;
    rk::ui::GOCSprite* effect_ = nullptr;
    rk::ui::GOCSprite* buff_ = nullptr;
    rk::ui::GOCSprite* position_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    std::array<rk::ui::LayerController*, kBuffControllers> buffLayers_{};
    std::array<Vector3, kColorChanges> colourSlots_{};
    std::array<Vector3, kSmallEffects> operationSlots_{};
    std::array<Vector3, kSmallEffects> singleDeleteSlots_{};
    Vector3 pieceSlot_{};
    Vector3 supportSlot_{};
    std::array<Vector3, kBuffPositions> buffPositions_{};
    std::array<CueRecord, kLockOnRecords> lockOn_{};
    CueRecord alignment_{};
    uint32_t alignmentCount_ = 0;
    float appliedSpeed_ = 1.0f;
    AbilityDuelCues* cues_ = nullptr;
    const AbilityDuelStatusSource* status_ = nullptr;
};

}  // namespace app::ui
