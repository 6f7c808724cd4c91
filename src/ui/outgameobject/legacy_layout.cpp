#include "src/ui/outgameobject/legacy_layout.h"

#include "engine/framework/game/game_application.h"
#include "engine/framework/game/game_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "engine/ui/text/ui_text_interface.h"

namespace app::ui {
namespace {
constexpr std::string_view kWordSetKey = "layout_word_set";
}  // namespace

LegacyLayout::LegacyLayout() = default;

LegacyLayout::~LegacyLayout() { Release(); }

bool LegacyLayout::Create(TaskBase* owner, rk::game::GameManager* manager, const char* project, std::string_view scene,
                          OrvaniteScenePlayer::Scenes scenes) {
    Release();
    if (manager == nullptr) {
        rk::game::GameApplication* application = rk::game::GameApplication::GetInstance();
        manager = application != nullptr ? application->GetGameManager() : nullptr;
    }
    if (manager == nullptr || project == nullptr) return false;
    auto* ui = static_cast<rk::ui::UIManager*>(manager->GetService(rk::ui::UIManager::GetStaticClass()));
    const rk::ui::ResOrvaniteProject* resource = rk::ui::GetProjectResource(project);
    if (ui == nullptr || resource == nullptr) return false;
    ui_ = ui;
    player_ = OrvaniteScenePlayer::OrvaniteScenePlayerFromUi(owner, *ui, *resource, scene, scenes);
    return player_ != nullptr;
}

Orvanite::Project* LegacyLayout::GetProject() const { return player_ != nullptr ? player_->GetProject() : nullptr; }

void LegacyLayout::ApplyWordPattern(std::string_view layer) {
    if (player_ == nullptr) return;
    const OrvaniteLayerRef ref = player_->GetLayer(layer);
    if (ref.IsNull()) return;
    rk::ui::UITextInterface* texts = ui_ != nullptr ? ui_->GetTextInterface().get() : nullptr;
    const rk::ui::UIText set = texts != nullptr ? texts->GetText(kWordSetKey) : rk::ui::UIText{};
    const bool japanese = set.Found() && set.length >= 2 && set.text[0] == u'j' && set.text[1] == u'a';
    player_->ApplyLayerPoseAtStart(ref, japanese ? "PRM_ja" : "PRM_en");
}

void LegacyLayout::Release() {
    player_.reset();
    ui_ = nullptr;
}

}  // namespace app::ui
