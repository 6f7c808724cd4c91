#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>

#include "platform/online/online_types.h"
#include "platform/online/user_secret.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::online {

// The hub's state that outlives the hub process: every user's statistics and achievements,
// in an SQLite database, and the salted hashes of their secrets. Each call is one
// transaction, committed before the call returns, so a killed hub loses nothing it
// acknowledged and a group of writes is kept whole or not at all. One hub holds the database at a time: the store keeps an exclusive lock on a
// lock file beside it for as long as it is open.
class HubStore {
public:
    // How long a write waits for another writer on the file before it fails: shorter than a
    // client's call time-out, so that the client hears the hub is busy instead of nothing.
    static constexpr int32_t kDefaultBusyTimeoutMs = 1000;

    HubStore() = default;
    ~HubStore();
    HubStore(const HubStore&) = delete;
    HubStore& operator=(const HubStore&) = delete;

    // Opens (or creates) the database. False, with the reason in `error` (naming the file),
    // when it cannot be opened or is not a hub database.
    [[nodiscard]] bool Open(const std::string& path, std::string* error,
                            int32_t busyTimeoutMs = kDefaultBusyTimeoutMs);
    [[nodiscard]] bool IsOpen() const { return db_ != nullptr; }

    [[nodiscard]] bool SaveStat(uint64_t user, const std::string& name, int32_t value);
    // Every value or none: a write that fails rolls back the ones before it.
    [[nodiscard]] bool SaveStats(uint64_t user, std::span<const StatValue> values);
    [[nodiscard]] bool SaveAchievement(uint64_t user, const std::string& name, bool unlocked);
    void LoadUser(uint64_t user, std::map<std::string, int32_t>* stats,
                  std::set<std::string>* achievements) const;
    // The salt and hash of the user's secret, when it claimed its id and whether the secret
    // has signed in since; false when the user has none yet.
    [[nodiscard]] bool LoadCredential(uint64_t user, StoredCredential* credential) const;
    [[nodiscard]] bool SaveCredential(uint64_t user, const StoredCredential& credential);
    // Marks the user's claim as used by a later sign-in.
    [[nodiscard]] bool MarkCredentialUsed(uint64_t user);
    // Lets the id go, so that the next secret to sign in with it claims it.
    [[nodiscard]] bool DeleteCredential(uint64_t user);
    // True when the last credential write failed because another writer held the file.
    [[nodiscard]] bool WasBusy() const { return busy_; }

private:
    void Close();
    [[nodiscard]] bool WriteStat(uint64_t user, const std::string& name, int32_t value);

    // Steps a credential write, noting whether another writer held the file.
    [[nodiscard]] bool StepCredentialWrite(sqlite3_stmt* statement);

    sqlite3* db_ = nullptr;
    int lockFd_ = -1;
    bool busy_ = false;
};

}  // namespace platform::online
