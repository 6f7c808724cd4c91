#pragma once
#include <cstdint>

#include "engine/devtools/panekol/list_view.h"

namespace rk::gfnd {
class ResModel;
}

namespace rk::gfx {

// The model information window's material list: one row per material of the model, its
// name and then the names of the textures it uses, one column each.
class ModelMaterialListView final : public panekol::ListView {
public:
    static constexpr const char* kMaterialColumnTitle = "マテリアル名";
    static constexpr const char* kTextureColumnTitle = "テクスチャ名";
    static constexpr int32_t kColumnWidth = 120;
    // The most textures shown for one material.
    static constexpr uint32_t kMostTextures = 32;

    ModelMaterialListView();

    // Refills the rows from the model's materials; null only empties them. Columns are
    // added as a material needs them and never taken away.
    void SetModel(gfnd::ResModel* model);
};

}  // namespace rk::gfx
