#include "engine/ui/orvanite/project.h"

#include <algorithm>

namespace Orvanite {

std::string_view TextureList::GetName() const { return data->Name(record->name); }

uint32_t TextureList::GetCount() const { return record->count; }

const TextureRecord* TextureList::GetTexture(uint32_t index) const {
    const auto* textures = data->Get<TextureRecord>(record->textures, record->count);
    return textures != nullptr && index < record->count ? &textures[index] : nullptr;
}

std::string_view TextureList::GetTextureName(uint32_t index) const {
    const TextureRecord* texture = GetTexture(index);
    return texture != nullptr ? data->Name(texture->fileName) : std::string_view();
}

uint32_t TextureList::GetTextureFlags(uint32_t index) const {
    const TextureRecord* texture = GetTexture(index);
    return texture != nullptr ? texture->flags : 0;
}

bool TextureList::Resolve(const std::vector<TextureList>& lists, const CropRef& ref, CropRect* out) {
    if (ref.list < 0 || ref.texture < 0 || ref.crop < 0 || static_cast<size_t>(ref.list) >= lists.size()) {
        return false;
    }
    const TextureList& list = lists[static_cast<size_t>(ref.list)];
    const TextureRecord* texture = list.GetTexture(static_cast<uint32_t>(ref.texture));
    if (texture == nullptr) {
        return false;
    }
    // Crop tables carry no count of their own: the crop must at least lie inside the image.
    const auto* crop = list.data->Get<CropRect>(texture->crops, static_cast<uint64_t>(ref.crop) + 1);
    if (crop == nullptr) {
        return false;
    }
    *out = crop[ref.crop];
    return true;
}

std::array<float, 2> Scene::ToScreen(const std::array<float, 2>& point) const {
    const ScreenSize screen = project_->GetScreenSize();
    const float x = GetWidth() != 0.0f ? static_cast<float>(screen.width) * point[0] / GetWidth() : 0.0f;
    const float y = GetHeight() != 0.0f ? static_cast<float>(screen.height) * point[1] / GetHeight() : 0.0f;
    return {x, y};
}

Scene::Scene(Project* project, const SceneRecord* record)
    : project_(project), record_(record), camera_(&project->GetDefaultCamera()), flags_(record->flags) {
    const LayoutData& data = project->Data();
    if (record->cameras != 0 && record->cameraIndex != 0xFFFF) {
        if (const auto* cameras = data.Get<CameraRecord>(record->cameras, record->cameraIndex + 1ull)) {
            camera_ = &cameras[record->cameraIndex];
        }
    }
    cameraObject_ = Camera(*camera_, record->width, record->height);
    const auto* layers = data.Get<LayerRecord>(record->layers, record->layerCount);
    if (layers == nullptr) {
        if (record->layerCount != 0) {
            project->ReportCountsNotFitting();
        }
        return;
    }
    layers_.reserve(record->layerCount);
    for (uint32_t i = 0; i < record->layerCount; ++i) {
        layers_.push_back(std::make_shared<Layer>(this, &layers[i], nullptr, 0));
    }
}

std::string_view Scene::GetName() const { return project_->Data().Name(record_->name); }

Layer* Scene::FindLayer(std::string_view name) const {
    for (const auto& layer : layers_) {
        if (layer->GetName() == name) {
            return layer.get();
        }
    }
    return nullptr;
}

Layer* Scene::FindLayerById(uint32_t id) const {
    for (const auto& layer : layers_) {
        if (layer->GetLayerId() == id) {
            return layer.get();
        }
    }
    return nullptr;
}

void Scene::AddLayer(std::shared_ptr<Layer> layer) { layers_.push_back(std::move(layer)); }

void Scene::AddLayerAt(size_t index, std::shared_ptr<Layer> layer) {
    layers_.insert(layers_.begin() + static_cast<ptrdiff_t>(std::min(index, layers_.size())), std::move(layer));
}

void Scene::RemoveLayer(const Layer* layer) {
    std::erase_if(layers_, [layer](const std::shared_ptr<Layer>& at) { return at.get() == layer; });
}

void Scene::BringLayerToFront(const Layer* layer) {
    const auto found = std::find_if(layers_.begin(), layers_.end(), [layer](const auto& at) { return at.get() == layer; });
    if (found == layers_.end()) {
        return;
    }
    std::shared_ptr<Layer> kept = *found;
    RemoveLayer(layer);
    layers_.push_back(std::move(kept));
}

void Scene::Update(float seconds) {
    if (IsHidden()) {
        return;
    }
    for (const auto& layer : layers_) {
        layer->Update(seconds);
    }
}

void Scene::Draw(DrawInterface& draw, void* context) {
    if (IsHidden()) {
        return;
    }
    draw.BeginScene(context, *this);
    for (const auto& layer : layers_) {
        layer->Draw(draw, context);
    }
    draw.EndScene(context, *this);
}

std::unique_ptr<Project> Project::CreateWithoutScenes(const LayoutData& data) {
    if (!data.IsLoaded()) {
        return nullptr;
    }
    std::unique_ptr<Project> project(new Project(data));
    data.ForEachChunk([&](uint64_t chunk) {
        const auto* header = data.Get<ChunkHeader>(chunk);
        if (header == nullptr) {
            return;
        }
        if (header->magic == kMagicTextureLists) {
            const auto* lists = data.Get<TextureListChunk>(chunk);
            const auto* records = lists != nullptr ? data.Get<TextureListRecord>(chunk + lists->recordsOffset, lists->count)
                                                   : nullptr;
            if (lists == nullptr || (records == nullptr && lists->count != 0)) {
                project->countsFit_ = false;
                return;
            }
            for (uint32_t i = 0; i < lists->count; ++i) {
                if (records[i].count != 0 && data.Get<TextureRecord>(records[i].textures, records[i].count) == nullptr) {
                    project->countsFit_ = false;
                    return;
                }
                project->textureLists_.push_back(TextureList{&data, &records[i]});
            }
        } else if (header->magic == kMagicProject && project->record_ == nullptr) {
            const auto* chunkRecord = data.Get<ProjectChunk>(chunk);
            project->record_ = chunkRecord != nullptr ? data.Get<ProjectRecord>(chunk + chunkRecord->recordOffset) : nullptr;
        }
    });
    if (project->record_ == nullptr || !project->countsFit_) {
        return nullptr;
    }
    return project;
}

std::unique_ptr<Project> Project::CreateFromData(const LayoutData& data) {
    std::unique_ptr<Project> project = CreateWithoutScenes(data);
    if (project != nullptr) project->BuildScenes(nullptr);
    return project != nullptr && project->countsFit_ ? std::move(project) : nullptr;
}

std::unique_ptr<Project> Project::CreateWithScene(const LayoutData& data, std::string_view sceneName) {
    std::unique_ptr<Project> project = CreateWithoutScenes(data);
    if (project != nullptr) project->BuildScenes(&sceneName);
    return project != nullptr && project->countsFit_ ? std::move(project) : nullptr;
}

void Project::BuildScenes(const std::string_view* onlyName) {
    const auto* scenes = data_.Get<SceneRecord>(record_->scenes, record_->sceneCount);
    if (scenes == nullptr && record_->sceneCount != 0) {
        countsFit_ = false;
        return;
    }
    for (uint32_t i = 0; scenes != nullptr && i < record_->sceneCount; ++i) {
        if (scenes[i].skip != 0) continue;
        if (onlyName != nullptr && !onlyName->empty() && data_.Name(scenes[i].name) != *onlyName) continue;
        scenes_.push_back(std::make_unique<Scene>(this, &scenes[i]));
        if (onlyName != nullptr) return;
    }
}

Scene* Project::FindScene(std::string_view name) const {
    for (const auto& scene : scenes_) {
        if (scene->GetName() == name) {
            return scene.get();
        }
    }
    return nullptr;
}

const TextureList* Project::FindTextureList(std::string_view name) const {
    for (const TextureList& list : textureLists_) {
        if (list.GetName() == name) {
            return &list;
        }
    }
    return nullptr;
}

void Project::Update(float seconds) {
    for (const auto& scene : scenes_) {
        scene->Update(seconds);
    }
}

void Project::Draw(DrawInterface& draw, void* context) {
    for (const auto& scene : scenes_) {
        scene->Draw(draw, context);
    }
}

}  // namespace Orvanite
