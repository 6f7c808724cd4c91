#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"
#include "src/game/param/parameter_file_table.h"

namespace qel::fnd {
struct SingletonNode;
}
namespace rk::fnd {
class ResReflection;
}
namespace app::rfl {
struct AbilityBossParam;
struct AbilityParam;
struct AdventureCommonParam;
struct AdventureManzaiParam;
struct AdventureMapParam;
struct ContentItemParam;
struct DisconnectedDeviceNoticeParam;
struct ItemCardParam;
struct LessonSkillBattleParam;
struct TokotonParam;
}

namespace app::game {

// Holds one reference to each loaded parameter file and hands their records out, read-only,
// to the modes, menus and input code. It also carries the developer switches that the
// developer menus set; in normal play they keep their initial values.
class GameConfig final : public rk::fnd::ReferencedObject {
public:
    // The singleton's create function: made on the default allocator; null without one.
    [[nodiscard]] static GameConfig* Create();
    // The singleton's destroy function.
    static void Destroy(GameConfig* config);
    [[nodiscard]] static GameConfig* GetInstance();
    [[nodiscard]] static qel::fnd::SingletonNode& GetSingletonNode();

    GameConfig() = default;
    ~GameConfig() override;

    // Points every slot at the currently loaded file of its name, or at nothing, releasing
    // what it held. A file that cannot hold its record is refused with a message on the
    // debug output and leaves its slot empty. Answers how many files were refused.
    uint32_t LoadParameterFiles();

    // The loaded resource of a slot, or null.
    [[nodiscard]] rk::fnd::ResReflection* GetParameterResource(ParameterFile file) const;
    // The record of a slot as its file holds it, or null when the slot is empty.
    [[nodiscard]] const void* GetRecord(ParameterFile file) const;

    [[nodiscard]] const rfl::AbilityParam* GetAbilityParam() const;
    [[nodiscard]] const rfl::AbilityBossParam* GetAbilityBossParam() const;
    [[nodiscard]] const rfl::ItemCardParam* GetItemCardParam() const;
    [[nodiscard]] const rfl::AdventureMapParam* GetAdventureMapParam() const;
    [[nodiscard]] const rfl::AdventureManzaiParam* GetAdventureManzaiParam() const;
    [[nodiscard]] const rfl::AdventureCommonParam* GetAdventureCommonParam() const;
    [[nodiscard]] const rfl::LessonSkillBattleParam* GetLessonSkillBattleParam() const;
    [[nodiscard]] const rfl::TokotonParam* GetTokotonParam() const;
    [[nodiscard]] const rfl::ContentItemParam* GetContentItemParam() const;
    [[nodiscard]] const rfl::DisconnectedDeviceNoticeParam* GetDisconnectedDeviceNoticeParam() const;

    // Developer switches.
    bool noMpCost = false;
    bool noCooldown = false;
    int32_t forcedMarginTime = -1;  // seconds; -1 leaves the mode's own margin time
    bool localForcedBossBattle = false;
    int32_t forcedBossIds[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    bool noChanceTime = false;
    bool skipTeamLevelCheck = false;
    bool overrideComThink = false;
    uint32_t comThinkValue1 = 1;
    uint32_t comThinkValue2 = 1;
    uint32_t comThinkValue3 = 1;
    bool tokotonFixComLevel = false;
    bool tokotonComSwitchable = false;
    uint32_t tokotonComLevel = 0;
    bool onlineComPlayers = false;
    bool randomComLevel = false;
    bool agingMode = false;
    bool replaySaveAging = false;
    uint8_t reserved = 1;
    bool drawItemRects = false;

private:
    struct Slot {
        rk::fnd::ResReflection* resource = nullptr;
        uint64_t extra = 0;  // reset on every load, otherwise unused
    };

    void SetSlot(Slot& slot, rk::fnd::ResReflection* resource);

    Slot files_[kParameterFileCount];
};

}  // namespace app::game
