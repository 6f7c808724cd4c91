// One input step of four players whose maps bind a pad and the keyboard, with nothing held:
// the step a match pays on every frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/engine/framework/game/malloc_allocator.h"
#include "engine/core/memory/allocator.h"
#include "engine/framework/game/input_manager.h"
#include "engine/framework/input/input_action_map.h"
#include "engine/framework/input/input_source.h"
#include "engine/framework/run/framework_services.h"

namespace {

using rk::game::InputManager;
using rk::game::InputReceiver;
using rk::game::InputReceiverDesc;

constexpr int32_t kPlayerCount = 4;
constexpr int32_t kActionCount = 12;
constexpr uint32_t kPadCodeBase = 0x10000;
constexpr uint32_t kKeyboardCodeBase = 0x20000;
constexpr float kStep = 1.0f / 60.0f;

using rk::game::bench::MallocAllocator;

// A device with nothing held; its kinds decide which bindings it serves.
class IdleSource final : public rk::fw::InputSource {
public:
    explicit IdleSource(uint32_t kinds) : kinds_(kinds) {}
    uint32_t GetKindMask() const override { return kinds_; }
    float GetControlValue(uint32_t /*code*/) const override { return 0.0f; }
    bool WasUsedThisFrame() const override { return false; }

private:
    uint32_t kinds_;
};

class IdleDevices final : public rk::fw::InputDeviceService {
public:
    void Initialize() override {}
    void Update(float) override {}
    int32_t GetPortCount() const override { return kPlayerCount; }
    void SetPortUser(int32_t, int32_t) override {}
    void RequestRescan() override {}
    rk::fw::InputSource* GetSourceByPort(uint32_t /*port*/) const override { return &pad_; }
    rk::fw::InputSource* GetKeyboardSource() const override { return &keyboard_; }

private:
    mutable IdleSource pad_{rk::fw::InputSource::kKindGamepad};
    mutable IdleSource keyboard_{rk::fw::InputSource::kKindKeyboard};
};

void BM_InputManager_IdleStep(benchmark::State& state) {
    MallocAllocator heap;
    IdleDevices devices;
    rk::fw::GetFrameworkServices().input = &devices;
    auto* map = new (&heap) InputActionMap(&heap);
    std::string names[kActionCount];
    for (int32_t a = 0; a < kActionCount; ++a) {
        names[a] = "Action" + std::to_string(a);
        map->BindAction(names[a].c_str(), kPadCodeBase + static_cast<uint32_t>(a), 1);
        map->BindAction(names[a].c_str(), kKeyboardCodeBase + static_cast<uint32_t>(a), 2);
    }
    map->BindAxis("Horizontal", kPadCodeBase + 0x20, 1.0f, 1);
    auto* manager = new (&heap) InputManager(&heap);
    manager->AddRef();
    manager->SetInputMaps({kPlayerCount, 1, nullptr});
    manager->OnAddedToGame();
    (void)manager->AddInputMap(map);
    InputReceiver* receivers[kPlayerCount];
    for (int32_t p = 0; p < kPlayerCount; ++p) {
        manager->SetPlayerActive(p, true);
        InputReceiverDesc desc;
        desc.playerIndex = static_cast<uint32_t>(p);
        desc.actionSlotCount = kActionCount;
        desc.axisSlotCount = 1;
        receivers[p] = InputReceiver::Create(&heap, desc, manager);
        receivers[p]->AddRef();
        receivers[p]->SetEnabled(true);
        manager->RegisterReceiver(receivers[p]);
        for (int32_t a = 0; a < kActionCount; ++a) (void)receivers[p]->BindAction(names[a].c_str(), a);
        (void)receivers[p]->BindAxis("Horizontal", 0);
    }
    for (auto _ : state) {
        manager->Update(kStep, false);
        benchmark::DoNotOptimize(receivers[0]->GetActionValue(0));
    }
    for (InputReceiver* receiver : receivers) receiver->Release();
    manager->OnRemovedFromGame();
    manager->Release();
    rk::fw::GetFrameworkServices().input = nullptr;
}
BENCHMARK(BM_InputManager_IdleStep);

}  // namespace
