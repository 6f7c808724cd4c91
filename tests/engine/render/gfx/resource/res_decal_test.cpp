#include "engine/render/gfx/resource/res_decal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/render/base/render_resource.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/render/gfx/resource/res_vertex_animation_texture.h"
#include "engine/resource/resource/resource_resolver.h"
#include "tests/support/counting_allocator.h"

namespace {

using namespace rk::gfnd;

// The textures of a load by name, each with a texture object of its own.
class TextureLoad final : public rk::fnd::ResourceResolver {
public:
    explicit TextureLoad(qel::fnd::IAllocator* heap) : heap_(heap) {}
    ~TextureLoad() {
        for (auto& [name, texture] : textures_) texture->Release();
    }
    ResTexture* Add(const std::string& name) {
        auto* texture = static_cast<ResTexture*>(rk::fnd::CreateResourceObject<ResTexture>(heap_));
        texture->AddRef();
        texture->SetTypeInfo(ResTexture::GetTypeInfo());
        texture->SetTexture(MakeEmptyTexture(4, 4));  // made with no reference: the resource holds it
        textures_[name] = texture;
        return texture;
    }
    rk::fnd::ManagedResource* GetResource(qel::fnd::IAllocator*, const char* name,
                                          const rk::fnd::ResourceTypeInfo* type) override {
        const auto found = textures_.find(name);
        return found == textures_.end() || type != ResTexture::GetTypeInfo() ? nullptr : found->second;
    }

private:
    qel::fnd::IAllocator* heap_;
    std::map<std::string, ResTexture*> textures_;
};

// A block laid out by hand: 8-byte words, native pointers into itself, names at the end.
class BlockBuilder {
public:
    explicit BlockBuilder(size_t bytes) : words_((bytes + 7) / 8 + 64, 0) {}
    uint8_t* At(size_t offset) { return reinterpret_cast<uint8_t*>(words_.data()) + offset; }
    void Word(size_t offset, uint32_t value) { std::memcpy(At(offset), &value, 4); }
    void Pointer(size_t offset, const void* target) {
        const uint64_t address = reinterpret_cast<uintptr_t>(target);
        std::memcpy(At(offset), &address, 8);
    }
    // Places a name after the laid-out part and points `offset` at it.
    void Name(size_t offset, const std::string& name) {
        std::memcpy(At(names_), name.c_str(), name.size() + 1);
        Pointer(offset, At(names_));
        names_ += name.size() + 1;
    }
    void SetNamesStart(size_t at) { names_ = at; }
    void* Data() { return words_.data(); }
    uint64_t Size() const { return words_.size() * 8; }

private:
    std::vector<uint64_t> words_;
    size_t names_ = 0;
};

constexpr size_t kDecalRecords = 32;

BlockBuilder DecalBlock(uint32_t decals, const std::vector<std::string>& names) {
    BlockBuilder block(kDecalRecords + decals * ResDecal::kRecordBytes + 256);
    block.Word(4, 1);
    block.Word(ResDecal::kCountAt, decals);
    block.Pointer(ResDecal::kRecordsAt, block.At(kDecalRecords));
    block.SetNamesStart(kDecalRecords + decals * ResDecal::kRecordBytes);
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) continue;
        const size_t record = kDecalRecords + (i / 3) * ResDecal::kRecordBytes;
        block.Name(record + ResDecal::kNamesAt + 8 * (i % 3), names[i]);
    }
    return block;
}

uint64_t SlotOf(BlockBuilder& block, uint32_t decal, uint32_t k) {
    uint64_t value;
    std::memcpy(&value, block.At(kDecalRecords + decal * ResDecal::kRecordBytes + ResDecal::kSlotsAt + 8 * k), 8);
    return value;
}

