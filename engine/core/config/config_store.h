#pragma once
#include <cstdint>

#include "engine/core/container/string_hash_map.h"
#include "engine/core/object/base_object.h"
#include "engine/core/string/dynamic_string.h"

namespace qel::fnd {
class IAllocator;
struct SingletonNode;
}  // namespace qel::fnd

namespace rk::fnd {

class ConfigReadStream;
class LuaConfigState;

// One key of a section with its value as text and the two readings the getters answer.
struct ConfigEntry : BaseObject {
    ConfigEntry(char* keyText, char* valueText, qel::fnd::IAllocator* owner);
    ~ConfigEntry() override;

    char* key;
    char* value;
    uint8_t boolValue = 0;   // the value reads "true" in any letter case
    int32_t intValue = 0;    // the value's leading decimal integer, 0 when there is none
    qel::fnd::IAllocator* allocator;
};

struct ConfigSection : BaseObject {
    ConfigSection(const char* nameText, qel::fnd::IAllocator* owner);
    ~ConfigSection() override;

    qel::ut::DynamicString name;
    qel::ut::StringHashMap entries;  // key text -> ConfigEntry*
    qel::fnd::IAllocator* allocator;
};

// The engine's configuration: sections of keys with text values, filled from Lua
// configuration files and read anywhere through typed getters with a default. Later files
// override earlier ones key by key; keys are never removed.
//
// Filled on the main thread during start-up, then only read; there is no lock.
class ConfigStore final : public BaseObject {
public:
    explicit ConfigStore(qel::fnd::IAllocator* allocator);
    ~ConfigStore() override;

    [[nodiscard]] ConfigSection* FindSection(const char* name) const;
    [[nodiscard]] ConfigEntry* FindEntry(const char* section, const char* key) const;
    [[nodiscard]] static ConfigEntry* FindEntry(const ConfigSection* section, const char* key);

    [[nodiscard]] bool GetBool(const char* section, const char* key, bool fallback) const;
    [[nodiscard]] int32_t GetInt(const char* section, const char* key, int32_t fallback) const;
    // The text belongs to the store.
    [[nodiscard]] const char* GetString(const char* section, const char* key,
                                        const char* fallback) const;

    // Null only when memory runs out.
    ConfigSection* FindOrAddSection(const char* name);
    // Sets or replaces a key's value (copied) and recomputes its readings. False when memory
    // runs out; the key then keeps what it had.
    bool SetValue(ConfigSection* section, const char* key, const char* value);

    // Runs one configuration file and merges what it leaves in its global table
    // "configurations". A file that cannot be read, is precompiled, fails to load or run, or
    // exceeds its limits is skipped as a whole with a line on the debug output naming
    // `sourceName`; values set by earlier files stay. A null stream is ignored. True when
    // the file ran.
    bool MergeFile(ConfigReadStream* stream, const char* sourceName = nullptr);

    [[nodiscard]] uint64_t GetSectionCount() const { return sections_.Count(); }
    [[nodiscard]] qel::fnd::IAllocator* GetStoreAllocator() const { return allocator_; }

    // The process-wide store, made by the singleton list; null before it exists.
    [[nodiscard]] static ConfigStore* GetInstance();
    [[nodiscard]] static qel::fnd::SingletonNode& GetSingletonNode();

private:
    static void MergeSection(const char* name, LuaConfigState& state, void* self);
    static void MergeEntry(const char* key, LuaConfigState& state, void* target);
    void Diagnose(const char* sourceName, const char* reason);

    qel::fnd::IAllocator* allocator_;
    qel::ut::StringHashMap sections_;  // section name -> ConfigSection*
};

// Lookups in the process-wide store; the default when the store, the section or the key
// does not exist.
[[nodiscard]] bool GetConfigBool(const char* section, const char* key, bool fallback);
[[nodiscard]] int32_t GetConfigInt(const char* section, const char* key, int32_t fallback);
[[nodiscard]] const char* GetConfigString(const char* section, const char* key,
                                          const char* fallback);

}  // namespace rk::fnd
