#include "src/game/gumo/field/gumo_field_base.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cinttypes>
#include <cstdio>
#include <limits>

#include "src/game/gumo/field/chain_effect_task.h"
#include "src/game/gumo/field/end_chain_task.h"
#include "src/game/gumo/field/make_common_object.h"
#include "src/game/gumo/gumo_fire_obj.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/chain_helpers_interface.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/obj/color_gumo.h"
#include "src/game/gumo/obj/gumo_item.h"
#include "src/game/gumo/obj/ojama_gumo.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"

namespace Gumo::Field {

namespace {

// The chain step works of each size a field may hold at once: a step's attacks to every
// player, for the steps whose attacks may fly together.
constexpr std::size_t kChainStepWorksAlive = 16;

// The mixed field's layout (kind 1) takes more garbage in one drop.
constexpr uint16_t kMixedLayoutMaxPerDrop = 40;

}  // namespace

GumoFieldBase::GumoFieldBase(Player::GumoPlayerBase* player, uint32_t width, uint32_t height,
                             uint32_t layoutKind)
    : TaskBase(3, player), player_(player), layoutKind_(layoutKind) {
    columnCount_ = width + 2;
    firstVisibleRow_ = layoutKind == 1 ? 4 : 3;
    rowCount_ = height + 1 + static_cast<uint32_t>(firstVisibleRow_);
    lastVisibleRow_ = static_cast<int32_t>(rowCount_) - 2;
    if (layoutKind == 1) {
        layoutValueB_ = 25;
        ojamaPlan_.SetMaxPerDrop(kMixedLayoutMaxPerDrop);
    } else {
        CreateWorkTasks();
    }
    layoutSize_ = {static_cast<float>(width) / 2.0f, static_cast<float>(height)};
    fall_.ResetMultiplier();
    RecomputeSpeed();
    AllocateWorkBuffers();
}

GumoFieldBase::~GumoFieldBase() {
    TellEveryListenerOnce([](GumoFieldListener* listener) { listener->OnFieldDestroyed(); });
    scan_.ClearShownCounts();
    for (uint32_t c = 0; c < columnFirst_.size(); ++c) {
        Obj::GumoObjBase* obj = columnFirst_[c];
        while (obj) {
            Obj::GumoObjBase* next = obj->GetNextInColumn();
            obj->SetPrevInColumn(nullptr);
            obj->SetNextInColumn(nullptr);
            obj->SetMark(0);
            if (!obj->IsPiece()) delete obj;
            obj = next;
        }
        SetColumnHead(c, nullptr);
        columnLast_[c] = nullptr;
    }
    OnGridCleared();
    Obj::RecycledBlockPool::Release(reservedObjectSizes_, reservedObjectBlocks_);
    if (reservedObjectBlocks_ != 0) Obj::RecycledBlockPool::Release(reservedWorkSizes_, kChainStepWorksAlive);
    // The worker tasks are children of the field: they die with it.
}

void GumoFieldBase::AllocateWorkBuffers() {
    const int32_t width = InnerWidth();
    ApplyFallLevel(fall_.GetLevel());
    for (Vec2& p : positions_) p = {};
    collapse_.Allocate(width);
    // A field's step observers are its projectiles in flight; room for them is made once.
    stepObservers_.reserve(kObserversReserved);
    ojamaPlan_.Allocate(width);
    deathColumns_.assign(columnCount_, 0);
    ResetDeathColumns();
    cells_.assign(static_cast<size_t>(columnCount_) * rowCount_, Cell{});
    const size_t scratch = std::max<size_t>(kMaxCells, cells_.size());
    visited_.assign(scratch, 0);
    groupQueue_.assign(scratch, nullptr);
    shakes_.Allocate(width);
    rowValues_.assign(rowCount_ - 2, 0.0f);
    columnFirst_.assign(columnCount_, nullptr);
    listedInnerColumns_ = 0;
    columnLast_.assign(columnCount_, nullptr);
    columnStamps_.assign(columnCount_, 0);
    scan_.Allocate(columnCount_, rowCount_ - 2);
    ClearTurnCounters();
    ResetCells();
}

// --- Helpers ----------------------------------------------------------------------------

const RuleBlock* GumoFieldBase::Rules() const { return player_ ? player_->GetRuleBlock() : nullptr; }

uint8_t GumoFieldBase::PlayerIndex() const { return player_ ? player_->GetPlayerIndex() : 0; }

uint32_t GumoFieldBase::PlayerFrame() const { return player_ ? player_->GetFrameCount() : 0; }

bool GumoFieldBase::IsGumoPlayer() const { return player_ && player_->IsGumoPlayer(); }

bool GumoFieldBase::HasThink() const { return player_ && player_->HasThink(); }

void GumoFieldBase::DestroyObject(Obj::GumoObjBase* obj) {
    for (Obj::GumoObjBase*& landed : landed_) {
        if (landed == obj) landed = nullptr;
    }
    delete obj;
}

// --- Listeners, observers, worker tasks ------------------------------------------------

void GumoFieldBase::AddListener(GumoFieldListener* listener) { listeners_.Add(listener); }

void GumoFieldBase::RemoveListener(GumoFieldListener* listener) { listeners_.Remove(listener); }

void GumoFieldBase::NotifyEvent(uint32_t kind, int32_t value) {
    for (GumoFieldListener* listener : listeners_) listener->OnFieldEvent(kind);
    OnFieldEvent(kind, value < 0 ? static_cast<int32_t>(sentThisChain_) : value);
}

void GumoFieldBase::NotifyFieldChanged() {
    for (GumoFieldListener* listener : listeners_) listener->OnFieldChanged();
}

void GumoFieldBase::DumpSyncInfo(SyncTextWriter& writer, const SyncRecord& local, const SyncRecord& remote) const {
    static constexpr uint8_t kDiffer[2] = {'x', 'x'};
    static constexpr uint8_t kAgree[2] = {255, 255};
    char line[64];
    std::snprintf(line, sizeof(line), "field PlayerNo = %dP\n", PlayerIndex() + 1);
    writer.WriteLine(line, nullptr);
    std::snprintf(line, sizeof(line), "field GameFrame = %d\n", static_cast<int>(PlayerFrame()));
    writer.WriteLine(line, nullptr);
    std::snprintf(line, sizeof(line), "field State = %d\n", static_cast<int>(local.state));
    writer.WriteLine(line, local.state != remote.state ? kDiffer : kAgree);
    std::snprintf(line, sizeof(line), "field Hash = 0x%zx\n", static_cast<size_t>(local.hash));
    writer.WriteLine(line, local.hash != remote.hash ? kDiffer : kAgree);
}

void GumoFieldBase::AddStepObserver(StepObserver* observer) {
    if (observer) stepObservers_.push_back(observer);
}

void GumoFieldBase::RemoveStepObserver(StepObserver* observer) {
    stepObservers_.erase(std::remove(stepObservers_.begin(), stepObservers_.end(), observer),
                         stepObservers_.end());
}

void GumoFieldBase::ConfirmSync() {
    turn_.ConfirmSync();
}

void GumoFieldBase::CreateWorkTasks() {
    for (TaskBase*& task : workTasks_) {
        if (task) TaskBase::Kill(task);
        task = new TaskBase(3, this);
        if (task) task->SetWorksDrivenByOwner(true);
    }
}

void GumoFieldBase::RunWorkTask(uint32_t index) {
    if (index < 3 && workTasks_[index] && !workTasks_[index]->IsDead()) {
        TaskBase::ExecWorks(workTasks_[index]);
    }
}

void GumoFieldBase::RunWorkTasks() {
    for (TaskBase* task : workTasks_) {
        // Most frames no work hangs on a task: nothing to run.
        if (task && task->GetFirstWork() && !task->IsDead()) TaskBase::ExecWorks(task);
    }
}

uint32_t GumoFieldBase::Random(uint32_t n) { return player_ ? player_->Random(n) : 0; }

void GumoFieldBase::CountResult(bool flag) { ++resultCounters_[flag ? 0 : 1]; }

uint8_t GumoFieldBase::GetCapturedPlayerState(uint32_t playerIndex) const {
    return playerIndex < 4 ? capturedStates_[playerIndex] : 0;
}

void GumoFieldBase::SetCapturedPlayerState(uint32_t playerIndex, uint8_t value) {
    if (playerIndex < 4) capturedStates_[playerIndex] = value;
}

uint8_t GumoFieldBase::GetPassColours() const { return chainStats_.GetPassColourBits(); }

uint32_t GumoFieldBase::GetMultiColourPasses(uint32_t colours) const {
    return chainStats_.GetMultiColourPasses(colours);
}

uint32_t GumoFieldBase::GetSecondStepColourCount(uint32_t colour) const {
    return chainStats_.GetSecondStepColourCount(colour);
}

void GumoFieldBase::SetEraseHook(EraseHook hook, void* context) {
    eraseHook_ = hook;
    eraseHookContext_ = context;
}

void GumoFieldBase::ClearTurnCounters() {
    chainStats_.ClearTurnCounters();
}

std::span<const std::size_t> GumoFieldBase::CellObjectSizes() const {
    static_assert(kCommonObjectsPooled<Obj::ColorGumo, Obj::OjamaGumo, Obj::GumoItem>);
    return kCommonObjectSizes<Obj::ColorGumo, Obj::OjamaGumo, Obj::GumoItem>;
}

std::span<const std::size_t> GumoFieldBase::ChainStepWorkSizes() const {
    static constexpr std::array<std::size_t, 4> kSizes{sizeof(ChainEffectTask), sizeof(EndChainTask),
                                                       sizeof(Fire::Obj), sizeof(ChainAttackEntry)};
    return kSizes;
}

void GumoFieldBase::ReserveObjectBlocks() {
    if (reservedObjectBlocks_ != 0) return;
    reservedObjectSizes_ = CellObjectSizes();
    reservedObjectBlocks_ = static_cast<std::size_t>(std::max(InnerWidth(), 0)) * (rowCount_ - 2);
    Obj::RecycledBlockPool::Reserve(reservedObjectSizes_, reservedObjectBlocks_);
    reservedWorkSizes_ = ChainStepWorkSizes();
    Obj::RecycledBlockPool::Reserve(reservedWorkSizes_, kChainStepWorksAlive);
}

void GumoFieldBase::SpendBudget(uint32_t amount) {
    const int64_t left = static_cast<int64_t>(budget_) - amount;
    if (left >= 0) {
        budget_ = static_cast<int32_t>(left);
        return;
    }
    IManager* manager = IManager::GetCurrent();
    if (manager && player_) {
        Player::GumoPlayerBase* other = manager->GetPlayer(1u - player_->GetPlayerIndex(), 2);
        if (other && other->GetField()) other->GetField()->AddToBudget(static_cast<int32_t>(-left));
    }
    budget_ = 0;
}

}  // namespace Gumo::Field
