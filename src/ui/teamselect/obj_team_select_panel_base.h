#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "engine/framework/game/game_object.h"
#include "src/ui/teamselect/team_select_routines.h"

struct TeamData;
namespace rk::ui {
class GOCUICollider;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui::teamselect {

// What a screen fills before it adds a standard panel.
struct PanelSetupDesc {
    rk::ui::GOCUIComposition* composition = nullptr;
    rk::ui::LayerController* layer = nullptr;
    uint32_t side = 0;
    uint8_t player = 0;
    uint8_t team = 0;
    uint16_t referenceBase = 0;
    uint8_t computer = 0;
};

// The panel interface the screen and the input object drive a team-select panel through,
// and the drawing of a team every panel kind shares. A panel reads no pad: requests only set
// flags, its state machine acts on them in its next step, and IsSettled tells when it rests.
class ObjTeamSelectPanelBase : public rk::game::GameObject {
public:
    // Touch part ids: the two arrows and the panel body.
    static constexpr uint32_t kPartArrowUp = 0;
    static constexpr uint32_t kPartArrowDown = 1;
    static constexpr uint32_t kPartBody = 2;
    static constexpr uint32_t kPointerTapped = 1539;

    explicit ObjTeamSelectPanelBase(qel::fnd::IAllocator* allocator);
    ~ObjTeamSelectPanelBase() override;

    bool DispatchMessage(rk::fnd::Message& message) override;

    virtual void Open() {}
    virtual void Close() {}
    virtual void ShowArrows(uint32_t /*player*/) {}
    virtual void HideArrows(uint32_t /*player*/) {}
    virtual void SetTeam(uint32_t /*player*/, uint8_t /*team*/) {}
    virtual void Decide(uint32_t /*player*/) {}
    virtual void Undecide(uint32_t /*player*/, uint8_t /*team*/) {}
    virtual void SelectControlType(uint32_t /*player*/, uint32_t /*type*/, uint8_t /*right*/) {}
    virtual void ConfirmControlType(uint32_t /*player*/) {}
    virtual void CancelControlType(uint32_t /*player*/) {}
    virtual void ResetDecision(uint32_t /*player*/) {}
    [[nodiscard]] virtual bool IsSettled() const { return false; }
    [[nodiscard]] virtual bool IsVoiceFinished() const;
    [[nodiscard]] virtual bool IsUndecided(uint32_t /*player*/) const { return false; }
    [[nodiscard]] virtual bool IsControlTypeUnconfirmed(uint32_t /*player*/) const { return false; }
    [[nodiscard]] virtual uint8_t GetPlayerIndex() const { return 0; }
    virtual void SetTouchEnabled(uint8_t flag) { touchEnabled_ = flag; }
    virtual void OnTouchPart(uint32_t /*part*/) {}
    virtual void RefreshControlType() {}
    [[nodiscard]] virtual rk::ui::LayerController* GetMainLayer() const { return nullptr; }

    [[nodiscard]] bool IsTouchEnabled() const { return touchEnabled_ != 0; }

    // The device pattern name of a device kind.
    [[nodiscard]] static const char* DevicePatternName(uint32_t deviceKind);
    // The team-effect pattern a team shows and the icon crops it gives, as the drawing does.
    struct TeamEffectLook {
        uint32_t pattern = 0;  // "PRM_team_effect_<pattern>"
        uint32_t iconCount = 0;
        uint32_t iconCrops[20] = {};
    };
    [[nodiscard]] static TeamEffectLook ComputeTeamEffects(const TeamData& team);
    // Whether skill i of a team shows "on" (its rule set matches the team's style).
    [[nodiscard]] static bool IsSkillOn(const TeamData& team, uint32_t member);

protected:
    // The drawing operations, on the panel layer and the side's text group.
    struct DrawTarget {
        rk::ui::GOCUIComposition* composition = nullptr;
        rk::ui::LayerController* layer = nullptr;
        const char* group = "ref_team_select_1";
        uint32_t side = 0;
        // The side panels show their members in the pack's pictures; the boss battle's own
        // panel crops the portraits, its layout's pictures being the plates'.
        bool pictures = true;
    };
    static void ApplyDevicePattern(rk::ui::LayerController* layer, const char* pattern, bool configPatterns);
    static void ShowComputerControl(const DrawTarget& target);
    static void ShowControlType(const DrawTarget& target, uint32_t controlType);
    static void ShowStyle(const DrawTarget& target, const TeamData& team);
    static void ShowTeamEffects(const DrawTarget& target, const TeamData& team);
    static void ShowCharacters(const DrawTarget& target, const TeamData& team);
    static void ShowItemBonus(rk::ui::LayerController* icon, const TeamData& team, uint32_t card);
    static void ShowTeamNumber(const DrawTarget& target, uint8_t team);
    static void ShowSkills(const DrawTarget& target, const TeamData& team);
    static void ShowStatus(const DrawTarget& target, const TeamData& team);
    static void ShowLevels(const DrawTarget& target, const TeamData& team);
    // Voice 12 of the team's first character in this panel's player's voice slot.
    void PlayDecideVoiceOfTeam(const TeamData& team) const;
    void PlayDecideVoice(uint8_t team) const;

    // A tap on a touch part that exists with touch enabled.
    void MakeCollider();
    void AddTouchPart(rk::ui::LayerController* layer, const char* cast, uint32_t part);
    void SetCollider(bool enabled);
    // The collider with the two arrows and the panel body, when both arrows were cast.
    void AddArrowAndBodyParts(const std::array<rk::ui::LayerController*, 2>& arrows, rk::ui::LayerController* body);

    // The layer has come to its "loop" (a panel without its layout is always there).
    [[nodiscard]] static bool IsOnLoop(const rk::ui::LayerController* layer);
    static void BringIn(rk::ui::LayerController* layer);
    static void BringInAll(std::span<rk::ui::LayerController* const> incoming);
    static void PlayOut(std::span<rk::ui::LayerController* const> layers);

    // The reference casts a panel takes from its layer, each the next reference id.
    static rk::ui::LayerController* TakeRefCast(rk::ui::LayerController* layer, const char* cast, uint16_t& referenceId);
    // The item icons playing their "loop" with the given patterns, hidden.
    static void CastItemIcons(rk::ui::LayerController* layer, uint16_t& referenceId, std::span<rk::ui::LayerController*> icons,
                              std::initializer_list<const char*> patterns = {});
    // The up and down arrows, hidden.
    static void CastArrows(rk::ui::LayerController* layer, uint16_t& referenceId, std::array<rk::ui::LayerController*, 2>& arrows);
    // The key-pattern layers' ids are kept for them (the layouts draw the keys on the panel),
    // then the ok mark comes, hidden.
    static rk::ui::LayerController* CastOkMarkAfterKeys(rk::ui::LayerController* layer, uint16_t& referenceId);
    // The side's key-pattern layers (hidden, showing the skill keys), then the ok mark, hidden.
    static rk::ui::LayerController* CastKeyPatternsAndOkMark(rk::ui::LayerController* layer,
                                                             const rk::ui::GOCUIComposition* composition, uint32_t side,
                                                             KeyPatternLayers& keys, uint16_t& referenceId);

    uint8_t touchEnabled_ = 0;
    uint8_t suppressConfigPattern_ = 0;
    rk::ui::GOCUICollider* collider_ = nullptr;
};

}  // namespace app::ui::teamselect
