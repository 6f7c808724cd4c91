#include "src/ui/abilityduel/ui_ability_eff.h"

#include <cstdio>
#include <iterator>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/field/field_point_layout.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/field/warning_ojama_2p.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/ui/abilityduel/ability_duel_status.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

// Named apart from the other displays', with which the build may join this file.
namespace skilleff {

constexpr const char* kColourPatterns[] = {"typ_red", "typ_green", "typ_blue", "typ_yellow", "typ_purple"};
constexpr const char* kPiecePatterns[] = {"typ_s", "typ_z", "typ_j", "typ_l", "typ_t", "typ_o", "typ_i"};
constexpr const char* kBuffColours[] = {"red", "green", "blue", "yellow", "purple"};
constexpr const char* kSupportPatterns[] = {"PRM_Klotan", "PRM_T_Spin_single", "PRM_T_Spin_double", "PRM_T_Spin_triple"};
constexpr uint32_t kFirstSupportKind = 12;
constexpr const char* kLockOnCue = "se_skillbat17_lockon";
constexpr const char* kAlignmentCue = "se_skillbat18_alignment";
constexpr float kAlignmentCueFrame = 5.0f;
constexpr float kLockOnFrames[UIAbilityEff::kLockOnRecords] = {5.0f, 9.0f, 12.0f, 15.0f};
constexpr uint32_t kLockOnLines[UIAbilityEff::kLockOnRecords] = {0, 4, 6, 8};
constexpr const char* kIn = "in";
constexpr const char* kPositionCast = "pos";
constexpr uint32_t kSupportParts = 5;
constexpr uint32_t kFieldRows = 20;
constexpr float kHalf = 0.5f;
constexpr uint16_t kKlotanSetupBit = 0x4000;
// The garbage-clear point's shift onto the icon's middle, by the opponent's game.
constexpr float kGarbageShiftBlob[2] = {39.0f, 28.0f};
constexpr float kGarbageShiftKlotan[2] = {12.0f, 32.0f};

// The buff sprite's layers by controller.
struct BuffLayer {
    const char* scene;
    const char* layer;
};
constexpr BuffLayer kBuffLayers[UIAbilityEff::kBuffControllers - 1] = {
    {"attack", "attack"},         {"guard", "guard"},           {"heal", "heal"},        {"boss_attack", "boss_attack"},
    {"boss_guard", "boss_guard"}, {"boss_heal", "heal"},        {"recovery", "heal"},
};
constexpr uint32_t kBuffCopyOfAttack = 7;
constexpr const char* kBuffPositionCasts[UIAbilityEff::kBuffPositions] = {"gumo_l", "gumo_r", "klot_l", "klot_r"};

// Delegate B of the layers that go once their "in" has played.
void HideAtEnd(rk::ui::LayerController* layer, const char* /*animation*/) {
    if (layer != nullptr) layer->SetVisible(false);
}

const Gumo::P2P::Field2PBase* FieldDisplayOf(uint8_t player) {
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    return scene != nullptr ? scene->GetField(static_cast<int32_t>(player)) : nullptr;
}

}  // namespace skilleff

const rk::game::GameObjectClass kAbilityEffClass("UIAbilityEff", sizeof(UIAbilityEff), &UIAbilityEff::Create);

}  // namespace

rk::game::GameObject* UIAbilityEff::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UIAbilityEff(allocator);
}

const rk::game::GameObjectClass* UIAbilityEff::GetStaticClass() { return &kAbilityEffClass; }

