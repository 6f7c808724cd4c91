#include "src/system/param_edit.h"

#include <bit>

uint32_t HashTunableName(const char* name, uint32_t seed) {
    uint32_t h = seed;
    for (const char* c = name; *c; ++c) {
        h = h * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*c)));
    }
    return h & 0x7FFFFFFFu;
}

namespace ParamEdit {
namespace {
ParameterEditor* g_instance = nullptr;

Entry Real(const char* name, float value, float maximum, float minimum, float step) {
    return {kTypeReal, name, HashTunableName(name), std::bit_cast<uint32_t>(value),
            std::bit_cast<uint32_t>(maximum), std::bit_cast<uint32_t>(minimum),
            std::bit_cast<uint32_t>(step)};
}
Entry Integer(const char* name, int32_t value, int32_t maximum, int32_t minimum, int32_t step) {
    return {kTypeInteger, name, HashTunableName(name), static_cast<uint32_t>(value),
            static_cast<uint32_t>(maximum), static_cast<uint32_t>(minimum),
            static_cast<uint32_t>(step)};
}
}  // namespace

ParameterEditor* ParameterEditor::GetInstance() {
    if (!g_instance) g_instance = new ParameterEditor();
    return g_instance;
}

void ParameterEditor::Destroy() {
    delete g_instance;
    g_instance = nullptr;
}

void ParameterEditor::Initialize(ParameterEditor* editor) {
    if (!editor) return;
    auto& e = editor->entries_;
    e.push_back(Real("GroundAnimSpeedRatio", 1.0f, 10.0f, 0.1f, 0.01f));
    e.push_back(Real("GumoEraseSpeedRatio", 1.03f, 10.0f, 0.1f, 0.01f));
    e.push_back(Real("OjamaGumoEraseSpeedRatio", 1.65f, 10.0f, 0.1f, 0.01f));
    e.push_back(Real("OjamaFallPowerRatio", 0.13f, 10.0f, 0.1f, 0.01f));
    e.push_back(Integer("ControllWaitFrame", 1, 120, 0, 1));
    e.push_back(Integer("SeWaitFrame", 22, 120, 0, 1));
    e.push_back(Integer("FireWaitFrame", 30, 120, 0, 1));
    e.push_back(Integer("EffectWaitFrame", 24, 120, 0, 1));
    e.push_back(Integer("chainEffectFirst", 5, 50, 0, 1));
    e.push_back(Integer("chainEffectSecond", 10, 50, 0, 1));
    e.push_back(Integer("chainEffectThird", 15, 50, 0, 1));
    e.push_back(Integer("numOjamaForFieldDamage", 30, 50, 1, 1));
    e.push_back(Integer("OjamaBlockContinuousPar", -1, 100, -1, 1));
}

ParameterEditor* GetParameterList() { return g_instance; }

Entry* FindParameter(ParameterEditor* editor, uint32_t hash, uint32_t type) {
    if (!editor || hash == 0) return nullptr;
    for (Entry& entry : editor->Entries()) {
        if (entry.hash == hash && (type == kAnyType || entry.type == type)) return &entry;
    }
    return nullptr;
}

}  // namespace ParamEdit
