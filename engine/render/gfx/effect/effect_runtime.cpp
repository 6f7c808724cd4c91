#include "engine/render/gfx/effect/effect_runtime.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/effect/effect_image.h"
#include "engine/render/gfx/effect/effect_manager.h"
#include "engine/render/gfx/effect/effect_pass_renderable.h"
#include "engine/render/gfx/effect/res_effect.h"
#include "engine/render/vadrel/frame/visual_model_instance.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/pipeline/main_rendering_pipeline.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/render/gfx/primitive/primitive_draw_context.h"
#include "engine/render/resource/primitive_renderer.h"

namespace rk::eff {
namespace {

// Generations stay clear of the null handle's two values.
constexpr uint32_t kLastSlotGeneration = EffectHandle::kNullGeneration - 1;
constexpr uint32_t kTransparentPass = 2;
constexpr uint32_t kOpaquePass = 0;
constexpr uint32_t kLowResPass = 1;
// Four corners per sprite and 16-bit indices: at most this many sprites per draw.
constexpr size_t kSpritesPerDraw = 4096;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr const char* kRenderableName = "Effect";
// No render job draws list 0.
constexpr uint32_t kFirstDrawnList = 1;

uint32_t NextSlotGeneration(uint32_t generation) { return generation >= kLastSlotGeneration ? 0 : generation + 1; }

bool IsRelocatedImage(const void* data) {
    return data != nullptr && ReadImageValue<uint8_t>(static_cast<const uint8_t*>(data), EffectImageLayout::kRelocatedByte) == 1;
}

float ViewDepth(const qel::math::Matrix44& view, const ParticleSprite& sprite) {
    return sprite.center[0] * view.m[0][2] + sprite.center[1] * view.m[1][2] + sprite.center[2] * view.m[2][2] + view.m[3][2];
}

// Far ones first, so that nearer particles blend over them; equal depths keep their order.
void SortBackToFront(const qel::math::Matrix44& view, std::vector<ParticleSprite>* sprites) {
    std::stable_sort(sprites->begin(), sprites->end(), [&view](const ParticleSprite& a, const ParticleSprite& b) {
        return ViewDepth(view, a) < ViewDepth(view, b);
    });
}

// The corners of camera-facing quads: the view's first two columns are the camera's right
// and up in the world.
void BuildSpriteQuads(const qel::math::Matrix44& view, const ParticleSprite* sprites, size_t count,
                      std::vector<vadrel::PrimitiveVertex>* vertices, std::vector<uint16_t>* indices) {
    const float right[3] = {view.m[0][0], view.m[1][0], view.m[2][0]};
    const float up[3] = {view.m[0][1], view.m[1][1], view.m[2][1]};
    vertices->clear();
    indices->clear();
    constexpr float kCornerX[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    constexpr float kCornerY[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < count; ++i) {
        const ParticleSprite& s = sprites[i];
        const float c = std::cos(s.angle) * s.halfSize;
        const float n = std::sin(s.angle) * s.halfSize;
        const auto first = static_cast<uint16_t>(vertices->size());
        for (int k = 0; k < 4; ++k) {
            const float x = kCornerX[k] * c - kCornerY[k] * n;
            const float y = kCornerX[k] * n + kCornerY[k] * c;
            vadrel::PrimitiveVertex v{};
            for (int a = 0; a < 3; ++a) v.position[a] = s.center[a] + right[a] * x + up[a] * y;
            v.color = s.color;
            vertices->push_back(v);
        }
        for (const uint16_t corner : {0, 1, 2, 0, 2, 3}) indices->push_back(static_cast<uint16_t>(first + corner));
    }
}

}  // namespace

EffectRuntime::EffectRuntime() {
    layerScales_.fill(1.0f);
    for (uint32_t list = 0; list < kRenderListCount; ++list) {
        static_assert(sizeof(EffectPassRenderable) <= kRenderableSize);
        auto* renderable = new (renderableStorage_[list].bytes) EffectPassRenderable(this, list);
        renderable->SetListIndex(static_cast<uint8_t>(list));
        renderable->SetName(kRenderableName);
        renderables_[list] = renderable;
    }
}

EffectRuntime::~EffectRuntime() {
    Shutdown(0);
    for (EffectPassRenderable* renderable : renderables_) renderable->~EffectPassRenderable();
}

// A stopped effect with nothing left to show gives its slot up at once; the effect itself
// waits in the retired list.
EffectRuntime::Entry* EffectRuntime::TakeEntry() {
    for (const std::unique_ptr<Entry>& entry : entries_) {
        if (entry->instance == nullptr) return entry.get();
        if (entry->instance->IsStopped() && entry->instance->IsFinished()) {
            retired_.push_back(std::move(entry->instance));
            entry->slot.instance = nullptr;
            return entry.get();
        }
    }
    entries_.push_back(std::make_unique<Entry>());
    entries_.back()->slot.systemEnabled = &enabled_;
    return entries_.back().get();
}

uint32_t EffectRuntime::SelectDrawPass(const EffectInstance& instance, uint32_t userValue) {
    if (userValue < kDrawPassCount) return userValue;
    const uint32_t mode = instance.GetDrawMode();
    uint32_t pass = mode + 1;
    if (mode == 0) pass = instance.GetOpaqueWord() != 0 ? kOpaquePass : kLowResPass;
    if (mode == 1) pass = instance.GetOpaqueWord() != 0 ? kOpaquePass : kTransparentPass;
    return pass < kDrawPassCount ? pass : kTransparentPass;
}

uint32_t EffectRuntime::SelectRenderList(uint32_t drawGroup, uint32_t pass) {
    if (drawGroup >= kFirstDrawnList && drawGroup < kRenderListCount) return drawGroup;
    return kEffectDrawPassTable[pass < kDrawPassCount ? pass : kTransparentPass].group;
}

EffectCreateInfo MakeEffectCreateInfo(const ResEffect* resource, const vadrel::VisualModelInstance* instance) {
    EffectCreateInfo info;
    info.resource = resource;
    if (instance == nullptr) return info;
    info.modelInstance = instance;
    info.modelData = instance->GetFirstMaterialProgramData();
    info.modelValue = instance->GetSkinNodeCount();
    return info;
}

void EffectRuntime::CreateInstance(EffectHandle* out, const void* effectData, const EffectCreateInfo& info,
                                   uint32_t /*reserved0*/, uint32_t userValue, uint32_t /*reserved1*/) {
    if (out == nullptr) return;
    if (enabled_ == 0 || !IsRelocatedImage(effectData)) {
        out->MakeNull();
        return;
    }
    std::lock_guard guard(entriesLock_);
    Entry* entry = TakeEntry();
    const char* name = info.resource != nullptr ? info.resource->GetName() : nullptr;
    entry->instance = std::make_unique<EffectInstance>(name != nullptr ? std::string(name) : std::string(),
                                                       static_cast<const uint8_t*>(effectData), seedCounter_++);
    entry->pass = SelectDrawPass(*entry->instance, userValue);
    entry->slot.generation = NextSlotGeneration(entry->slot.generation);
    entry->slot.instance = entry->instance.get();
    ++createdCount_;
    lastUserValue_ = userValue;
    lastCreateInfo_ = info;
    *out = EffectHandle(entry->slot.generation, &entry->slot);
}

// Only here, on the game's thread between frames' jobs, are effects deleted: a handle's
// generation moves on first, so it never reaches a deleted effect.
void EffectRuntime::EndFinishedEffects() {
    std::lock_guard guard(entriesLock_);
    retired_.clear();
    for (const std::unique_ptr<Entry>& entry : entries_) {
        if (entry->instance == nullptr || !entry->instance->IsFinished()) continue;
        entry->slot.generation = NextSlotGeneration(entry->slot.generation);
        entry->slot.instance = nullptr;
        entry->instance.reset();
    }
}

// The process jobs hand every effect the step's time; a paused runtime's effects take none
// of it, and each effect takes its layer's share.
void EffectRuntime::BeginProcess(float /*deltaTime*/, uint32_t /*stepWord*/, uint32_t /*mode*/) {
    EndFinishedEffects();
    processQueue_.Reset();
    if (enabled_ == 0) return;
    std::lock_guard guard(entriesLock_);
    for (const std::unique_ptr<Entry>& entry : entries_) {
        if (entry->instance == nullptr) continue;
        const uint32_t layer = entry->instance->GetLayer();
        const float layerScale = layer < kLayerCount ? layerScales_[layer] : 1.0f;
        entry->instance->SetStepTimeScale(paused_ ? 0.0f : layerScale);
        processQueue_.Push(entry->instance.get());
    }
}

void EffectRuntime::AfterProcess() {}

void EffectRuntime::CommitFrameParameters() { committed_ = pending_; }

void EffectRuntime::BeginUpdate() {
    readyForPrepare_.store(false, std::memory_order_release);
    processQueue_.Reset();
    serialQueue_.Reset();
    if (enabled_ == 0) return;
    std::lock_guard guard(entriesLock_);
    for (const std::unique_ptr<Entry>& entry : entries_) {
        if (entry->instance != nullptr) processQueue_.Push(entry->instance.get());
    }
}

void EffectRuntime::UpdateStageA() {}

void EffectRuntime::UpdateStageB(uint32_t /*mode*/) { readyForPrepare_.store(true, std::memory_order_release); }

void EffectRuntime::PrepareRender(const EffectRenderContext& /*context*/) {
    prepareQueue_.Reset();
    if (enabled_ == 0) return;
    std::lock_guard guard(entriesLock_);
    for (const std::unique_ptr<Entry>& entry : entries_) {
        if (entry->instance != nullptr) prepareQueue_.Push(entry->instance.get());
    }
}

void EffectRuntime::PrepareRenderMesh(const EffectRenderContext& /*context*/) {}

void EffectRuntime::FinishFrame() {
    std::array<std::vector<ParticleSprite>, kRenderListCount> frame;
    std::unique_lock entries(entriesLock_);
    for (const std::unique_ptr<Entry>& entry : entries_) {
        if (entry->instance == nullptr) continue;
        const std::vector<ParticleSprite>& sprites = entry->instance->GetSprites();
        std::vector<ParticleSprite>& list = frame[SelectRenderList(entry->instance->GetDrawGroup(), entry->pass)];
        list.insert(list.end(), sprites.begin(), sprites.end());
    }
    entries.unlock();
    std::lock_guard guard(publishLock_);
    for (uint32_t list = 0; list < kRenderListCount; ++list) {
        const ListCamera& own = listCameras_[list];
        SortBackToFront(own.set ? own.view : committed_.views[0].view, &frame[list]);
    }
    published_ = std::move(frame);
}

void EffectRuntime::Render(const EffectRenderContext& /*context*/) {
    ++renderCount_;
    if (enabled_ != 0) RegisterRenderables();
}

// Only a list with sprites to draw holds the runtime's renderable: a frame without effects
// draws as it would without the effect system.
void EffectRuntime::RegisterRenderables() {
    gfnd::GraphicsContext* graphics = gfnd::GraphicsContext::GetInstance();
    if (graphics == nullptr) return;
    std::array<bool, kRenderListCount> shown{};
    {
        std::lock_guard guard(publishLock_);
        for (uint32_t list = 0; list < kRenderListCount; ++list) shown[list] = !published_[list].empty();
    }
    for (uint32_t list = kFirstDrawnList; list < kRenderListCount; ++list) {
        EffectPassRenderable* renderable = renderables_[list];
        const bool listed = renderable->GetGroup() != nullptr;
        if (shown[list] && !listed) {
            (void)graphics->AddRenderable(renderable);
        } else if (!shown[list] && listed) {
            renderable->Detach();
        } else if (shown[list] && placed_[list]) {
            // Put in again, the newest of its key runs first among them: right after what
            // its particles belong to, under what came later at the same key (a pop-up
            // over it).
            renderable->Detach();
            (void)graphics->AddRenderable(renderable);
        }
    }
}

void EffectRuntime::DetachRenderables() {
    for (EffectPassRenderable* renderable : renderables_) renderable->Detach();
}

// The programs given, or else those of the graphics object's main pipeline (made with the
// device, which may come after the runtime).
const vadrel::PrimitivePrograms* EffectRuntime::ProgramsForDraw() const {
    if (programs_ != nullptr) return programs_;
    const gfx::Graphics* graphics = gfx::Graphics::GetInstance();
    const gfx::RenderingEngine* engine = graphics != nullptr ? graphics->GetRenderingEngine() : nullptr;
    const gfx::MainRenderingPipeline* pipeline = engine != nullptr ? engine->GetMainPipeline() : nullptr;
    return pipeline != nullptr ? pipeline->GetPrimitivePrograms() : nullptr;
}

void EffectRuntime::DrawList(uint32_t list, void* renderingContext, const qel::math::Matrix44& view,
                             const qel::math::Matrix44& projection) {
    if (list >= kRenderListCount) return;
    drawn_[list] = 0;
    const vadrel::PrimitivePrograms* programs = ProgramsForDraw();
    if (programs == nullptr || renderingContext == nullptr) return;
    std::lock_guard guard(publishLock_);
    const std::vector<ParticleSprite>& sprites = published_[list];
    if (sprites.empty()) return;
    const ListCamera& own = listCameras_[list];
    const qel::math::Matrix44& drawView = own.set ? own.view : view;
    const qel::math::Matrix44& drawProjection = own.set ? own.projection : projection;
    gfx::PrimitiveDrawContext draw;
    draw.Initialize(nullptr, programs);
    draw.Begin(renderingContext, drawView, drawProjection);
    std::vector<vadrel::PrimitiveVertex> vertices;
    std::vector<uint16_t> indices;
    const qel::math::Matrix44 identity = qel::math::IdentityMatrix();
    for (size_t first = 0; first < sprites.size(); first += kSpritesPerDraw) {
        const size_t count = std::min(kSpritesPerDraw, sprites.size() - first);
        BuildSpriteQuads(drawView, sprites.data() + first, count, &vertices, &indices);
        if (draw.DrawIndexed(vadrel::kTopologyTriangleList, identity, static_cast<uint32_t>(indices.size()),
                             static_cast<uint32_t>(vertices.size()), indices.data(), vertices.data(), kWhite)) {
            drawn_[list] += static_cast<uint32_t>(count);
        }
    }
    draw.End();
}

void EffectRuntime::SetListCamera(uint32_t list, const qel::math::Matrix44& view,
                                  const qel::math::Matrix44& projection) {
    if (list >= kRenderListCount) return;
    std::lock_guard guard(publishLock_);
    listCameras_[list] = {true, view, projection};
}

void EffectRuntime::ClearListCamera(uint32_t list) {
    if (list >= kRenderListCount) return;
    std::lock_guard guard(publishLock_);
    listCameras_[list] = {};
}

bool EffectRuntime::GetListCamera(uint32_t list, qel::math::Matrix44* view, qel::math::Matrix44* projection) const {
    if (list >= kRenderListCount) return false;
    std::lock_guard guard(publishLock_);
    const ListCamera& own = listCameras_[list];
    if (!own.set) return false;
    if (view != nullptr) *view = own.view;
    if (projection != nullptr) *projection = own.projection;
    return true;
}

void EffectRuntime::SetListSortKey(uint32_t list, uint8_t key) {
    if (list >= kRenderListCount || renderables_[list] == nullptr) return;
    placed_[list] = true;
    EffectPassRenderable* renderable = renderables_[list];
    if (renderable->GetSortKey() == key) return;
    renderable->SetSortKey(key);
    // A listed renderable keeps the place of the key it was put in with: put it in again.
    gfnd::GraphicsContext* graphics = gfnd::GraphicsContext::GetInstance();
    if (renderable->GetGroup() != nullptr && graphics != nullptr) {
        renderable->Detach();
        (void)graphics->AddRenderable(renderable);
    }
}

uint8_t EffectRuntime::GetListSortKey(uint32_t list) const {
    return list < kRenderListCount && renderables_[list] != nullptr ? renderables_[list]->GetSortKey() : 0;
}

bool EffectRuntime::HasListCamera(uint32_t list) const {
    if (list >= kRenderListCount) return false;
    std::lock_guard guard(publishLock_);
    return listCameras_[list].set;
}

void EffectRuntime::SetView(uint32_t viewIndex, const qel::math::Matrix44& view, const qel::math::Matrix44& projection,
                            float nearDistance, float farDistance) {
    if (viewIndex >= EffectFrameParameters::kViewCount) return;
    pending_.views[viewIndex] = {view, projection, nearDistance, farDistance};
}

void EffectRuntime::Pause() {
    paused_ = true;
    ++pauseChanges_;
}

void EffectRuntime::Resume() {
    paused_ = false;
    ++pauseChanges_;
}

void EffectRuntime::SetFrameParameters(const EffectFrameParameters& parameters) { pending_ = parameters; }

void EffectRuntime::SetLayerTimeScales(const float* scales, uint32_t count) {
    layerScales_.fill(1.0f);
    if (scales == nullptr) return;
    for (uint32_t i = 0; i < count && i < kLayerCount; ++i) layerScales_[i] = std::isfinite(scales[i]) && scales[i] >= 0.0f ? scales[i] : 0.0f;
}

void EffectRuntime::Shutdown(uint32_t /*mode*/) {
    enabled_ = 0;
    DetachRenderables();
    processQueue_.Reset();
    serialQueue_.Reset();
    prepareQueue_.Reset();
    {
        std::lock_guard guard(publishLock_);
        for (std::vector<ParticleSprite>& sprites : published_) sprites.clear();
    }
    std::lock_guard guard(entriesLock_);
    retired_.clear();
    for (const std::unique_ptr<Entry>& entry : entries_) {
        entry->slot.instance = nullptr;
        entry->instance.reset();
    }
}

uint32_t EffectRuntime::GetRunningCount() const {
    std::lock_guard guard(entriesLock_);
    uint32_t count = 0;
    for (const std::unique_ptr<Entry>& entry : entries_) {
        if (entry->instance != nullptr && !entry->instance->IsStopped()) ++count;
    }
    return count;
}

uint32_t EffectRuntime::GetLiveCount() const {
    std::lock_guard guard(entriesLock_);
    uint32_t count = 0;
    for (const std::unique_ptr<Entry>& entry : entries_) {
        if (entry->instance != nullptr) ++count;
    }
    return count;
}

bool EffectRuntime::IsListShown(uint32_t list) const {
    return list < kRenderListCount && renderables_[list]->GetGroup() != nullptr;
}

size_t EffectRuntime::GetPublishedSpriteCount(uint32_t list) const {
    if (list >= kRenderListCount) return 0;
    std::lock_guard guard(publishLock_);
    return published_[list].size();
}

}  // namespace rk::eff
