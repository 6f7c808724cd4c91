#include "engine/render/resource/material.h"

#include "engine/render/resource/effect_resource.h"
#include "engine/render/resource/mesh_resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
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

struct MaterialStreamItem {
    uint8_t kind;
    std::vector<uint8_t> bytes;
};

void PutPointer(std::vector<uint8_t>& bytes, const void* pointer) {
    const auto* p = reinterpret_cast<const uint8_t*>(&pointer);
    bytes.insert(bytes.end(), p, p + sizeof(pointer));
}

// Items take references on what they name, as the builder's do.
MaterialStreamItem NameItem(uint8_t kind, std::initializer_list<RefCountObject*> objects) {
    MaterialStreamItem item{kind, {}};
    for (RefCountObject* object : objects) {
        if (object != nullptr) object->AddRef();
        PutPointer(item.bytes, object);
    }
    return item;
}

MaterialStreamItem Attribute(NameSymbolEntry* group, NameSymbolEntry* name, uint32_t type, uint32_t first, uint32_t second) {
    group->AddRef();
    name->AddRef();
    MaterialAttribute attribute{group, name, {first, second, 0, 0}, type, 0};
    MaterialStreamItem item{kMaterialItemAttribute, std::vector<uint8_t>(sizeof(attribute))};
    std::memcpy(item.bytes.data(), &attribute, sizeof(attribute));
    return item;
}

