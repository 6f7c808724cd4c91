#include "src/graphic/layout/orvanite_scene_player.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/render/layout_renderable.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "engine/ui/render/orvanite_texture_table.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/graphic/graphic.h"
#include "src/graphic/tarvenol/display.h"
#include "src/system/loading_driver.h"

namespace {

// The scene steps by the time scale in sixtieths of a second.
constexpr float kFrameSeconds = 1.0f / 60.0f;
// Below this length the draw position leaves each layer's own transform alone.
constexpr float kPositionEpsilon = 1.1920929e-7f;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// The centre of a layout scene's screen-sized canvas, from its top-left corner.
constexpr float kCanvasCentreX = 960.0f;
constexpr float kCanvasCentreY = 540.0f;

float Mirror(bool mirrored) { return mirrored ? -1.0f : 1.0f; }

}  // namespace

void PlaceLayoutScene(OrvaniteScenePlayer* scene, float offsetX, float offsetY, float scaleX, float scaleY) {
    scene->position[0] = offsetX + (1.0f - scaleX) * kCanvasCentreX;
    scene->position[1] = -(offsetY + (1.0f - scaleY) * kCanvasCentreY);
    scene->scale[0] = scaleX;
    scene->scale[1] = scaleY;
}

// --- Base --------------------------------------------------------------------------------------

void OrvanitePlayerBase::SetVisible(bool visible) {
    DrawList::Obj::SetVisible(visible);
    flags = visible ? static_cast<uint16_t>(flags & ~kHidden) : static_cast<uint16_t>(flags | kHidden);
}

void OrvanitePlayerBase::GetDrawParams(OrvanitePlayerDrawParams* params) const {
    const float fx = (flags & kFlipX) != 0 ? -1.0f : 1.0f;
    const float fy = (flags & kFlipY) != 0 ? -1.0f : 1.0f;
    float displayOffsetX = 0.0f;
    if (Graphic* graphic = Graphic::GetInstance(); graphic != nullptr && graphic->GetCurrentDisplay() != nullptr) {
        displayOffsetX = graphic->GetCurrentDisplay()->GetOffset()[0];
    }
    params->position[0] = position[0] + offset[0] - fx * displayOffsetX;
    params->position[1] = offset[1] - position[1];
    params->position[2] = 0.0f;
    params->scale[0] = fx * scale[0];
    params->scale[1] = fy * scale[1];
    params->scale[2] = 1.0f;
    params->rotation = -static_cast<float>(rotation) * 2.0f * std::numbers::pi_v<float> / kRotationUnitsPerTurn;
}

// --- Scene player ------------------------------------------------------------------------------

OrvaniteScenePlayer::OrvaniteScenePlayer(TaskBase* owner, const OrvaniteSceneSource& source,
                                         std::string_view sceneName)
    : OrvanitePlayerBase(owner, 0), source_(source) {
    PickScene(sceneName);
}

OrvaniteScenePlayer::OrvaniteScenePlayer(TaskBase* owner, const rk::ui::UIManager& ui,
                                         const rk::ui::ResOrvaniteProject& resource, std::string_view sceneName,
                                         Scenes scenes)
    : OrvanitePlayerBase(owner, 0),
      instance_(scenes == Scenes::kPlayedOnly ? ui.CreateSceneProject(resource, sceneName) : ui.CreateProject(resource)) {
    if (instance_ == nullptr || instance_->project == nullptr) {
        instance_.reset();
        return;
    }
    // The UI manager's instances show a layer only once something plays it; a legacy player
    // plays its whole scene.
    for (const auto& scene : instance_->project->GetScenes()) {
        for (const auto& layer : scene->GetLayers()) layer->SetHidden(false);
    }
    const rk::ui::OrvaniteModule* module = ui.GetModule();
    source_ = {instance_->project.get(), module != nullptr ? module->GetShaders() : nullptr,
               instance_->tableList.data(), static_cast<uint32_t>(instance_->tableList.size())};
    PickScene(sceneName);
}

