#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/online/hub_store.h"
#include "tests/fuzz/scratch_folder.h"

namespace {

// One row of the input: {table u8, user u8, value kind u8, length u8, bytes}. The bytes are
// bound as the value kind says, so that a column holds what the hub never wrote into it.
enum RowTable : uint8_t { kCredentials, kStats, kAchievements, kTableCount };
enum ValueKind : uint8_t { kInteger, kText, kReal, kBlob, kNull, kValueKindCount };

void BindAs(sqlite3_stmt* statement, int column, uint8_t kind, const uint8_t* bytes, uint8_t length) {
    switch (kind % kValueKindCount) {
    case kInteger: {
        int64_t value = 0;
        for (uint8_t i = 0; i < length && i < 8; ++i) value = value << 8 | bytes[i];
        sqlite3_bind_int64(statement, column, value);
        break;
    }
    case kText: sqlite3_bind_text(statement, column, reinterpret_cast<const char*>(bytes), length, SQLITE_TRANSIENT); break;
    case kReal: sqlite3_bind_double(statement, column, length * 0.5 - 3.0); break;
    case kBlob: sqlite3_bind_blob(statement, column, bytes, length, SQLITE_TRANSIENT); break;
    default: sqlite3_bind_null(statement, column); break;
    }
}

void InsertRows(const std::string& path, const uint8_t* data, size_t size) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) __builtin_trap();
    static const char* const kInserts[kTableCount] = {
        "INSERT OR REPLACE INTO credentials (user, salt, hash, claimed_at, used) VALUES (?1, ?2, ?3, ?4, ?5);",
        "INSERT OR REPLACE INTO stats (user, name, value) VALUES (?1, ?2, ?3);",
        "INSERT OR REPLACE INTO achievements (user, name) VALUES (?1, ?2);",
    };
    for (size_t at = 0; at + 4 <= size;) {
        const uint8_t table = data[at] % kTableCount;
        const uint8_t user = data[at + 1];
        const uint8_t kind = data[at + 2];
        const uint8_t length = static_cast<uint8_t>(std::min<size_t>(data[at + 3], size - at - 4));
        const uint8_t* bytes = data + at + 4;
        at += 4 + length;
        sqlite3_stmt* insert = nullptr;
        if (sqlite3_prepare_v2(db, kInserts[table], -1, &insert, nullptr) != SQLITE_OK) __builtin_trap();
        sqlite3_bind_int64(insert, 1, user);
        const uint8_t half = length / 2;
        BindAs(insert, 2, kind, bytes, table == kCredentials ? half : length);
        if (table == kCredentials) {
            BindAs(insert, 3, kind, bytes + half, static_cast<uint8_t>(length - half));
            BindAs(insert, 4, static_cast<uint8_t>(kind >> 3), bytes, length);
            BindAs(insert, 5, static_cast<uint8_t>(kind >> 5), bytes, length);
        } else if (table == kStats) {
            BindAs(insert, 3, static_cast<uint8_t>(kind >> 3), bytes, length);
        }
        (void)sqlite3_step(insert);  // a row a column refuses is not there
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);
}

}  // namespace

// The hub's database read back, whatever its rows hold: a statistics and achievement load and
// a credential load for every user named, none of which may read past what the row holds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::ScratchFolder& folder = fuzz::Scratch();
    const std::string path = folder.File("hub.db");
    std::string error;
    {
        platform::online::HubStore made;
        if (!made.Open(path, &error)) __builtin_trap();
    }
    InsertRows(path, data, size);
    {
        platform::online::HubStore store;
        if (!store.Open(path, &error)) __builtin_trap();
        std::set<uint8_t> users;
        for (size_t at = 0; at + 4 <= size; at += 4 + data[at + 3]) users.insert(data[at + 1]);
        for (const uint8_t user : users) {
            std::map<std::string, int32_t> stats;
            std::set<std::string> achievements;
            store.LoadUser(user, &stats, &achievements);
            platform::online::StoredCredential credential;
            (void)store.LoadCredential(user, &credential);
        }
    }
    folder.Empty();
    return 0;
}
