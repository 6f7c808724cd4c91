#include "src/ui/fieldlayout/field_frame_follow.h"

#include <array>
#include <cstdio>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"

namespace app::ui::fieldlayout {
namespace {

constexpr uint32_t kSideOfRules = 0;

void ShowLayer(FieldLayoutView& view, const LayerKey& key, bool visible) {
    if (key.valid) view.SetVisible(key.sprite, key.id, visible);
}

FollowDisplay DisplayOf(const Gumo::P2P::Field2PBase& field) {
    FollowDisplay d;
    d.offset[0] = field.GetFieldShift().x;
    d.offset[1] = field.GetFieldShift().y;
    d.anchor[0] = field.GetAnchor().x;
    d.anchor[1] = field.GetAnchor().y;
    d.size[0] = field.GetInnerRect().fieldSize.x;
    d.size[1] = field.GetInnerRect().fieldSize.y;
    d.innerRect[0] = field.GetInnerRect().origin.x;
    d.innerRect[1] = field.GetInnerRect().origin.y;
    d.outerRect[0] = field.GetOuterRect().x;
    d.outerRect[1] = field.GetOuterRect().y;
    return d;
}

}  // namespace

FieldFrameFollow FieldFrameFollow::Make(const FieldLayoutView& view, LayerKey frame, LayerKey next, bool grid) {
    FieldFrameFollow record;
    record.frame = frame;
    record.next = next;
    record.grid = grid;
    if (frame.valid) record.base = view.GetCastPosition(frame.sprite, frame.id, kPositionCast);
    record.current = record.base;
    return record;
}

void FieldFrameFollow::Rebind(FieldLayoutView& view, LayerKey newFrame, LayerKey newNext) {
    if (frame.valid) {
        view.SetFollowPosition(frame.sprite, frame.id, &base);
        view.SetFollowPosition(frame.sprite, frame.id, nullptr);
    }
    *this = Make(view, newFrame, newNext, grid);
}

void FieldFrameFollow::Update(FieldLayoutView& view, uint32_t player) {
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager == nullptr) return;
    Gumo::Player::GumoPlayerBase* rules = manager->GetPlayer(player, kSideOfRules);
    if (rules == nullptr) {
        if (GetGameState()->playContext == Gumo::kContextTeamBattle) {
            ShowLayer(view, frame, false);
            ShowLayer(view, next, false);
        }
        return;
    }
    const Gumo::Field::GumoFieldBase* field = rules->GetField();
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    const Gumo::P2P::Field2PBase* display = scene != nullptr ? scene->GetField(static_cast<int32_t>(player)) : nullptr;
    float rotation = 0.0f;
    if (field != nullptr) {
        const uint16_t* turns = field->GetAnimationWords();
        rotation = FrameRotationOf(turns[2]);
        if (frame.valid) view.SetFrameTurn(frame.sprite, frame.id, rotation, FrameFlipScaleOf(turns[1]));
        const bool shown = field->IsVisible() && !(grid && field->IsRushActive());
        ShowLayer(view, frame, shown);
        ShowLayer(view, next, true);
        if (display != nullptr && display->IsNextHidden()) ShowLayer(view, next, false);
    }
    if (display != nullptr && !rules->IsFieldFinished()) {
        current = FollowFieldDisplay(base, DisplayOf(*display), rotation);
        if (frame.valid) view.SetFollowPosition(frame.sprite, frame.id, &current);
    }
    if (next.valid && display != nullptr && field != nullptr) {
        // A display whose field part is built moves its next area with the field.
        const bool moving = display->GetPart() != nullptr || field->IsReentering();
        view.SetFollowPosition(next.sprite, next.id, moving ? &current : &base);
    }
}

void UpdateGaugeCells(FieldLayoutView& view, uint32_t player, LayerKey layer) {
    if (!layer.valid || !view.IsVisible(layer.sprite, layer.id)) return;
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager == nullptr) return;
    const Gumo::Player::GumoPlayerBase* rules = manager->GetPlayer(player, kSideOfRules);
    if (rules == nullptr || rules->IsGumoPlayer()) return;
    const auto* klotan = dynamic_cast<const Klotan::Field::KlotanFieldClassic*>(rules->GetField());
    const auto counter = static_cast<int32_t>(klotan != nullptr ? klotan->GetShownAttack() : 0);
    for (int32_t cell = 1; cell <= kGaugeCells; ++cell) {
        std::array<char, 24> name{};  // room for any int the format could print
        std::snprintf(name.data(), name.size(), "gauge%02d", cell);
        view.SetCastCrop(layer.sprite, layer.id, name.data(), GaugeCellCrop(counter, cell));
    }
}

void ApplyStylePattern(FieldLayoutView& view, uint32_t player, LayerKey layer) {
    view.ApplyPattern(layer.sprite, layer.id, GetPlayerStyle(player) == kStyleBlob ? "PRM_gumo" : "PRM_klot");
}

void ApplyStylePatternWithGauge(FieldLayoutView& view, uint32_t player, LayerKey layer) {
    constexpr const char* kPatterns[] = {"PRM_gumo", "PRM_klot", "PRM_klot_gauge"};
    const uint8_t style = GetPlayerStyle(player);
    view.ApplyPattern(layer.sprite, layer.id, kPatterns[style < std::size(kPatterns) ? style : kStyleKlotan]);
}

namespace {

constexpr const char* kScoreCast4P = "score_4p";

void ApplyPlayerIcons(FieldLayoutView& view, LayerKey plate, uint32_t player) {
    const GameState::PlayerSetup* setup = GetPlayerSetup(&player);
    if (setup == nullptr) return;
    const struct {
        const char* cast;
        PlayerIconPart part;
        uint8_t value;
    } parts[] = {{"icon_chara", PlayerIconPart::kCharacter, setup->iconChara},
                 {"icon_bg", PlayerIconPart::kBackground, setup->iconBg},
                 {"icon_frame", PlayerIconPart::kFrame, setup->iconFrame}};
    for (const auto& part : parts) {
        const int32_t crop = PlayerIconCrop(part.part, part.value);
        if (crop >= 0) view.SetCastCrop(plate.sprite, plate.id, part.cast, crop);
    }
}

}  // namespace

void SetPlayerIcons2P(FieldLayoutView& view, LayerKey plate, uint32_t player) { ApplyPlayerIcons(view, plate, player); }

void SetPlayerIcons4P(FieldLayoutView& view, LayerKey plate, uint32_t player) { ApplyPlayerIcons(view, plate, player); }

void SetScoreText4P(FieldLayoutView& view, LayerKey layer, uint32_t score) {
    view.SetCastText(layer.sprite, layer.id, kScoreCast4P, FormatScoreText(score).data());
}

void SetFormulaText4P(FieldLayoutView& view, LayerKey layer, uint32_t base, uint32_t magnification) {
    view.SetCastText(layer.sprite, layer.id, kScoreCast4P, FormatFormulaText(base, magnification).data());
}

void ApplyTeamMark(FieldLayoutView& view, LayerKey layer, uint32_t player) {
    const GameState::PlayerSetup* setup = GetPlayerSetup(&player);
    constexpr uint32_t kTeamShift = 10;
    constexpr uint32_t kTeamMask = 0xF;
    const char* team = setup != nullptr ? TeamIconAnimation((setup->control >> kTeamShift) & kTeamMask) : nullptr;
    if (team != nullptr) {
        view.ApplyPattern(layer.sprite, layer.id, team);
    } else {
        view.SetCastVisible(layer.sprite, layer.id, "team_icon", false);
    }
}

}  // namespace app::ui::fieldlayout
