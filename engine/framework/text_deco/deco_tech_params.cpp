#include "engine/framework/text_deco/deco_tech_params.h"

#include <cstring>
#include <new>

#include "engine/core/reflection/rfl_registry_filler.h"
#include "engine/core/reflection/rfl_type_info.h"
#include "engine/core/reflection/rfl_type_record.h"

namespace rk::game {
namespace {

using rk::fnd::RflClassRegistration;
using rk::fnd::RflColor8;
using rk::fnd::RflEnumRecord;
using rk::fnd::RflEnumValue;
using rk::fnd::RflMemberRecord;
using rk::fnd::RflType;
using rk::fnd::RflTypeInfo;
using rk::fnd::RflTypeRecord;

RflColor8 Color(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) { return {{b0, b1, b2, b3}}; }

// Enumerations, with the captions the parameter editor shows.
constexpr RflEnumValue kOrientationValues[] = {
    {DecoGradationParam::kOrientationNone, "ORIENTATION_NONE", "なし", 0},
    {DecoGradationParam::kOrientationHorizontal, "ORIENTATION_HORIZONTAL", "水平", 0},
    {DecoGradationParam::kOrientationVertical, "ORIENTATION_VERTICAL", "垂直", 0},
    {DecoGradationParam::kOrientationDiagonal, "ORIENTATION_DIAGONAL", "対角", 0},
};
constexpr RflEnumRecord kGradationEnums[] = {{"Orientation", kOrientationValues, 4}};

constexpr RflEnumValue kLayerBlendOpValues[] = {
    {DecoTechParam::kLayerBlendOpBlend, "DECO_LAYER_BLEND_OP_BLEND", "通常", 0},
    {DecoTechParam::kLayerBlendOpSubtractAlpha, "DECO_LAYER_BLEND_OP_SUBTRACT_ALPHA",
     "アルファ減算", 0},
};
constexpr RflEnumRecord kTechEnums[] = {{"DecoLayerBlendOp", kLayerBlendOpValues, 2}};

// Records.
#define MEMBER(cls, field, type, subtype, length, classRecord, enumRecord) \
    {#field, classRecord, enumRecord, type, subtype, length, 0, offsetof(cls, field), nullptr}

const RflMemberRecord kBlurMembers[] = {
    MEMBER(DecoBlurParam, radius, RflType::kSint32, 0, 0, nullptr, nullptr),
};
const RflTypeRecord kBlurRecord{"DecoBlurParam", nullptr, sizeof(DecoBlurParam), nullptr, 0,
                                kBlurMembers, 1, nullptr, nullptr};

const RflMemberRecord kConfigMembers[] = {
    MEMBER(DecoConfigParam, clientColor, RflType::kColor8, 0, 0, nullptr, nullptr),
    MEMBER(DecoConfigParam, windowAlpha, RflType::kUint8, 0, 0, nullptr, nullptr),
    MEMBER(DecoConfigParam, startGradationGuideColor, RflType::kColor8, 0, 0, nullptr, nullptr),
    MEMBER(DecoConfigParam, endGradationGuideColor, RflType::kColor8, 0, 0, nullptr, nullptr),
};
const RflTypeRecord kConfigRecord{"DecoConfigParam", nullptr, sizeof(DecoConfigParam), nullptr,
                                  0, kConfigMembers, 4, nullptr, nullptr};

const RflMemberRecord kGradationMembers[] = {
    MEMBER(DecoGradationParam, orientation, RflType::kEnum, RflType::kSint8, 0, nullptr,
           &kGradationEnums[0]),
    MEMBER(DecoGradationParam, srcPosX, RflType::kSint8, 0, 0, nullptr, nullptr),
    MEMBER(DecoGradationParam, srcPosY, RflType::kSint8, 0, 0, nullptr, nullptr),
    MEMBER(DecoGradationParam, dstPosX, RflType::kSint8, 0, 0, nullptr, nullptr),
    MEMBER(DecoGradationParam, dstPosY, RflType::kSint8, 0, 0, nullptr, nullptr),
    MEMBER(DecoGradationParam, srcColor, RflType::kColor8, 0, 0, nullptr, nullptr),
    MEMBER(DecoGradationParam, dstColor, RflType::kColor8, 0, 0, nullptr, nullptr),
};
const RflTypeRecord kGradationRecord{"DecoGradationParam", nullptr, sizeof(DecoGradationParam),
                                     kGradationEnums, 1, kGradationMembers, 7, nullptr, nullptr};

const RflMemberRecord kRimMembers[] = {
    MEMBER(DecoRimParam, color, RflType::kColor8, 0, 0, nullptr, nullptr),
    MEMBER(DecoRimParam, thickness, RflType::kSint32, 0, 0, nullptr, nullptr),
    MEMBER(DecoRimParam, offsetX, RflType::kSint32, 0, 0, nullptr, nullptr),
    MEMBER(DecoRimParam, offsetY, RflType::kSint32, 0, 0, nullptr, nullptr),
};
const RflTypeRecord kRimRecord{"DecoRimParam", nullptr, sizeof(DecoRimParam), nullptr, 0,
                               kRimMembers, 4, nullptr, nullptr};

const RflMemberRecord kPassMembers[] = {
    MEMBER(DecoPassParam, rim, RflType::kStruct, 0, 0, &kRimRecord, nullptr),
    MEMBER(DecoPassParam, gradation, RflType::kStruct, 0, 0, &kGradationRecord, nullptr),
    MEMBER(DecoPassParam, blur, RflType::kStruct, 0, 0, &kBlurRecord, nullptr),
    MEMBER(DecoPassParam, avoidEdgeArtifact, RflType::kBool, 0, 0, nullptr, nullptr),
};
const RflTypeRecord kPassRecord{"DecoPassParam", nullptr, sizeof(DecoPassParam), nullptr, 0,
                                kPassMembers, 4, nullptr, nullptr};

const RflMemberRecord kTechMembers[] = {
    MEMBER(DecoTechParam, name, RflType::kString, 0, 0, nullptr, nullptr),
    MEMBER(DecoTechParam, fontColor, RflType::kColor8, 0, 0, nullptr, nullptr),
    MEMBER(DecoTechParam, fontGradParam, RflType::kStruct, 0, 0, &kGradationRecord, nullptr),
    MEMBER(DecoTechParam, layerBlendOp, RflType::kEnum, RflType::kSint8, 0, nullptr,
           &kTechEnums[0]),
    MEMBER(DecoTechParam, numPasses, RflType::kSint32, 0, 0, nullptr, nullptr),
    MEMBER(DecoTechParam, passParams, RflType::kStruct, 0, DecoTechParam::kMaxPasses,
           &kPassRecord, nullptr),
};
const RflTypeRecord kTechRecord{"DecoTechParam", nullptr, sizeof(DecoTechParam), kTechEnums, 1,
                                kTechMembers, 6, nullptr, nullptr};

const RflMemberRecord kTechTableMembers[] = {
    MEMBER(DecoTechParams, params, RflType::kStruct, 0, DecoTechParams::kTechniqueCount,
           &kTechRecord, nullptr),
};
const RflTypeRecord kTechTableRecord{"DecoTechParams", nullptr, sizeof(DecoTechParams), nullptr,
                                     0, kTechTableMembers, 1, nullptr, nullptr};
#undef MEMBER

// Default values.
void SetBlurDefaults(DecoBlurParam* p) { p->radius = 0; }

void SetConfigDefaults(DecoConfigParam* p) {
    p->clientColor = Color(0xFF, 0x80, 0x80, 0x80);
    p->windowAlpha = 128;
    p->startGradationGuideColor = Color(0xFF, 0x00, 0x00, 0xFF);
    p->endGradationGuideColor = Color(0xFF, 0xFF, 0xFF, 0x00);
}

void SetGradationDefaults(DecoGradationParam* p) {
    p->orientation = DecoGradationParam::kOrientationNone;
    p->srcPosX = 0;
    p->srcPosY = 0;
    p->dstPosX = 100;
    p->dstPosY = 100;
    p->srcColor = Color(0xFF, 0x00, 0x00, 0xFF);
    p->dstColor = Color(0xFF, 0xFF, 0x00, 0x00);
}

void SetRimDefaults(DecoRimParam* p) {
    p->color = Color(0xFF, 0x00, 0x00, 0x00);
    p->thickness = 0;
    p->offsetX = 0;
    p->offsetY = 0;
}

void SetPassDefaults(DecoPassParam* p) {
    SetRimDefaults(&p->rim);
    SetGradationDefaults(&p->gradation);
    SetBlurDefaults(&p->blur);
    p->avoidEdgeArtifact = false;
}

void ConstructTech(DecoTechParam* p, qel::fnd::IAllocator* allocator) {
    new (&p->name) qel::ut::DynamicString(nullptr, allocator);
    p->fontColor = Color(0xFF, 0xFF, 0xFF, 0xFF);
    SetGradationDefaults(&p->fontGradParam);
    p->layerBlendOp = DecoTechParam::kLayerBlendOpBlend;
    p->numPasses = 1;
    for (DecoPassParam& pass : p->passParams) {
        SetPassDefaults(&pass);
    }
}

// Reflection constructors and clean-up.
template <class T, void (*SetDefaults)(T*)>
void ConstructPlain(void* object, qel::fnd::IAllocator*) {
    SetDefaults(static_cast<T*>(object));
}

void ConstructTechObject(void* object, qel::fnd::IAllocator* allocator) {
    ConstructTech(static_cast<DecoTechParam*>(object), allocator);
}

// A technique made on its own owns its name.
void DestroyTechObject(void* object) { static_cast<DecoTechParam*>(object)->name.Free(); }

void ConstructTechTable(void* object, qel::fnd::IAllocator* allocator) {
    auto* table = static_cast<DecoTechParams*>(object);
    // Every technique's name takes the table's allocator, so a name read later is owned
    // by the same heap as the table.
    for (DecoTechParam& tech : table->params) {
        ConstructTech(&tech, allocator);
    }
}

void DestroyTechTable(void* object) {
    auto* table = static_cast<DecoTechParams*>(object);
    for (uint32_t i = DecoTechParams::kTechniqueCount; i > 0; --i) {
        table->params[i - 1].name.Free();
    }
}

constexpr RflTypeInfo kBlurInfo{"DecoBlurParam", "DecoBlurParam",
                                &ConstructPlain<DecoBlurParam, &SetBlurDefaults>, nullptr,
                                nullptr, sizeof(DecoBlurParam)};
constexpr RflTypeInfo kConfigInfo{"DecoConfigParam", "DecoConfigParam",
                                  &ConstructPlain<DecoConfigParam, &SetConfigDefaults>, nullptr,
                                  nullptr, sizeof(DecoConfigParam)};
constexpr RflTypeInfo kGradationInfo{"DecoGradationParam", "DecoGradationParam",
                                     &ConstructPlain<DecoGradationParam, &SetGradationDefaults>,
                                     nullptr, nullptr, sizeof(DecoGradationParam)};
constexpr RflTypeInfo kRimInfo{"DecoRimParam", "DecoRimParam",
                               &ConstructPlain<DecoRimParam, &SetRimDefaults>, nullptr, nullptr,
                               sizeof(DecoRimParam)};
constexpr RflTypeInfo kPassInfo{"DecoPassParam", "DecoPassParam",
                                &ConstructPlain<DecoPassParam, &SetPassDefaults>, nullptr,
                                nullptr, sizeof(DecoPassParam)};
constexpr RflTypeInfo kTechInfo{"DecoTechParam", "DecoTechParam", &ConstructTechObject, nullptr,
                                &DestroyTechObject, sizeof(DecoTechParam)};
constexpr RflTypeInfo kTechTableInfo{"DecoTechParams", "DecoTechParams", &ConstructTechTable,
                                     nullptr, &DestroyTechTable, sizeof(DecoTechParams)};

const RflClassRegistration gBlurRegistration(kBlurRecord, kBlurInfo);
const RflClassRegistration gConfigRegistration(kConfigRecord, kConfigInfo);
const RflClassRegistration gGradationRegistration(kGradationRecord, kGradationInfo);
const RflClassRegistration gRimRegistration(kRimRecord, kRimInfo);
const RflClassRegistration gPassRegistration(kPassRecord, kPassInfo);
const RflClassRegistration gTechRegistration(kTechRecord, kTechInfo);
const RflClassRegistration gTechTableRegistration(kTechTableRecord, kTechTableInfo);

}  // namespace

const RflTypeRecord& DecoBlurParam::GetRflClass() { return kBlurRecord; }
const RflTypeRecord& DecoConfigParam::GetRflClass() { return kConfigRecord; }
const RflTypeRecord& DecoGradationParam::GetRflClass() { return kGradationRecord; }
const RflTypeRecord& DecoRimParam::GetRflClass() { return kRimRecord; }
const RflTypeRecord& DecoPassParam::GetRflClass() { return kPassRecord; }
const RflTypeRecord& DecoTechParam::GetRflClass() { return kTechRecord; }
const RflTypeRecord& DecoTechParams::GetRflClass() { return kTechTableRecord; }

}  // namespace rk::game
