#include "engine/framework/input/input_action_map.h"

namespace {

template <class Entry>
int32_t FindEntry(const std::vector<Entry>& entries, const char* name) {
    if (name == nullptr) return -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name == name) return static_cast<int32_t>(i);
    }
    return -1;
}

template <class Entry>
Entry& FindOrAdd(std::vector<Entry>& entries, const char* name) {
    const int32_t index = FindEntry(entries, name);
    if (index >= 0) return entries[static_cast<size_t>(index)];
    Entry& entry = entries.emplace_back();
    entry.name = name;
    return entry;
}

}  // namespace

int32_t InputActionMap::FindAction(const char* name) const { return FindEntry(actions_, name); }
int32_t InputActionMap::FindAxis(const char* name) const { return FindEntry(axes_, name); }

void InputActionMap::BindAction(const char* name, uint32_t code, uint32_t mask) {
    if (name == nullptr) return;
    FindOrAdd(actions_, name).bindings.push_back({code, mask});
    ++revision_;
}

void InputActionMap::BindAxis(const char* name, uint32_t code, float scale, uint32_t mask) {
    if (name == nullptr) return;
    FindOrAdd(axes_, name).bindings.push_back({code, scale, kAxisDeadZone, mask});
}

void InputActionMap::SetActionGroup(const char* name, uint8_t group) {
    const int32_t index = FindAction(name);
    if (index < 0) return;
    actions_[static_cast<size_t>(index)].group = group;
    if (static_cast<uint32_t>(group) + 1 > groupCount_) groupCount_ = static_cast<uint32_t>(group) + 1;
}

void InputActionMap::SetActionFlag(const char* name, uint8_t value) {
    const int32_t index = FindAction(name);
    if (index >= 0) actions_[static_cast<size_t>(index)].flag = value;
}
