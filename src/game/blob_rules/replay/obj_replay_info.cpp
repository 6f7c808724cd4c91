#include "src/game/blob_rules/replay/obj_replay_info.h"

#include "src/game/rules/match_context.h"

namespace Gumo::Replay {
namespace {
}

ObjReplayInfo* ObjReplayInfo::GetCurrent() { return MatchContext::Current().replayInfo; }

ObjReplayInfo* ObjReplayInfo::Create(qel::fnd::IAllocator* allocator, ReplayInfoHost* host) {
    auto* object = new (allocator) ObjReplayInfo(allocator, host);
    if (!object) return nullptr;
    MatchContext::Current().replayInfo = object;
    object->GetNameString().Set(allocator, "ObjReplayInfo", qel::ut::DynamicString::kWholeText);
    object->SetLayer(kLayer);
    return object;
}

ObjReplayInfo::ObjReplayInfo(qel::fnd::IAllocator* allocator, ReplayInfoHost* host)
    : GameObject(allocator), host_(host), panel_(host) {
    // The panel's states run in the object's own update of the first phase.
    SetOwnPhaseMask(0x1);
}

ObjReplayInfo::~ObjReplayInfo() {
    if (host_) host_->ReleaseHandles();
    if (MatchContext::Current().replayInfo == this) MatchContext::Current().replayInfo = nullptr;
}

void ObjReplayInfo::Update(const rk::game::StepTiming& /*timing*/, uint32_t phase) {
    if (phase == 0) panel_.Step();
}

void ObjReplayInfo::LoadLayout() {
    if (host_) host_->LoadLayoutFile(kLayoutPath);
}

}  // namespace Gumo::Replay
