#include "engine/framework/game/obj_info_container.h"

namespace rk::game {
namespace {

GameService* MakeContainer(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjInfoContainer(allocator);
}

const GameServiceClass kContainerClass{"ObjInfoContainer", &MakeContainer};

ObjInfo* InfoOf(uint64_t value) { return reinterpret_cast<ObjInfo*>(static_cast<uintptr_t>(value)); }

}  // namespace

const ClassNode ObjInfoContainer::kClassNode{&GameService::kClassNode};

const GameServiceClass* ObjInfoContainer::GetStaticClass() { return &kContainerClass; }

ObjInfoContainer::ObjInfoContainer(qel::fnd::IAllocator* allocator)
    : GameService(allocator), byName_(allocator), reserved_(allocator) {
    (void)reserved_.Reserve(4);
}

ObjInfoContainer::~ObjInfoContainer() {
    // Collected first: finalising or releasing a record must not disturb the walk.
    qel::ut::Array<ObjInfo*> records(byName_.GetAllocator());
    for (auto it = byName_.begin(); it != byName_.end(); ++it) {
        records.PushBack(InfoOf(it.GetValue()));
    }
    byName_.ReleaseBuffer();
    for (ObjInfo* info : records) {
        if ((info->GetFlags() & ObjInfo::kFlagNeedsFinalize) != 0) {
            info->SetFlags(info->GetFlags() & ~ObjInfo::kFlagNeedsFinalize);
            info->Finalize();
        }
        info->Release();
    }
}

const void* ObjInfoContainer::GetClass() const { return &kClassNode; }

bool ObjInfoContainer::Register(ObjInfo* info) {
    if (info == nullptr || info->GetName() == nullptr) {
        return false;
    }
    ObjInfo* previous = Find(info->GetName());
    info->AddRef();
    if (!byName_.Insert(info->GetName(), reinterpret_cast<uintptr_t>(info))) {
        info->Release();
        return false;
    }
    if (previous != nullptr && previous != info) {
        previous->Release();
    } else if (previous == info) {
        info->Release();
    }
    return true;
}

ObjInfo* ObjInfoContainer::Find(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    return InfoOf(byName_.GetValueOr(name, 0));
}

}  // namespace rk::game
