#include "src/network/network_manager.h"

#include "src/game/state/dev_text_manager.h"
#include "src/game/state/dev_texts.h"
#include "src/game/state/game_state.h"
#include "src/network/league/data_store_win.h"
#include "src/network/league/ranking_win.h"
#include "src/network/league_timeout.h"
#include "src/network/matching/base_matching.h"
#include "src/network/matching/matching_local_win.h"
#include "src/system/frame_monitor.h"
#include "src/system/sub_thread_main_loop.h"

namespace app::net {

namespace {
NetworkManager* gInstance = nullptr;
constexpr uint32_t kStartResultInternet = 1;
constexpr uint32_t kStartResultOther = 2;
// Updates a blocking stop gives the objects to finish what they wait for.
constexpr uint32_t kStopWaitUpdateLimit = 10000;
}  // namespace

NetworkManager::NetworkManager(INetworkObjectFactory* factory, INetworkErrorSink* errorSink)
    : factory_(factory), errorSink_(errorSink) {
    gInstance = this;
}

NetworkManager::~NetworkManager() {
    if (gInstance == this) gInstance = nullptr;
}

void NetworkManager::EndSession() {
    result_.reset();
    loadingGuard_.reset();
    OnSessionEnd();
    connectionKind_ = kModeNone;
    startResult_ = 0;
    state_ = State::kIdle;
}

NetworkManager* NetworkManager::GetInstance() { return gInstance; }

void NetworkManager::Shutdown() {
    NetworkManager* manager = gInstance;
    if (manager == nullptr) return;
    manager->StopAndWait();
    delete manager;
}

void NetworkManager::SetMode(uint32_t mode) {
    mode_ = mode;
    connectionKind_ = mode;
}

bool NetworkManager::IsModeActive(uint32_t mode) const {
    return state_ != State::kIdle && active_ == 1 && mode_ == mode;
}

bool NetworkManager::IsInternetSession() const {
    return state_ != State::kIdle && active_ == 1 && connectionKind_ == kModeInternet;
}

bool NetworkManager::IsLocalSession() const {
    return state_ != State::kIdle && active_ == 1 && connectionKind_ == kModeLocal;
}

void NetworkManager::Push(std::unique_ptr<NetworkObject> object) {
    for (auto& slot : stack_) {
        if (!slot) {
            slot = std::move(object);
            ++objectCount_;
            return;
        }
    }
}

void NetworkManager::CreateLocalObjects() {
    auto matching = std::make_unique<MatchingLocal_Win>();
    matching->SetResult(result_.get());
    matching_ = matching.get();
    Push(std::move(matching));
}

void NetworkManager::CreateInternetObjects() {
    NetworkObject** roles[] = {&signIn_, nullptr, &ranking_, &dataStore_};
    const NetworkRole order[] = {NetworkRole::kSignIn, NetworkRole::kMatching,
                                 NetworkRole::kRanking, NetworkRole::kDataStore};
    for (size_t i = 0; i < std::size(order); ++i) {
        std::unique_ptr<NetworkObject> object =
            factory_ != nullptr ? factory_->Create(order[i]) : nullptr;
        if (!object) continue;
        object->SetResult(result_.get());
        if (roles[i] != nullptr) *roles[i] = object.get();
        else matching_ = dynamic_cast<BaseMatching*>(object.get());
        Push(std::move(object));
    }
    rankingManager_ = std::make_unique<NetworkRankingManager>(dynamic_cast<Ranking_Win*>(ranking_));
    HandLeagueServicesToMatching();
}

void NetworkManager::HandLeagueServicesToMatching() {
    if (matching_ != nullptr) matching_->SetLeagueServices(dynamic_cast<BaseDataStore*>(dataStore_), ranking_);
}

void NetworkManager::Start(uint32_t mode) {
    active_ = 1;
    SetMode(mode);
    loadingGuard_ = std::make_unique<SubThreadMainLoop::ScopedState>(true, mode == kModeInternet, false);
    result_ = std::make_unique<NetworkResult>(connectionKind_, errorSink_);
    if (mode == kModeInternet) CreateInternetObjects();
    else if (mode == kModeLocal) CreateLocalObjects();
    else if (mode == kModeLan) CreateLanObjects();
    state_ = State::kRunning;
    if (connectionKind_ == kModeInternet) OnInternetStart();
    if (!stack_[0]) return;
    startIndex_ = 0;
    stack_[0]->Start();
    state_ = State::kStarting;
}

void NetworkManager::UpdateStarting() {
    NetworkObject* current = stack_[startIndex_].get();
    current->Update();
    if (current->IsBusy()) return;
    ++startIndex_;
    if (startIndex_ < kStackSize && stack_[startIndex_]) {
        stack_[startIndex_]->Start();
        return;
    }
    startResult_ =
        connectionKind_ == kModeInternet && active_ == 1 ? kStartResultInternet : kStartResultOther;
    state_ = State::kRunning;
}

void NetworkManager::UpdateRunning() {
    if (rankingManager_ != nullptr) rankingManager_->Update();
    uint32_t slot = 0;
    while (slot < kStackSize && !stack_[slot]) ++slot;
    for (; slot < kStackSize && stack_[slot]; ++slot) stack_[slot]->Update();
}

int32_t NetworkManager::TopSlot() const {
    for (int32_t slot = kStackSize - 1; slot >= 0; --slot) {
        if (stack_[static_cast<size_t>(slot)]) return slot;
    }
    return -1;
}

void NetworkManager::ForgetRole(const NetworkObject* object) {
    if (signIn_ == object) signIn_ = nullptr;
    if (matching_ == object) matching_ = nullptr;
    if (ranking_ == object) ranking_ = nullptr;
    if (dataStore_ == object) dataStore_ = nullptr;
    // The matching object may outlive the objects above it on the stack by a few frames.
    HandLeagueServicesToMatching();
}

void NetworkManager::UpdateStopping() {
    const int32_t top = TopSlot();
    if (top >= 0) {
        NetworkObject* object = stack_[static_cast<size_t>(top)].get();
        object->Update();
        if (object->IsBusy()) return;
        ForgetRole(object);
        stack_[static_cast<size_t>(top)].reset();
        --objectCount_;
        const int32_t next = TopSlot();
        if (next >= 0) {
            stack_[static_cast<size_t>(next)]->Stop();
            return;
        }
    }
    signIn_ = nullptr;
    matching_ = nullptr;
    ranking_ = nullptr;
    dataStore_ = nullptr;
    EndSession();
}

void NetworkManager::Update() {
    switch (state_) {
    case State::kStarting: UpdateStarting(); break;
    case State::kRunning: UpdateRunning(); break;
    case State::kStopping: UpdateStopping(); break;
    case State::kIdle: break;
    }
    OnUpdate();
    if (result_ && result_->TakeTimeoutFlag()) {
        if (matching_ != nullptr) SettleTimeoutInLeague();
        result_->Post(error::kTimeout, level::kConnectionLost);
    }
}

// A rated league match cut by a time-out is settled here: this player's setup is rewritten
// with the outcome and the saved record moves.
void NetworkManager::SettleTimeoutInLeague() {
    const uint32_t local = GetGameState()->localPlayerIndex;
    GameState::PlayerSetup* current = GetPlayerSetup(&local);
    if (current == nullptr) return;
    GameState::PlayerSetup setup = *current;
    LeagueTimeoutLink* link = leagueTimeoutLink_ != nullptr ? leagueTimeoutLink_ : matching_->GetLeagueTimeoutLink();
    if (SettleLeagueTimeout(link, &setup.control, FrameMonitor::IsAfterLongFrame())) {
        SetPlayerSetup(&local, &setup);
    }
}

void NetworkManager::AttachDeveloperTexts(app::dbg::DevTextManager* service) {
    devTextService_ = service;
    app::dbg::DevTexts* texts = service != nullptr ? service->GetTexts() : nullptr;
    devTexts_ = texts != nullptr ? rk::game::GameObjectHandle(texts) : rk::game::GameObjectHandle();
}

// Only the overlay the connection was given goes: one made since by someone else stays.
void NetworkManager::DestroyDeveloperTexts() {
    if (devTextService_ != nullptr && devTexts_.IsAlive() && devTextService_->GetTexts() == devTexts_.Get()) {
        devTextService_->DestroyTexts();
    }
    devTextService_ = nullptr;
    devTexts_ = rk::game::GameObjectHandle();
}

void NetworkManager::RequestStop() {
    active_ = 0;
    DestroyDeveloperTexts();
    rankingManager_.reset();
    const int32_t top = TopSlot();
    if (top >= 0 && state_ != State::kStopping) {
        stack_[static_cast<size_t>(top)]->Stop();
        state_ = State::kStopping;
    }
}

void NetworkManager::Stop() { RequestStop(); }

void NetworkManager::StopAndWait() {
    RequestStop();
    for (uint32_t updates = 0; state_ != State::kIdle || objectCount_ != 0; ++updates) {
        if (state_ != State::kStopping && objectCount_ == 0) {
            // Running with no objects: nothing to wait for.
            EndSession();
            break;
        }
        if (updates == kStopWaitUpdateLimit) {
            // Nobody delivers the platform's answers inside this loop: an object still waiting
            // for one would keep the program from ever ending, so the rest go unanswered.
            DropRemainingObjects();
            break;
        }
        Update();
    }
}

void NetworkManager::DropRemainingObjects() {
    for (int32_t top = TopSlot(); top >= 0; top = TopSlot()) {
        ForgetRole(stack_[static_cast<size_t>(top)].get());
        stack_[static_cast<size_t>(top)].reset();
        --objectCount_;
    }
    EndSession();
}

bool NetworkManager::IsBusy() const {
    if (state_ == State::kStarting) return true;
    uint32_t slot = 0;
    while (slot < kStackSize && !stack_[slot]) ++slot;
    for (; slot < kStackSize && stack_[slot]; ++slot) {
        if (stack_[slot]->IsBusy()) return true;
    }
    return false;
}

uint8_t NetworkManager::GetConnectedPlayerMask() const {
    if (!IsInternetSession() || matching_ == nullptr) return 0;
    uint8_t mask = 0;
    UserRecord record{};
    for (int32_t number = 0; number < 8; ++number) {
        if (matching_->GetMemberData(number, &record)) mask |= static_cast<uint8_t>(1u << number);
    }
    return mask;
}

void NetworkManager::SetGamePacketCallback(void (*callback)(void*, int32_t, const uint8_t*, uint32_t),
                                           void* context) {
    if (IsInternetSession() && matching_ != nullptr) matching_->SetGamePacketCallback(callback, context);
}

bool NetworkManager::CanSendMatchingCommand() const {
    return matching_ != nullptr && matching_->IsInternet() && !matching_->IsBusy();
}

void NetworkManager::LeaveRoom() {
    if (matching_ != nullptr) matching_->LeaveRoom();
}

void NetworkManager::KickMember(int32_t playerNo) {
    if (matching_ != nullptr) matching_->KickMember(playerNo);
}

void NetworkManager::SetMatchingFlag() {
    if (matching_ != nullptr) matching_->SetClubRoomFlag(1);
}

void NetworkManager::ClearMatchingFlag() {
    if (matching_ != nullptr) matching_->SetClubRoomFlag(0);
}

void NetworkManager::NotifyTimeout() {
    if (result_) result_->SetTimeoutFlag();
}

void NetworkManager::PostError(int32_t code) {
    if (result_) result_->Post(code, level::kMatchingFailed);
}

void NetworkManager::SetErrorSink(INetworkErrorSink* sink) {
    errorSink_ = sink;
    if (result_) result_->SetSink(sink);
}

bool NetworkIdleCheck() {
    NetworkManager* manager = NetworkManager::GetInstance();
    if (manager == nullptr || !manager->IsActive()) return true;
    if (manager->IsBusy()) return false;
    if (!manager->IsInternetSession()) return true;
    BaseMatching* matching = manager->GetMatching();
    if (matching != nullptr && matching->IsInLobby()) {
        matching->StopDataSharing();
        manager->LeaveRoom();
    }
    return true;
}

const NetworkTestFlags& GetNetworkTestFlags() {
    static const NetworkTestFlags kNone{};
    return kNone;
}

}  // namespace app::net
