#include "engine/render/base/parameter_value_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/base/blob_object.h"
#include "engine/render/base/render_allocator.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/base/scratch_allocator.h"

namespace rk::vadrel {
namespace {

NameSymbol gLit("pvs_lit");
NameSymbol gFog("pvs_fog");
NameSymbol gColor("pvs_color");
NameSymbol gMatrix("pvs_matrix");
NameSymbol gTint("pvs_tint");
NameSymbol gAlbedo("pvs_albedo");
NameSymbol gBones("pvs_bones");

class CountedResource final : public IRenderResource {
public:
    void* QueryInterface(uint64_t) override { return nullptr; }
};

// Two booleans, one kept vector array, three constant arrays (one of them without default
// data), a texture with its sampler and a buffer object.
struct Fixture {
    NameSymbolEntry* boolNames[2] = {gLit.GetEntry(), gFog.GetEntry()};
    NameSymbolEntry* vectorNames[1] = {gTint.GetEntry()};
    NameSymbolEntry* constantNames[3] = {gColor.GetEntry(), gMatrix.GetEntry(), gBones.GetEntry()};
    NameSymbolEntry* textureNames[1] = {gAlbedo.GetEntry()};
    NameSymbolEntry* bufferNames[1] = {gBones.GetEntry()};
    NameSymbolEntry* const* names[kParameterKindCount] = {boolNames, vectorNames, constantNames, textureNames,
                                                          textureNames, bufferNames, nullptr};

