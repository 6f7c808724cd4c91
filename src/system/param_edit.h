#pragma once
#include <cstdint>
#include <vector>

// 31-bit name hash of the named tunables: h = h * 31 + c over the bytes as signed
// characters, starting from the seed.
uint32_t HashTunableName(const char* name, uint32_t seed = 0);

namespace ParamEdit {

constexpr uint32_t kTypeInteger = 0;
constexpr uint32_t kTypeReal = 1;
constexpr uint32_t kAnyType = 0xFFFFFFFFu;

struct Entry {
    uint32_t type;
    const char* name;
    uint32_t hash;
    uint32_t value;    // bits of an i32 or an f32 by type
    uint32_t maximum;
    uint32_t minimum;
    uint32_t step;
};

// The named tunables of a match: exists only while a match manager exists.
class ParameterEditor {
public:
    static ParameterEditor* GetInstance();
    static void Destroy();
    static void Initialize(ParameterEditor* editor);

    const std::vector<Entry>& Entries() const { return entries_; }
    std::vector<Entry>& Entries() { return entries_; }

private:
    std::vector<Entry> entries_;
};

ParameterEditor* GetParameterList();
Entry* FindParameter(ParameterEditor* editor, uint32_t hash, uint32_t type);

}  // namespace ParamEdit
