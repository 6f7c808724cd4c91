#include "engine/resource/resource/res_pac_depend.h"

namespace rk::fnd {
namespace {

const ResourceTypeInfo kResPacDependTypeInfo{"ResDepend", "ResPacDepend", sizeof(ResPacDepend), 0,
                                 &CreateResourceObject<ResPacDepend>};

}  // namespace

const ResourceTypeInfo* ResPacDepend::GetTypeInfo() { return &kResPacDependTypeInfo; }

void ResPacDepend::OnLoad(void* data, uint64_t size, void* context) {
    (void)size;
    (void)context;
    loaded_ = data;
}

void ResPacDepend::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
}

}  // namespace rk::fnd
