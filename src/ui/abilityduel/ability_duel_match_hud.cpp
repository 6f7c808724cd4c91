#include "src/ui/abilityduel/ability_duel_match_hud.h"

#include <algorithm>
#include <type_traits>

#include "engine/framework/game/game_application.h"
#include "engine/framework/game/game_manager.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/ui/abilityduel/ui_ability_duel.h"
#include "src/ui/abilityduel/ui_ability_duel_cutin.h"
#include "src/ui/abilityduel/ui_ability_duel_boss_hp.h"
#include "src/ui/abilityduel/ui_ability_duel_mission.h"
#include "src/ui/abilityduel/ui_ability_duel_skill_name_balloon.h"
#include "src/ui/abilityduel/ui_ability_duel_revival_count.h"
#include "src/ui/abilityduel/ui_ability_duel_chance_timer.h"
#include "src/ui/abilityduel/ui_ability_duel_chance_banners.h"
#include "src/ui/abilityduel/ui_ability_duel_mission_chance.h"
#include "src/ui/abilityduel/ui_ability_eff.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/system/app_string.h"

namespace app::ui {
namespace {

UIAbilityDuelCutin* MakeCutin(rk::game::GameManager* game, const Gumo::P2P::MatchAbilityHudSetup& setup) {
    auto* cutin = static_cast<UIAbilityDuelCutin*>(UIAbilityDuelCutin::Create(game->GetAllocator()));
    if (cutin == nullptr) return nullptr;
    for (uint32_t side = 0; side < Gumo::P2P::MatchAbilityHudSetup::kSides; ++side) {
        const auto player = static_cast<uint8_t>(side);
        cutin->SetSide(player, setup.sides[side].displayIndex);
        UIAbilityDuelCutin::Deck deck;
        deck.characters = setup.sides[side].members;
        cutin->SetDeck(player, deck);
    }
    game->AddGameObject(cutin);
    return cutin;
}

// The boss battle's panels of the players other than the local one, their names and HP and
// MP as the battle starts.
UIAbilityDuelBossBattleHP* MakeBossHp(TaskBase* owner, rk::game::GameManager* game,
                                      const Gumo::P2P::MatchAbilityHudSetup& setup, const AbilityDuelStatusSource& status) {
    if (setup.gameKind != Gumo::kKindSkillBattleBoss) return nullptr;
    auto* boss = static_cast<UIAbilityDuelBossBattleHP*>(UIAbilityDuelBossBattleHP::Create(game->GetAllocator()));
    if (boss == nullptr) return nullptr;
    const auto local = static_cast<uint8_t>(GetGameState()->localPlayerIndex & 3);
    const auto* scene = dynamic_cast<const Gumo::Main::Base*>(owner);
    UIAbilityDuelBossBattleHP::Setup record;
    uint32_t slot = 0;
    for (uint32_t p = 0; p < setup.playerCount && p < UIAbilityDuelBossBattleHP::kEntries; ++p) {
        AbilityDuelPlayerStatus values;
        if (status.Read(static_cast<uint8_t>(p), &values)) {
            record.maxHp[p] = static_cast<uint32_t>(std::max(values.maxHp, 0));
            record.maxMp[p] = static_cast<uint32_t>(std::max(values.maxMp, 0));
            record.hp[p] = static_cast<uint32_t>(std::max(values.hp, 0));
            record.mp[p] = static_cast<uint32_t>(std::max(values.mp, 0));
        }
        if (const GameState::PlayerSetup* player = scene != nullptr ? scene->GetPlayerSetup(p) : nullptr) {
            char name[GameState::PlayerSetup::kNameLength * 4] = {};
            if (WideToMultiByteN(name, sizeof name, player->name, GameState::PlayerSetup::kNameLength)) {
                record.names[p] = name;
            }
        }
        if (p != local && slot < UIAbilityDuelBossBattleHP::kPanels) record.members[slot++] = static_cast<uint8_t>(p);
    }
    boss->SetSetup(record);
    boss->SetLocalPlayer(local);
    game->AddGameObject(boss);
    return boss;
}

// A story stage's mission order comes in as the game starts; a stage without one shows none.
UIAbilityDuelMission* MakeMission(rk::game::GameManager* game, const Gumo::P2P::MatchAbilityHudSetup& setup) {
    const Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
    const Gumo::GameMode::AbilityStoryBattle* story = mode != nullptr ? mode->GetStoryBattle() : nullptr;
    if (story == nullptr || story->Mission().Record().kind == Ability::kMissionNone) return nullptr;
    auto* mission = static_cast<UIAbilityDuelMission*>(UIAbilityDuelMission::Create(game->GetAllocator()));
    if (mission == nullptr) return nullptr;
    const Ability::StoryMissionRecord& record = story->Mission().Record();
    UIAbilityDuelMission::Setup missionSetup;
    missionSetup.orderKind = record.kind;
    missionSetup.target = record.target;
    missionSetup.rewardKind = record.subKind;
    missionSetup.rewardValue = record.subValue;
    missionSetup.param = setup.param;
    mission->SetSetup(missionSetup);
    game->AddGameObject(mission);
    mission->PlayIn();
    return mission;
}

// Each player's skill names beside its own field.
UIAbilityDuelSkillNameBalloon* MakeBalloon(rk::game::GameManager* game, const Gumo::P2P::MatchAbilityHudSetup& setup,
                                           uint32_t player) {
    auto* balloon = static_cast<UIAbilityDuelSkillNameBalloon*>(UIAbilityDuelSkillNameBalloon::Create(game->GetAllocator()));
    if (balloon == nullptr) return nullptr;
    const uint32_t other = player ^ 1u;
    UIAbilityDuelSkillNameBalloon::Setup balloonSetup;
    balloonSetup.param = setup.param;
    balloonSetup.player = static_cast<uint8_t>(player);
    balloonSetup.side = setup.sides[player].displayIndex;
    balloonSetup.ownBlob = setup.sides[player].klotan ? 0 : 1;
    balloonSetup.opponentBlob = setup.sides[other].klotan ? 0 : 1;
    balloonSetup.boss = setup.gameKind == Gumo::kKindSkillBattleBoss ? 1 : 0;
    balloon->SetSetup(balloonSetup);
    game->AddGameObject(balloon);
    return balloon;
}

// The skill effects over a player's field.
UIAbilityEff* MakeSkillEffect(rk::game::GameManager* game, uint32_t player, AbilityDuelCues* cues,
                              const AbilityDuelStatusSource* status) {
    auto* effect = static_cast<UIAbilityEff*>(UIAbilityEff::Create(game->GetAllocator()));
    if (effect == nullptr) return nullptr;
    effect->StoreSetupByte(static_cast<uint8_t>(player));
    effect->SetCues(cues);
    effect->SetStatusSource(status);
    game->AddGameObject(effect);
    return effect;
}

// The boss battle's countdown to the local player's own revival.
UIAbilityDuelRevivalCountClient* MakeRevivalCount(rk::game::GameManager* game, const Gumo::P2P::MatchAbilityHudSetup& setup) {
    if (setup.gameKind != Gumo::kKindSkillBattleBoss) return nullptr;
    auto* count = static_cast<UIAbilityDuelRevivalCountClient*>(UIAbilityDuelRevivalCountClient::Create(game->GetAllocator()));
    if (count == nullptr) return nullptr;
    const auto local = static_cast<uint8_t>(GetGameState()->localPlayerIndex & 3);
    count->SetLocalPlayer(local, local < setup.sides.size() && setup.sides[local].klotan);
    game->AddGameObject(count);
    return count;
}

// The boss battle's chance-time countdown, in the look of player 0's pieces.
UIAbilityDuelChanceTimer* MakeChanceTimer(rk::game::GameManager* game, const Gumo::P2P::MatchAbilityHudSetup& setup) {
    if (setup.gameKind != Gumo::kKindSkillBattleBoss) return nullptr;
    auto* timer = static_cast<UIAbilityDuelChanceTimer*>(UIAbilityDuelChanceTimer::Create(game->GetAllocator()));
    if (timer == nullptr) return nullptr;
    timer->SetKlotan(setup.sides[0].klotan);
    game->AddGameObject(timer);
    return timer;
}

template <class Banner>
Banner* MakeChanceBanner(rk::game::GameManager* game, const Gumo::P2P::MatchAbilityHudSetup& setup, bool klotan) {
    if (setup.gameKind != Gumo::kKindSkillBattleBoss) return nullptr;
    auto* banner = static_cast<Banner*>(Banner::Create(game->GetAllocator()));
    if (banner == nullptr) return nullptr;
    if constexpr (std::is_same_v<Banner, UIAbilityDuelChain>) {
        banner->SetOpponentKlotan(klotan);
    } else {
        banner->SetKlotan(klotan);
    }
    game->AddGameObject(banner);
    return banner;
}

// The boss battle's chance-time task window, holding the battle's task as it stands.
UIAbilityDuelMissionChance* MakeMissionChance(rk::game::GameManager* game, const Gumo::P2P::MatchAbilityHudSetup& setup) {
    if (setup.gameKind != Gumo::kKindSkillBattleBoss) return nullptr;
    auto* window = static_cast<UIAbilityDuelMissionChance*>(UIAbilityDuelMissionChance::Create(game->GetAllocator()));
    if (window == nullptr) return nullptr;
    window->SetParam(setup.param);
    window->TakeSource(ReadChanceMissionSource());
    game->AddGameObject(window);
    return window;
}

}  // namespace

std::unique_ptr<Gumo::P2P::MatchAbilityHud> AbilityDuelMatchHud::Make(TaskBase* owner, rk::game::GameManager* game,
                                                                     const Gumo::P2P::MatchAbilityHudSetup& setup) {
    if (game == nullptr) {
        rk::game::GameApplication* application = rk::game::GameApplication::GetInstance();
        game = application != nullptr ? application->GetGameManager() : nullptr;
    }
    if (game == nullptr) return nullptr;
    auto* hud = static_cast<UIAbilityDuel*>(UIAbilityDuel::Create(game->GetAllocator()));
    if (hud == nullptr) return nullptr;
    UIAbilityDuel::Setup hudSetup;
    hudSetup.param = setup.param;
    for (uint32_t side = 0; side < Gumo::P2P::MatchAbilityHudSetup::kSides; ++side) {
        hudSetup.sides[side].skillLess = setup.sides[side].skillLess;
        hudSetup.sides[side].keyIcons = setup.sides[side].keyIcons;
        hud->SetSide(static_cast<uint8_t>(side), setup.sides[side].displayIndex);
    }
    hud->SetSetup(hudSetup);
    game->AddGameObject(hud);
    auto made = std::make_unique<AbilityDuelMatchHud>(hud, MakeCutin(game, setup));
    made->bossHp_ = rk::game::GameObjectHandle(MakeBossHp(owner, game, setup, made->status_));
    made->mission_ = rk::game::GameObjectHandle(MakeMission(game, setup));
    made->revivalCount_ = rk::game::GameObjectHandle(MakeRevivalCount(game, setup));
    made->chanceTimer_ = rk::game::GameObjectHandle(MakeChanceTimer(game, setup));
    made->chanceBalloon_ =
        rk::game::GameObjectHandle(MakeChanceBanner<UIAbilityDuelChanceBalloon>(game, setup, setup.sides[0].klotan));
    made->chanceChain_ = rk::game::GameObjectHandle(MakeChanceBanner<UIAbilityDuelChain>(game, setup, setup.sides[1].klotan));
    made->missionChance_ = rk::game::GameObjectHandle(MakeMissionChance(game, setup));
    for (uint32_t p = 0; p < Gumo::P2P::MatchAbilityHudSetup::kSides && p < setup.playerCount; ++p) {
        made->balloons_[p] = rk::game::GameObjectHandle(MakeBalloon(game, setup, p));
    }
    for (uint32_t p = 0; p < made->skillEffects_.size(); ++p) {
        UIAbilityEff* effect = MakeSkillEffect(game, p, &made->cues_, &made->status_);
        made->skillEffects_[p] = rk::game::GameObjectHandle(effect);
        made->skillEffectViews_[p] = AbilityEffView(effect);
    }
    return made;
}

void AbilityDuelMatchHud::AddTo(Gumo::P2P::MatchPartMakers& makers) { makers.abilityHud = &AbilityDuelMatchHud::Make; }

AbilityDuelMatchHud::AbilityDuelMatchHud(UIAbilityDuel* hud, UIAbilityDuelCutin* cutin) : hud_(hud), cutin_(cutin) {}

AbilityDuelMatchHud::~AbilityDuelMatchHud() {
    if (rk::game::GameObject* object = hud_.Get()) object->Kill();
    if (rk::game::GameObject* object = cutin_.Get()) object->Kill();
    if (rk::game::GameObject* object = bossHp_.Get()) object->Kill();
    if (rk::game::GameObject* object = mission_.Get()) object->Kill();
    if (rk::game::GameObject* object = revivalCount_.Get()) object->Kill();
    if (rk::game::GameObject* object = chanceTimer_.Get()) object->Kill();
    if (rk::game::GameObject* object = chanceBalloon_.Get()) object->Kill();
    if (rk::game::GameObject* object = chanceChain_.Get()) object->Kill();
    if (rk::game::GameObject* object = missionChance_.Get()) object->Kill();
    for (rk::game::GameObjectHandle& balloon : balloons_) {
        if (rk::game::GameObject* object = balloon.Get()) object->Kill();
    }
    // The effects hold the cues and the status source of this object.
    for (rk::game::GameObjectHandle& effect : skillEffects_) {
        if (auto* object = static_cast<UIAbilityEff*>(effect.Get())) {
            object->SetCues(nullptr);
            object->SetStatusSource(nullptr);
            object->Kill();
        }
    }
}

void AbilityDuelMatchHud::Post(const Ability::GameMode::AbilityNotice& notice) {
    if (UIAbilityDuel* hud = GetHud()) hud->OnNotice(notice);
    if (UIAbilityDuelCutin* cutin = GetCutin()) cutin->OnNotice(notice);
    if (UIAbilityDuelBossBattleHP* boss = GetBossHp()) PostToBossHp(*boss, notice);
    if (UIAbilityDuelMission* mission = GetMission()) mission->OnNotice(notice);
    if (revivalCount_.IsAlive()) static_cast<UIAbilityDuelRevivalCountClient*>(revivalCount_.Get())->OnNotice(notice);
    for (uint32_t side = 0; side < balloons_.size(); ++side) {
        if (UIAbilityDuelSkillNameBalloon* balloon = GetBalloon(side)) balloon->OnNotice(notice);
    }
}

UIAbilityDuelSkillNameBalloon* AbilityDuelMatchHud::GetBalloon(uint32_t player) const {
    if (player >= balloons_.size() || !balloons_[player].IsAlive()) return nullptr;
    return static_cast<UIAbilityDuelSkillNameBalloon*>(balloons_[player].Get());
}

UIAbilityDuelChanceTimer* AbilityDuelMatchHud::GetChanceTimer() const {
    return chanceTimer_.IsAlive() ? static_cast<UIAbilityDuelChanceTimer*>(chanceTimer_.Get()) : nullptr;
}

UIAbilityDuelMissionChance* AbilityDuelMatchHud::GetMissionChance() const {
    return missionChance_.IsAlive() ? static_cast<UIAbilityDuelMissionChance*>(missionChance_.Get()) : nullptr;
}

UIAbilityDuelMission* AbilityDuelMatchHud::GetMission() const {
    return mission_.IsAlive() ? static_cast<UIAbilityDuelMission*>(mission_.Get()) : nullptr;
}

// The members' panels follow every change of a player's HP or MP and the revival countdowns.
void AbilityDuelMatchHud::PostToBossHp(UIAbilityDuelBossBattleHP& boss, const Ability::GameMode::AbilityNotice& notice) {
    using namespace Ability::GameMode;
    if (notice.id == kNoticeRevivalTime) {
        boss.OnRevivalTime(notice.player, notice.values[0]);
        return;
    }
    if (notice.id != kNoticeHpChange && notice.id != kNoticeMpRecovered && notice.id != kNoticeDamage) return;
    AbilityDuelPlayerStatus values;
    if (!status_.Read(notice.player, &values)) return;
    boss.OnChangeStatus(notice.player, static_cast<uint32_t>(std::max(values.hp, 0)),
                        static_cast<uint32_t>(std::max(values.mp, 0)));
}

UIAbilityDuelBossBattleHP* AbilityDuelMatchHud::GetBossHp() const {
    return bossHp_.IsAlive() ? static_cast<UIAbilityDuelBossBattleHP*>(bossHp_.Get()) : nullptr;
}

Ability::SkillEffectView* AbilityDuelMatchHud::GetSkillEffectView(uint8_t player) {
    return player < skillEffectViews_.size() && GetSkillEffect(player) != nullptr ? &skillEffectViews_[player] : nullptr;
}

UIAbilityEff* AbilityDuelMatchHud::GetSkillEffect(uint32_t player) const {
    if (player >= skillEffects_.size()) return nullptr;
    return skillEffects_[player].IsAlive() ? static_cast<UIAbilityEff*>(skillEffects_[player].Get()) : nullptr;
}

UIAbilityDuelCutin* AbilityDuelMatchHud::GetCutin() const {
    return cutin_.IsAlive() ? static_cast<UIAbilityDuelCutin*>(cutin_.Get()) : nullptr;
}

UIAbilityDuel* AbilityDuelMatchHud::GetHud() const {
    return hud_.IsAlive() ? static_cast<UIAbilityDuel*>(hud_.Get()) : nullptr;
}

}  // namespace app::ui
