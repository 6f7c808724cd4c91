#include "src/ui/outgameobject/device_disconnection_manager.h"

#include <algorithm>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/hid/gamepad.h"
#include "src/game/param/disconnected_device_notice_param.h"
#include "src/game/param/game_config.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/app_heap_manager.h"
#include "src/game/state/game_state.h"
#include "src/network/network_manager.h"
#include "src/system/input.h"
#include "src/system/rich_presence.h"
#include "src/system/win/input_win.h"

namespace app::ui {
namespace {

constexpr uint16_t kRemoteOrComputerBits = 0x78;
constexpr int32_t kTournamentContext = 4;
constexpr int32_t kStoryContext = 8;
constexpr uint32_t kTournamentScene = 37;
constexpr uint32_t kPortBits = 4;
constexpr uint32_t kPortMask = 0xF;
constexpr int32_t kAnyPlayer = -1;

// Menu and title scenes: only the first port matters there.
constexpr uint32_t kMenuScenes[] = {3, 4, 5, 10, 11, 13, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28, 30};
// Match and match set-up scenes: the pads of the match's players matter.
constexpr uint32_t kMatchScenes[] = {7, 8, 9, 12, 16, 32, 33, 34, 35, 36};

template <size_t N>
bool IsIn(const uint32_t (&scenes)[N], uint32_t scene) {
    return std::find(std::begin(scenes), std::end(scenes), scene) != std::end(scenes);
}

const rk::game::GameServiceClass kManagerClass{"DeviceDisconnectionManager", &DeviceDisconnectionManager::Create};

bool ShowsOnFirstPort(const DisconnectionFacts& facts, int32_t port) { return !facts.keyboardLast && port == 0; }

// The match's players decide; nullopt-like -1 when none of them matched and the decision
// falls back to the first port.
int32_t DecideByPlayers(const DisconnectionFacts& facts, int32_t port) {
    const uint32_t count = std::min<uint32_t>(facts.playerCount, static_cast<uint32_t>(facts.players.size()));
    for (uint32_t i = 0; i < count; ++i) {
        const DisconnectionFacts::Player& player = facts.players[i];
        if ((player.control & kRemoteOrComputerBits) != 0) continue;
        if (facts.playContext == kTournamentContext && player.pad == port) return 1;
        if (!player.mappedToPort) continue;
        const bool teamScreens =
            facts.scene == SceneSequence::kSceneCharacterSelect || facts.scene == SceneSequence::kSceneTeamSelect;
        return !teamScreens && facts.keyboardLast ? 0 : 1;
    }
    return 0;
}

}  // namespace

bool ShouldShowDisconnectionNotice(const DisconnectionFacts& facts, int32_t port) {
    if (port < 0) return false;
    if (IsIn(kMenuScenes, facts.scene)) return ShowsOnFirstPort(facts, port);
    if (facts.scene == kTournamentScene) return true;
    if (!IsIn(kMatchScenes, facts.scene)) return false;
    const bool tournamentSetUp = (facts.scene == SceneSequence::kSceneCharacterSelect || facts.scene == 12) &&
                                 facts.playContext == kTournamentContext;
    if (facts.playActivity || facts.internetSession || facts.playContext == kStoryContext || tournamentSetUp) {
        return ShowsOnFirstPort(facts, port);
    }
    return DecideByPlayers(facts, port) == 1;
}

const rk::game::GameServiceClass* DeviceDisconnectionManager::GetClassRecordStatic() { return &kManagerClass; }

rk::game::GameService* DeviceDisconnectionManager::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) DeviceDisconnectionManager(allocator);
}

DeviceDisconnectionManager* DeviceDisconnectionManager::Find(rk::game::GameManager* manager) {
    return manager != nullptr ? static_cast<DeviceDisconnectionManager*>(manager->GetService(&kManagerClass)) : nullptr;
}

static void SilenceDisconnectionNoticeOnStartup(rk::game::GameManager* manager) {
    if (auto* devices = DeviceDisconnectionManager::Find(manager)) devices->SetNoticeEnabled(false);
}

