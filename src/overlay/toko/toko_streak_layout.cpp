#include "src/overlay/toko/toko_streak_layout.h"

#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/toko/toko_rules.h"
#include "src/ui/outgameobject/legacy_layout.h"

namespace Gumo::P2P {

bool MakeStreakLayout(app::ui::LegacyLayout* layout, TaskBase* owner, const char* scene, const char* layer,
                      uint8_t priority) {
    if (!layout->Create(owner, CurrentMatchPartMakers().uiGame, kStreakProject, scene)) return false;
    OrvaniteScenePlayer* player = layout->GetPlayer();
    if (player == nullptr || player->GetScene() == nullptr) {
        layout->Release();
        return false;
    }
    player->SetPriority(priority);
    player->GetLayer(layer).SetVisible(true);
    layout->ApplyWordPattern(layer);
    return true;
}

void SetStreakNumber(const app::ui::LegacyLayout& layout, const char* layer, const char* cast, int64_t value) {
    if (OrvaniteScenePlayer* player = layout.GetPlayer()) {
        player->GetLayer(layer).GetCast(cast).SetText(Toko::FormatWinCount(value).c_str());
    }
}

}  // namespace Gumo::P2P
