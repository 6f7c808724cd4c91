#include "engine/devtools/anim/asm_editor.h"

#include <memory>
#include <set>

#include "engine/anim/resource/res_animation_pxd.h"
#include "engine/anim/resource/res_animator.h"
#include "engine/anim/resource/res_skeleton_pxd.h"
#include "engine/devtools/anim/animator_edit_model.h"
#include "engine/devtools/anim/asm_viewer_context.h"
#include "engine/devtools/live_link/byte_stream.h"
#include "engine/resource/dev/resource_dependency_loader.h"
#include "engine/resource/reload/reloader_access.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::anim {

namespace {

constexpr const char* kModelClassName = "ResModel";
// A model naming itself among its dependencies, however deep, loads only once.
constexpr size_t kMaxDependencies = 256;

const fnd::ResourceTypeInfo* RegisteredModelType() {
    const fnd::ResourceTypeRegistry* registry = fnd::ResourceTypeRegistry::GetInstance();
    return registry != nullptr ? registry->FindTypeByName(kModelClassName) : nullptr;
}

std::string JoinPath(const std::string& directory, const std::string& name) {
    return directory.empty() ? name : directory + "/" + name;
}

// Paths from the editor stay inside the resource roots: relative, no parent folder, no
// scheme or drive, no control character.
bool IsConfined(const std::string& path) {
    std::string confined;
    return fnd::ConfinePath(path, "", &confined);
}

}  // namespace

const char* GetResourceExtension(const fnd::ResourceTypeInfo* type) {
    const fnd::ResourceTypeRegistry* registry = fnd::ResourceTypeRegistry::GetInstance();
    if (const char* extension = registry != nullptr ? registry->FindExtensionOfType(type) : nullptr) return extension;
    if (type == ResAnimator::GetTypeInfo()) return "asm";
    if (type == ResAnimationPxd::GetTypeInfo()) return "anm.pxd";
    if (type == ResSkeletonPxd::GetTypeInfo()) return "skl.pxd";
    return nullptr;
}

// Loads every file the model names from the state machine's folder, and what those name
// in turn, each once.
class AsmEditor::DependencyLoader final : public fnd::ResourceDependencyLoader {
public:
    DependencyLoader(const AsmEditor* editor, std::string directory, AnimatorModelItem* item)
        : editor_(editor), directory_(std::move(directory)), item_(item) {}

    void LoadDependency(qel::fnd::IAllocator* allocator, const char* name, const fnd::ResourceTypeInfo* type) override {
        (void)allocator;
        const char* extension = GetResourceExtension(type);
        if (name == nullptr || extension == nullptr || item_->dependencies.size() >= kMaxDependencies) return;
        const std::string path = JoinPath(directory_, std::string(name) + "." + extension);
        if (!loaded_.insert(path).second) return;
        fnd::ManagedResource* resource = editor_->Load(path, type);
        if (resource == nullptr) return;
        item_->dependencies.push_back(std::make_unique<HeldResource>());
        item_->dependencies.back()->Set(resource);
        resource->Release();
        if (auto* source = dynamic_cast<fnd::ResourceDependencySource*>(resource)) source->LoadDependencies(this);
    }

private:
    const AsmEditor* editor_;
    std::string directory_;
    AnimatorModelItem* item_;
    std::set<std::string> loaded_;
};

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
    // A message cut short leaves the preview as it was.
    std::string animatorPath;
    std::string skeletonPath;
    std::string modelPath;
    if (!message->ReadCString(&animatorPath) || !message->ReadCString(&skeletonPath) ||
        !message->ReadCString(&modelPath)) {
        return;
    }
    context_->SetAnimator(nullptr);
    if (collect_) {
        collect_();
    } else if (fnd::ResourceManager* manager = fnd::ResourceManager::GetInstance()) {
        manager->CollectGarbage();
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
    hold(&modelItem->model, Load(modelPath, modelType_ != nullptr ? modelType_ : RegisteredModelType()));
    if (auto* source = dynamic_cast<fnd::ResourceDependencySource*>(modelItem->model.Get())) {
        DependencyLoader dependencies(this, directory, modelItem.get());
        source->LoadDependencies(&dependencies);
    }
    hold(&modelItem->skeleton, Load(skeletonPath, ResSkeletonPxd::GetTypeInfo()));
    model->SetModel(modelItem);
    auto animatorItem = std::make_shared<AnimatorStateMachineItem>(animatorPath);
    hold(&animatorItem->animator, Load(animatorPath, ResAnimator::GetTypeInfo()));
    model->SetBinding(animatorItem);
    if (const ResAnimator* animator = animatorItem->GetAnimator()) {
        const char* extension = GetResourceExtension(ResAnimationPxd::GetTypeInfo());
        for (int32_t i = 0; i < animator->GetClipCount(); ++i) {
            const AsmClip* clip = animator->GetClip(i);
            const char* name = animator->GetName(clip->name);
            const char* resource = animator->GetName(clip->resourceName);
            auto item = std::make_shared<AnimatorAnimationItem>(name != nullptr ? name : "");
            if (resource != nullptr) {
                hold(&item->animation,
                     Load(JoinPath(directory, std::string(resource) + "." + extension), ResAnimationPxd::GetTypeInfo()));
            }
            item->speed = clip->speed;
            model->AddItem(item);
        }
    }
    context_->SetAnimator(model);
    model->Release();
}

}  // namespace rk::anim
