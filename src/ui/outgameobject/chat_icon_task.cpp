#include "src/ui/outgameobject/chat_icon_task.h"

#include <string_view>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/sprite/layer_controller.h"

namespace app::ui {
namespace {

constexpr int32_t kObjectLayer = 3;
constexpr std::string_view kIn = "in";
constexpr std::string_view kLoop = "loop";
constexpr std::string_view kOut = "out";
constexpr std::string_view kChat = "chat";

const rk::game::GameObjectClass kChatIconClass("ChatIconTask", sizeof(ChatIconTask), &ChatIconTask::Create);

// The pose of the icon by its side: on, or the look of chat turned off.
std::string_view Pose(uint32_t side, bool on) {
    if (side == ChatIconTask::kSideRight) return on ? "typ_rt_chat_on" : "typ_rt_chat_off";
    return on ? "typ_lt_chat_on" : "typ_lt_chat_off";
}

// Shown icons go straight on to `then`; a hidden one enters first.
void Enter(ChatIconTask::Record& record, std::string_view then) {
    rk::ui::LayerController* layer = record.layer;
    layer->ClearQueue();
    if (record.shown == 0) {
        layer->SetVisible(true);
        layer->QueueAnimation(kIn);
    }
    layer->QueueAnimation(then);
    layer->PlayQueue();
    record.shown = 1;
}

}  // namespace

rk::game::GameObject* ChatIconTask::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ChatIconTask(allocator);
}

const rk::game::GameObjectClass* ChatIconTask::GetStaticClass() { return &kChatIconClass; }

ChatIconTask::ChatIconTask(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) { SetLayer(kObjectLayer); }

void ChatIconTask::Bind(uint32_t player, rk::ui::LayerController* layer, uint32_t side) {
    if (player >= kPlayerCount) return;
    Record& record = records_[player];
    record.layer = layer;
    record.side = side == kSideRight ? kSideRight : kSideLeft;
    record.shown = 0;
    record.dirty = 1;
}

void ChatIconTask::SetState(uint32_t player, uint32_t state) {
    if (player >= kPlayerCount || state > kStateOffVariant) return;
    records_[player].state = state;
    records_[player].dirty = 1;
}

void ChatIconTask::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    ClearStates();
    Refresh();
}

void ChatIconTask::ClearStates() {
    const Session session = session_ != nullptr ? session_() : Session{};
    const bool keep = session.exists && session.flags == 0;
    for (Record& record : records_) {
        if (record.state == kStateOff) continue;
        record.state = kStateOff;
        if (record.layer != nullptr && !keep) record.dirty = 1;
    }
}

void ChatIconTask::Refresh() {
    for (Record& record : records_) {
        if (record.dirty != 0 && record.layer != nullptr) RefreshRecord(record);
    }
}

void ChatIconTask::RefreshRecord(Record& record) {
    rk::ui::LayerController* layer = record.layer;
    switch (record.state) {
        case kStateOff:
            if (record.shown != 0 && !layer->IsCurrentAnimation(kOut)) {
                (void)layer->PlayAnimation(kOut);
                record.shown = 0;
            }
            break;
        case kStateOn:
        case kStateOffVariant:
            (void)layer->ApplyAnimationAtIntFrame(Pose(record.side, record.state == kStateOn), 0);
            Enter(record, kLoop);
            break;
        case kStateTalking:
            if (layer->IsCurrentAnimation(kChat)) break;
            (void)layer->ApplyAnimationAtIntFrame(Pose(record.side, true), 0);
            Enter(record, kChat);
            break;
        default:
            break;
    }
    record.dirty = 0;
}

}  // namespace app::ui
