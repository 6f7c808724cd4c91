#include "src/system/game/game_mode_resource_manager.h"

#include "src/system/game/resident_group_loader.h"

namespace app::game {

// --- Modules ---------------------------------------------------------------------------------

GameModeResourceModule::GameModeResourceModule(qel::fnd::IAllocator* allocator, uint32_t stepCount)
    : ReferencedObject(allocator), stepCount_(stepCount) {
    loader_ = new (allocator) rk::fnd::ResourceLoader(allocator);
    if (loader_ != nullptr) loader_->AddRef();
}

GameModeResourceModule::~GameModeResourceModule() {
    if (loader_ != nullptr) loader_->Release();
}

void GameModeResourceModule::Tick() {
    Update();
    if (step_ < stepCount_ && IsLoaderIdle(loader_) && IsStepReady()) {
        EndStep(step_);
        ++step_;
        if (step_ < stepCount_) BeginStep(step_);
    }
}

bool GameModeResourceModule::IsLoaded() {
    return IsLoaderIdle(loader_) && IsStepReady() && step_ >= stepCount_;
}

void GameModeResourceModule::Cancel() {
    if (loader_ != nullptr) loader_->CancelRequests();
    OnCancel();
    step_ = stepCount_;
}

bool GameModeResourceModule::IsUnloadDone() {
    return IsLoaderIdle(loader_) && IsUnloaded();
}

ResidentGroupLoader* ResidentResourceModule::FindGroups() const {
    const GameModeResourceManager* owner = GetOwner();
    return owner != nullptr ? ResidentGroupLoader::Find(owner->GetGameManager()) : nullptr;
}

void ResidentResourceModule::BeginStep(uint32_t /*step*/) {
    ResidentGroupLoader* groups = FindGroups();
    if (groups == nullptr) return;
    if ((groupMask_ & kLanguageGroups) != 0) groups->InstallFileNameResolver();
    for (uint32_t group = 0; group < ResidentGroupLoader::kGroupCount; ++group) {
        if ((groupMask_ & (1u << group)) != 0) groups->LoadResidentGroup(group);
    }
}

// A game without the application's resource manager has no resident group to wait for.
bool ResidentResourceModule::IsStepReady() {
    const ResidentGroupLoader* groups = FindGroups();
    return groups == nullptr || groups->IsResidentReady();
}

// --- Manager ---------------------------------------------------------------------------------

GameModeResourceManager::GameModeResourceManager(qel::fnd::IAllocator* allocator)
    : ReferencedObject(allocator), modules_(allocator) {
    fsm_.Start(this, State::Bind(&GameModeResourceManager::Idle), false);
}

GameModeResourceManager::~GameModeResourceManager() {
    fsm_.Stop(this);
    ReleaseModules();
}

void GameModeResourceManager::AddModule(GameModeResourceModule* module) {
    if (module == nullptr || !modules_.PushBack(module)) return;
    module->AddRef();
    module->owner_ = this;
}

void GameModeResourceManager::Dispatch(int32_t id, float frameTime) {
    fsm_.Dispatch(this, Event::Update(id, frameTime));
}

void GameModeResourceManager::RequestLoad() { Dispatch(kEventLoad); }
void GameModeResourceManager::RequestUnload() { Dispatch(kEventUnload); }
void GameModeResourceManager::Update(float frameTime) { Dispatch(Event::kUpdate, frameTime); }

bool GameModeResourceManager::IsReady() const {
    return fsm_.GetState() == State::Bind(&GameModeResourceManager::Ready);
}

bool GameModeResourceManager::IsIdle() const {
    return fsm_.GetState() == State::Bind(&GameModeResourceManager::Idle);
}

void GameModeResourceManager::ResetToIdle() {
    fsm_.ChangeState(this, State::Bind(&GameModeResourceManager::Idle));
    ReleaseModules();
}

void GameModeResourceManager::ReleaseModules() {
    for (GameModeResourceModule* module : modules_) {
        module->OnDetach();
        module->owner_ = nullptr;
    }
    for (uint64_t i = modules_.Count(); i-- > 0;) modules_[i]->Release();
    modules_.Clear();
}

void GameModeResourceManager::TickAll() {
    for (GameModeResourceModule* module : modules_) module->Tick();
}

bool GameModeResourceManager::AllLoaded() {
    for (GameModeResourceModule* module : modules_) {
        if (!module->IsLoaded()) return false;
    }
    return true;
}

GameModeResourceManager::State GameModeResourceManager::Idle(const Event& event) {
    if (event.id == kEventLoad) {
        fsm_.ChangeState(this, State::Bind(&GameModeResourceManager::Loading));
        return State::Handled();
    }
    return event.id == Event::kEnter || event.id == Event::kExit ? State::Handled() : State::Unhandled();
}

GameModeResourceManager::State GameModeResourceManager::Loading(const Event& event) {
    switch (event.id) {
        case Event::kEnter:
            for (GameModeResourceModule* module : modules_) module->Begin();
            return State::Handled();
        case Event::kUpdate:
            TickAll();
            if (AllLoaded()) {
                for (GameModeResourceModule* module : modules_) module->Finish();
                fsm_.ChangeState(this, State::Bind(&GameModeResourceManager::Ready));
            }
            return State::Handled();
        case kEventUnload:
            fsm_.ChangeState(this, State::Bind(&GameModeResourceManager::Cancelling));
            return State::Handled();
        case Event::kExit:
            return State::Handled();
        default:
            return State::Unhandled();
    }
}

GameModeResourceManager::State GameModeResourceManager::Cancelling(const Event& event) {
    switch (event.id) {
        case Event::kEnter:
            for (GameModeResourceModule* module : modules_) {
                module->AddRef();
                module->Cancel();
                module->Release();
            }
            return State::Handled();
        case Event::kUpdate:
            TickAll();
            if (AllLoaded()) fsm_.ChangeState(this, State::Bind(&GameModeResourceManager::Unloading));
            return State::Handled();
        case Event::kExit:
            return State::Handled();
        default:
            return State::Unhandled();
    }
}

GameModeResourceManager::State GameModeResourceManager::Ready(const Event& event) {
    if (event.id == kEventUnload) {
        fsm_.ChangeState(this, State::Bind(&GameModeResourceManager::Unloading));
        return State::Handled();
    }
    return event.id == Event::kEnter || event.id == Event::kExit ? State::Handled() : State::Unhandled();
}

GameModeResourceManager::State GameModeResourceManager::Unloading(const Event& event) {
    switch (event.id) {
        case Event::kEnter:
            for (GameModeResourceModule* module : modules_) {
                module->AddRef();
                module->StartUnload();
                module->Release();
            }
            return State::Handled();
        case Event::kUpdate: {
            TickAll();
            bool done = true;
            for (GameModeResourceModule* module : modules_) done = done && module->IsUnloadDone();
            if (done) fsm_.ChangeState(this, State::Bind(&GameModeResourceManager::Idle));
            return State::Handled();
        }
        case Event::kExit:
            return State::Handled();
        default:
            return State::Unhandled();
    }
}

}  // namespace app::game
