#include "src/game/think/think_registration.h"

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/chain_seed/klotan_chain_seed.h"
#include "src/game/klotan/game_mode/rush_field.h"
#include "src/game/mode/big_bang_player.h"
#include "src/game/think/klotan_think_bigbang.h"
#include "src/game/think/klotan_think_classic.h"
#include "src/game/mode/think_factory.h"
#include "src/game/think/gumo_think_base.h"
#include "src/game/think/klogumo_think_cng.h"

namespace Gumo::Think {
namespace {

IBase* MakeBlob(Player::GumoPlayerBase* player, const ThinkParams& params, uint32_t seed, void*) {
    return MakeBlobBrain(player, params, seed);
}

IBase* MakeKlotan(Player::GumoPlayerBase* player, const KlotanThinkParams& params, uint32_t seed, void*) {
    return MakeKlotanBrain(player, params, seed);
}

IBase* MakeMixed(Player::GumoPlayerBase* player, const ThinkParams& blobParams, const KlotanThinkParams& blockLevel,
                 uint32_t seed, void*) {
    return MakeMixedBrain(player, blobParams, blockLevel, seed);
}

ThinkParams* BlobParams(IBase* brain, void*) { return GetBlobBrainParams(brain); }

IBase* MakeKlotanBigBang(Player::GumoPlayerBase* player, const KlotanThinkParams& params, uint32_t seed, void*) {
    return MakeKlotanBigBangBrain(player, params, seed);
}

// The stages a big-bang player's four-block brain reads: the pattern and pieces of its rush
// field's level while the rush of the round runs.
class RushFieldStages final : public Klotan::Think::IBigbangStages {
public:
    explicit RushFieldStages(Player::GumoPlayerBase* player) : player_(player) {}

    bool IsStagePlay() const override {
        const GameMode::BigBang::BigBangRushState* rush = GameMode::BigBang::RushStateOf(player_);
        return rush && rush->IsRushOn() && Field();
    }
    int32_t GetStageNumber() const override { return Field() ? Field()->GetRushLevel() : 0; }
    const uint8_t* GetStageGrid() const override {
        const Klotan::ChainSeed::Base* seed = Seed();
        return seed ? seed->GetRisePattern(GetStageNumber()) : nullptr;
    }
    const int32_t* GetStagePieces() const override {
        const Klotan::ChainSeed::Base* seed = Seed();
        return seed ? seed->GetPieceSequence(GetStageNumber()) : nullptr;
    }

private:
    const Klotan::GameMode::RushField* Field() const {
        return dynamic_cast<const Klotan::GameMode::RushField*>(player_->GetField());
    }
    const Klotan::ChainSeed::Base* Seed() const {
        return dynamic_cast<const Klotan::ChainSeed::Base*>(player_->GetChainSeed());
    }

    Player::GumoPlayerBase* player_;
};

}  // namespace

IBase* MakeBlobBrain(Player::GumoPlayerBase* player, const ThinkParams& params, uint32_t seed) {
    if (!player) return nullptr;
    return new Base(player, params, seed);
}

IBase* MakeKlotanBrain(Player::GumoPlayerBase* player, const KlotanThinkParams& params, uint32_t seed) {
    if (!player) return nullptr;
    return new Klotan::Think::Classic(player, params, seed);
}

IBase* MakeKlotanBigBangBrain(Player::GumoPlayerBase* player, const KlotanThinkParams& params, uint32_t seed) {
    if (!player) return nullptr;
    return new Klotan::Think::Bigbang(player, params, seed, std::make_unique<RushFieldStages>(player));
}

IBase* MakeMixedBrain(Player::GumoPlayerBase* player, const ThinkParams& blobParams, const KlotanThinkParams& blockLevel,
                      uint32_t seed) {
    if (!player) return nullptr;
    return new KloGumo::Think::CngThinkBase(player, blobParams, blockLevel, seed);
}

ThinkParams* GetBlobBrainParams(IBase* brain) {
    auto* blob = dynamic_cast<Base*>(brain);
    // The four-block brains derive from the blob brain but keep their own record.
    if (!blob || dynamic_cast<Klotan::Think::Classic*>(brain)) return nullptr;
    return blob->GetLiveParams();
}

ThinkMakers BrainMakers() {
    ThinkMakers makers;
    makers.makeBlob = &MakeBlob;
    makers.makeKlotan = &MakeKlotan;
    makers.makeMixed = &MakeMixed;
    makers.blobParams = &BlobParams;
    makers.makeKlotanBigBang = &MakeKlotanBigBang;
    return makers;
}

void RegisterBrains() { SetThinkMakers(BrainMakers()); }

}  // namespace Gumo::Think
