#pragma once
#include <cstdint>

#include "engine/core/object/base_object.h"
#include "engine/core/string/dynamic_string.h"
#include "engine/framework/run/framework_services.h"

namespace qel::fnd {
struct SingletonNode;
}

namespace rk::fnd::user {

// Keeps the user information given on the command line. It has no users and no listeners
// yet; its per-frame update has nothing queued.
class UserInfoManager final : public BaseObject, public fw::UserInfoService {
public:
    UserInfoManager();
    ~UserInfoManager() override;

    void SetUserInfo(const char* text) override;
    void Update() override { changed_ = 0; }
    [[nodiscard]] const char* GetUserInfoText() const override { return GetUserInfo(); }

    [[nodiscard]] const char* GetUserInfo() const { return userInfo_.GetCString(); }
    [[nodiscard]] bool IsChanged() const { return changed_ != 0; }

    [[nodiscard]] static UserInfoManager* GetInstance();
    [[nodiscard]] static qel::fnd::SingletonNode& GetSingletonNode();

private:
    qel::ut::DynamicString userInfo_;
    uint8_t changed_ = 0;
};

}  // namespace rk::fnd::user