// A material holding one reference for the caller.
Material* Make(const std::vector<MaterialStreamItem>& items, Material* parent = nullptr) {
    uint64_t itemBytes = 0;
    for (const MaterialStreamItem& item : items) itemBytes += item.bytes.size();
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
    MaterialStreamItem triple = NameItem(kMaterialItemTriple, {special, nullptr, nullptr});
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


// --- Resolving a material's names and bindings ---

NameSymbol gResolveLook("resolve_look");
NameSymbol gResolveDiffuse("resolve_diffuse");
NameSymbol gResolveBrick("resolve_brick");
NameSymbol gResolveMissing("resolve_missing");
NameSymbol gResolveVs("resolve_vs");
NameSymbol gResolveFallback("resolve_fallback");

class ResolveObject final : public IRenderResource {
public:
    explicit ResolveObject(const char* text) : label(text) {}
    [[nodiscard]] void* QueryInterface(uint64_t) override { return nullptr; }
    std::string label;
};

class ResolveEffect final : public IEffectResource {
public:
    [[nodiscard]] uint32_t GetPassCount() const override { return static_cast<uint32_t>(passes.size()); }
    [[nodiscard]] const EffectPassRecord* GetPass(uint32_t i) const override { return &passes[i]; }
    std::vector<EffectPassRecord> passes;
};

std::string ResolveLabel(IRenderResource* object) {
    if (object == nullptr) return "-";
    auto* labelled = dynamic_cast<ResolveObject*>(object);
    return labelled != nullptr ? labelled->label : "?";
}

// Answers (tag, name) from a table; a null name asks for the tag's default.
class ResolveTable final : public IObjectResolver {
public:
    IRenderResource* Resolve(uint64_t tag, const NameSymbolEntry* name) override {
        auto it = objects.find({tag, name});
        return it != objects.end() ? it->second : nullptr;
    }
    std::map<std::pair<uint64_t, const NameSymbolEntry*>, IRenderResource*> objects;
};

// Writes what it is handed as lines of text, and builds materials whose parent is the
// material last copied in (so instantiations of one material are identical).
class ResolveLog final : public IMaterialBuilder {
public:
    void BindShaders(const NameSymbolEntry* name, IRenderResource* v, IRenderResource* p,
                     IRenderResource* c) override {
        lines.push_back("shaders " + Name(name) + " " + ResolveLabel(v) + " " + ResolveLabel(p) + " " + ResolveLabel(c));
    }
    void BindEffectPass(const NameSymbolEntry* name, const EffectPassRecord& pass) override {
        std::string line = "pass " + Name(name) + " " + ResolveLabel(pass.shaders[0]) + " " + ResolveLabel(pass.shaders[1]);
        for (uint32_t i = 0; i < pass.textureCount; ++i) line += " " + ResolveLabel(pass.textures[i].object);
        lines.push_back(line);
    }
    void BindTexture(const NameSymbolEntry* slot, IRenderResource* texture) override {
        lines.push_back("texture " + Name(slot) + " " + ResolveLabel(texture));
    }
    uint32_t CountBindingRecords(const Material&) override { return 0; }
    void FillBindingRecords(const Material&, MaterialBindingRecord*, uint32_t) override {}
    void CopyMaterial(const Material* material) override {
        copied = material;
        lines.push_back("copy");
    }
    Material* Finish() override {
        lines.push_back("finish");
        Material* material = Material::CreateWithStream(0, 0);
        material->AddRef();
        material->SetParent(const_cast<Material*>(copied));
        return material;
    }

    static std::string Name(const NameSymbolEntry* name) { return name != nullptr ? name->GetText() : "-"; }

    std::vector<std::string> lines;
    const Material* copied = nullptr;
};

class MaterialResolveTest : public ::testing::Test {
protected:
    MaterialResolveTest() {
        for (ResolveObject* object : {&vs_, &ps_, &brick_, &stone_, &defaultTexture_, &defaultVs_}) object->AddRef();
        effect_.AddRef();
        EffectPassRecord pass{};
        pass.shaderNames[0] = gResolveVs.GetEntry();
        pass.shaders[1] = &ps_;  // already resolved: kept
        pass.textureCount = 2;
        pass.textures[0] = {gResolveDiffuse.GetEntry(), gResolveBrick.GetEntry(), nullptr};
        pass.textures[1] = {gResolveDiffuse.GetEntry(), gResolveMissing.GetEntry(), nullptr};
        effect_.passes = {pass, pass};
        table_.objects[{kTagVertexShader, gResolveVs.GetEntry()}] = &vs_;
        table_.objects[{kTagTexture, gResolveBrick.GetEntry()}] = &brick_;
    }
    void AddEffect() { table_.objects[{kTagEffectResource, gResolveLook.GetEntry()}] = &effect_; }
    void AddDefaults() {
        table_.objects[{kTagTexture, nullptr}] = &defaultTexture_;
        table_.objects[{kTagVertexShader, nullptr}] = &defaultVs_;
    }
    MaterialBinderContext Context(uint32_t flags) { return {&log_, &table_, flags}; }

    ResolveObject vs_{"vs"}, ps_{"ps"}, brick_{"brick"}, stone_{"stone"}, defaultTexture_{"default"},
        defaultVs_{"default_vs"};
    ResolveEffect effect_;
    ResolveTable table_;
    ResolveLog log_;
};

TEST_F(MaterialResolveTest, NamesResolveToEffectPassesOrShaderTriplesAndFoundTextures) {
    Material* parent = Make({NameItem(kMaterialItemTextureName, {gResolveDiffuse.GetEntry(), gResolveMissing.GetEntry()})});
    Material* child = Make({NameItem(kMaterialItemEffectName, {gResolveVs.GetEntry()}),
                            NameItem(kMaterialItemTextureName, {gResolveDiffuse.GetEntry(), gResolveBrick.GetEntry()})},
                           parent);
    Material::ResolveNames(Context(0), child, false, true);
    // No effect of that name: the shaders of the name, missing stages null; the parent's
    // texture is not found and binds nothing.
    EXPECT_EQ(log_.lines, (std::vector<std::string>{"shaders resolve_vs vs - -", "texture resolve_diffuse brick"}));

    log_.lines.clear();
    Material* look = Make({NameItem(kMaterialItemEffectName, {gResolveLook.GetEntry()})});
    AddEffect();
    Material::ResolveNames(Context(0), look, false, true);
    EXPECT_EQ(log_.lines, (std::vector<std::string>{"pass resolve_look vs ps brick -", "pass resolve_look vs ps brick -"}));
    EXPECT_EQ(effect_.passes[0].shaders[0], nullptr) << "the effect's own records stay as they were";

    log_.lines.clear();
    Material::ResolveNames(Context(0), child, true, true);
    Material* empty = Make({}, parent);
    Material::ResolveNames(Context(0), empty, false, false);
    EXPECT_TRUE(log_.lines.empty()) << "skipping name items, or not walking the parent, binds nothing";
    for (Material* m : {empty, child, look, parent}) m->Release();
}

TEST_F(MaterialResolveTest, TextureBindingsKeepOrReplaceUnderTheFlags) {
    struct Case {
        uint32_t flags;
        ResolveObject* current;
        NameSymbolEntry* name;
        const char* expected;
    };
    constexpr uint32_t kKeep = MaterialBinderContext::kKeep;
    constexpr uint32_t kDefaults = MaterialBinderContext::kDefaults;
    AddDefaults();
    table_.objects[{kTagTexture, gResolveFallback.GetEntry()}] = &defaultTexture_;
    const Case cases[] = {
        {0, &stone_, gResolveBrick.GetEntry(), "brick"},                  // looked up again
        {0, &stone_, gResolveMissing.GetEntry(), "stone"},                // not found: current stays
        {kKeep, &stone_, gResolveBrick.GetEntry(), "stone"},              // kept
        {kKeep, nullptr, gResolveBrick.GetEntry(), "brick"},              // nothing to keep
        {kKeep | kDefaults, &defaultTexture_, gResolveBrick.GetEntry(), "brick"},  // a default is missing
        {kKeep, &defaultTexture_, gResolveBrick.GetEntry(), "default"},   // without the flag it is not
        {kDefaults, &stone_, gResolveFallback.GetEntry(), "stone"},       // the default found is missing
        {0, &stone_, gResolveFallback.GetEntry(), "default"},
    };
    for (const Case& c : cases) {
        log_.lines.clear();
        Material* m = Make({NameItem(kMaterialItemTextureBinding, {gResolveDiffuse.GetEntry(), c.name, c.current})});
        Material::ResolveBindings(Context(c.flags), m, false, true);
        EXPECT_EQ(log_.lines, std::vector<std::string>{std::string("texture resolve_diffuse ") + c.expected})
            << "flags " << c.flags << " current " << ResolveLabel(c.current);
        m->Release();
    }
}

TEST_F(MaterialResolveTest, ShaderSetsKeepTheirTripleUnlessTheNameGivesABetterOne) {
    constexpr uint32_t kKeep = MaterialBinderContext::kKeep;
    AddDefaults();
    auto run = [&](uint32_t flags, NameSymbolEntry* name, RefCountObject* v, RefCountObject* p) {
        log_.lines.clear();
        Material* m = Make({NameItem(kMaterialItemShaderSet, {name, v, p, nullptr})});
        Material::ResolveBindings(Context(flags), m, false, true);
        m->Release();
        return log_.lines;
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(run(kKeep, gResolveVs.GetEntry(), &stone_, nullptr), Lines{"shaders resolve_vs stone - -"});
    EXPECT_EQ(run(0, gResolveVs.GetEntry(), &stone_, nullptr), Lines{"shaders resolve_vs vs - -"});
    EXPECT_EQ(run(kKeep | MaterialBinderContext::kDefaults, gResolveVs.GetEntry(), &defaultVs_, nullptr),
              Lines{"shaders resolve_vs vs - -"});
    // Nothing of the name: the current triple is handed on.
    EXPECT_EQ(run(0, gResolveMissing.GetEntry(), &stone_, &ps_), Lines{"shaders resolve_missing stone ps -"});
    AddEffect();
    EXPECT_EQ(run(0, gResolveLook.GetEntry(), &stone_, nullptr).size(), 2u) << "an effect's passes replace the triple";

    log_.lines.clear();
    std::vector<uint8_t> passBytes(8 + sizeof(EffectPassRecord));
    std::memcpy(passBytes.data() + 8, &effect_.passes[0], sizeof(EffectPassRecord));
    Material* m = Make({MaterialStreamItem{kMaterialItemEffectPass, passBytes}});
    Material::ResolveBindings(Context(0), m, false, true);
    EXPECT_EQ(log_.lines, Lines{"pass - vs ps brick -"});
    m->Release();
}

// The texture a material gives one slot: a binding that holds its texture first (kept over
// what its name would find), else the texture a binding or a name item names, looked up; a
// parent's when the material has none of its own. Nothing without a look-up for a name, for
// another slot or for a name the look-up does not know.
TEST_F(MaterialResolveTest, ASlotsTextureIsItsHeldBindingElseItsNameLookedUp) {
    NameSymbol other("resolve_other");
    NameSymbolEntry* diffuse = gResolveDiffuse.GetEntry();
    NameSymbolEntry* brick = gResolveBrick.GetEntry();
    NameSymbolEntry* missing = gResolveMissing.GetEntry();
    Material* parent = Make({NameItem(kMaterialItemTextureName, {diffuse, brick})});
    struct Case {
        const char* label;
        std::vector<MaterialStreamItem> items;
        bool withParent;
        bool withLookUp;
        const char* expected;
    };
    const Case cases[] = {
        {"held, no look-up", {NameItem(kMaterialItemTextureBinding, {diffuse, missing, &stone_})}, false, false,
         "stone"},
        {"held over its name", {NameItem(kMaterialItemTextureBinding, {diffuse, brick, &stone_})}, false, true,
         "stone"},
        {"binding looked up", {NameItem(kMaterialItemTextureBinding, {diffuse, brick, nullptr})}, false, true, "brick"},
        {"binding, no look-up", {NameItem(kMaterialItemTextureBinding, {diffuse, brick, nullptr})}, false, false, "-"},
        {"named", {NameItem(kMaterialItemTextureName, {diffuse, brick})}, false, true, "brick"},
        {"named, unknown", {NameItem(kMaterialItemTextureName, {diffuse, missing})}, false, true, "-"},
        {"named, no look-up", {NameItem(kMaterialItemTextureName, {diffuse, brick})}, false, false, "-"},
        {"another slot", {NameItem(kMaterialItemTextureName, {other.GetEntry(), brick})}, false, true, "-"},
        {"binding before name",
         {NameItem(kMaterialItemTextureBinding, {diffuse, missing, &stone_}),
          NameItem(kMaterialItemTextureName, {diffuse, brick})},
         false, true, "stone"},
        {"own before parent's", {NameItem(kMaterialItemTextureBinding, {diffuse, missing, &stone_})}, true, true,
         "stone"},
        {"parent's", {}, true, true, "brick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Material* m = Make(c.items, c.withParent ? parent : nullptr);
        IRenderResource* found = Material::FindSlotTexture(*m, "resolve_diffuse", c.withLookUp ? &table_ : nullptr);
        EXPECT_EQ(ResolveLabel(found), c.expected);
        m->Release();
    }
    parent->Release();
}

TEST_F(MaterialResolveTest, InstantiateAndRebindBuildSharedCopies) {
    Material* source = Make({NameItem(kMaterialItemTextureName, {gResolveDiffuse.GetEntry(), gResolveBrick.GetEntry()})});
    Material* first = nullptr;
    Material* second = nullptr;
    Material::Instantiate(source, table_, log_, &first);
    EXPECT_EQ(log_.lines, (std::vector<std::string>{"texture resolve_diffuse brick", "copy",
                                                    "texture resolve_diffuse brick", "finish"}));
    Material::Instantiate(source, table_, log_, &second);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second) << "identical instantiations are one shared material";
    EXPECT_EQ(first->GetStream()->parent, source);

    log_.lines.clear();
    Material* bound = Make({NameItem(kMaterialItemTextureBinding, {gResolveDiffuse.GetEntry(), gResolveBrick.GetEntry(), &stone_})},
                           source);
    Material* rebound = nullptr;
    Material::Rebind(bound, table_, log_, &rebound, MaterialBinderContext::kKeep);
    EXPECT_EQ(log_.copied, source) << "a rebind starts again from the material's parent";
    EXPECT_EQ(log_.lines, (std::vector<std::string>{"texture resolve_diffuse stone", "copy",
                                                    "texture resolve_diffuse stone", "finish"}));
    EXPECT_EQ(rebound, first);
    for (Material* m : {first, second, rebound, bound, source}) m->Release();
}

}  // namespace
}  // namespace rk::vadrel
