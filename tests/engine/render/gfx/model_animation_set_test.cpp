#include "engine/render/gfx/model_animation_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/base/name_symbol_table.h"
#include "tools/model_writer/animation_writer.h"

namespace rk::gfx {
namespace {

using modelwriter::AnimationDesc;
using modelwriter::AnimationEntryDesc;
using modelwriter::AnimationKind;
using vadrel::NameSymbolEntry;
using vadrel::NameSymbolTable;
using vadrel::RefPtr;

// One mesh named "mas_mesh" whose one sub-mesh uses "mas_mat".
class SetTestModel final : public vadrel::AnimatedModelData {
public:
    SetTestModel() : mesh_(NameSymbolTable::Intern("mas_mesh")), material_(NameSymbolTable::Intern("mas_mat")) {}
    ~SetTestModel() override {
        mesh_->Release();
        material_->Release();
    }
    uint32_t GetMaterialCount() const override { return 1; }
    NameSymbolEntry* GetMaterialName(uint32_t) const override { return material_; }
    uint32_t FindParameters(uint32_t, const NameSymbolEntry*, const NameSymbolEntry*, vadrel::MaterialParameterHandle*,
                            uint32_t) const override {
        return 0;
    }
    uint32_t GetMeshCount() const override { return 1; }
    NameSymbolEntry* GetMeshName(uint32_t) const override { return mesh_; }
    uint32_t GetSubMeshCount(uint32_t) const override { return 1; }
    NameSymbolEntry* GetSubMeshMaterialName(uint32_t, uint32_t) const override { return material_; }
    NameSymbolEntry* Material() const { return material_; }
    NameSymbolEntry* Mesh() const { return mesh_; }

private:
    NameSymbolEntry* mesh_;
    NameSymbolEntry* material_;
};

AnimationEntryDesc ConstantEntry(const std::string& name, uint8_t channel, float value) {
    AnimationEntryDesc entry;
    entry.name = name;
    modelwriter::AnimationTrackDesc track;
    track.channel = channel;
    track.keys = {{0, value}, {60, value}};
    entry.tracks = {track};
    return entry;
}

// A material binding whose diffuse red stands at `red`, playing with `weight`.
RefPtr<vadrel::MaterialAnimationBinding> RedBinding(SetTestModel* model, float red, float weight) {
    AnimationDesc desc;
    desc.kind = AnimationKind::Material;
    desc.name = "mas_mat";
    desc.entries = {ConstantEntry("", 0, red)};
    const std::vector<uint8_t> block = modelwriter::WriteAnimation(desc);
    RefPtr<vadrel::MaterialAnimation> animation(vadrel::ReadMaterialAnimation(nullptr, block.data(), block.size()));
    RefPtr<vadrel::MaterialAnimationBinding> binding(vadrel::MaterialAnimationBinding::Create(animation.Get()));
    EXPECT_TRUE(binding->BindModel(model));
    binding->Playback().SetFactor(weight);
    return binding;
}

RefPtr<vadrel::VisibilityAnimationBinding> ShowBinding(SetTestModel* model, float shown, float weight) {
    AnimationDesc desc;
    desc.kind = AnimationKind::Visibility;
    desc.entries = {ConstantEntry("mas_mesh", 0, shown)};
    const std::vector<uint8_t> block = modelwriter::WriteAnimation(desc);
    RefPtr<vadrel::VisibilityAnimation> animation(
        vadrel::ReadVisibilityAnimation(nullptr, block.data(), block.size()));
    RefPtr<vadrel::VisibilityAnimationBinding> binding(vadrel::VisibilityAnimationBinding::Create(animation.Get()));
    EXPECT_TRUE(binding->Bind(model));
    binding->Playback().SetFactor(weight);
    return binding;
}

TEST(MaterialAnimationSetTest, WeightsBlendInOrderAndZeroWeightsStayOut) {
    RefPtr<SetTestModel> model(new SetTestModel());
    struct Case {
        std::vector<std::pair<float, float>> entries;  // {red, weight}
        bool answered;
        float red;
    };
    const Case cases[] = {
        {{{1.0f, 1.0f}, {0.0f, 0.5f}}, true, 0.5f},
        {{{1.0f, 0.5f}}, true, 0.5f},
        {{{1.0f, 1.0f}, {0.0f, 0.0f}}, true, 1.0f},
        {{{1.0f, 0.0f}}, false, 0.0f},
        {{}, false, 0.0f},
    };
    for (const Case& c : cases) {
        RefPtr<MaterialAnimationSet> set(MaterialAnimationSet::Create(static_cast<int32_t>(c.entries.size()) + 1));
        ASSERT_NE(set.Get(), nullptr);
        for (size_t e = 0; e < c.entries.size(); ++e) {
            set->SetEntry(static_cast<int32_t>(e), RedBinding(model.Get(), c.entries[e].first, c.entries[e].second).Get());
        }
        set->Update(0.5f);
        MaterialAnimationSample sample;
        EXPECT_EQ(set->Evaluate(model->Material(), &sample), c.answered) << c.entries.size();
        EXPECT_FLOAT_EQ(sample.diffuse[0], c.red) << c.entries.size();
        EXPECT_EQ(sample.flags, c.answered ? 1u : 0u);
    }
}

TEST(VisibilityAnimationSetTest, TheLastAnsweringEntryDecides) {
    RefPtr<SetTestModel> model(new SetTestModel());
    RefPtr<VisibilityAnimationSet> set(VisibilityAnimationSet::Create(3));
    set->SetEntry(0, ShowBinding(model.Get(), 1.0f, 1.0f).Get());
    set->SetEntry(1, ShowBinding(model.Get(), 0.0f, 1.0f).Get());
    set->SetEntry(2, ShowBinding(model.Get(), 1.0f, 0.0f).Get());  // weight 0: left out
    uint8_t visible = 7;
    ASSERT_TRUE(set->Evaluate(model->Mesh(), &visible));
    EXPECT_EQ(visible, 0);
    const NameSymbolEntry* other = NameSymbolTable::Intern("mas_other");
    visible = 7;
    EXPECT_FALSE(set->Evaluate(other, &visible));
    EXPECT_EQ(visible, 7);
    const_cast<NameSymbolEntry*>(other)->Release();
    set->ClearEntries();
    EXPECT_EQ(set->GetEntry(0), nullptr);
    EXPECT_EQ(set->GetEntry(5), nullptr);
}

}  // namespace
}  // namespace rk::gfx
