#include "engine/render/resource/material.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace rk::vadrel {
namespace {

NameSymbol gEffect("mat_effect");
NameSymbol gOtherEffect("mat_other_effect");
NameSymbol gSlot("mat_slot");
NameSymbol gTexture("mat_texture");
NameSymbol gRenderPass("RenderPa");
NameSymbol gOther("OtherAttribute");
NameSymbol gHintGroup("GatherRenderingPassHint");
NameSymbol gPriority("Priority");

class Counted final : public RefCountObject {};

struct Item {
    uint8_t kind;
    std::vector<uint8_t> bytes;
};

void PutPointer(std::vector<uint8_t>& bytes, const void* pointer) {
    const auto* p = reinterpret_cast<const uint8_t*>(&pointer);
    bytes.insert(bytes.end(), p, p + sizeof(pointer));
}

// Items take references on what they name, as the builder's do.
Item NameItem(uint8_t kind, std::initializer_list<RefCountObject*> objects) {
    Item item{kind, {}};
    for (RefCountObject* object : objects) {
        if (object != nullptr) object->AddRef();
        PutPointer(item.bytes, object);
    }
    return item;
}

Item Attribute(NameSymbolEntry* group, NameSymbolEntry* name, uint32_t type, uint32_t first, uint32_t second) {
    group->AddRef();
    name->AddRef();
    MaterialAttribute attribute{group, name, {first, second, 0, 0}, type, 0};
    Item item{kMaterialItemAttribute, std::vector<uint8_t>(sizeof(attribute))};
    std::memcpy(item.bytes.data(), &attribute, sizeof(attribute));
    return item;
}

// A material holding one reference for the caller.
Material* Make(const std::vector<Item>& items, Material* parent = nullptr) {
    uint64_t itemBytes = 0;
    for (const Item& item : items) itemBytes += item.bytes.size();
    Material* material = Material::CreateWithStream(static_cast<uint32_t>(items.size()), itemBytes);
    material->AddRef();
    MaterialStreamBlock* s = material->GetStream();
    auto* entries = const_cast<uint16_t*>(s->Entries());
    uint8_t* at = s->Items();
    for (size_t i = 0; i < items.size(); ++i) {
        entries[i] = static_cast<uint16_t>(items[i].kind << 8 | items[i].bytes.size() / 4);
        std::memcpy(at, items[i].bytes.data(), items[i].bytes.size());
        at += items[i].bytes.size();
    }
    material->SetParent(parent);
    return material;
}

TEST(MaterialTest, IdenticalStreamsWithTheSameParentAreShared) {
    Material* parentA = Make({});
    Material* parentB = Make({NameItem(kMaterialItemEffectName, {gOtherEffect.GetEntry()})});
    Material* first = Make({NameItem(kMaterialItemEffectName, {gEffect.GetEntry()})}, parentA);
    Material* second = Make({NameItem(kMaterialItemEffectName, {gEffect.GetEntry()})}, parentA);
    Material* third = Make({NameItem(kMaterialItemEffectName, {gEffect.GetEntry()})}, parentB);
    const uint32_t namesBefore = gEffect.GetEntry()->GetRefCount();
    Material::Intern(&first, nullptr);
    Material::Intern(&second, nullptr);
    Material::Intern(&third, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
    EXPECT_EQ(first->GetRefCount(), 2u);
    EXPECT_EQ(gEffect.GetEntry()->GetRefCount(), namesBefore - 1);  // the duplicate's stream is gone
    for (Material* m : {first, second, third, parentA, parentB}) m->Release();
    EXPECT_EQ(gEffect.GetEntry()->GetRefCount(), namesBefore - 3);
}

TEST(MaterialTest, AReferenceAnswersForTheMaterialItStandsFor) {
    MaterialRef* ref = MaterialRef::Create();
    ref->AddRef();
    EXPECT_EQ(ref->QueryInterface(kTagMaterialReference), ref);
    EXPECT_EQ(ref->QueryInterface(kTagMaterial), nullptr);
    Material* material = Make({});
    ref->SetReferred(material);
    EXPECT_EQ(ref->QueryInterface(kTagMaterial), material);
    material->Release();
    ref->Release();
}

TEST(MaterialTest, QueriesWalkIntoTheParents) {
    Counted* special = new Counted();
    special->AddRef();
    Item triple = NameItem(kMaterialItemTriple, {special, nullptr, nullptr});
    triple.bytes.resize(32);
    triple.bytes[26] = 9;
    Material* parent = Make({NameItem(kMaterialItemEffectName, {gOtherEffect.GetEntry()}),
                             NameItem(kMaterialItemTextureName, {gSlot.GetEntry(), gTexture.GetEntry()}),
                             Attribute(gRenderPass.GetEntry(), gOther.GetEntry(), 2, 5, 0)});
    Material* child = Make({triple, NameItem(kMaterialItemEffectName, {gEffect.GetEntry()}),
                            Attribute(gHintGroup.GetEntry(), gPriority.GetEntry(), 2, 7, 1),
                            Attribute(gRenderPass.GetEntry(), gOther.GetEntry(), 2, 3, 0)},
                           parent);
    NameSymbolEntry* last = nullptr;
    EXPECT_EQ(child->CountEffects(&last), 2u);
    EXPECT_EQ(last, gOtherEffect.GetEntry());
    Material::TextureName textures[2];
    EXPECT_EQ(child->CollectTextures(textures, 2), 1u);
    EXPECT_EQ(textures[0].texture, gTexture.GetEntry());
    Material::Kind6Record records[1];
    EXPECT_EQ(child->CollectKind6(records, 1), 1u);
    EXPECT_EQ(records[0].object, special);
    EXPECT_EQ(records[0].flag, 9u);
    EXPECT_EQ(child->FindAttributes(gRenderPass.GetEntry(), gOther.GetEntry(), nullptr, 0), 2u);
    EXPECT_EQ(child->GetRenderPassAttribute(), 3u);  // the child's comes first
    Material::PassHint hint{};
    EXPECT_EQ(child->GetPassHint(&hint), 7u);
    EXPECT_EQ(hint.priority, 7u);
    EXPECT_EQ(hint.flags, 1u);
    EXPECT_EQ(parent->GetPassHint(&hint), 0u);
    EXPECT_EQ(hint.priority, 0u);
    // A stream without entries goes straight to its parent.
    Material* empty = Make({}, parent);
    EXPECT_EQ(empty->CountEffects(&last), 1u);
    for (Material* m : {empty, child, parent}) m->Release();
    EXPECT_EQ(special->GetRefCount(), 1u);
    special->Release();
}

class Builder final : public IMaterialBindingBuilder {
public:
    uint32_t CountBindingRecords(const Material&) override { return 2; }
    void FillBindingRecords(const Material&, MaterialBindingRecord* records, uint32_t count) override {
        for (uint32_t i = 0; i < count; ++i) records[i].objects[0] = object;
    }
    Counted* object = nullptr;
};

TEST(MaterialTest, SharingBuildsBindingRecordsThatHoldTheirObjects) {
    Builder builder;
    builder.object = new Counted();
    builder.object->AddRef();
    Material* material = Make({NameItem(kMaterialItemObject0, {nullptr})});
    Material::Intern(&material, &builder);
    EXPECT_EQ(material->GetBindingCount(), 2u);
    ASSERT_NE(material->GetBindingTable(), nullptr);
    EXPECT_EQ(builder.object->GetRefCount(), 3u);
    material->Release();
    EXPECT_EQ(builder.object->GetRefCount(), 1u);
    builder.object->Release();
}

// Sharing and last releases race on one bucket: every material ends exactly once.
TEST(MaterialTest, ConcurrentSharingAndReleaseEndEachMaterialOnce) {
    auto work = [] {
        for (int i = 0; i < 2000; ++i) {
            Material* material = Make({NameItem(kMaterialItemEffectName, {gEffect.GetEntry()})});
            Material::Intern(&material, nullptr);
            material->Release();
        }
    };
    const uint32_t before = gEffect.GetEntry()->GetRefCount();
    std::thread a(work);
    std::thread b(work);
    a.join();
    b.join();
    EXPECT_EQ(gEffect.GetEntry()->GetRefCount(), before);
}

}  // namespace
}  // namespace rk::vadrel