    uint32_t boolDefaults[2] = {0xFFFFFFFFu, 0};
    float tint[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    float color[4] = {1, 2, 3, 4};
    Float4ArraySlot vectorDefaults[1] = {{tint, 1, 0}};
    Float4ArraySlot constantDefaults[3] = {{color, 1, 0}, {nullptr, 4, 0}, {nullptr, 2, 0}};
    IRenderResource* textureDefaults[1] = {nullptr};
    SamplerDescription samplerDefaults[1] = {{1, 1, 1, 2, 2, 2, 0, 0.0f}};
    IRenderResource* bufferDefaults[1] = {nullptr};
    const void* defaults[kParameterKindCount] = {boolDefaults,    vectorDefaults, constantDefaults, textureDefaults,
                                                 samplerDefaults, bufferDefaults, nullptr};
    uint32_t counts[kParameterKindCount] = {2, 1, 3, 1, 1, 1, 0};

    ParameterLayout Layout() const { return {names, defaults, counts}; }
};

struct HeldSet {
    explicit HeldSet(const ParameterLayout& layout, uint32_t flags) : object(ParameterValueSet::Create(layout, flags)) {
        if (object != nullptr) object->AddRef();
    }
    ~HeldSet() {
        if (object != nullptr) object->Release();
    }
    ParameterValueSet& operator*() const { return object->Set(); }
    ParameterValueSet* operator->() const { return &object->Set(); }
    ParameterValueSetObject* object;
};

TEST(ParameterLayoutTest, SizesFollowTheBlockLayout) {
    Fixture f;
    // 56 + 8 (two bools) + 16 + 48 + 8 + 32 + 8; data 16 x 1, then 16 x (1 + 4 + 2).
    const ParameterLayout::Size size = ParameterLayout::ComputeSize(f.Layout());
    EXPECT_EQ(size.header, 176u);
    EXPECT_EQ(size.data, 16u + 112u);
    EXPECT_EQ(ParameterLayout::GetTotalSize(f.Layout()), 176u + 128u);

    // Three bools still take a multiple of 8 bytes of slots.
    uint32_t counts[kParameterKindCount] = {3, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ParameterLayout::ComputeSize({f.names, f.defaults, counts}).header, 56u + 16u);

    uint32_t none[kParameterKindCount] = {};
    const ParameterLayout empty{nullptr, nullptr, none};
    EXPECT_EQ(ParameterLayout::GetTotalSize(empty), 0u);
    HeldSet set(empty, 0);
    ASSERT_NE(set.object, nullptr);
    EXPECT_FALSE(set->HasBlock());
}

TEST(ParameterValueSetTest, StartsFromTheLayoutDefaults) {
    Fixture f;
    HeldSet set(f.Layout(), 0);
    ASSERT_NE(set.object, nullptr);
    EXPECT_EQ(set->GetBool(0), 0xFFFFFFFFu);
    EXPECT_EQ(set->GetBool(1), 0u);
    const Float4ArraySlot* tint = set->GetVectors(kParameterVectors, 0);
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->count, 1u);
    EXPECT_NE(tint->data, f.tint);  // copied into the set
    EXPECT_EQ(std::memcmp(tint->data, f.tint, 16), 0);
    EXPECT_EQ(std::memcmp(set->GetFloat4ArrayData(0), f.color, 16), 0);
    ASSERT_EQ(set->GetFloat4ArrayCount(1), 4u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(set->GetFloat4ArrayData(1)[i], 0.0f);
    EXPECT_EQ(set->GetSamplerDesc(0)->addressU, 2u);
    EXPECT_EQ(set->FindIndex(gMatrix.GetEntry()), 1u);
    EXPECT_EQ(set->FindIndex(gLit.GetEntry()), 3u);  // not a constant array: the count
    // Every slot's data sits 16-byte aligned.
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(set->GetFloat4ArrayData(i)) % 16, 0u);
    }
}

TEST(ParameterValueSetTest, SettersByIndexIdAndText) {
    Fixture f;
    HeldSet set(f.Layout(), 0);
    ASSERT_NE(set.object, nullptr);
    set->SetBool(1, true);
    EXPECT_EQ(set->GetBool(1), 0xFFFFFFFFu);
    EXPECT_TRUE(set->SetBoolByName("pvs_lit", 1));
    EXPECT_EQ(set->GetBool(0), 1u);  // the byte as given
    EXPECT_FALSE(set->SetBoolByName("pvs_color", 1));
    EXPECT_EQ(set->GetBool(0), 1u);
    set->SetBool(7, true);  // outside the layout: ignored

    const float rows[8] = {9, 9, 9, 9, 8, 8, 8, 8};
    EXPECT_TRUE(set->SetFloat4ArrayById(gMatrix.GetEntry(), rows, 2));
    EXPECT_EQ(set->GetFloat4ArrayData(1)[4], 8.0f);
    EXPECT_TRUE(set->SetFloat4Array(1, nullptr, 1));  // zeroes the first row only
    EXPECT_EQ(set->GetFloat4ArrayData(1)[0], 0.0f);
    EXPECT_EQ(set->GetFloat4ArrayData(1)[4], 8.0f);
    // The slot holds one row: more would write past its storage.
    EXPECT_FALSE(set->SetFloat4Array(0, rows, 2));
    EXPECT_EQ(std::memcmp(set->GetFloat4ArrayData(0), f.color, 16), 0);
    EXPECT_TRUE(set->SetFloat4ArrayByName("pvs_color", rows, 1));
    EXPECT_EQ(set->GetFloat4ArrayData(0)[0], 9.0f);
    EXPECT_FALSE(set->SetFloat4ArrayByName("pvs_missing", rows, 1));
    EXPECT_FALSE(set->SetTextureById(gColor.GetEntry(), nullptr));
}

TEST(ParameterValueSetTest, HoldsObjectsOnlyWhenAsked) {
    Fixture f;
    auto* texture = new CountedResource();
    texture->AddRef();
    {
        HeldSet holding(f.Layout(), ParameterValueSet::kHoldsObjects);
        HeldSet borrowing(f.Layout(), 0);
        EXPECT_TRUE(holding->SetTextureById(gAlbedo.GetEntry(), texture));
        borrowing->SetTexture(0, texture);
        EXPECT_EQ(texture->GetRefCount(), 2u);
        holding->SetBufferObject(0, texture);
        EXPECT_EQ(texture->GetRefCount(), 3u);
        EXPECT_FALSE(holding->SetOwnership(0));  // dropping the references is refused
        holding->SetTexture(0, texture);          // itself again: no reference lost
        EXPECT_EQ(texture->GetRefCount(), 3u);
    }
    EXPECT_EQ(texture->GetRefCount(), 1u);
    texture->Release();
}

TEST(ParameterValueSetTest, BlobReferencesFollowTheConstantSlots) {
    Fixture f;
    BlobObject* first = BlobObject::Create(64);
    BlobObject* second = BlobObject::Create(64);
    first->AddRef();
    second->AddRef();
    {
        HeldSet set(f.Layout(), ParameterValueSet::kHoldsBlobs);
        auto* firstData = static_cast<float*>(first->Data());
        set->SetFloat4ArrayData(1, firstData, 4);  // from its default storage: nothing released
        EXPECT_EQ(first->GetRefCount(), 2u);
        set->SetFloat4ArrayData(1, static_cast<float*>(second->Data()), 2);
        EXPECT_EQ(first->GetRefCount(), 1u);
        EXPECT_EQ(second->GetRefCount(), 2u);
        set->SetFloat4ArrayData(2, firstData, 0);  // count 0 stores no pointer
        EXPECT_EQ(set->GetFloat4ArrayData(2), nullptr);
        EXPECT_EQ(first->GetRefCount(), 1u);
    }
    EXPECT_EQ(second->GetRefCount(), 1u);  // the set's end released it

    {
        // A set that did not hold blobs detaches outside slots without releasing them.
        HeldSet set(f.Layout(), 0);
        set->SetFloat4ArrayData(0, static_cast<float*>(first->Data()), 1);
        EXPECT_TRUE(set->SetOwnership(ParameterValueSet::kHoldsBlobs));
        EXPECT_EQ(set->GetFloat4ArrayData(0), nullptr);
        EXPECT_EQ(set->GetFloat4ArrayCount(0), 0u);
        EXPECT_EQ(first->GetRefCount(), 1u);
    }
    first->Release();
    second->Release();
}

TEST(ParameterValueSetTest, ACopyKeepsTheValuesOfItsMoment) {
    Fixture f;
    BlobObject* blob = BlobObject::Create(32);
    blob->AddRef();
    const float outside[8] = {5, 6, 7, 8, 1, 1, 1, 1};
    std::memcpy(blob->Data(), outside, sizeof(outside));
    HeldSet original(f.Layout(), ParameterValueSet::kHoldsBlobs);
    original->SetBool(1, true);
    original->SetFloat4ArrayData(2, static_cast<float*>(blob->Data()), 2);

    const uint64_t size = ParameterLayout::GetTotalSize(original->AsLayout());
    std::vector<uint8_t> storage(size + 16);
    void* memory = storage.data() + (16 - reinterpret_cast<uintptr_t>(storage.data()) % 16) % 16;
    {
        ParameterValueSet copy;
        EXPECT_EQ(copy.InitInPlace(memory, original->AsLayout(), 0), size);
        original->SetBool(1, false);
        const float zero[4] = {};
        original->SetFloat4Array(0, zero, 1);
        original->SetFloat4ArrayData(2, nullptr, 0);
        EXPECT_EQ(copy.GetBool(1), 0xFFFFFFFFu);
        EXPECT_EQ(copy.GetFloat4ArrayData(0)[0], 1.0f);
        ASSERT_EQ(copy.GetFloat4ArrayCount(2), 2u);
        EXPECT_EQ(copy.GetFloat4ArrayData(2)[0], 5.0f);  // copied out of the blob
        EXPECT_EQ(copy.GetSamplerDesc(0)->addressW, 2u);
    }
    EXPECT_EQ(blob->GetRefCount(), 1u);
    blob->Release();
}

TEST(ParameterValueSetTest, NamesAreHeldForTheSetsLife) {
    Fixture f;
    const uint32_t before = gBones.GetEntry()->GetRefCount();
    {
        HeldSet set(f.Layout(), 0);
        // Named once as a constant array and once as a buffer object.
        EXPECT_EQ(gBones.GetEntry()->GetRefCount(), before + 2);
    }
    EXPECT_EQ(gBones.GetEntry()->GetRefCount(), before);
}

TEST(TransientParameterCopyTest, CopyAndSourceNeverSeeEachOthersWrites) {
    Fixture f;
    auto* texture = new CountedResource();
    texture->AddRef();
    BlobObject* blob = BlobObject::Create(32);
    blob->AddRef();
    const float outside[8] = {5, 6, 7, 8, 1, 1, 1, 1};
    std::memcpy(blob->Data(), outside, sizeof(outside));
    const uint32_t nameRefs = gBones.GetEntry()->GetRefCount();
    {
        HeldSet source(f.Layout(), ParameterValueSet::kHoldsObjects | ParameterValueSet::kHoldsBlobs);
        source->SetTexture(0, texture);
        source->SetFloat4ArrayData(2, static_cast<float*>(blob->Data()), 2);
        ScratchAllocator scratch;
        TransientParameterValueSet copy;
        ASSERT_TRUE(ParameterValueSet::MakeTransientCopy(&copy, *source, scratch));
        ASSERT_NE(copy.set, nullptr);
        EXPECT_EQ(copy.scratch, &scratch);
        // Shallow for objects and names: no count changes.
        EXPECT_EQ(copy.set->GetTexture(0), texture);
        EXPECT_EQ(texture->GetRefCount(), 2u);
        EXPECT_EQ(blob->GetRefCount(), 2u);
        EXPECT_EQ(gBones.GetEntry()->GetRefCount(), nameRefs + 2);

        // The copy's vector arrays are its own: kept vectors, constants and blob data alike.
        copy.set->GetVectors(kParameterVectors, 0)->data[0] = 9.0f;
        const float red[4] = {1, 0, 0, 1};
        EXPECT_TRUE(copy.set->SetFloat4Array(0, red, 1));
        copy.set->GetFloat4ArrayData(2)[0] = -1.0f;
        copy.set->SetBool(0, false);
        EXPECT_EQ(source->GetVectors(kParameterVectors, 0)->data[0], 0.5f);
        EXPECT_EQ(source->GetFloat4ArrayData(0)[0], 1.0f);
        EXPECT_EQ(source->GetFloat4ArrayData(2)[0], 5.0f);
        EXPECT_EQ(source->GetBool(0), 0xFFFFFFFFu);

        // And the source's later changes stay out of the copy.
        source->SetBool(1, true);
        source->SetFloat4Array(1, red, 1);
        EXPECT_EQ(copy.set->GetBool(1), 0u);
        EXPECT_EQ(copy.set->GetFloat4ArrayData(1)[0], 0.0f);
        EXPECT_EQ(copy.set->GetSamplerDesc(0)->addressW, 2u);

        // A transient array may be longer than the slot and lands in scratch memory only.
        const float four[16] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4};
        EXPECT_TRUE(ParameterValueSet::SetTransientFloat4Array(copy, 0, four, 4));
        EXPECT_EQ(copy.set->GetFloat4ArrayCount(0), 4u);
        EXPECT_EQ(copy.set->GetFloat4ArrayData(0)[12], 4.0f);
        EXPECT_EQ(source->GetFloat4ArrayCount(0), 1u);
        EXPECT_FALSE(ParameterValueSet::SetTransientFloat4Array(copy, 3, four, 1));
        EXPECT_GE(GetTransientScratchPeak(), 64u);
        EXPECT_EQ(blob->GetRefCount(), 2u);
    }
    // Resetting the scratch memory released nothing the copy pointed at.
    EXPECT_EQ(texture->GetRefCount(), 1u);
    EXPECT_EQ(blob->GetRefCount(), 1u);
    EXPECT_EQ(gBones.GetEntry()->GetRefCount(), nameRefs);
    texture->Release();
    blob->Release();
}

TEST(TransientParameterCopyTest, AnEmptyLayoutGivesACopyWithoutBlock) {
    uint32_t none[kParameterKindCount] = {};
    HeldSet empty(ParameterLayout{nullptr, nullptr, none}, 0);
    ScratchAllocator scratch;
    TransientParameterValueSet copy;
    ASSERT_TRUE(ParameterValueSet::MakeTransientCopy(&copy, *empty, scratch));
    ASSERT_NE(copy.set, nullptr);
    EXPECT_FALSE(copy.set->HasBlock());
    EXPECT_EQ(copy.set->GetCount(kParameterConstants), 0u);
    EXPECT_FALSE(ParameterValueSet::SetTransientFloat4Array(copy, 0, nullptr, 1));
}

}  // namespace
}  // namespace rk::vadrel
