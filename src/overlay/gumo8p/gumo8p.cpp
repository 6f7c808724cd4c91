#include "src/overlay/gumo8p/gumo8p.h"

#include <utility>

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/overlay/gumo2p/bg/stage_bg.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/gumo8p/gumo8p_field.h"

namespace Gumo::P8P {

void cGumo8P::CreateField(uint32_t player, int32_t value) {
    Manager* manager = GetManager();
    Player::GumoPlayerBase* rules = manager != nullptr ? manager->GetPlayer(player, 2) : nullptr;
    if (player >= kMaxFields || rules == nullptr) return;
    const uint8_t seat = manager->GetDisplayPosition(player);
    P2P::Field2PBase* field = CreateMixedField(rules, player, seat, true);
    const int32_t kind = GetGameState()->gameKind;
    const P2P::BlobFieldMaker maker = !AreDisplaysEnabled() ? nullptr
                                      : kind == kKindParty  ? P2P::CurrentMatchPartMakers().partyBlobField8P
                                      : kind == kKindSwap   ? P2P::CurrentMatchPartMakers().swapBlobField8P
                                                            : nullptr;
    if (field == nullptr && rules->IsGumoPlayer() && maker != nullptr) {
        field = maker(rules, player, seat, value);
    } else if (field == nullptr && rules->IsGumoPlayer()) {
        field = new Field8P(rules, player, seat, value);
        if (field != nullptr) field->Setup();
    } else if (field == nullptr) {
        field = CreateKlotanField(rules, player, seat, value, true);
    }
    if (field == nullptr) return;
    SetFieldReference(player, field);
}

bool cGumo8P::ShowsLinkLevel(int32_t link) const {
    return link == kLinkOnline || link == kLinkOnlineRoom;
}

P2P::Bg2P* cGumo8P::MakeBackground() {
    const P2P::MatchPartMakers& makers = P2P::CurrentMatchPartMakers();
    if (GetGameState()->gameKind == kKindSwap && makers.swapBackground8P != nullptr) {
        return makers.swapBackground8P(this, makers.stagePacks);
    }
    return new Bg8P(this, makers.stagePacks);
}

GameMode::Base* cGumo8P::MakeFeverDisplays() { return new FeverMode8P(this); }

Bg8P::~Bg8P() {
    for (P2P::StageBg*& background : preloaded_) {
        P2P::StageBg::Release(background);
        delete background;
        background = nullptr;
    }
}

Bg8P* Bg8P::GetCurrent() { return dynamic_cast<Bg8P*>(P2P::Bg2P::GetCurrent()); }

bool Bg8P::Preload(uint32_t index, int32_t stageId) {
    if (index >= kPreloadedStages) return false;
    P2P::StageBg* background = P2P::StageBg::Create(this, stageId, true, GetStagePacks());
    if (background == nullptr) return false;
    P2P::StageBg::Release(preloaded_[index]);
    delete preloaded_[index];
    P2P::StageBg::SetVisible(background, false);
    preloaded_[index] = background;
    preloadedIds_[index] = stageId;
    return true;
}

void Bg8P::ShowStage(uint32_t index) {
    if (index >= kPreloadedStages || preloaded_[index] == nullptr) return;
    P2P::StageBg::SetVisible(current_, false);
    std::swap(current_, preloaded_[index]);
    std::swap(stageId_, preloadedIds_[index]);
    P2P::StageBg::SetVisible(current_, true);
}

}  // namespace Gumo::P8P
