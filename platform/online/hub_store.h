#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>

struct sqlite3;

namespace platform::online {

// The hub's state that outlives the hub process: every user's statistics and achievements,
// in an SQLite database. Each write is its own transaction and is committed before the call
// returns, so a killed hub loses nothing it acknowledged.
class HubStore {
public:
    HubStore() = default;
    ~HubStore();
    HubStore(const HubStore&) = delete;
    HubStore& operator=(const HubStore&) = delete;

    // Opens (or creates) the database. False, with the reason in `error` (naming the file),
    // when it cannot be opened or is not a hub database.
    [[nodiscard]] bool Open(const std::string& path, std::string* error);
    [[nodiscard]] bool IsOpen() const { return db_ != nullptr; }

    [[nodiscard]] bool SaveStat(uint64_t user, const std::string& name, int32_t value);
    [[nodiscard]] bool SaveAchievement(uint64_t user, const std::string& name, bool unlocked);
    void LoadUser(uint64_t user, std::map<std::string, int32_t>* stats,
                  std::set<std::string>* achievements) const;

private:
    sqlite3* db_ = nullptr;
};

}  // namespace platform::online