OrvaniteScenePlayer::~OrvaniteScenePlayer() = default;

std::unique_ptr<OrvaniteScenePlayer> OrvaniteScenePlayer::OrvaniteScenePlayerFromUi(
    TaskBase* owner, const rk::ui::UIManager& ui, const rk::ui::ResOrvaniteProject& resource,
    std::string_view sceneName, Scenes scenes) {
    auto player = std::make_unique<OrvaniteScenePlayer>(owner, ui, resource, sceneName, scenes);
    if (player->GetProject() == nullptr) return nullptr;
    return player;
}

void OrvaniteScenePlayer::PickScene(std::string_view sceneName) {
    if (source_.project == nullptr) return;
    if (!sceneName.empty()) {
        scene_ = source_.project->FindScene(sceneName);
    } else if (!source_.project->GetScenes().empty()) {
        scene_ = source_.project->GetScenes().front().get();
    }
}

bool OrvaniteScenePlayer::SetElementTexture(uint32_t index, const rk::gfnd::ResTexture* texture,
                                            std::string_view listName) {
    if (instance_ == nullptr) return false;
    rk::ui::OrvaniteTextureTable* table = nullptr;
    if (!listName.empty()) {
        table = instance_->FindTable(listName);
    } else if (!instance_->tables.empty()) {
        table = instance_->tables.front().get();
    }
    platform::gpu::ShaderResourceView* view = rk::ui::GetTextureView(texture);
    if (table == nullptr || view == nullptr) return false;
    table->SetImageTexture(index, view);
    warmedUp_ = false;
    return true;
}

void OrvaniteScenePlayer::Exec() {
    if (!LoadingDriver::IsActive()) Register();
    if ((flags & kPaused) == 0) Update();
}

void OrvaniteScenePlayer::AddFollowOffset(Orvanite::Cast* cast, float* x, float* y) const {
    const std::array<float, 3> world = cast->GetWorldPosition();
    *x += world[0] * Mirror(followMirror_ && (flags & (kFlipX | kMirrorFollowX)) != 0);
    *y += world[1] * Mirror(followMirror_ && (flags & (kFlipY | kMirrorFollowY)) != 0);
}

void OrvaniteScenePlayer::Update() {
    if ((flags & kHidden) != 0 || scene_ == nullptr) return;
    scene_->Update(scale[2] * kFrameSeconds);
    if (followCast_ != nullptr) {
        offset[0] = 0.0f;
        offset[1] = 0.0f;
        AddFollowOffset(followCast_, &offset[0], &offset[1]);
    }
    for (const OrvaniteScenePlayer* parent = parent_; parent != nullptr; parent = parent->parent_) {
        if (parent->followCast_ != nullptr) AddFollowOffset(parent->followCast_, &offset[0], &offset[1]);
    }
}

void OrvaniteScenePlayer::ApplyDrawParams() {
    OrvanitePlayerDrawParams params;
    params.alpha = static_cast<float>(alpha) / 255.0f;
    params.blend = blend;
    GetDrawParams(&params);
    // A legacy player's 2D layers are never stretched.
    if (const auto& display = source_.project->GetDisplay()) display->aspectFactor = 1.0f;
    const bool placed = std::hypot(params.position[0], params.position[1], params.position[2]) > kPositionEpsilon;
    const uint32_t color = (kOpaqueWhite & 0x00FFFFFFu) | (uint32_t{alpha} << 24);
    for (const auto& layer : scene_->GetLayers()) {
        if (placed) {
            layer->SetPosition(params.position[0], params.position[1], params.position[2]);
            layer->SetScale(params.scale[0], params.scale[1], params.scale[2]);
            layer->SetRotation(0.0f, 0.0f, params.rotation);
        }
        layer->SetColor(color);
        if (layer->IsRootDirty()) layer->Update(0.0f);
    }
}

