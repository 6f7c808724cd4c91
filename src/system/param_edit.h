#pragma once
#include <cstddef>
#include <cstdint>

#include "src/system/tunable_hash.h"

// Named numeric settings that let the match code override some animation speeds, waits and
// effect thresholds at run time. The list exists only while a match manager exists; readers
// fall back to their own constants without it. Each match keeps its own list: a thread
// running a match points the functions below at the match's slot.
namespace ParamEdit {

constexpr uint32_t kTypeInteger = 0;
constexpr uint32_t kTypeReal = 1;
constexpr uint32_t kAnyType = 0xFFFFFFFFu;

// One 4-byte value of the entry's type.
union Value {
    int32_t integer;
    float real;
};

struct Entry {
    uint32_t type;  // kTypeInteger or kTypeReal
    const char* name;
    uint32_t hash;  // HashTunableName(name)
    // The current value and the editing range; nothing enforces the range on the value.
    Value* value;
    Value* maximum;
    Value* minimum;
    Value* step;
};

class ParameterEditor {
public:
    // The list in use (the match's on this thread, or the process's), made empty on first use;
    // null when it cannot be allocated.
    [[nodiscard]] static ParameterEditor* GetInstance();
    // Deletes the list in use with all its entries.
    static void Destroy();
    // Appends the match's tunables in their fixed order.
    static void Initialize(ParameterEditor* editor);

    virtual ~ParameterEditor();

    [[nodiscard]] uint32_t GetCount() const { return count_; }
    [[nodiscard]] Entry* GetEntry(uint32_t index) const { return index < count_ ? entries_[index] : nullptr; }
    Entry** begin() const { return entries_; }
    Entry** end() const { return entries_ + count_; }
    // How many edits of values in place were noted; readers that keep values compare it.
    [[nodiscard]] uint32_t GetEditCount() const { return editCount_; }
    // Whoever changes a value in place notes it here, so readers that keep values read again.
    void NoteEdit() { ++editCount_; }

    // Appends an entry with its four values; false when memory runs out.
    bool AddInteger(const char* name, int32_t value, int32_t maximum, int32_t minimum, int32_t step);
    bool AddReal(const char* name, float value, float maximum, float minimum, float step);

private:
    ParameterEditor() = default;
    bool Append(uint32_t type, const char* name, const Value (&values)[4]);

    Entry** entries_ = nullptr;
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
    uint32_t editCount_ = 0;
};

[[nodiscard]] ParameterEditor* GetParameterList();
// Points this thread at a match's own list slot; null returns it to the process's list.
void SetThreadListSlot(ParameterEditor** slot);
// The first entry of the hash and type (any type for kAnyType); null for hash 0 or none.
[[nodiscard]] Entry* FindParameter(ParameterEditor* editor, uint32_t hash, uint32_t type);

// The entries of a fixed set of tunables, looked up once per list: a reader that wants the
// values every frame keeps one and reads them through it (an edit changes a value in place,
// so only another list, or a list that grew, needs the names looked up again).
template <size_t N>
class TunableEntries {
public:
    // The entries of the hashes (any type) in the list; null where the list has none.
    // Answers whether the values may differ from those seen at the last call: the entries
    // were looked up again, or an edit was noted since.
    bool Resolve(ParameterEditor* list, const uint32_t (&hashes)[N]) {
        const uint32_t edits = list ? list->GetEditCount() : 0;
        if (list == list_ && list != nullptr && list->GetCount() == count_) {
            if (edits == edits_) return false;
            edits_ = edits;
            return true;
        }
        list_ = list;
        count_ = list ? list->GetCount() : 0;
        edits_ = edits;
        for (size_t i = 0; i < N; ++i) entries_[i] = list ? FindParameter(list, hashes[i], kAnyType) : nullptr;
        return true;
    }
    [[nodiscard]] const Entry* Get(size_t i) const { return entries_[i]; }

private:
    const ParameterEditor* list_ = nullptr;
    uint32_t count_ = 0;
    uint32_t edits_ = 0;
    Entry* entries_[N] = {};
};

}  // namespace ParamEdit
