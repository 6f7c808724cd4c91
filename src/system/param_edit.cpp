#include "src/system/param_edit.h"

#include <cstring>
#include <new>

#include "src/system/app_alloc.h"

namespace ParamEdit {
namespace {

ParameterEditor* g_processList = nullptr;
thread_local ParameterEditor** t_matchList = nullptr;

// The list of the match running on this thread, or the process's.
ParameterEditor*& List() { return t_matchList != nullptr ? *t_matchList : g_processList; }

void FreeEntry(Entry* entry) {
    AppFree(entry->value);
    AppFree(entry->maximum);
    AppFree(entry->minimum);
    AppFree(entry->step);
    AppFree(entry);
}

}  // namespace

ParameterEditor* ParameterEditor::GetInstance() {
    if (List() == nullptr) {
        void* block = AppAlloc(sizeof(ParameterEditor), __FILE__, __LINE__);
        if (block == nullptr) return nullptr;
        List() = new (block) ParameterEditor();
    }
    return List();
}

void ParameterEditor::Destroy() {
    if (List() == nullptr) return;
    List()->~ParameterEditor();
    AppFree(List());
    List() = nullptr;
}

ParameterEditor::~ParameterEditor() {
    for (uint32_t i = 0; i < count_; ++i) FreeEntry(entries_[i]);
    AppFree(entries_);
}

bool ParameterEditor::Append(uint32_t type, const char* name, const Value (&values)[4]) {
    if (count_ == capacity_) {
        const uint32_t grown = capacity_ + (capacity_ / 2 > 0 ? capacity_ / 2 : 1);
        auto** larger = static_cast<Entry**>(AppAlloc(sizeof(Entry*) * grown, __FILE__, __LINE__));
        if (larger == nullptr) return false;
        if (count_ != 0) std::memcpy(larger, entries_, sizeof(Entry*) * count_);
        AppFree(entries_);
        entries_ = larger;
        capacity_ = grown;
    }
    auto* entry = static_cast<Entry*>(AppAlloc(sizeof(Entry), __FILE__, __LINE__));
    if (entry == nullptr) return false;
    *entry = Entry{type, name, HashTunableName(name), nullptr, nullptr, nullptr, nullptr};
    Value** slots[4] = {&entry->value, &entry->maximum, &entry->minimum, &entry->step};
    for (int i = 0; i < 4; ++i) {
        *slots[i] = static_cast<Value*>(AppAlloc(sizeof(Value), __FILE__, __LINE__));
        if (*slots[i] == nullptr) {
            FreeEntry(entry);
            return false;
        }
        **slots[i] = values[i];
    }
    entries_[count_++] = entry;
    return true;
}

bool ParameterEditor::AddInteger(const char* name, int32_t value, int32_t maximum,
                                 int32_t minimum, int32_t step) {
    Value values[4];
    values[0].integer = value;
    values[1].integer = maximum;
    values[2].integer = minimum;
    values[3].integer = step;
    return Append(kTypeInteger, name, values);
}

bool ParameterEditor::AddReal(const char* name, float value, float maximum, float minimum,
                              float step) {
    Value values[4];
    values[0].real = value;
    values[1].real = maximum;
    values[2].real = minimum;
    values[3].real = step;
    return Append(kTypeReal, name, values);
}

void ParameterEditor::Initialize(ParameterEditor* editor) {
    if (editor == nullptr) return;
    editor->AddReal("GroundAnimSpeedRatio", 1.0f, 10.0f, 0.1f, 0.01f);
    editor->AddReal("GumoEraseSpeedRatio", 1.03f, 10.0f, 0.1f, 0.01f);
    editor->AddReal("OjamaGumoEraseSpeedRatio", 1.65f, 10.0f, 0.1f, 0.01f);
    editor->AddReal("OjamaFallPowerRatio", 0.13f, 10.0f, 0.1f, 0.01f);
    editor->AddInteger("ControllWaitFrame", 1, 120, 0, 1);
    editor->AddInteger("SeWaitFrame", 22, 120, 0, 1);
    editor->AddInteger("FireWaitFrame", 30, 120, 0, 1);
    editor->AddInteger("EffectWaitFrame", 24, 120, 0, 1);
    editor->AddInteger("chainEffectFirst", 5, 50, 0, 1);
    editor->AddInteger("chainEffectSecond", 10, 50, 0, 1);
    editor->AddInteger("chainEffectThird", 15, 50, 0, 1);
    editor->AddInteger("numOjamaForFieldDamage", 30, 50, 1, 1);
    editor->AddInteger("OjamaBlockContinuousPar", -1, 100, -1, 1);
}

ParameterEditor* GetParameterList() { return List(); }

void SetThreadListSlot(ParameterEditor** slot) { t_matchList = slot; }

Entry* FindParameter(ParameterEditor* editor, uint32_t hash, uint32_t type) {
    if (editor == nullptr || hash == 0) return nullptr;
    for (Entry* entry : *editor) {
        if (entry->hash == hash && (type == kAnyType || entry->type == type)) return entry;
    }
    return nullptr;
}

}  // namespace ParamEdit
