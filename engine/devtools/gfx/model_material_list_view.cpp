#include "engine/devtools/gfx/model_material_list_view.h"

#include <algorithm>

#include "engine/render/gfx/resource/res_model.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/mesh_resource.h"

namespace rk::gfx {

namespace {

const char* MaterialListEntryText(const vadrel::NameSymbolEntry* entry) {
    const char* text = entry != nullptr ? entry->GetText() : nullptr;
    return text != nullptr ? text : "";
}

}  // namespace

ModelMaterialListView::ModelMaterialListView() {
    AddColumn(kMaterialColumnTitle, kColumnWidth);
    AddColumn(kTextureColumnTitle, kColumnWidth);
}

void ModelMaterialListView::SetModel(gfnd::ResModel* model) {
    Clear();
    vadrel::MeshResource* data = model != nullptr ? model->GetModelData() : nullptr;
    if (data == nullptr) return;
    for (uint32_t i = 0; i < data->GetMaterialCount(); ++i) {
        panekol::ListViewItem* row = AddText(MaterialListEntryText(data->GetMaterialName(i)));
        const vadrel::Material* material = data->GetMaterial(i);
        if (material == nullptr) continue;
        vadrel::Material::TextureName textures[kMostTextures] = {};
        // The material answers how many it has, which may be more than were copied.
        const uint32_t count = std::min(material->CollectTextures(textures, kMostTextures), kMostTextures);
        for (uint32_t k = 1; k <= count; ++k) {
            if (k >= GetColumns().size()) AddColumn(kTextureColumnTitle, kColumnWidth);
            row->AddSubItem(MaterialListEntryText(textures[k - 1].texture));
        }
    }
}

}  // namespace rk::gfx
