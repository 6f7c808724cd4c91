#include "engine/sound/sound_manager.h"

#include <algorithm>

#include "engine/framework/game/game_manager.h"
#include "engine/sound/res_cue_sheet.h"
#include "engine/sound/sound_backend_kit.h"
#include "engine/sound/sound_system.h"
#include "platform/os/critical_section.h"

namespace rk::snd {
namespace {

const game::GameServiceClass kManagerClass{"SoundManager", &SoundManager::Create, nullptr};
const game::GameServiceClass kManagerKitClass{"SoundManagerKit", &SoundManagerKit::Create, &kManagerClass};

template <class T>
void RemoveSwap(std::vector<T>& items, const T& item) {
    const auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end()) return;
    *found = items.back();
    items.pop_back();
}

}  // namespace

const game::ClassNode SoundManagerObserver::kClassNode{nullptr};
const game::ClassNode SoundManagerObserver::kKitClassNode{&SoundManagerObserver::kClassNode};
const game::ClassNode SoundManager::kClassNode{&game::GameService::kClassNode};

// --- SoundManager ---------------------------------------------------------------------------

SoundManager::SoundManager(qel::fnd::IAllocator* allocator) : game::GameService(allocator) {
    components_.reserve(kComponentRoom);
    handles_.reserve(kHandleRoom);
    observers_.reserve(1);
}

SoundManager::~SoundManager() = default;

const game::GameServiceClass* SoundManager::GetStaticClass() { return &kManagerClass; }

game::GameService* SoundManager::Create(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) SoundManager(allocator) : nullptr;
}

void SoundManager::OnAddedToGame() {
    if (GetManager() != nullptr) GetManager()->AddGameStepListener(this);
}

void SoundManager::OnRemovedFromGame() {
    if (GetManager() != nullptr) GetManager()->RemoveGameStepListener(this);
}

void SoundManager::PostGameStep(game::GameManager* /*manager*/, const game::GameStepContext& context) {
    Step(context.timing.deltaTime);
}

void SoundManager::Step(float seconds) {
    if (SoundSystem* system = SoundSystem::GetInstance()) system->Update(seconds);
    const size_t before = handles_.size();
    std::erase_if(handles_, [](SoundHandle handle) { return SoundBackend::Resolve(handle) == nullptr; });
    if (handles_.size() != before) {
        for (SoundManagerObserver* observer : observers_) observer->OnHandlesDropped(this);
    }
}

SoundHandle SoundManager::Play(uint32_t category, const char* cueName, const SoundPlayParam* param) {
    SoundHandle handle;
    {
        platform::os::ScopedCriticalSection guard(GetLock());
        if (SoundBackend* backend = SoundBackend::GetInstance()) handle = backend->Play(category, cueName, param);
        if (SoundBackend::Resolve(handle) != nullptr) AddHandle(handle);
    }
    return handle;
}

void SoundManager::PauseCategory(uint32_t category, bool pause) {
    platform::os::ScopedCriticalSection guard(GetLock());
    if (SoundBackend* backend = SoundBackend::GetInstance()) backend->PauseCategory(category, pause);
}

void SoundManager::SetCategoryVolume(uint32_t category, float volume) {
    platform::os::ScopedCriticalSection guard(GetLock());
    if (SoundBackend* backend = SoundBackend::GetInstance()) backend->SetCategoryVolume(category, volume);
}

void SoundManager::AddComponent(GOCSound* component) {
    components_.push_back(component);
    for (SoundManagerObserver* observer : observers_) observer->OnComponentAdded(this, component);
}

void SoundManager::RemoveComponent(GOCSound* component) {
    for (SoundManagerObserver* observer : observers_) observer->OnComponentRemoved(this, component);
    RemoveSwap(components_, component);
}

void SoundManager::AddHandle(SoundHandle handle) {
    handles_.push_back(handle);
    for (SoundManagerObserver* observer : observers_) observer->OnHandleAdded(this, handle);
}

