#include "engine/core/config/config_store.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/config/config_read_stream.h"
#include "engine/core/config/lua_config_state.h"
#include "engine/core/memory/allocator.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"
#include "engine/core/string/string_util.h"
#include "platform/os/debug.h"

namespace rk::fnd {
namespace {

bool EqualsNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char ca = *a;
        char cb = *b;
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<char>(cb - 'A' + 'a');
        if (ca != cb) return false;
        if (ca == '\0') return true;
    }
}

// Leading blanks and a sign, then decimal digits up to the first non-digit; 0 when there
// are none. Saturates at the 32-bit range instead of overflowing.
int32_t LeadingInteger(const char* text) {
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int64_t magnitude = 0;
    const int64_t limit = negative ? -int64_t{std::numeric_limits<int32_t>::min()}
                                   : int64_t{std::numeric_limits<int32_t>::max()};
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > limit) {
            magnitude = limit;
        }
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

void UpdateReadings(ConfigEntry& entry) {
    entry.boolValue = EqualsNoCase(entry.value, "true") ? 1 : 0;
    entry.intValue = LeadingInteger(entry.value);
}

struct EntryTarget {
    ConfigStore* store;
    ConfigSection* section;
};

qel::fnd::SingletonNode g_configStoreNode{};

void* CreateConfigStore() {
    // The store waits for the heaps: made through the default allocator, once there is one.
    qel::fnd::IAllocator* allocator = GetGlobalAllocator();
    if (allocator == nullptr) {
        return nullptr;
    }
    return new (allocator) ConfigStore(allocator);
}

const qel::fnd::SingletonRegistrar g_configStoreRegistrar([]() -> qel::fnd::SingletonNode& {
    g_configStoreNode.create = &CreateConfigStore;
    g_configStoreNode.destroy = &qel::fnd::DestroySingletonInstance<ConfigStore>;
    g_configStoreNode.order = qel::fnd::ToOrder(qel::fnd::SingletonOrder::kConfigStore);
    return g_configStoreNode;
}());

}  // namespace

ConfigEntry::ConfigEntry(char* keyText, char* valueText, qel::fnd::IAllocator* owner)
    : key(keyText), value(valueText), allocator(owner) {}

ConfigEntry::~ConfigEntry() {
    allocator->Free(key);
    allocator->Free(value);
}

ConfigSection::ConfigSection(const char* nameText, qel::fnd::IAllocator* owner)
    : name(nameText, owner), entries(owner), allocator(owner) {}

ConfigSection::~ConfigSection() {
    for (auto it = entries.Begin(); entries.IsValid(it); ++it) {
        delete reinterpret_cast<ConfigEntry*>(static_cast<uintptr_t>(it.GetValue()));
    }
}

ConfigStore::ConfigStore(qel::fnd::IAllocator* allocator)
    : allocator_(allocator), sections_(allocator) {}

ConfigStore::~ConfigStore() {
    for (auto it = sections_.Begin(); sections_.IsValid(it); ++it) {
        delete reinterpret_cast<ConfigSection*>(static_cast<uintptr_t>(it.GetValue()));
    }
}

ConfigSection* ConfigStore::FindSection(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    const auto it = sections_.Find(name);
    return sections_.IsValid(it)
               ? reinterpret_cast<ConfigSection*>(static_cast<uintptr_t>(it.GetValue()))
               : nullptr;
}

ConfigEntry* ConfigStore::FindEntry(const ConfigSection* section, const char* key) {
    if (section == nullptr || key == nullptr) {
        return nullptr;
    }
    const auto it = section->entries.Find(key);
    return section->entries.IsValid(it)
               ? reinterpret_cast<ConfigEntry*>(static_cast<uintptr_t>(it.GetValue()))
               : nullptr;
}

ConfigEntry* ConfigStore::FindEntry(const char* section, const char* key) const {
    return FindEntry(FindSection(section), key);
}

bool ConfigStore::GetBool(const char* section, const char* key, bool fallback) const {
    const ConfigEntry* entry = FindEntry(section, key);
    return entry != nullptr ? entry->boolValue != 0 : fallback;
}

int32_t ConfigStore::GetInt(const char* section, const char* key, int32_t fallback) const {
    const ConfigEntry* entry = FindEntry(section, key);
    return entry != nullptr ? entry->intValue : fallback;
}

const char* ConfigStore::GetString(const char* section, const char* key,
                                   const char* fallback) const {
    const ConfigEntry* entry = FindEntry(section, key);
    return entry != nullptr ? entry->value : fallback;
}

ConfigSection* ConfigStore::FindOrAddSection(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    if (ConfigSection* section = FindSection(name)) {
        return section;
    }
    auto* section = new (allocator_) ConfigSection(name, allocator_);
    if (section == nullptr) {
        return nullptr;
    }
    // The map keeps the section's own copy of the name as its key.
    if (section->name.GetRawText() == nullptr ||
        !sections_.Insert(section->name.GetRawText(), reinterpret_cast<uintptr_t>(section))) {
        delete section;
        return nullptr;
    }
    return section;
}

