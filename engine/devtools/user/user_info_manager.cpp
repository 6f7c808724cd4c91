#include "engine/devtools/user/user_info_manager.h"

#include "engine/core/memory/global_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"

namespace rk::fnd::user {
namespace {

qel::fnd::SingletonNode g_node{};

void* CreateManager() {
    qel::fnd::IAllocator* allocator = GetGlobalAllocator();
    return allocator != nullptr ? new (allocator) UserInfoManager() : nullptr;
}

const qel::fnd::SingletonRegistrar g_registrar([]() -> qel::fnd::SingletonNode& {
    g_node.create = &CreateManager;
    g_node.destroy = &qel::fnd::DestroySingletonInstance<UserInfoManager>;
    g_node.order = qel::fnd::ToOrder(qel::fnd::SingletonOrder::kDevTools);
    return g_node;
}());

}  // namespace

UserInfoManager::UserInfoManager() : userInfo_(nullptr, GetGlobalAllocator()) {
    fw::GetFrameworkServices().userInfo = this;
}

UserInfoManager::~UserInfoManager() {
    if (fw::GetFrameworkServices().userInfo == this) {
        fw::GetFrameworkServices().userInfo = nullptr;
    }
}

void UserInfoManager::SetUserInfo(const char* text) {
    userInfo_.Assign(text != nullptr ? text : "");
    changed_ = 1;
}

UserInfoManager* UserInfoManager::GetInstance() {
    return static_cast<UserInfoManager*>(g_node.instance);
}

qel::fnd::SingletonNode& UserInfoManager::GetSingletonNode() { return g_node; }

}  // namespace rk::fnd::user
