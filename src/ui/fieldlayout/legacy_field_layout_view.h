#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "src/graphic/layout/orvanite_cast_ref.h"
#include "src/graphic/layout/orvanite_layer_ref.h"
#include "src/ui/fieldlayout/field_layout_view.h"
#include "src/ui/outgameobject/legacy_layout.h"

class TaskBase;
namespace Orvanite {
class Cast;
}
namespace rk::game {
class GameManager;
}

namespace app::ui::fieldlayout {

// A field layout's view over legacy scene players, the one path the match's other layouts take
// to the screen: each scene of the layout's project is played on the owner task's draw lists at
// a draw priority of its own, and layer (sprite, id) is the layer of a scene the layout named
// for that id.
//
// Positions are handed over in the field displays' units, as the frame follow reckons them: the
// 1,920 x 1,080 screen with y growing upward; a scene of another size (the layouts' 1,280 x 720,
// y growing downward) is scaled to it, and a turn is mirrored with the y axis.
//
// A cast without a text of its own may spell a short text in image digits: its image children,
// in order, take the crop of their character ("0" to "9", then "×") and hide for any other.
class LegacyFieldLayoutView final : public FieldLayoutView {
public:
    static constexpr uint32_t kMaxScenes = 6;
    static constexpr uint32_t kMaxSprites = 5;
    static constexpr uint32_t kMaxLayers = kBigbangLayerKinds;

    // Plays a scene of the project (made through the game's UI manager, the running
    // program's when null) at a draw priority; the scene's index, or -1 when the project is
    // not loaded or there is no UI manager.
    int32_t AddScene(TaskBase* owner, rk::game::GameManager* game, const char* project, std::string_view scene,
                     uint8_t priority);
    // Gives a layer of a scene the id (sprite, id); false when the scene has no such layer.
    bool AddLayer(uint32_t sprite, uint32_t id, int32_t scene, std::string_view layer);
    // Every layer of every scene (those reference casts show too) at the first frame of the
    // animation it plays, and each scene drawn after the objects made before this call among
    // those of its priority, as a scene made now would be.
    void RewindScenes();

    // The layer of an id; null when none was given it.
    [[nodiscard]] const OrvaniteLayerRef* GetLayer(uint32_t sprite, uint32_t id) const { return Find(sprite, id); }

    [[nodiscard]] bool HasLayer(uint32_t sprite, uint32_t id) const override { return Find(sprite, id) != nullptr; }
    void SetVisible(uint32_t sprite, uint32_t id, bool visible) override;
    [[nodiscard]] bool IsVisible(uint32_t sprite, uint32_t id) const override;
    void Play(uint32_t sprite, uint32_t id, std::string_view animation) override;
    void ApplyPattern(uint32_t sprite, uint32_t id, std::string_view animation) override;
    void SetCastVisible(uint32_t sprite, uint32_t id, std::string_view cast, bool visible) override;
    void SetCastText(uint32_t sprite, uint32_t id, std::string_view cast, std::string_view text) override;
    void SetCastCrop(uint32_t sprite, uint32_t id, std::string_view cast, int32_t crop) override;
    [[nodiscard]] FollowPosition GetCastPosition(uint32_t sprite, uint32_t id, std::string_view cast) const override;
    void SetFollowPosition(uint32_t sprite, uint32_t id, const FollowPosition* position) override;
    void SetCastPosition(uint32_t sprite, uint32_t id, std::string_view cast, const FollowPosition& position) override;
    void SetCastTurn(uint32_t sprite, uint32_t id, std::string_view cast, float rotation, float scaleX) override;
    void SetCastScale(uint32_t sprite, uint32_t id, std::string_view cast, float x, float y) override;
    void SetDrawPriority(uint32_t sprite, uint8_t priority) override;

private:
    [[nodiscard]] const OrvaniteLayerRef* Find(uint32_t sprite, uint32_t id) const;

    std::array<LegacyLayout, kMaxScenes> scenes_;
    uint32_t sceneCount_ = 0;
    std::array<std::array<OrvaniteLayerRef, kMaxLayers>, kMaxSprites> layers_{};
};

using ::DigitCropOf;
using ::SpellDigits;

}  // namespace app::ui::fieldlayout
