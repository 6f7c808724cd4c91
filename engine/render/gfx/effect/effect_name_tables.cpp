#include "engine/render/gfx/effect/effect_name_tables.h"

#include "engine/render/base/ref_count_object.h"

namespace rk::eff {
namespace {

vadrel::RefCountObject* ObjectOfValue(uint64_t value) {
    return reinterpret_cast<vadrel::RefCountObject*>(static_cast<uintptr_t>(value));
}

uint64_t ValueOfObject(vadrel::RefCountObject* object) { return reinterpret_cast<uintptr_t>(object); }

}  // namespace

EffectNameTables::EffectNameTables(qel::fnd::IAllocator* allocator, uint32_t count) {
    tables_.reserve(count);
    for (uint32_t i = 0; i < count; ++i) tables_.emplace_back(allocator);
}

EffectNameTables::~EffectNameTables() { ReleaseValues(); }

bool EffectNameTables::Set(uint32_t table, const char* name, vadrel::RefCountObject* object) {
    if (table >= tables_.size() || name == nullptr || name[0] == '\0') return false;
    Table& entry = tables_[table];
    const auto found = entry.map.Find(name);
    if (entry.map.IsValid(found)) {
        vadrel::RefCountObject* old = ObjectOfValue(entry.map.GetValue(found));
        if (object == nullptr) {
            entry.map.EraseAt(found);
        } else {
            object->AddRef();
            entry.map.SetValue(found, ValueOfObject(object));
        }
        if (old != nullptr) old->Release();
        return true;
    }
    if (object == nullptr) return true;
    const std::string& key = entry.names.emplace_back(name);
    if (!entry.map.Insert(key.c_str(), ValueOfObject(object))) {
        entry.names.pop_back();
        return false;
    }
    object->AddRef();
    return true;
}

vadrel::RefCountObject* EffectNameTables::Find(uint32_t table, const char* name) const {
    if (table >= tables_.size() || name == nullptr) return nullptr;
    return ObjectOfValue(tables_[table].map.GetValueOr(name, 0));
}

uint64_t EffectNameTables::GetEntryCount(uint32_t table) const {
    return table < tables_.size() ? tables_[table].map.Count() : 0;
}

void EffectNameTables::ReleaseValues() {
    for (Table& table : tables_) {
        for (auto it = table.map.begin(); it != table.map.end(); ++it) {
            if (vadrel::RefCountObject* object = ObjectOfValue(it.GetValue())) object->Release();
        }
        table.map.Clear();
        table.names.clear();
    }
}

}  // namespace rk::eff
