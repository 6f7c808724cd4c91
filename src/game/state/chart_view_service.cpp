#include "src/game/state/chart_view_service.h"

#include "engine/framework/game/game_service_class.h"

namespace app::dbg {
namespace {

const rk::game::GameServiceClass kChartViewServiceClass{"ChartViewService", &ChartViewService::Create};

constexpr uint64_t kChartRoom = 4;

}  // namespace

const rk::game::GameServiceClass* ChartViewService::GetClassRecordStatic() { return &kChartViewServiceClass; }

rk::game::GameService* ChartViewService::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ChartViewService(allocator);
}

ChartViewService::ChartViewService(qel::fnd::IAllocator* allocator)
    : GameService(allocator), keyed_(allocator), charts_(allocator) {
    (void)charts_.Reserve(kChartRoom);
}

ChartViewService::~ChartViewService() {
    charts_.Release();
    for (const KeyedChart& entry : keyed_) entry.chart->Release();
}

void ChartViewService::AddChart(uint64_t key, DevChart* chart) {
    if (chart == nullptr) return;
    chart->AddRef();
    for (KeyedChart& entry : keyed_) {
        if (entry.key != key) continue;
        charts_.Remove(entry.chart);
        entry.chart->Release();
        entry.chart = chart;
        charts_.PushBack(chart);
        return;
    }
    if (!keyed_.PushBack(KeyedChart{key, chart})) {
        chart->Release();
        return;
    }
    charts_.PushBack(chart);
}

DevChart* ChartViewService::FindChart(uint64_t key) const {
    for (const KeyedChart& entry : keyed_) {
        if (entry.key == key) return entry.chart;
    }
    return nullptr;
}

void ChartViewService::OnRemovedFromGame() {
    for (DevChart* chart : charts_) chart->OnServiceRemoved();
}

}  // namespace app::dbg
