#include "engine/render/vadrel/frame/view_renderer.h"

#include <algorithm>

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/scene/render_scene.h"

namespace rk::vadrel {
namespace {

// Pause flag bit that holds the camera history still.
constexpr uint32_t kPauseCameraHistory = 0x2;

FxParameterStack* StackOf(RenderManagerBase* manager) {
    RenderBufferSet* buffers = manager != nullptr ? manager->GetRenderBuffers() : nullptr;
    return buffers != nullptr ? &buffers->GetFxStack() : nullptr;
}

}  // namespace

ViewRenderer::ViewRenderer(const char* name, RenderManagerBase* manager, uint8_t order)
    : manager_(manager), name_(NameSymbolTable::Intern(name)), order_(order) {
    view_.manager = manager;
    view_.viewName = name_;
    view_.viewRenderer = this;
}

ViewRenderer::~ViewRenderer() {
    if (pipeline_ != nullptr) pipeline_->Release();
    if (sceneName_ != nullptr) sceneName_->Release();
    if (name_ != nullptr) name_->Release();
}

void ViewRenderer::PushParameters(RenderManagerBase* manager) {
    if (FxParameterStack* stack = StackOf(manager)) stack->Push(fx_.get());
}

void ViewRenderer::PopParameters(RenderManagerBase* manager) {
    if (FxParameterStack* stack = StackOf(manager)) stack->Pop();
}

void ViewRenderer::EnsureFxParameters() {
    if (fx_ != nullptr || manager_ == nullptr) return;
    if (FxParameterSetFactory* factory = manager_->GetFxParameterSetFactory()) {
        fx_ = factory->CreateSet(this, fxChangeHandling_);
    }
}

void ViewRenderer::Setup() {
    EnsureFxParameters();
    if (!setUp_) {
        view_.manager = manager_;
        view_.viewRenderer = this;
    }
    if (pipeline_ != nullptr) {
        pipeline_->Initialize();
        SetupPipelineJobs();
        setUp_ = true;
    }
}

void ViewRenderer::SetScene(const char* name) {
    NameSymbolEntry* entry = NameSymbolTable::Intern(name);
    if (sceneName_ != nullptr && manager_ != nullptr) {
        if (RenderScene* old = manager_->FindSceneBySymbol(sceneName_)) old->NotifyViewDetached(name_->GetText());
    }
    if (sceneName_ != nullptr) sceneName_->Release();
    sceneName_ = entry;
    if (RenderScene* scene = GetScene()) scene->NotifyViewAttached(name_->GetText());
}

RenderScene* ViewRenderer::GetScene() const {
    return manager_ != nullptr && sceneName_ != nullptr ? manager_->FindSceneBySymbol(sceneName_) : nullptr;
}

void ViewRenderer::SetRenderingPipeline(RenderingPipeline* pipeline) {
    if (pipeline == nullptr) {
        if (pipeline_ != nullptr) pipeline_->Release();
        pipeline_ = nullptr;
        return;
    }
    pipeline->AddRef();
    if (pipeline_ != nullptr) pipeline_->Release();
    pipeline_ = pipeline;
    pipeline_->Initialize();
    SetupPipelineJobs();
}

void ViewRenderer::SetupPipelineJobs() {
    if (pipeline_ == nullptr) return;
    EnsureFxParameters();
    pipeline_->Initialize();
    PushParameters(manager_);
    PipelineSetupDesc desc;
    desc.device = manager_ != nullptr ? manager_->GetRenderingDevice() : nullptr;
    desc.renderBuffers = manager_ != nullptr ? manager_->GetRenderBuffers() : nullptr;
    desc.pipeline = pipeline_;
    desc.manager = manager_;
    desc.allocator = manager_ != nullptr ? manager_->GetAllocator() : nullptr;
    pipeline_->SetupJobs(desc);
    PopParameters(manager_);
}

void ViewRenderer::ReleasePipelineJobs() {
    if (pipeline_ == nullptr) return;
    pipeline_->ReleaseJobs();
    pipeline_->Shutdown();
}

bool ViewRenderer::BeginFrame() {
    if (pipeline_ == nullptr) return false;
    PushParameters(manager_);
    pipeline_->BeginFrameJobs(view_);
    PopParameters(manager_);
    return true;
}

bool ViewRenderer::BuildFrame(const ViewFrameData& frame) {
    if (!CanRender(frame)) return false;
    active_ = true;
    BeginView(frame);
    return true;
}

void ViewRenderer::BeginView(const ViewFrameData& frame) {
    view_.frame = frame;
    view_.sceneName = sceneName_;
    if (history_.resetPending) {
        history_.framesSinceReset = 0;
        if (cameraIndex_ < frame.cameraCount) {
            const FrameCamera& camera = frame.cameras[cameraIndex_];
            for (uint32_t slot = 0; slot < 2; ++slot) {
                std::copy(camera.view, camera.view + 16, history_.view[slot]);
                std::copy(camera.projection, camera.projection + 16, history_.projection[slot]);
                history_.values[slot][0] = history_.values[slot][1] = 0xFFFFFFFFu;
            }
        }
    }
    view_.fx = fx_.get();
    if (pipeline_ != nullptr) pipeline_->SetupView(view_);
    OnBeginView(frame);
}

void ViewRenderer::FinishViewFrame(const ViewFrameData& frame) {
    if (!active_) return;
    AfterRender(frame);
    active_ = false;
}

void ViewRenderer::AfterRender(const ViewFrameData& frame) {
    history_.resetPending = false;
    const uint32_t pause = manager_ != nullptr ? manager_->GetPauseFlags() : 0;
    if ((pause & kPauseCameraHistory) == 0) {
        ++history_.framesSinceReset;
        if (cameraIndex_ < frame.cameraCount) {
            const FrameCamera& camera = frame.cameras[cameraIndex_];
            const uint8_t slot = history_.currentSlot == 1 ? 1 : 0;
            std::copy(camera.view, camera.view + 16, history_.view[slot]);
            std::copy(camera.projection, camera.projection + 16, history_.projection[slot]);
            history_.values[slot][0] = camera.values[0];
            history_.values[slot][1] = camera.values[1];
            history_.currentSlot ^= 1;
        }
    }
    OnAfterRender(frame);
}

}  // namespace rk::vadrel