// It takes no messages, so it stays on the default layer; it updates every frame.
UIAbilityEff::UIAbilityEff(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {}

const char* UIAbilityEff::ColourPattern(uint32_t colour) {
    return colour >= 1 && colour <= std::size(skilleff::kColourPatterns) ? skilleff::kColourPatterns[colour - 1] : nullptr;
}

const char* UIAbilityEff::PiecePattern(uint32_t piece) {
    return piece < std::size(skilleff::kPiecePatterns) ? skilleff::kPiecePatterns[piece] : nullptr;
}

const char* UIAbilityEff::LockOnPattern(uint32_t lines) {
    if (lines >= 8) return "typ_klot8";
    if (lines >= 6) return "typ_klot6";
    if (lines >= 4) return "typ_klot4";
    return "typ_klot2";
}

const char* UIAbilityEff::SupportPattern(uint32_t kind) {
    const uint32_t index = kind - skilleff::kFirstSupportKind;
    return kind >= skilleff::kFirstSupportKind && index < std::size(skilleff::kSupportPatterns)
               ? skilleff::kSupportPatterns[index]
               : nullptr;
}

const char* UIAbilityEff::BuffColourPattern(uint32_t colour) {
    return skilleff::kBuffColours[colour < std::size(skilleff::kBuffColours) ? colour : 0];
}

UIAbilityEff::BuffPlay UIAbilityEff::BuffPlayOf(uint32_t kind, bool boss) {
    switch (kind) {
        case 25: case 26: case 27: case 32: case 33: case 36: return {boss ? 3u : 0u, "buff_in"};
        case 28: case 29: case 30: return {boss ? 3u : skilleff::kBuffCopyOfAttack, "debuff_in"};
        case 31: return {6u, "in"};
        default: return {0u, nullptr};
    }
}

// A buff shows over its user's own field, a debuff over the opponent's.
uint32_t UIAbilityEff::BuffPositionOf(uint32_t kind, bool blob, uint32_t side) {
    bool right = false;
    switch (kind) {
        case 25: case 26: case 27: case 31: case 32: case 33: case 36: right = side == 1; break;
        case 28: case 29: case 30: right = side == 0; break;
        default: break;
    }
    return (blob ? 0u : 2u) + (right ? 1u : 0u);
}

void UIAbilityEff::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    effect_ = layers::MakeSprite(this, kEffectProject, kEffectPriority);
    composition_ = layers::MakeComposition(this, effect_);
    buff_ = layers::MakeSprite(this, kBuffProject, kBuffPriority);
    position_ = layers::MakeSprite(this, kPositionProject, kPositionPriority);
    BuildEffectLayers();
    BuildBuffLayers();
}

uint32_t UIAbilityEff::SideOfPlayer() const {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    return manager != nullptr ? manager->GetDisplayPosition(player_) & 1u : player_ & 1u;
}

void UIAbilityEff::BuildEffectLayers() {
    if (effect_ == nullptr) return;
    for (uint32_t i = 0; i < kColorChanges; ++i) {
        rk::ui::LayerController* layer =
            effect_->DuplicateLayerByName("color_change_gumo", "gumo", static_cast<uint16_t>(kColorChangeFirst + i));
        layers::SetVisible(layer, false);
    }
    for (uint32_t i = 0; i < kSmallEffects; ++i) {
        layers::SetVisible(effect_->DuplicateLayerByName("single_delete_gumo", "gumo", static_cast<uint16_t>(kSingleDeleteFirst + i)), false);
        layers::SetVisible(effect_->DuplicateLayerByName("operation_change_gumo", "gumo",
                                                         static_cast<uint16_t>(kOperationChangeFirst + i)),
                           false);
    }
    static_cast<void>(layers::MakeLayer(effect_, "single_delete_klot", "klot", kPieceDelete, false));
    const char* lockOnLayer = SideOfPlayer() == 1 ? "field_delete_klot_r" : "field_delete_klot_l";
    rk::ui::LayerController* lockOn = layers::MakeLayer(effect_, "field_delete_klot", lockOnLayer, kLockOn, false);
    uint16_t part = kLockOnPartsFirst;
    for (uint32_t s = 1; s <= kSmallEffects; ++s) {
        char cast[8];
        std::snprintf(cast, sizeof cast, "sel%02u", s);
        static_cast<void>(layers::MakeRefCastLayer(effect_, lockOn, cast, part++));
    }
    for (uint32_t a = 1; a <= 5; ++a) {
        for (uint32_t b = 1; b <= 4; ++b) {
            char cast[16];
            std::snprintf(cast, sizeof cast, "klot%02u_%02u", a, b);
            static_cast<void>(layers::MakeRefCastLayer(effect_, lockOn, cast, part++));
        }
    }
    rk::ui::LayerController* support = layers::MakeLayer(effect_, "field_support_klot", "support01", kSupport, false);
    for (uint32_t i = 0; i < skilleff::kSupportParts; ++i) {
        char cast[8];
        std::snprintf(cast, sizeof cast, "base%02u", i + 1);
        static_cast<void>(layers::MakeRefCastLayer(effect_, support, cast, static_cast<uint16_t>(kSupportPartsFirst + i)));
    }
    static_cast<void>(layers::MakeRefCastLayer(effect_, support, "erase", kSupportErase));
    static_cast<void>(layers::MakeLayer(effect_, "alignment_klot", "klot", kAlignmentTemplate, false));
    static_cast<void>(layers::MakeLayer(effect_, "ojama_delete", "delete", kGarbageTemplate, false));
    // Each positioned layer follows its slot.
    for (uint32_t i = 0; i < kColorChanges; ++i) {
        if (auto* layer = GetEffectLayer(static_cast<uint16_t>(kColorChangeFirst + i))) layer->SetFollowPosition(&colourSlots_[i]);
    }
    for (uint32_t i = 0; i < kSmallEffects; ++i) {
        if (auto* layer = GetEffectLayer(static_cast<uint16_t>(kSingleDeleteFirst + i))) layer->SetFollowPosition(&singleDeleteSlots_[i]);
        if (auto* layer = GetEffectLayer(static_cast<uint16_t>(kOperationChangeFirst + i))) layer->SetFollowPosition(&operationSlots_[i]);
    }
    if (auto* layer = GetEffectLayer(kPieceDelete)) layer->SetFollowPosition(&pieceSlot_);
    if (support != nullptr) support->SetFollowPosition(&supportSlot_);
}

