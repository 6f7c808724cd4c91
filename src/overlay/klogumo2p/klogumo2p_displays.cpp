#include "src/overlay/klogumo2p/klogumo2p_displays.h"

#include "src/game/color_universal_manager.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/field/named_texture.h"
#include "src/overlay/klogumo2p/klogumo2p_field.h"

namespace KloGumo::P2P {
namespace {

// The mixed cell sheet: the mixed cells, the guide and the garbage warning icons.
constexpr const char* kBlockSkinTexture = "mix_block_skin_00";

}  // namespace

KloGumoDisplays::KloGumoDisplays(Gumo::P2P::cGumo2P& scene, FourFieldMaker makeFourField)
    : scene_(scene), makeFourField_(makeFourField) {}

KloGumoDisplays::~KloGumoDisplays() {
    delete blockSkin_;
    blockSkin_ = nullptr;
}

KloGumoDisplays* KloGumoDisplays::GetCurrent() {
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    // Only these displays are ever registered, so the scene's mixed displays are ours.
    return scene != nullptr ? static_cast<KloGumoDisplays*>(scene->GetMixedDisplays()) : nullptr;
}

void KloGumoDisplays::EnsureLoaded() {
    if (!tables_.IsLoaded()) tables_.Load(kBlockSkin, ColorUniversalManager::IsFilterActive());
    if (blockSkin_ == nullptr) blockSkin_ = Gumo::P2P::LoadNamedTexture(&scene_, kBlockSkinTexture);
}

void KloGumoDisplays::BeginGame() { EnsureLoaded(); }

uint32_t KloGumoDisplays::GetAnimationFrame() const { return tables_.GetAnimationFrame(scene_.GetMatchClock()); }

Gumo::P2P::Field2PBase* KloGumoDisplays::CreateField(TaskBase* parent, uint32_t player, uint8_t seat,
                                                     bool fourFields) {
    EnsureLoaded();
    KloGumoField2P* field = fourFields && makeFourField_ != nullptr ? makeFourField_(parent, player, seat)
                                                                    : new KloGumoField2P(parent, player, seat);
    if (field != nullptr) field->Setup();
    return field;
}

ResTex* GetBlockSkinTexture() {
    const KloGumoDisplays* displays = KloGumoDisplays::GetCurrent();
    return displays != nullptr ? displays->GetBlockSkinTexture() : nullptr;
}

}  // namespace KloGumo::P2P
