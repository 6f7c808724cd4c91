#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/online/user_secret.h"
#include "tests/fuzz/scratch_folder.h"

// The hub secret's file in a save folder: taken when it is exactly a secret, refused with a
// reason naming the file otherwise, and never replaced by a new one while it is there.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::ScratchFolder& folder = fuzz::Scratch();
    folder.Write(platform::online::kUserSecretFileName, data, size);
    platform::online::UserSecret secret{};
    std::string error;
    const bool loaded = platform::online::LoadOrCreateUserSecret(folder.File(""), &secret, &error);
    if (loaded != (size == secret.size())) __builtin_trap();
    if (loaded && std::memcmp(secret.data(), data, size) != 0) __builtin_trap();
    if (!loaded && error.find(platform::online::kUserSecretFileName) == std::string::npos) __builtin_trap();
    folder.Empty();
    return 0;
}
