#include "src/game/state/res_pss.h"

#include "engine/resource/resource/resource_type_registry.h"

namespace app {
namespace {

const rk::fnd::ResourceTypeInfo kResPssType{"ResPss", "ResPss", sizeof(ResPss), 0, &rk::fnd::CreateResourceObject<ResPss>};
rk::fnd::ResourceTypeRegistration g_resPssRegistration{&kResPssType, nullptr};
rk::fnd::ResourceTypeRegistrationEntry g_resPssEntry(g_resPssRegistration);

}  // namespace

const rk::fnd::ResourceTypeInfo* ResPss::GetTypeInfo() { return &kResPssType; }

}  // namespace app
