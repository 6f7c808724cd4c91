#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/outgameobject/orvanite_scene_player.h"

namespace app::ui {

// One run of like layers copied from a template layer: the copies are named after the run
// (its name followed by the copy's number from 0) and handed out by number.
class internet_orvanite_layer_list {
public:
    internet_orvanite_layer_list() = default;
    virtual ~internet_orvanite_layer_list() = default;

    // Makes `count` copies of the template after it in the scene and hides the template; the
    // run is named `runName`, or after the template without one. Always true.
    virtual bool Init(OrvaniteScenePlayer* player, const char* templateName, int32_t count, const char* runName);
    // A copy by its number; an empty reference outside the run.
    [[nodiscard]] virtual SceneLayerRef GetLayer(int32_t index) const;
    [[nodiscard]] virtual const std::string& GetName() const { return name_; }
    [[nodiscard]] int32_t GetCount() const { return static_cast<int32_t>(copies_.size()); }

private:
    std::string name_;
    std::vector<SceneLayerRef> copies_;
};

// The copies an online screen or pop-up makes of the template layers its scene holds once
// (list rows, buttons, icons): a fixed number of runs, each found by its name.
class InternetOrvaniteExt {
public:
    explicit InternetOrvaniteExt(int32_t capacity);
    virtual ~InternetOrvaniteExt() = default;

    // False, changing nothing, when every run is in use or a run of that name exists.
    virtual bool AddLayerList(OrvaniteScenePlayer* player, const char* templateName, int32_t count,
                              const char* runName = nullptr);
    // A copy of the named run by its number; an empty reference when no run has the name.
    [[nodiscard]] virtual SceneLayerRef GetListLayer(std::string_view runName, int32_t index) const;
    [[nodiscard]] int32_t GetCount() const { return count_; }

private:
    int32_t capacity_;
    int32_t count_ = 0;
    std::vector<internet_orvanite_layer_list> runs_;
};

}  // namespace app::ui