bool OrvaniteScenePlayer::DrawScene(const rk::ui::OrvaniteDrawTarget& target) {
    if (scene_ == nullptr || source_.shaders == nullptr) return false;
    ApplyDrawParams();
    rk::ui::OrvaniteRenderer renderer(*source_.shaders);
    renderer.SetTextureTables(source_.tables, source_.tableCount);
    renderer.SetScreenSize(source_.project->GetScreenSize());
    if (!renderer.Begin(target)) return false;
    renderer.BeginScene(nullptr, *scene_);
    for (const auto& layer : scene_->GetLayers()) {
        const LayerEntry* entry = FindEntry(layer.get());
        if (entry == nullptr || !entry->hidden) layer->Draw(renderer, nullptr);
    }
    renderer.EndScene(nullptr, *scene_);
    renderer.End();
    return true;
}

bool OrvaniteScenePlayer::WarmUpScene(const rk::ui::OrvaniteDrawTarget& target) {
    if (scene_ == nullptr || source_.shaders == nullptr) return false;
    rk::ui::OrvaniteRenderer renderer(*source_.shaders);
    renderer.SetTextureTables(source_.tables, source_.tableCount);
    renderer.SetScreenSize(source_.project->GetScreenSize());
    if (!renderer.Begin(target)) return false;
    renderer.WarmUpScene(*scene_);
    renderer.End();
    return true;
}

void OrvaniteScenePlayer::Render(void* context) {
    if (scene_ == nullptr) return;
    const bool shown = (flags & kHidden) == 0 && !IsHidden() && GetRegistrationState() != 0;
    // A hidden player warms its scene up too: the notices are made hidden as the match starts
    // and show first in play.
    if (!shown && warmedUp_) return;
    auto* gpu = static_cast<rk::vadrel::ImplGpu::RenderingContextGpu*>(context);
    if (gpu == nullptr || gpu->Native() == nullptr) return;
    // Legacy quads queued before this object must reach the target first.
    if (Graphic* graphic = Graphic::GetInstance()) graphic->Flush();
    rk::ui::LayoutPassScope pass(*gpu);
    if (!warmedUp_) warmedUp_ = WarmUpScene(pass.GetTarget());
    if (shown) (void)DrawScene(pass.GetTarget());
}

void OrvaniteScenePlayer::PlayAnimationAll(uint32_t id, bool force) {
    if (scene_ == nullptr) return;
    for (const auto& layer : scene_->GetLayers()) OrvaniteLayerRef(layer, nullptr).PlayAnimation(id, force);
}

void OrvaniteScenePlayer::PlayAnimationAllByName(std::string_view name, bool force) {
    if (scene_ == nullptr) return;
    for (const auto& layer : scene_->GetLayers()) {
        const int32_t index = layer->GetAnimationIndex(name);
        if (index >= 0) OrvaniteLayerRef(layer, nullptr).PlayAnimation(static_cast<uint32_t>(index), force);
    }
}

bool OrvaniteScenePlayer::AreAnimationsEnded() {
    if (scene_ == nullptr) return true;
    const auto& layers = scene_->GetLayers();
    return std::all_of(layers.begin(), layers.end(), [](const auto& layer) { return layer->HasEnded(); });
}

OrvaniteLayerRef OrvaniteScenePlayer::GetLayer(std::string_view name) {
    if (scene_ == nullptr) return {};
    for (const auto& layer : scene_->GetLayers()) {
        if (layer->GetName() == name) return OrvaniteLayerRef(layer, this);
    }
    return {};
}

OrvaniteScenePlayer::LayerEntry* OrvaniteScenePlayer::FindEntry(const Orvanite::Layer* layer) {
    auto found = std::find_if(layers_.begin(), layers_.end(), [&](const LayerEntry& e) { return e.layer.get() == layer; });
    return found != layers_.end() ? &*found : nullptr;
}

const OrvaniteScenePlayer::LayerEntry* OrvaniteScenePlayer::FindEntry(const Orvanite::Layer* layer) const {
    return const_cast<OrvaniteScenePlayer*>(this)->FindEntry(layer);
}

void OrvaniteScenePlayer::AddLayer(const std::shared_ptr<Orvanite::Layer>& layer) {
    if (layer != nullptr && FindEntry(layer.get()) == nullptr) layers_.push_back({layer, false});
}