bool ConfigStore::SetValue(ConfigSection* section, const char* key, const char* value) {
    if (section == nullptr || key == nullptr || value == nullptr) {
        return false;
    }
    qel::fnd::IAllocator* allocator = section->allocator;
    if (ConfigEntry* entry = FindEntry(section, key)) {
        if (std::strcmp(entry->value, value) != 0) {
            char* copy = qel::ut::StrDup(value, allocator);
            if (copy == nullptr) {
                return false;
            }
            allocator->Free(entry->value);
            entry->value = copy;
        }
        UpdateReadings(*entry);
        return true;
    }
    char* keyCopy = qel::ut::StrDup(key, allocator);
    char* valueCopy = qel::ut::StrDup(value, allocator);
    ConfigEntry* entry = nullptr;
    if (keyCopy != nullptr && valueCopy != nullptr) {
        entry = new (allocator) ConfigEntry(keyCopy, valueCopy, allocator);
    }
    if (entry == nullptr) {
        allocator->Free(keyCopy);
        allocator->Free(valueCopy);
        return false;
    }
    // The map keeps the entry's own copy of the key.
    if (!section->entries.Insert(entry->key, reinterpret_cast<uintptr_t>(entry))) {
        delete entry;
        return false;
    }
    UpdateReadings(*entry);
    return true;
}

bool ConfigStore::MergeFile(ConfigReadStream* stream, const char* sourceName) {
    if (stream == nullptr) {
        return false;
    }
    // A file larger than the state may hold could never load; refuse it before reading it.
    const uint64_t size = stream->GetSize();
    if (!stream->IsOpen()) {
        Diagnose(sourceName, "cannot be read");
        return false;
    }
    if (size > LuaConfigState::kDefaultLimits.memoryBytes) {
        Diagnose(sourceName, "too large");
        return false;
    }
    auto* bytes = static_cast<char*>(allocator_->Alloc(size > 0 ? size : 1, 16));
    if (bytes == nullptr) {
        Diagnose(sourceName, "out of memory");
        return false;
    }
    if (stream->Read(bytes, 0, size) != size) {
        allocator_->Free(bytes);
        Diagnose(sourceName, "cannot be read");
        return false;
    }
    bool ran = false;
    {
        LuaConfigState state(allocator_);
        ran = state.Run(bytes, size);
        if (ran) {
            state.ForEachField("configurations", &ConfigStore::MergeSection, this);
        } else {
            Diagnose(sourceName, state.GetError());
        }
    }
    allocator_->Free(bytes);
    return ran;
}

void ConfigStore::MergeSection(const char* name, LuaConfigState& state, void* self) {
    // Only a table under a text key is a section; anything else is skipped before a section
    // is made for it.
    if (name == nullptr || !state.IsTableOnTop()) {
        return;
    }
    auto* store = static_cast<ConfigStore*>(self);
    EntryTarget target{store, store->FindOrAddSection(name)};
    if (target.section != nullptr) {
        state.ForEachEntry(&ConfigStore::MergeEntry, &target);
    }
}

void ConfigStore::MergeEntry(const char* key, LuaConfigState& state, void* target) {
    const char* text = nullptr;
    if (key == nullptr || !state.ValueToText(&text)) {
        return;
    }
    auto* t = static_cast<EntryTarget*>(target);
    t->store->SetValue(t->section, key, text);
}

void ConfigStore::Diagnose(const char* sourceName, const char* reason) {
    char line[512];
    std::snprintf(line, sizeof(line), "configuration file \"%s\" skipped: %s\n",
                  sourceName != nullptr ? sourceName : "(unnamed)", reason);
    platform::os::OutputDebugString(line);
}

ConfigStore* ConfigStore::GetInstance() {
    return static_cast<ConfigStore*>(g_configStoreNode.instance);
}

qel::fnd::SingletonNode& ConfigStore::GetSingletonNode() { return g_configStoreNode; }

bool GetConfigBool(const char* section, const char* key, bool fallback) {
    const ConfigStore* store = ConfigStore::GetInstance();
    return store != nullptr ? store->GetBool(section, key, fallback) : fallback;
}

int32_t GetConfigInt(const char* section, const char* key, int32_t fallback) {
    const ConfigStore* store = ConfigStore::GetInstance();
    return store != nullptr ? store->GetInt(section, key, fallback) : fallback;
}

const char* GetConfigString(const char* section, const char* key, const char* fallback) {
    const ConfigStore* store = ConfigStore::GetInstance();
    return store != nullptr ? store->GetString(section, key, fallback) : fallback;
}

}  // namespace rk::fnd