TEST(ResDecal, FindsTheNamedTexturesAndHoldsEachOnce) {
    test_support::CountingAllocator heap;
    {
        TextureLoad load(&heap);
        ResTexture* albedo = load.Add("albedo");
        ResTexture* normal = load.Add("normal");
        // The second decal names "albedo" again and a texture the load lacks.
        auto block = DecalBlock(2, {"albedo", "normal", "", "missing", "albedo", ""});
        ResDecal decal(&heap);
        decal.OnLoad(block.Data(), block.Size(), nullptr);
        ASSERT_EQ(decal.GetTextures().GetCount(), 8u);
        decal.ResolveReferences(&load);

        const DataBlockTextures& textures = decal.GetTextures();
        EXPECT_EQ(textures.Get(0), albedo->GetTexture());
        EXPECT_EQ(textures.Get(1), normal->GetTexture());
        EXPECT_EQ(textures.Get(2), nullptr);
        EXPECT_EQ(textures.Get(3), nullptr);  // the fourth slot of each decal stays empty
        EXPECT_EQ(textures.Get(4), nullptr);  // not found: left as it was
        EXPECT_EQ(textures.Get(5), albedo->GetTexture());
        EXPECT_EQ(SlotOf(block, 0, 1), reinterpret_cast<uintptr_t>(normal->GetTexture()));
        EXPECT_EQ(SlotOf(block, 1, 0), 0u);
        EXPECT_EQ(SlotOf(block, 1, 1), reinterpret_cast<uintptr_t>(albedo->GetTexture()));
        EXPECT_EQ(textures.Dependencies().GetCount(), 2u);
        EXPECT_EQ(albedo->GetReferenceCount(), 2u);  // the load's and the decal's
    }
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST(ResDecal, IgnoresRecordsAndNamesOutsideTheBlock) {
    test_support::CountingAllocator heap;
    TextureLoad load(&heap);
    load.Add("albedo");
    const struct {
        const char* name;
        std::function<void(BlockBuilder&)> damage;
    } cases[] = {
        {"count past the block", [](BlockBuilder& b) { b.Word(ResDecal::kCountAt, 0x7FFFFFFF); }},
        {"records outside the block", [](BlockBuilder& b) { b.Pointer(ResDecal::kRecordsAt, b.At(0) + (1 << 20)); }},
        {"records run past the end", [](BlockBuilder& b) { b.Pointer(ResDecal::kRecordsAt, b.At(b.Size() - 100)); }},
        {"null records", [](BlockBuilder& b) { b.Pointer(ResDecal::kRecordsAt, nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto block = DecalBlock(1, {"albedo"});
        c.damage(block);
        ResDecal decal(&heap);
        decal.OnLoad(block.Data(), block.Size(), nullptr);
        decal.ResolveReferences(&load);
        EXPECT_EQ(decal.GetTextures().GetCount(), 0u);
        EXPECT_EQ(decal.GetTextures().Dependencies().GetCount(), 0u);
    }
    // A name pointer outside the block, and one whose text never ends inside it.
    auto block = DecalBlock(1, {"albedo", "albedo"});
    block.Pointer(kDecalRecords + ResDecal::kNamesAt, block.At(0) + (1 << 20));
    uint8_t* second;
    std::memcpy(&second, block.At(kDecalRecords + ResDecal::kNamesAt + 8), 8);
    std::memset(second, 'x', block.Size() - static_cast<uint64_t>(second - block.At(0)));
    ResDecal decal(&heap);
    decal.OnLoad(block.Data(), block.Size(), nullptr);
    decal.ResolveReferences(&load);
    EXPECT_EQ(decal.GetTextures().Dependencies().GetCount(), 0u);
}

TEST(ResSHLightField, HoldsItsTexturesInOrder) {
    test_support::CountingAllocator heap;
    TextureLoad load(&heap);
    ResTexture* first = load.Add("sh_0");
    ResTexture* third = load.Add("sh_2");
    constexpr size_t kRecords = 160;
    BlockBuilder block(kRecords + 3 * ResSHLightField::kTextureRecordBytes + 64);
    block.Word(0, 1);
    block.Word(ResSHLightField::kTextureCountAt, 3);
    block.Pointer(ResSHLightField::kTextureRecordsAt, block.At(kRecords));
    block.SetNamesStart(kRecords + 3 * ResSHLightField::kTextureRecordBytes);
    for (int i = 0; i < 3; ++i) block.Name(kRecords + i * ResSHLightField::kTextureRecordBytes, "sh_" + std::to_string(i));
    ResSHLightField field(&heap);
    field.OnLoad(block.Data(), block.Size(), nullptr);
    field.ResolveReferences(&load);
    ASSERT_EQ(field.GetTextures().GetCount(), 3u);
    EXPECT_EQ(field.GetTextures().Get(0), first->GetTexture());
    EXPECT_EQ(field.GetTextures().Get(1), nullptr);
    EXPECT_EQ(field.GetTextures().Get(2), third->GetTexture());
    EXPECT_EQ(field.GetTextures().Dependencies().GetCount(), 2u);

    block.Word(ResSHLightField::kTextureCountAt, 1000);  // more records than the block holds
    ResSHLightField damaged(&heap);
    damaged.OnLoad(block.Data(), block.Size(), nullptr);
    damaged.ResolveReferences(&load);
    EXPECT_EQ(damaged.GetTextures().GetCount(), 0u);

    block.Word(0, 2);
    ResSHLightField otherVersion(&heap);
    otherVersion.OnLoad(block.Data(), block.Size(), nullptr);
    EXPECT_EQ(otherVersion.GetDataBlock(), nullptr);
}

TEST(ResVertexAnimationTexture, FrameRangeAndTextures) {
    test_support::CountingAllocator heap;
    TextureLoad load(&heap);
    ResTexture* positions = load.Add("vat_pos");
    const struct {
        float start;
        float end;
        float expectStart;
        float expectEnd;
    } ranges[] = {{5, 5, 0, 1}, {2, 8, 2, 8}, {8, 2, 0, 1}};
    for (const auto& r : ranges) {
        BlockBuilder block(64);
        block.Word(ResVertexAnimationTexture::kFrameStartAt, std::bit_cast<uint32_t>(r.start));
        block.Word(ResVertexAnimationTexture::kFrameEndAt, std::bit_cast<uint32_t>(r.end));
        block.SetNamesStart(40);
        block.Name(ResVertexAnimationTexture::kFirstNameAt, "vat_pos");
        block.Name(ResVertexAnimationTexture::kSecondNameAt, "vat_nrm");
        ResVertexAnimationTexture vat(&heap);
        vat.OnLoad(block.Data(), block.Size(), nullptr);
        EXPECT_EQ(vat.GetFrameRange(), std::make_pair(r.expectStart, r.expectEnd));
        vat.ResolveReferences(&load);
        EXPECT_EQ(vat.GetTexture(0), positions);
        EXPECT_EQ(vat.GetTexture(1), nullptr);
    }
    ResVertexAnimationTexture empty(&heap);
    EXPECT_EQ(empty.GetFrameRange(), std::make_pair(0.0f, 1.0f));
    BlockBuilder shortBlock(8);
    ResVertexAnimationTexture cut(&heap);
    cut.OnLoad(shortBlock.Data(), 24, nullptr);  // too short for its range
    EXPECT_EQ(cut.GetFrameRange(), std::make_pair(0.0f, 1.0f));
    cut.ResolveReferences(&load);
    EXPECT_EQ(cut.GetTexture(0), nullptr);
}

}  // namespace