void OrvaniteScenePlayer::ReleaseLayer(OrvaniteLayerRef* layer) {
    if (layer == nullptr || layer->IsNull()) return;
    if (scene_ != nullptr) scene_->RemoveLayer(layer->Get());
    std::erase_if(layers_, [&](const LayerEntry& e) { return e.layer.get() == layer->Get(); });
    *layer = OrvaniteLayerRef();
}

bool OrvaniteScenePlayer::HasLayerEntry(const Orvanite::Layer* layer) const { return FindEntry(layer) != nullptr; }

bool OrvaniteScenePlayer::IsLayerHidden(const Orvanite::Layer* layer) const {
    const LayerEntry* entry = FindEntry(layer);
    return entry != nullptr && entry->hidden;
}

void OrvaniteScenePlayer::SetLayerHidden(const Orvanite::Layer* layer, bool hidden) {
    if (LayerEntry* entry = FindEntry(layer)) entry->hidden = hidden;
}

OrvaniteLayerRef OrvaniteScenePlayer::CloneLayer(const OrvaniteLayerRef& source, std::string_view name) {
    return OrvaniteLayerRef::Instantiate(OrvaniteLayerRef(source.Shared(), this), true, name);
}

void OrvaniteScenePlayer::ApplyLayerPose(const OrvaniteLayerRef& layer, std::string_view name, bool withFrame,
                                         float frame) {
    Orvanite::Layer* held = layer.Get();
    if (held == nullptr) return;
    const int32_t previous = held->GetCurrentAnimationIndex();
    const float previousFrame = held->GetFrame();
    const int32_t wanted = held->GetAnimationIndex(name);
    if (wanted >= 0) held->SetAnimationIndex(static_cast<uint32_t>(wanted));
    if (withFrame) held->SetFrame(frame);
    held->Update(0.0f);
    if (previous >= 0) held->SetAnimationIndex(static_cast<uint32_t>(previous));
    held->SetFrame(previousFrame);
}

void OrvaniteScenePlayer::RewindAnimations() {
    if (scene_ == nullptr) return;
    for (const auto& layer : scene_->GetLayers()) {
        if (layer->GetCurrentAnimationIndex() >= 0) layer->SetFrame(0.0f);
    }
}

void OrvaniteScenePlayer::FinishAnimationsExcept(std::string_view name) {
    if (scene_ == nullptr) return;
    for (const auto& layer : scene_->GetLayers()) {
        if (layer->GetCurrentAnimationIndex() < 0) continue;
        const std::string_view current = layer->GetCurrentAnimationName();
        if (!name.empty() && current == name) continue;
        layer->SetFrame(std::round(layer->GetAnimationDuration(current) / kFrameSeconds));
    }
}

void OrvaniteScenePlayer::SetFollowCast(Orvanite::Cast* cast, bool mirror, OrvaniteScenePlayer* parent) {
    followCast_ = cast;
    followMirror_ = mirror;
    parent_ = parent;
}

void OrvaniteScenePlayer::KeepLayerStates() {
    keptStates_.clear();
    if (scene_ == nullptr) return;
    keptStates_.reserve(scene_->GetLayers().size());
    // Room in the table for every layer, so that a replay that looks its layers up adds none.
    layers_.reserve(scene_->GetLayers().size());
    for (const auto& layer : scene_->GetLayers()) keptStates_.push_back({layer.get(), layer->Clone()});
}

void OrvaniteScenePlayer::RestoreLayerStates() {
    if (scene_ == nullptr) return;
    for (const auto& layer : scene_->GetLayers()) {
        const auto kept = std::find_if(keptStates_.begin(), keptStates_.end(),
                                       [&](const KeptState& k) { return k.layer == layer.get(); });
        if (kept != keptStates_.end()) layer->CopyStateFrom(*kept->state);
    }
}

void OrvaniteScenePlayer::SetSceneOffset(const float value[3]) { std::copy(value, value + 3, sceneOffset_); }
