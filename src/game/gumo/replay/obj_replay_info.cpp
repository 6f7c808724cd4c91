#include "src/game/gumo/replay/obj_replay_info.h"

namespace Gumo::Replay {
namespace {
ObjReplayInfo* g_current = nullptr;
}

ObjReplayInfo* ObjReplayInfo::GetCurrent() { return g_current; }

ObjReplayInfo* ObjReplayInfo::Create(qel::fnd::IAllocator* allocator, ReplayInfoHost* host) {
    auto* object = new (allocator) ObjReplayInfo(allocator, host);
    if (!object) return nullptr;
    g_current = object;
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
    if (g_current == this) g_current = nullptr;
}

void ObjReplayInfo::Update(const rk::game::StepTiming& /*timing*/, uint32_t phase) {
    if (phase == 0) panel_.Step();
}

void ObjReplayInfo::LoadLayout() {
    if (host_) host_->LoadLayoutFile(kLayoutPath);
}

}  // namespace Gumo::Replay
