#pragma once
#include <cstdint>

#include "platform/online/user_secret.h"

namespace test {

// A fixed secret per test user, so that a test can sign the same user in again.
inline platform::online::UserSecret HubTestSecret(uint64_t user) {
    platform::online::UserSecret secret{};
    for (uint32_t i = 0; i < secret.size(); ++i) secret[i] = static_cast<uint8_t>(user >> (8 * (i % 8))) ^ static_cast<uint8_t>(i);
    return secret;
}

}  // namespace test
