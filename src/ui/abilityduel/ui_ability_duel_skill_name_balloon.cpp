#include "src/ui/abilityduel/ui_ability_duel_skill_name_balloon.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/mode/ability/ability_skill_text.h"
#include "src/game/param/ui_ability_duel_param.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
using Balloon = UIAbilityDuelSkillNameBalloon;

constexpr uint8_t kBalloonUpdatePhase = 0x1;
constexpr uint32_t kBalloonFirstSkillPlace = 1;
constexpr uint32_t kBalloonLastSkillPlace = 5;
constexpr uint32_t kBalloonFallingPiece = 6;
constexpr uint32_t kBalloonLastPiece = 7;
constexpr uint32_t kBalloonOwnBuff = 8;
constexpr uint32_t kBalloonOwnDebuff = 9;
constexpr uint32_t kBalloonOpponentBuff = 10;
constexpr uint32_t kBalloonOpponentDebuff = 11;
constexpr uint32_t kBalloonBothFields = 12;
constexpr uint32_t kBalloonPieceCast = 17;
constexpr uint32_t kBalloonSkillCasts = 17;
constexpr uint32_t kBalloonBuffCasts = 4;
constexpr int32_t kBalloonAnimationPhase = 1;
constexpr int32_t kBalloonBossSkills = 4;
// The boss skills' names follow the skills' in the text table.
constexpr int32_t kBalloonBossSkillFirstName = 19;
// Two skills show two balloons at once above both fields: each's pair of buff skills.
struct BalloonPair {
    int32_t skill;
    int32_t own;
    int32_t opponent;
};
constexpr BalloonPair kBalloonPairs[] = {{34, 25, 29}, {35, 26, 28}};

const rk::game::GameObjectClass kSkillNameBalloonClass("UIAbilityDuelSkillNameBalloon", sizeof(Balloon), &Balloon::Create);

std::string BalloonCast(const char* format, uint32_t number) {
    char name[32];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

const char* BalloonLabel(uint32_t posType) {
    if (posType == kBalloonOwnBuff || posType == kBalloonOpponentBuff) return "sysf_buff";
    if (posType == kBalloonOwnDebuff || posType == kBalloonOpponentDebuff) return "sysf_debuff";
    return "sysf_skill_name";
}

const char* BalloonPattern(uint32_t posType) {
    if (posType == kBalloonOwnBuff || posType == kBalloonOpponentBuff) return "PRM_buff";
    if (posType == kBalloonOwnDebuff || posType == kBalloonOpponentDebuff) return "PRM_debuff";
    return nullptr;
}

}  // namespace

rk::game::GameObject* Balloon::Create(qel::fnd::IAllocator* allocator) { return new (allocator) Balloon(allocator); }

const rk::game::GameObjectClass* Balloon::GetStaticClass() { return &kSkillNameBalloonClass; }

Balloon::UIAbilityDuelSkillNameBalloon(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kObjectLayer);
    SetOwnPhaseMask(kBalloonUpdatePhase);
}

std::string Balloon::ReferenceCast(uint32_t posType, uint8_t side, bool ownBlob, bool opponentBlob) {
    const bool right = side == 1;
    if (posType >= kBalloonFirstSkillPlace && posType < kBalloonLastSkillPlace) {
        return BalloonCast("ref_skill_%u", posType + (right ? 4 : 0) + (ownBlob ? 0 : 8));
    }
    if (posType == kBalloonLastSkillPlace) return BalloonCast("ref_skill_%u", (right ? 3 : 7) + (opponentBlob ? 0 : 8));
    if (posType == kBalloonFallingPiece || posType == kBalloonLastPiece) return BalloonCast("ref_skill_%u", kBalloonPieceCast);
    if (posType == kBalloonOwnBuff || posType == kBalloonOwnDebuff) {
        return BalloonCast("ref_balloon_%u", (right ? 2 : 1) + (ownBlob ? 0 : 2));
    }
    if (posType == kBalloonOpponentBuff || posType == kBalloonOpponentDebuff) {
        return BalloonCast("ref_balloon_%u", (right ? 1 : 2) + (opponentBlob ? 0 : 2));
    }
    return {};
}

uint32_t Balloon::ControllerOf(uint32_t posType) {
    if (posType >= kBalloonFirstSkillPlace && posType <= kBalloonLastSkillPlace) return posType;
    if (posType == kBalloonFallingPiece || posType == kBalloonLastPiece) return 6;
    if (posType == kBalloonOwnBuff || posType == kBalloonOwnDebuff) return 7;
    if (posType == kBalloonOpponentBuff || posType == kBalloonOpponentDebuff) return 8;
    return kControllers;
}

