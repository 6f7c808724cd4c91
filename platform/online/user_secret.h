#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace platform::online {

// The secret that proves a user at the hub: made once, kept in the user's save folder, sent
// with every sign-in. The hub keeps only a salted hash of it.
using UserSecret = std::array<uint8_t, 32>;
using SecretSalt = std::array<uint8_t, 16>;
using SecretHash = std::array<uint8_t, 32>;

// What the hub keeps of an id's secret. A claim that no sign-in after the first one has
// used yet is let go after a while, so that ids claimed in bulk do not stay taken.
struct StoredCredential {
    SecretSalt salt{};
    SecretHash hash{};
    int64_t claimedAtSeconds = 0;  // wall-clock seconds since the epoch
    bool used = true;
};

// The name of the secret's file in the save folder.
inline constexpr const char* kUserSecretFileName = "hub_secret.bin";

// Fills the bytes from the system's random source; false when it fails.
[[nodiscard]] bool FillRandom(std::span<uint8_t> bytes);
// SHA-256 of the salt followed by the secret.
[[nodiscard]] SecretHash HashSecret(const SecretSalt& salt, std::span<const uint8_t> secret);
// Compares in time independent of where the hashes differ.
[[nodiscard]] bool SameHash(const SecretHash& a, const SecretHash& b);

// Reads the user's secret from the folder, making it (readable by the user alone, synced
// before the call returns) when the folder has none. False with the reason, naming the
// file, when it cannot be read or made, or has the wrong size.
[[nodiscard]] bool LoadOrCreateUserSecret(const std::string& folder, UserSecret* secret, std::string* error);

}  // namespace platform::online