void UIAbilityEff::BuildBuffLayers() {
    if (buff_ != nullptr) {
        for (uint32_t i = 0; i < std::size(skilleff::kBuffLayers); ++i) {
            buffLayers_[i] = layers::MakeLayer(buff_, skilleff::kBuffLayers[i].scene, skilleff::kBuffLayers[i].layer,
                                               static_cast<uint16_t>(i), false);
        }
        if (buffLayers_[0] != nullptr) {
            buffLayers_[skilleff::kBuffCopyOfAttack] = buff_->DuplicateLayerOf(buffLayers_[0], skilleff::kBuffCopyOfAttack);
            layers::SetVisible(buffLayers_[skilleff::kBuffCopyOfAttack], false);
        }
    }
    if (position_ == nullptr) return;
    rk::ui::LayerController* places = layers::MakeLayer(position_, "ui_cutin_pos_2p", "skill_buff", 0, false);
    for (uint32_t i = 0; places != nullptr && i < kBuffPositions; ++i) {
        Vector3 at{};
        if (places->GetCastWorldPosition(skilleff::kBuffPositionCasts[i], &at)) buffPositions_[i] = at;
    }
}

rk::ui::LayerController* UIAbilityEff::GetEffectLayer(uint16_t id) const {
    return effect_ != nullptr ? effect_->GetLayerController(id) : nullptr;
}

// The field's point comes about the centre of the sprite's first scene with y up; the layers
// place their casts from the scene's top-left corner with y down.
bool UIAbilityEff::ToLayoutPoint(float x, float y, Vector3* out) const {
    float point[4] = {x, y, 0.0f, 1.0f};
    if (!Gumo::P2P::FieldPointToLayout(point, effect_, player_)) return false;
    const Orvanite::Project* project = effect_ != nullptr ? effect_->GetProject() : nullptr;
    const Orvanite::Scene* scene = project != nullptr && !project->GetScenes().empty() ? project->GetScenes().front().get() : nullptr;
    const float halfWidth = scene != nullptr ? scene->GetWidth() * skilleff::kHalf : 0.0f;
    const float halfHeight = scene != nullptr ? scene->GetHeight() * skilleff::kHalf : 0.0f;
    *out = {point[0] + halfWidth, halfHeight - point[1], 0.0f};
    return true;
}

void UIAbilityEff::PlayPointEffect(rk::ui::LayerController* layer, Vector3* slot, const char* pattern, float x, float y,
                                   bool hideAtEnd) {
    static_cast<void>(ToLayoutPoint(x, y, slot));
    if (layer == nullptr) return;
    layer->UpdateFollow();
    layer->SetVisible(true);
    if (pattern != nullptr) layers::ApplyPattern(layer, pattern);
    if (hideAtEnd) {
        layer->PlayAnimationWithCallback(skilleff::kIn, &skilleff::HideAtEnd);
    } else {
        layer->PlayAnimation(skilleff::kIn);
    }
    layer->SetFrame(0.0f);
}

void UIAbilityEff::SetColorTypePattern(uint32_t colour, uint32_t index, float x, float y) {
    if (index >= kColorChanges) return;
    PlayPointEffect(GetEffectLayer(static_cast<uint16_t>(kColorChangeFirst + index)), &colourSlots_[index],
                    ColourPattern(colour), x, y, true);
}

void UIAbilityEff::SetColorTypePattern2(uint32_t colour, uint32_t index, float x, float y) {
    if (index >= kSmallEffects) return;
    PlayPointEffect(GetEffectLayer(static_cast<uint16_t>(kOperationChangeFirst + index)), &operationSlots_[index],
                    ColourPattern(colour), x, y, false);
}

