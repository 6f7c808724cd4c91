#pragma once
#include <cstdint>

#include "src/game/match/main/gumo_main.h"
#include "src/overlay/gumo2p/field/gumo_sprite.h"

class ResTex;

namespace rk::game {
class GameManager;
}

namespace Gumo::P2P {

class FieldBg2P;
class Field2PBase;
class GumoField2P;
class KlotanSceneDisplays;

// The match scene as its field displays, backgrounds and effects read it: the drawing state it
// keeps for the match (skin, texture slots, draw states), its field displays and the four-block
// displays it was given. The match scene fills it; the displays below the scene reach the
// scene only through it.
class ScenePort2P : public Main::Base {
public:
    static constexpr uint32_t kMaxFields = 4;

    ScenePort2P(TaskBase* parent, rk::game::GameManager* gameManager) : Main::Base(parent, gameManager) {}
    ~ScenePort2P() override = default;

    // The current scene (the current main task), null outside a match.
    [[nodiscard]] static ScenePort2P* GetCurrent();

    // The sequence's frame counter, whole frames.
    [[nodiscard]] uint32_t GetFrameCount() const { return static_cast<uint32_t>(GetMatchClock()); }

    [[nodiscard]] virtual bool AreDisplaysEnabled() const = 0;
    [[nodiscard]] virtual bool IsPauseMenuShown() const = 0;
    [[nodiscard]] virtual bool IsReplayViewing() const = 0;
    // The player's field display (null when none was built).
    [[nodiscard]] virtual Field2PBase* GetField(int32_t player) const = 0;
    [[nodiscard]] virtual const GumoSkinState& GetSkinState() const = 0;
    [[nodiscard]] virtual ResTex* GetTextureSlot(uint32_t slot) const = 0;
    // Replaces a slot with a texture of the given name (left empty when the name is not found).
    virtual void SetTextureSlot(uint32_t slot, const char* name) = 0;
    [[nodiscard]] virtual ResTex* GetSkinTexture() const = 0;
    [[nodiscard]] virtual ResTex* GetModeValue() const = 0;
    [[nodiscard]] virtual ResTex* GetFieldPlate(uint32_t player) const = 0;
    [[nodiscard]] virtual ResTex* GetFieldOverlayTexture() const = 0;
    [[nodiscard]] virtual ResTex* GetNextMaskTexture() const = 0;
    // Resets the legacy renderer's states for the match's drawing once a frame (or when forced).
    virtual void SetupDrawState(bool force) = 0;
    // The four-block displays of a match drawn with its displays on (null otherwise).
    [[nodiscard]] virtual KlotanSceneDisplays* GetKlotanDisplays() const = 0;
    // A won game's star for the winner's side (its display position).
    virtual void AddWinStar(uint32_t side) = 0;
    // The game whose UI manager the match's layouts are made through (null: the program's).
    [[nodiscard]] virtual rk::game::GameManager* GetUiGame() const = 0;
    // A skill battle's blob field background, made by the layer above that owns it (null: the
    // field keeps its plain background).
    [[nodiscard]] virtual FieldBg2P* MakeSkillBattleFieldBg(GumoField2P* field, ResTex* plate) = 0;
    // A big-bang match's blob field background, made by the layer above that owns it (null: the
    // field keeps its plain background).
    [[nodiscard]] virtual FieldBg2P* MakeBigBangFieldBg(GumoField2P* field, ResTex* plate) = 0;
};

}  // namespace Gumo::P2P