void SoundManager::AddObserver(SoundManagerObserver* observer) { observers_.push_back(observer); }

void SoundManager::RemoveObserver(SoundManagerObserver* observer) { RemoveSwap(observers_, observer); }

// --- SoundManagerKit ------------------------------------------------------------------------

SoundManagerKit::SoundManagerKit(qel::fnd::IAllocator* allocator) : SoundManager(allocator), allocator_(allocator) {
    fnd::ResourceManager* resources = fnd::ResourceManager::GetInstance();
    if (resources == nullptr) return;
    resources->AddListener(this, ResCueSheet::GetTypeInfo());
    resources->AddListener(this, ResSoundSettings::GetTypeInfo());
    for (fnd::ManagedResource* settings : resources->GetResourceList(ResSoundSettings::GetTypeInfo())) {
        OnResourceAdded(settings);
    }
    for (fnd::ManagedResource* sheet : resources->GetResourceList(ResCueSheet::GetTypeInfo())) OnResourceAdded(sheet);
}

SoundManagerKit::~SoundManagerKit() {
    if (SoundBackendKit* backend = SoundBackendKit::GetInstance()) backend->StopAll();
    if (fnd::ResourceManager* resources = fnd::ResourceManager::GetInstance()) {
        resources->RemoveListener(this, ResCueSheet::GetTypeInfo());
        resources->RemoveListener(this, ResSoundSettings::GetTypeInfo());
    }
}

const game::GameServiceClass* SoundManagerKit::GetStaticClass() { return &kManagerKitClass; }

game::GameService* SoundManagerKit::Create(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) SoundManagerKit(allocator) : nullptr;
}

template <class Call>
void SoundManagerKit::TellKitObservers(Call&& call) {
    for (SoundManagerObserver* observer : observers_) {
        if (game::IsClassOnChain(observer->GetClass(), &SoundManagerObserver::kKitClassNode)) call(observer);
    }
}

void SoundManagerKit::OnResourceAdded(fnd::ManagedResource* resource) {
    if (resource == nullptr) return;
    if (resource->GetTypeInfo() == ResCueSheet::GetTypeInfo()) {
        auto* sheet = static_cast<ResCueSheet*>(resource);
        cueSheets_.push_back(sheet);
        TellKitObservers([&](SoundManagerObserver* o) { o->OnCueSheetLoaded(this, sheet); });
    } else if (resource->GetTypeInfo() == ResSoundSettings::GetTypeInfo()) {
        settings_ = static_cast<ResSoundSettings*>(resource);
        TellKitObservers([&](SoundManagerObserver* o) { o->OnSettingsLoaded(this, settings_); });
    }
}

void SoundManagerKit::OnResourceRemoved(fnd::ManagedResource* resource) {
    if (resource == nullptr) return;
    if (resource->GetTypeInfo() == ResSoundSettings::GetTypeInfo()) {
        auto* settings = static_cast<ResSoundSettings*>(resource);
        if (settings_ == settings) settings_ = nullptr;
        TellKitObservers([&](SoundManagerObserver* o) { o->OnSettingsUnloaded(this, settings); });
        return;
    }
    if (resource->GetTypeInfo() != ResCueSheet::GetTypeInfo()) return;
    auto* sheet = static_cast<ResCueSheet*>(resource);
    RemoveSwap(cueSheets_, sheet);
    TellKitObservers([&](SoundManagerObserver* o) { o->OnCueSheetUnloaded(this, sheet); });
    bool stopped = false;
    for (SoundHandle handle : handles_) {
        const SoundInstance* instance = SoundBackend::Resolve(handle);
        if (instance != nullptr && sheet->GetKitHandle() != 0 && instance->cueSheet == sheet->GetKitHandle()) {
            handle.Stop();
            stopped = true;
        }
    }
    if (stopped) {
        platform::os::ScopedCriticalSection guard(GetLock());
        if (SoundBackendKit* backend = SoundBackendKit::GetInstance()) backend->ReleaseStoppedSounds();
    }
}

}  // namespace rk::snd