void UIAbilityEff::SetColorTypePattern3(uint32_t colour, uint32_t index, float x, float y) {
    if (index >= kSmallEffects) return;
    PlayPointEffect(GetEffectLayer(static_cast<uint16_t>(kSingleDeleteFirst + index)), &singleDeleteSlots_[index],
                    ColourPattern(colour), x, y, false);
}

void UIAbilityEff::SetPieceTypePattern(uint32_t piece, float x, float y) {
    const char* pattern = PiecePattern(piece);
    if (pattern == nullptr) return;
    PlayPointEffect(GetEffectLayer(kPieceDelete), &pieceSlot_, pattern, x, y, false);
}

void UIAbilityEff::SetLockOnPattern(uint32_t lines) {
    for (uint32_t r = 0; r < kLockOnRecords; ++r) {
        lockOn_[r] = {};
        if (lines >= skilleff::kLockOnLines[r]) lockOn_[r] = {true, skilleff::kLockOnFrames[r], skilleff::kLockOnCue};
    }
    rk::ui::LayerController* layer = GetEffectLayer(kLockOn);
    if (layer == nullptr) return;
    layer->SetVisible(true);
    layer->PlayAnimation(LockOnPattern(lines));
    // The marks start again from their first frame.
    for (uint32_t i = 0; i < kLockOnParts; ++i) {
        rk::ui::LayerController* part = GetEffectLayer(static_cast<uint16_t>(kLockOnPartsFirst + i));
        if (part != nullptr && !part->PlayAnimation(skilleff::kIn)) part->SetFrame(0.0f);
    }
}

void UIAbilityEff::PlaySupportEffect(uint32_t kind, float x, float y) {
    const char* pattern = SupportPattern(kind);
    if (pattern == nullptr) return;
    for (uint16_t id = kSupportPartsFirst; id <= kSupportErase; ++id) {
        if (auto* part = GetEffectLayer(id)) part->PlayAnimation(pattern);
    }
    static_cast<void>(ToLayoutPoint(x, y, &supportSlot_));
    rk::ui::LayerController* support = GetEffectLayer(kSupport);
    if (support == nullptr) return;
    support->UpdateFollow();
    support->SetVisible(true);
    support->PlayAnimation(skilleff::kIn);
}

rk::ui::LayerController* UIAbilityEff::CloneOf(uint16_t templateId, uint16_t id) {
    if (rk::ui::LayerController* existing = GetEffectLayer(id)) return existing;
    rk::ui::LayerController* source = GetEffectLayer(templateId);
    return source != nullptr && effect_ != nullptr ? effect_->DuplicateLayerOf(source, id) : nullptr;
}

// Garbage clears at each icon the player's garbage warning shows; a point that cannot be had
// or placed is skipped.
void UIAbilityEff::PlayAtField() {
    if (Gumo::P2P::cGumo2P::GetInstance() == nullptr) return;
    const auto* display = dynamic_cast<const Gumo::P2P::GumoField2P*>(skilleff::FieldDisplayOf(player_));
    const Gumo::P2P::WarningOjama2P* warning = display != nullptr ? display->GetWarning(0) : nullptr;
    uint32_t opponent = player_ ^ 1u;
    const GameState::PlayerSetup* setup = GetPlayerSetup(&opponent);
    const bool opponentKlotan = setup != nullptr && (setup->klotLevel & skilleff::kKlotanSetupBit) != 0;
    const float* shift = opponentKlotan ? skilleff::kGarbageShiftKlotan : skilleff::kGarbageShiftBlob;
    for (uint32_t i = 0; i < kGarbagePoints; ++i) {
        rk::ui::LayerController* clone = CloneOf(kGarbageTemplate, static_cast<uint16_t>(kGarbageFirst + i));
        Gumo::Vec2 icon;
        if (clone == nullptr || warning == nullptr || !warning->GetIconPosition(&icon, i)) continue;
        Vector3 at{};
        if (!ToLayoutPoint(icon.x, icon.y, &at)) continue;
        clone->SetCastPosition(skilleff::kPositionCast, {at[0] + shift[0], at[1] + shift[1], 0.0f});
        clone->SetVisible(true);
        clone->PlayAnimationWithCallback(skilleff::kIn, &skilleff::HideAtEnd);
    }
}

