#pragma once
#include <cstdint>

namespace app::net {

class NetworkResult;

// One object of an online connection (sign-in, matching, ranking, data store). The network
// manager keeps them on its stack, starts them one after the other, updates them every frame
// and stops them in reverse order, waiting on IsBusy at every step.
class NetworkObject {
public:
    virtual ~NetworkObject() = default;
    [[nodiscard]] virtual bool IsBusy() const = 0;
    // A status byte whose meaning belongs to the object (signed in, lobby entered, ...).
    [[nodiscard]] virtual uint8_t GetStatusFlag() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Update() = 0;

    void SetResult(NetworkResult* result) { result_ = result; }
    [[nodiscard]] NetworkResult* GetResult() const { return result_; }

private:
    NetworkResult* result_ = nullptr;
};

}  // namespace app::net
