#include "src/game/think/think_registration.h"

#include "src/game/gumo/player/gumo_player_base.h"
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

}  // namespace

IBase* MakeBlobBrain(Player::GumoPlayerBase* player, const ThinkParams& params, uint32_t seed) {
    if (!player) return nullptr;
    return new Base(player, params, seed);
}

IBase* MakeKlotanBrain(Player::GumoPlayerBase* player, const KlotanThinkParams& params, uint32_t seed) {
    if (!player) return nullptr;
    return new Klotan::Think::Classic(player, params, seed);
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

void RegisterBrains() {
    ThinkMakers makers;
    makers.makeBlob = &MakeBlob;
    makers.makeKlotan = &MakeKlotan;
    makers.makeMixed = &MakeMixed;
    makers.blobParams = &BlobParams;
    SetThinkMakers(makers);
}

}  // namespace Gumo::Think