void UIAbilityEff::PlayBuff(uint32_t kind, bool blob, bool boss, uint32_t colour) {
    const BuffPlay play = BuffPlayOf(kind, boss);
    rk::ui::LayerController* layer = GetBuffLayer(play.controller);
    if (layer == nullptr) return;
    layer->SetVisible(true);
    layers::ApplyPattern(layer, blob ? "PRM_gumo" : "PRM_klot");
    char pattern[32];
    std::snprintf(pattern, sizeof pattern, "PRM_color_%s", BuffColourPattern(colour));
    layers::ApplyPattern(layer, pattern);
    if (play.animation != nullptr) layer->PlayAnimation(play.animation);
    layer->SetLayerPosition(buffPositions_[BuffPositionOf(kind, blob, SideOfPlayer())]);
}

void UIAbilityEff::ResetAllEffects() {
    for (uint32_t i = 0; i < kColorChanges; ++i) {
        rk::ui::LayerController* layer = GetEffectLayer(static_cast<uint16_t>(kColorChangeFirst + i));
        if (layer == nullptr) continue;
        layer->SetVisible(false);
        layer->SetFrame(0.0f);
    }
}

// Rows count from the bottom of a 20-row field; the 257th cell before any has finished is
// not shown.
void UIAbilityEff::OnCellMoved(int32_t column, int32_t row) {
    if (alignmentCount_ >= kAlignmentCells) return;
    const Gumo::P2P::Field2PBase* display = skilleff::FieldDisplayOf(player_);
    const Gumo::Vec2 cell = display != nullptr ? display->GetInnerRect().cellSize : Gumo::Vec2{};
    const float x = (static_cast<float>(column) + skilleff::kHalf) * cell.x;
    const float y = (static_cast<float>(skilleff::kFieldRows - 1) - static_cast<float>(row) + skilleff::kHalf) * cell.y;
    rk::ui::LayerController* clone = CloneOf(kAlignmentTemplate, static_cast<uint16_t>(kAlignmentFirst + alignmentCount_));
    ++alignmentCount_;
    if (clone == nullptr) return;
    Vector3 at{};
    if (ToLayoutPoint(x, y, &at)) clone->SetCastPosition(skilleff::kPositionCast, at);
    clone->SetVisible(true);
    clone->PlayAnimationWithCallback(skilleff::kIn, [this](rk::ui::LayerController* layer, const char*) {
        if (layer != nullptr) layer->SetVisible(false);
        alignmentCount_ = 0;
    });
    alignment_ = {true, skilleff::kAlignmentCueFrame, skilleff::kAlignmentCue};
}

void UIAbilityEff::PlayCue(const char* cue) {
    if (cues_ != nullptr && cue != nullptr) cues_->Play(cue);
}

void UIAbilityEff::FollowPlaybackSpeed() {
    const float speed = status_ != nullptr ? status_->GetReplaySpeed() : 0.0f;
    const float applied = speed > 0.0f ? speed : 1.0f;
    if (applied == appliedSpeed_) return;
    appliedSpeed_ = applied;
    for (rk::ui::GOCSprite* sprite : {effect_, buff_, position_}) {
        if (sprite == nullptr) continue;
        for (rk::ui::LayerController* layer : sprite->GetControllers()) layer->SetSpeed(applied);
    }
}

// Records reached in the same frame give one cue.
void UIAbilityEff::UpdateLockOnCues() {
    if (GetEffectLayer(kLockOn) == nullptr) return;
    const rk::ui::LayerController* first = GetEffectLayer(kLockOnPartsFirst);
    const float frame = first != nullptr ? first->GetFrame() : 0.0f;
    bool cued = false;
    for (CueRecord& record : lockOn_) {
        if (!record.active || frame < record.frame) continue;
        record.active = false;
        if (!cued) PlayCue(record.cue);
        cued = true;
    }
}

void UIAbilityEff::UpdateAlignmentCue() {
    if (GetEffectLayer(kAlignmentTemplate) == nullptr || !alignment_.active) return;
    const rk::ui::LayerController* first = GetEffectLayer(kAlignmentFirst);
    if (first == nullptr || first->GetFrame() < alignment_.frame) return;
    PlayCue(alignment_.cue);
    alignment_.active = false;
}

// Nothing runs outside a skill battle: the status source's, or the current mode's.
void UIAbilityEff::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    const bool inBattle =
        status_ != nullptr ? status_->PlayerCount() > 0 : Gumo::GameMode::AbilityMode::GetCurrent() != nullptr;
    if (!inBattle) return;
    FollowPlaybackSpeed();
    UpdateLockOnCues();
    UpdateAlignmentCue();
}

}  // namespace app::ui
