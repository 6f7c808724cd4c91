#include "src/overlay/gumo2p/field/link_level_2p.h"

#include "src/game/match/main/main_services.h"
#include "src/game/match/netplay/net_play_port.h"
#include "src/graphic/sprite.h"

namespace Gumo::P2P {

void LinkLevel2P::Update() {
    if (iconSprite_ == nullptr) return;
    const NetPlayPort* online = Main::Services::Get().GetNetPlayPort();
    if (online == nullptr) return;
    const auto level = static_cast<float>(online->GetLinkLevel());
    iconSprite_->SetRect(kCellPitch * level, 0.0f, kCellWidth, kCellHeight);
}

}  // namespace Gumo::P2P
