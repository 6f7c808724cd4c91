#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/object/referenced_object.h"
#include "engine/framework/game/game_listeners.h"
#include "engine/framework/game/game_service.h"

namespace rk::game {
class GameServiceClass;
}

namespace app::dbg {

// A developer chart kept by the chart service.
class DevChart : public rk::fnd::ReferencedObject {
public:
    explicit DevChart(qel::fnd::IAllocator* allocator) : ReferencedObject(allocator) {}
    // The service is leaving the game.
    virtual void OnServiceRemoved() {}
};

// Keeps the developers' charts, each under a key, and tells them when it leaves the game.
class ChartViewService final : public rk::game::GameService, public rk::game::GameStepListener {
public:
    [[nodiscard]] static const rk::game::GameServiceClass* GetClassRecordStatic();
    [[nodiscard]] static rk::game::GameService* Create(qel::fnd::IAllocator* allocator);

    explicit ChartViewService(qel::fnd::IAllocator* allocator);
    ~ChartViewService() override;

    // Keeps the chart (one reference) under the key, replacing one kept there before.
    void AddChart(uint64_t key, DevChart* chart);
    [[nodiscard]] DevChart* FindChart(uint64_t key) const;
    [[nodiscard]] uint64_t GetChartCount() const { return charts_.Count(); }

    void OnRemovedFromGame() override;

private:
    struct KeyedChart {
        uint64_t key;
        DevChart* chart;
    };

    qel::ut::Array<KeyedChart> keyed_;
    qel::ut::Array<DevChart*> charts_;
};

}  // namespace app::dbg
