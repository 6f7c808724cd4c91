#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/base/ref_count_object.h"

namespace rk::gfx {

// The shader lists of the loaded shader package, by list name: each list's data body and
// its name map. Model creation looks lists up here. Only looked up, never walked.
class ShaderListTables final : public vadrel::RefCountObject {
public:
    void Clear();
    void Reserve(uint32_t count);
    // A second list of one name replaces the first.
    void Insert(const char* name, const void* body, const void* names);

    // Null for an unknown or null name.
    [[nodiscard]] const void* FindList(const char* name) const;
    [[nodiscard]] const void* FindListNames(const char* name) const;
    [[nodiscard]] uint32_t GetCount() const { return static_cast<uint32_t>(lists_.size()); }

private:
    struct Entry {
        const void* body;
        const void* names;
    };
    [[nodiscard]] const Entry* Find(const char* name) const;

    std::unordered_map<std::string, Entry> lists_;
};

}  // namespace rk::gfx
