#include "engine/render/gfx/engine/shader_list_tables.h"

namespace rk::gfx {

void ShaderListTables::Clear() { lists_.clear(); }

void ShaderListTables::Reserve(uint32_t count) { lists_.reserve(count); }

void ShaderListTables::Insert(const char* name, const void* body, const void* names) {
    if (name == nullptr) return;
    lists_[name] = Entry{body, names};
}

const ShaderListTables::Entry* ShaderListTables::Find(const char* name) const {
    if (name == nullptr) return nullptr;
    const auto found = lists_.find(name);
    return found != lists_.end() ? &found->second : nullptr;
}

const void* ShaderListTables::FindList(const char* name) const {
    const Entry* entry = Find(name);
    return entry != nullptr ? entry->body : nullptr;
}

const void* ShaderListTables::FindListNames(const char* name) const {
    const Entry* entry = Find(name);
    return entry != nullptr ? entry->names : nullptr;
}

}  // namespace rk::gfx
