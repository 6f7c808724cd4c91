#include "engine/devtools/anim/asm_editor.h"

#include <memory>

#include "engine/anim/resource/res_animation_pxd.h"
#include "engine/anim/resource/res_animator.h"
#include "engine/anim/resource/res_skeleton_pxd.h"
#include "engine/devtools/anim/animator_edit_model.h"
#include "engine/devtools/anim/asm_viewer_context.h"
#include "engine/devtools/live_link/byte_stream.h"
#include "engine/resource/reload/reloader_access.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::anim {

namespace {

constexpr const char* kModelClassName = "ResModel";
constexpr const char* kAnimationExtension = "anm.pxd";

const fnd::ResourceTypeInfo* ModelType() {
    const fnd::ResourceTypeRegistry* registry = fnd::ResourceTypeRegistry::GetInstance();
    return registry != nullptr ? registry->FindTypeByName(kModelClassName) : nullptr;
}

std::string AnimationExtension() {
    const fnd::ResourceTypeRegistry* registry = fnd::ResourceTypeRegistry::GetInstance();
    const char* extension = registry != nullptr ? registry->FindExtensionOfType(ResAnimationPxd::GetTypeInfo()) : nullptr;
    return extension != nullptr ? extension : kAnimationExtension;
}

// Paths from the editor stay inside the resource roots: relative, no parent folder, no
// scheme or drive, no control character.
bool IsConfined(const std::string& path) {
    std::string confined;
    return fnd::ConfinePath(path, "", &confined);
}

}  // namespace

std::string GetPathDirectory(const std::string& path) {
    const std::string::size_type last = path.find_last_of("/\\:");
    return last == std::string::npos ? std::string() : path.substr(0, last);
}

AsmEditor::AsmEditor(qel::fnd::IAllocator* allocator)
    : LiveLinkEndpoint(allocator, kChannel),
      context_(static_cast<AsmViewerContext*>(dev::FindViewerContext(&AsmViewerContext::ClassRecord))),
      allocator_(allocator) {
    if (context_ != nullptr) context_->AddRef();
}

AsmEditor::~AsmEditor() {
    if (context_ != nullptr) context_->Release();
}

void AsmEditor::Update() {
    const uint8_t connected = IsConnected() ? 1 : 0;
    if (connected != connected_) {
        connected_ = connected;
        if (connected == 0 && context_ != nullptr) context_->SetAnimator(nullptr);
    }
    fnd::ByteStream message;
    while (ReceiveMessage(&message)) HandleMessage(&message);
}

void AsmEditor::HandleMessage(fnd::ByteStream* message) {
    uint32_t command = 0;
    if (context_ == nullptr || !message->ReadU32(&command)) return;
    std::string name;
    switch (command) {
        case kLoadPreview:
            LoadPreview(message);
            break;
        case kPlayClip:
            if (message->ReadCString(&name)) context_->NotifyPlayClip(name);
            break;
        case kChangeState:
            if (message->ReadCString(&name)) context_->NotifyChangeState(name);
            break;
        case kSetVariable: {
            float value = 0.0f;
            if (message->ReadCString(&name) && message->ReadF32(&value) && context_->GetAnimator() != nullptr) {
                context_->GetAnimator()->SetVariable(name, value);
            }
            break;
        }
        case kResetLayer:
            if (message->ReadCString(&name)) context_->NotifyResetLayer(name);
            break;
        case kJumpToState:
            if (message->ReadCString(&name)) context_->NotifyJumpToState(name);
            break;
        default:
            break;  // read and dropped
    }
}

fnd::ManagedResource* AsmEditor::Load(const std::string& path, const fnd::ResourceTypeInfo* type) const {
    if (type == nullptr || !IsConfined(path)) return nullptr;
    if (loader_) return loader_(path, type);
    fnd::ResourceManager* manager = fnd::ResourceManager::GetInstance();
    return manager != nullptr ? manager->LoadResource(allocator_, path.c_str(), type) : nullptr;
}

void AsmEditor::LoadPreview(fnd::ByteStream* message) {
    context_->SetAnimator(nullptr);
    if (collect_) {
        collect_();
    } else if (fnd::ResourceManager* manager = fnd::ResourceManager::GetInstance()) {
        manager->CollectGarbage();
    }
    std::string animatorPath;
    std::string skeletonPath;
    std::string modelPath;
    if (!message->ReadCString(&animatorPath) || !message->ReadCString(&skeletonPath) ||
        !message->ReadCString(&modelPath)) {
        return;
    }
    auto* model = new (allocator_) AnimatorEditModel(allocator_);
    model->AddRef();
    const std::string directory = GetPathDirectory(animatorPath);
    model->SetDirectory(directory);
    // Each loaded resource comes with one reference for us; the item takes its own.
    const auto hold = [](HeldResource* held, fnd::ManagedResource* resource) {
        held->Set(resource);
        if (resource != nullptr) resource->Release();
    };
    auto modelItem = std::make_shared<AnimatorModelItem>(modelPath);
    hold(&modelItem->model, Load(modelPath, ModelType()));
    hold(&modelItem->skeleton, Load(skeletonPath, ResSkeletonPxd::GetTypeInfo()));
    model->SetModel(modelItem);
    auto animatorItem = std::make_shared<AnimatorStateMachineItem>(animatorPath);
    hold(&animatorItem->animator, Load(animatorPath, ResAnimator::GetTypeInfo()));
    model->SetBinding(animatorItem);
    if (const ResAnimator* animator = animatorItem->GetAnimator()) {
        const std::string prefix = directory.empty() ? std::string() : directory + "/";
        for (int32_t i = 0; i < animator->GetClipCount(); ++i) {
            const AsmClip* clip = animator->GetClip(i);
            const char* name = animator->GetName(clip->name);
            const char* resource = animator->GetName(clip->resourceName);
            auto item = std::make_shared<AnimatorAnimationItem>(name != nullptr ? name : "");
            if (resource != nullptr) {
                hold(&item->animation,
                     Load(prefix + resource + "." + AnimationExtension(), ResAnimationPxd::GetTypeInfo()));
            }
            item->speed = clip->speed;
            model->AddItem(item);
        }
    }
    context_->SetAnimator(model);
    model->Release();
}

}  // namespace rk::anim
