#include "src/overlay/internet_menu/internet_orvanite_ext.h"

#include <algorithm>

#include "engine/ui/sprite/layer_controller.h"

namespace app::ui {
namespace {

const char* RunKeyOf(const char* templateName, const char* runName) {
    if (runName != nullptr) return runName;
    return templateName != nullptr ? templateName : "";
}

}  // namespace

bool internet_orvanite_layer_list::Init(OrvaniteScenePlayer* player, const char* templateName, int32_t count,
                                        const char* runName) {
    name_ = RunKeyOf(templateName, runName);
    copies_.assign(static_cast<size_t>(std::max(count, 0)), SceneLayerRef{});
    if (player == nullptr) return true;
    const SceneLayerRef original = player->GetLayer(templateName != nullptr ? templateName : "");
    for (size_t i = 0; i < copies_.size(); ++i) {
        copies_[i] = player->DuplicateLayerNamed(original, name_ + std::to_string(i));
    }
    if (rk::ui::LayerController* controller = original.GetController()) controller->SetVisible(false);
    return true;
}

SceneLayerRef internet_orvanite_layer_list::GetLayer(int32_t index) const {
    if (index < 0 || index >= GetCount()) return SceneLayerRef{};
    return copies_[static_cast<size_t>(index)];
}

InternetOrvaniteExt::InternetOrvaniteExt(int32_t capacity)
    : capacity_(std::max(capacity, 0)), runs_(static_cast<size_t>(capacity_)) {}

bool InternetOrvaniteExt::AddLayerList(OrvaniteScenePlayer* player, const char* templateName, int32_t count,
                                       const char* runName) {
    if (count_ >= capacity_) return false;
    const std::string_view key = RunKeyOf(templateName, runName);
    for (int32_t i = 0; i < count_; ++i) {
        if (runs_[static_cast<size_t>(i)].GetName() == key) return false;
    }
    if (!runs_[static_cast<size_t>(count_)].Init(player, templateName, count, runName)) return false;
    ++count_;
    return true;
}

SceneLayerRef InternetOrvaniteExt::GetListLayer(std::string_view runName, int32_t index) const {
    for (int32_t i = 0; i < count_; ++i) {
        const internet_orvanite_layer_list& run = runs_[static_cast<size_t>(i)];
        if (run.GetName() == runName) return run.GetLayer(index);
    }
    return SceneLayerRef{};
}

}  // namespace app::ui