void Balloon::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    controllers_[0] = layers::MakeLayer(sprite_, kScene, "lay", 0, true);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    // One controller per place kind, made for this player's side; every place starts hidden,
    // the other players' places too.
    const uint32_t placeOfController[kControllers] = {0, 1, 2, 3, 4, 5, kBalloonFallingPiece, kBalloonOwnBuff,
                                                      kBalloonOpponentBuff};
    for (uint32_t id = 1; id < kControllers; ++id) {
        castNames_[id] = ReferenceCast(placeOfController[id], setup_.side, setup_.ownBlob != 0, setup_.opponentBlob != 0);
        controllers_[id] = layers::MakeRefCastLayer(sprite_, controllers_[0], castNames_[id].c_str(), static_cast<uint16_t>(id));
        layers::SetVisible(controllers_[id], false);
    }
    auto hideOther = [&](const std::string& cast, uint16_t id) {
        if (std::find(castNames_.begin(), castNames_.end(), cast) != castNames_.end()) return;
        layers::SetVisible(layers::MakeRefCastLayer(sprite_, controllers_[0], cast.c_str(), id), false);
    };
    uint16_t id = kControllers;
    for (uint32_t i = 1; i <= kBalloonSkillCasts; ++i) hideOther(BalloonCast("ref_skill_%u", i), id++);
    for (uint32_t i = 1; i <= kBalloonBuffCasts; ++i) hideOther(BalloonCast("ref_balloon_%u", i), id++);
}

uint32_t Balloon::PosTypeOf(int32_t skill) const {
    if (setup_.param == nullptr || skill < 0 || skill >= static_cast<int32_t>(kSkillCount)) return 0;
    return static_cast<uint32_t>(std::max<int8_t>(setup_.param->skillNameDrawPosParams[skill].posType, 0));
}

void Balloon::OnNotice(const Ability::GameMode::AbilityNotice& notice) {
    if (notice.player != setup_.player) return;
    if (notice.id == Ability::GameMode::kNoticePlayBossAbilityAnim) ShowBossSkill(notice.values[0]);
    if (notice.id != Ability::GameMode::kNoticePlayAbilityAnim) return;
    const int32_t skill = notice.values[2];
    if (notice.values[1] != kBalloonAnimationPhase || skill < 0 || skill >= static_cast<int32_t>(kSkillCount)) return;
    const uint32_t posType = PosTypeOf(skill);
    if (posType != kBalloonBothFields) {
        ShowSkill(ControllerOf(posType), skill, posType);
        return;
    }
    for (const BalloonPair& pair : kBalloonPairs) {
        if (pair.skill != skill) continue;
        ShowSkill(ControllerOf(kBalloonOwnBuff), pair.own, kBalloonOwnBuff);
        ShowSkill(ControllerOf(kBalloonOpponentBuff), pair.opponent, kBalloonOpponentBuff);
    }
}

void Balloon::ShowBossSkill(int32_t bossSkill) {
    if (setup_.param == nullptr || bossSkill < 0 || bossSkill >= kBalloonBossSkills) return;
    const auto posType =
        static_cast<uint32_t>(std::max<int8_t>(setup_.param->bossSkillNameDrawPosParams[bossSkill].posType, 0));
    char key[24];
    std::snprintf(key, sizeof key, "skill_name_%03d", bossSkill + kBalloonBossSkillFirstName);
    ShowName(ControllerOf(posType), kShownBossSkillBase + bossSkill, posType, key);
}

void Balloon::ShowSkill(uint32_t controller, int32_t skill, uint32_t posType) {
    std::string key;
    if (!Ability::FormatSkillNameKey(&key, skill)) key.clear();
    ShowName(controller, skill, posType, key);
}

void Balloon::ShowName(uint32_t controller, int32_t shown, uint32_t posType, const std::string& key) {
    if (controller == 0 || controller >= kControllers) return;
    rk::ui::LayerController* layer = controllers_[controller];
    shownSkill_[controller] = shown;
    layers::SetVisible(layer, true);
    if (const char* pattern = BalloonPattern(posType)) layers::ApplyPattern(layer, pattern);
    if (!key.empty()) SetCompositionTextKey(composition_, castNames_[controller], BalloonLabel(posType), key);
    layers::Play(layer, "in");
    playing_[controller] = true;
    // The pieces' places follow a piece the field display does not report here: the name goes
    // at once.
    if (controller == ControllerOf(kBalloonFallingPiece)) {
        layers::SetVisible(layer, false);
        playing_[controller] = false;
    }
}

// A balloon goes once its "in" has played.
void Balloon::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    for (uint32_t id = 1; id < kControllers; ++id) {
        if (!playing_[id] || !layers::IsEnded(controllers_[id])) continue;
        playing_[id] = false;
        layers::SetVisible(controllers_[id], false);
    }
}

}  // namespace app::ui