DeviceDisconnectionManager::DeviceDisconnectionManager(qel::fnd::IAllocator* allocator)
    : rk::game::GameService(allocator), devices_(rk::hid::DeviceManager::GetGlobal()) {
    if (devices_ != nullptr) devices_->AddListener(this);
    // The scene sequence reaches this service only through its hook, and a service of a game
    // exists only once one was made.
    SceneSequence::SetStartupNoticeHook(&SilenceDisconnectionNoticeOnStartup);
}

DeviceDisconnectionManager::~DeviceDisconnectionManager() {
    if (devices_ != nullptr) devices_->RemoveListener(this);
}

void DeviceDisconnectionManager::OnRemovedFromGame() {
    if (rk::game::GameObject* notice = notice_.Get()) notice->Kill();
    notice_ = rk::game::GameObjectHandle();
    rk::game::GameService::OnRemovedFromGame();
}

void DeviceDisconnectionManager::CreateNotice() {
    rk::game::GameManager* manager = GetManager();
    if (manager == nullptr || notice_.Get() != nullptr) return;
    qel::fnd::IAllocator* allocator = app::fnd::GetResidentAllocator();
    if (allocator == nullptr) allocator = GetAllocator();
    rk::game::GameObject* notice = DisconnectedDeviceNotice::Create(allocator);
    manager->AddGameObject(notice);
    notice_ = rk::game::GameObjectHandle(notice);
}

DisconnectedDeviceNotice* DeviceDisconnectionManager::GetNotice() const {
    return static_cast<DisconnectedDeviceNotice*>(notice_.Get());
}

void DeviceDisconnectionManager::OnConnectionChanged(rk::hid::Gamepad* gamepad, bool connected) {
    if (connected || enabled_ == 0 || GetNotice() == nullptr || gamepad == nullptr || !gamepad->IsValid()) return;
    const int32_t pad = gamepad->GetPadIndex();
    if (pad < 0) return;
    // The port that reads this pad; without a device manager the pad stands for its port.
    int32_t port = pad;
    if (devices_ != nullptr) {
        port = -1;
        for (uint32_t p = 0; p < devices_->GetMaxPads() && p < 8; ++p) {
            if (((devices_->GetPortMap() >> (p * kPortBits)) & kPortMask) == static_cast<uint32_t>(pad)) {
                port = static_cast<int32_t>(p);
                break;
            }
        }
        if (port < 0) return;
    }
    HandleDisconnection(ReadFacts(port), port);
}

void DeviceDisconnectionManager::HandleDisconnection(const DisconnectionFacts& facts, int32_t port) {
    DisconnectedDeviceNotice* notice = GetNotice();
    if (enabled_ == 0 || notice == nullptr || !ShouldShowDisconnectionNotice(facts, port)) return;
    // A configuration without the record plays the record's own default.
    const rfl::DisconnectedDeviceNoticeParam defaults;
    const game::GameConfig* config = game::GameConfig::GetInstance();
    const rfl::DisconnectedDeviceNoticeParam* param =
        config != nullptr ? config->GetDisconnectedDeviceNoticeParam() : nullptr;
    notice->Play(param != nullptr ? param->numReps : defaults.numReps);
}

DisconnectionFacts DeviceDisconnectionManager::ReadFacts(int32_t port) {
    DisconnectionFacts facts;
    facts.scene = SceneSequence::GetCurrentScene();
    facts.playActivity = RichPresence::GetInstance().IsSoloActivity();
    const net::NetworkManager* network = net::NetworkManager::GetInstance();
    facts.internetSession = network != nullptr && network->IsInternetSession();
    const GameState& state = GameState::Get();
    facts.playContext = state.matchSettings.playContext;
    facts.playerCount = std::min<uint32_t>(state.matchSettings.playerCount, GameState::kPlayerCount);
    auto* platform = dynamic_cast<Input::InputPf*>(Input::IsInitialized() ? Input::GetInstance() : nullptr);
    for (uint32_t i = 0; i < facts.playerCount; ++i) {
        facts.players[i].control = state.playerSetups[i].control;
        facts.players[i].pad = state.playerSetups[i].padIndex;
        facts.players[i].mappedToPort = platform != nullptr && port >= 0 &&
                                        platform->IsPlayerMappedTo(i, static_cast<uint32_t>(port));
    }
    facts.keyboardLast = Input::IsInitialized() && Input::IsPlayerUsingKeyboard(kAnyPlayer);
    return facts;
}

}  // namespace app::ui
