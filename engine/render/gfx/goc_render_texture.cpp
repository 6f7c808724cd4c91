#include "engine/render/gfx/goc_render_texture.h"

#include <algorithm>

#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"

namespace rk::gfx {

const game::GOComponentClass* GOCRenderTexture::GetStaticClass() {
    static const game::GOComponentClass record("GOCRenderTexture", &kClassNode, nullptr, &kFamily,
                                               sizeof(GOCRenderTexture), &GOCRenderTexture::Create, 16, nullptr);
    return &record;
}

game::GOComponent* GOCRenderTexture::Create(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) GOCRenderTexture(allocator) : nullptr;
}

GOCRenderTexture::GOCRenderTexture(qel::fnd::IAllocator* allocator) : game::GOComponent(allocator) {
    SetClassRecord(GetStaticClass());
    SetFlags(kEventSubscription);
    viewInfo_.SetDefaults();
}

GOCRenderTexture::~GOCRenderTexture() {
    Detach();
    platform::gpu::ReleaseObject(colorTexture_);
}

void GOCRenderTexture::SetClearColor(const float color[4]) { std::copy(color, color + 4, clearColor_); }

void GOCRenderTexture::SetLight(const float direction[4], const float color[4]) {
    std::copy(direction, direction + 4, lightDirection_);
    std::copy(color, color + 4, lightColor_);
}

void GOCRenderTexture::OnGOCEvent(uint32_t event, game::GameObject* object, void* argument) {
    (void)object;
    (void)argument;
    if (event == kEventAttached) {
        Attach();
    } else if (event == kEventDetached) {
        Detach();
    }
}

uint32_t GOCRenderTexture::GetTargetFormats(vadrel::ColorTargetFormat (&out)[kGeometryTargetCount]) const {
    if ((viewFlags_ & kGeometryBufferLayout) == 0) {
        out[0] = {kPlainColorFormat, 1};
        return 1;
    }
    // The same formats as the main view's geometry-buffer targets, so the view can be
    // shaded by the same deferred passes.
    for (uint32_t i = 0; i < kGeometryTargetCount; ++i) {
        const uint32_t slot = vadrel::RenderTargetTable::kGeometryTargetFirst + i;
        out[i] = {vadrel::RenderTargetTable::GetColorRecord(slot).format, 1};
    }
    return kGeometryTargetCount;
}

vadrel::CustomViewRendererDesc GOCRenderTexture::MakeViewDescription(
    const vadrel::ColorTargetFormat (&formats)[kGeometryTargetCount], uint32_t count) const {
    vadrel::CustomViewRendererDesc desc;
    desc.width = static_cast<uint32_t>(std::max(width_, 0.0f));
    desc.height = static_cast<uint32_t>(std::max(height_, 0.0f));
    desc.flags = viewFlags_;
    desc.colorTargetCount = count;
    desc.formats = formats;
    desc.viewName = name_.empty() ? nullptr : name_.c_str();
    desc.sceneName = desc.viewName;
    return desc;
}

void GOCRenderTexture::Attach() {
    if (view_ != nullptr) return;
    Graphics* graphics = Graphics::GetInstance();
    engine_ = graphics != nullptr ? graphics->GetRenderingEngine() : nullptr;
    if (engine_ == nullptr) return;
    // Views are ended by their scene's name: a second view of a name in use would share
    // the first one's scene, and ending either would end the other.
    if (!name_.empty() && engine_->GetRenderManager().FindViewRenderer(name_.c_str()) != nullptr) {
        engine_ = nullptr;
        return;
    }
    vadrel::ColorTargetFormat formats[kGeometryTargetCount];
    const uint32_t count = GetTargetFormats(formats);
    view_ = engine_->CreateView(MakeViewDescription(formats, count));
    if (view_ == nullptr) return;
    const vadrel::NameSymbolEntry* scene = view_->GetSceneName();
    sceneName_ = scene != nullptr && scene->GetText() != nullptr ? scene->GetText() : "";
    ApplyCamera();
    ApplyLight();
}

void GOCRenderTexture::Detach() {
    if (view_ == nullptr) return;
    vadrel::CustomViewRendererDesc desc;
    desc.sceneName = sceneName_.c_str();
    // The render manager's list holds the view; taking it off the list destroys it.
    engine_->DestroyView(desc);
    view_ = nullptr;
    engine_ = nullptr;
    sceneName_.clear();
}

void GOCRenderTexture::ApplyCamera() {
    view_->SetCamera(&viewInfo_.view.m[0][0], &viewInfo_.projection.m[0][0]);
}

void GOCRenderTexture::ApplyLight() const {
    vadrel::RenderScene* scene = view_->GetScene();
    auto* light = scene != nullptr ? scene->Find<vadrel::SCGlobalLight>() : nullptr;
    // A scene without a directional light keeps its lighting as it is.
    if (light == nullptr) return;
    const vadrel::Float4 direction{lightDirection_[0], lightDirection_[1], lightDirection_[2], lightDirection_[3]};
    const vadrel::Float4 color{lightColor_[0], lightColor_[1], lightColor_[2], lightColor_[3]};
    light->SetDirectionAndColor(direction, color);
}

bool GOCRenderTexture::SetViewParameters(const gfnd::RenderViewInfo& info) {
    if (view_ == nullptr) return false;
    viewInfo_ = info;
    ApplyCamera();
    const uint32_t width = static_cast<uint32_t>(std::max(info.viewport[2], 0.0f));
    const uint32_t height = static_cast<uint32_t>(std::max(info.viewport[3], 0.0f));
    view_->SetViewSize(width, height);
    return true;
}

void GOCRenderTexture::RequestRedraw() {
    // A view that has drawn as often as it was allowed draws once more; one that still
    // draws needs nothing.
    if (view_ == nullptr || view_->IsActive()) return;
    view_->SetRenderLimit(view_->GetRenderCount() + 1);
}

}  // namespace rk::gfx
