#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/asm/animator_binding.h"
#include "engine/anim/blend/animation_node.h"
#include "engine/anim/blend/blend_tree_builder.h"
#include "engine/anim/mixer/clip_layer.h"
#include "tests/engine/anim/anim_fixtures.h"

namespace {

using namespace animtest;
using namespace rk::anim;

constexpr int32_t kBones = 4;
constexpr std::array<uint8_t, kBones> kFullWeights = {255, 255, 255, 255};
constexpr std::array<uint8_t, kBones> kZeroWeights = {0, 0, 0, 0};
constexpr std::array<uint8_t, kBones> kUpperBody = {0, 0, 255, 255};

template <class T, class... Args>
T* Make(Args&&... args) {
    T* node = new (&Heap()) T(&Heap(), std::forward<Args>(args)...);
    node->AddRef();
    return node;
}

// Clips without layers remember what the passes handed them, which is what these tests read.
ClipNode* Clip(uint16_t index, const uint8_t* mask = nullptr, float axis = 0.0f) {
    ClipNode* clip = Make<ClipNode>(nullptr, index, mask, kFullWeights.data(), kBones);
    clip->SetAxisPosition(axis);
    return clip;
}

// Adds `child` to `parent`, leaving the parent the only owner.
template <class T>
T* Attach(AnimationNode* parent, T* child) {
    parent->AddChild(child);
    child->Release();
    return child;
}

class AnimBlend : public ::testing::Test {
protected:
    ~AnimBlend() override {
        for (AnimationNode* root : roots_) root->Release();
    }
    template <class T>
    T* Root(T* node) {
        roots_.push_back(node);
        return node;
    }
    void Update(AnimationNode* root) { AnimationNode::UpdateTree(root, context_); }

    BlendPassContext context_{kBones, kFullWeights.data(), false, true};
    std::vector<AnimationNode*> roots_;
};

TEST(AnimBlendWeights, ByteArithmeticTruncates) {
    const uint8_t a[] = {255, 128, 100, 1};
    const uint8_t b[] = {255, 255, 200, 254};
    uint8_t out[4];
    MultiplyBoneWeights(a, b, 4, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{255, 128, 78, 0}));
    // w8 = 0.5 x 255 = 127: (255 x 255 x 127) / 65025 = 127.
    MultiplyBoneWeights(a, b, 0.5f, 4, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{127, 63, 39, 0}));
    ScaleBoneWeights(a, 0.25f, 4, out);  // w8 = 63
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{63, 31, 24, 0}));
    BlendBoneWeights(a, b, 0.5f, 4, out);  // (a x 128 + b x 127) / 255
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{255, 191, 149, 127}));
    // Factors outside [0, 1] are held at its ends instead of wrapping the bytes.
    MultiplyBoneWeights(a, b, 3.0f, 4, out);
    EXPECT_EQ(out[0], 255);
    ScaleBoneWeights(a, -1.0f, 4, out);
    EXPECT_EQ(out[0], 0);
}

TEST(AnimBlendVocabulary, NamesNodeTypesCurvesAndTransitionTypesInOrder) {
    EXPECT_STREQ(GetAnimatorVocabulary(AnimationNode::kTwoParamLerp), "2p-lerp");
    EXPECT_STREQ(GetAnimatorVocabulary(8), "linear");
    EXPECT_STREQ(GetAnimatorVocabulary(10), "immediate");
    EXPECT_STREQ(GetAnimatorVocabulary(17), "wait_from_hold_to");
    EXPECT_STREQ(GetAnimatorVocabulary(20), "user_2");
    EXPECT_EQ(GetAnimatorVocabulary(21), nullptr);
    EXPECT_EQ(GetAnimatorVocabulary(-1), nullptr);
}

// The debug view names nodes, curves and transitions by index into one list: a word left
// out or doubled shifts or confuses every name after it.
TEST(AnimBlendVocabulary, EveryWordIsPresentAndDistinctAndTheGroupsMeetWhereTheViewLooks) {
    const int32_t size = GetAnimatorVocabularySize();
    std::set<std::string> words;
    for (int32_t index = 0; index < size; ++index) {
        const char* word = GetAnimatorVocabulary(index);
        ASSERT_NE(word, nullptr) << index;
        EXPECT_NE(word[0], '\0') << index;
        EXPECT_TRUE(words.insert(word).second) << word << " repeated";
    }
    EXPECT_EQ(GetAnimatorVocabulary(size), nullptr);
    // Node types come first, then the two curves, then the transition types.
    EXPECT_STREQ(GetAnimatorVocabulary(AnimationNode::kTypeCount), "linear");
    EXPECT_STREQ(GetAnimatorVocabulary(AnimationNode::kTypeCount + 2), "immediate");
}

TEST_F(AnimBlend, LerpPicksTheSegmentAroundItsValueAndClampsOutsideTheAxis) {
    struct Case {
        float value;
        int32_t segment;
        std::array<float, 3> weights;
    };
    const Case cases[] = {
        {-5.0f, 0, {1.0f, 0.0f, 0.0f}},  // below the axis: the first child alone
        {0.5f, 0, {0.5f, 0.5f, 0.0f}},
        {1.0f, 1, {0.0f, 1.0f, 0.0f}},   // on a child: the segment that starts there
        {2.5f, 1, {0.0f, 0.25f, 0.75f}},
        {9.0f, 1, {0.0f, 0.0f, 1.0f}},   // above it: the last child alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto* lerp = Make<LerpNode>(kBones);
        ClipNode* clips[3] = {Attach(lerp, Clip(0, nullptr, 0.0f)), Attach(lerp, Clip(1, nullptr, 1.0f)),
                              Attach(lerp, Clip(2, nullptr, 3.0f))};
        lerp->SetParameter(c.value, 0);
        Update(lerp);
        EXPECT_EQ(lerp->GetActiveSegment(), c.segment);
        for (int32_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(clips[k]->GetLastWeight(), c.weights[k]) << k;
        lerp->Release();
    }
}

TEST_F(AnimBlend, ALerpMovingToAnotherSegmentZeroesTheClipsItLeft) {
    auto* lerp = Root(Make<LerpNode>(kBones));
    ClipNode* a = Attach(lerp, Clip(0, nullptr, 0.0f));
    ClipNode* b = Attach(lerp, Clip(1, nullptr, 1.0f));
    ClipNode* c = Attach(lerp, Clip(2, nullptr, 2.0f));
    lerp->SetParameter(0.25f, 0);
    Update(lerp);
    EXPECT_FLOAT_EQ(a->GetLastWeight(), 0.75f);
    // A variable-driven change asks for a new pass; the old segment's clips are zeroed first.
    AnimationNode::SetParameterIfActive(lerp, 1.5f, 0);
    Update(lerp);
    EXPECT_EQ(lerp->GetActiveSegment(), 1);
    EXPECT_FLOAT_EQ(a->GetLastWeight(), 0.0f);
    EXPECT_FLOAT_EQ(a->GetLastRootWeight(), 0.0f);
    EXPECT_FLOAT_EQ(b->GetLastWeight(), 0.5f);
    EXPECT_FLOAT_EQ(c->GetLastWeight(), 0.5f);
    EXPECT_FALSE(lerp->HasFlag(AnimationNode::kDeactivated));
}

TEST_F(AnimBlend, RootWeightsAreRelativeUnlessTheContextMakesThemAbsolute) {
    for (const bool absolute : {false, true}) {
        auto* lerp = Make<LerpNode>(kBones);
        ClipNode* a = Attach(lerp, Clip(0, nullptr, 0.0f));
        ClipNode* b = Attach(lerp, Clip(1, nullptr, 1.0f));
        lerp->SetParameter(0.25f, 0);
        context_.absoluteRootWeights = absolute;
        Update(lerp);
        EXPECT_FLOAT_EQ(a->GetLastRootWeight(), absolute ? 0.75f : 1.0f);
        EXPECT_FLOAT_EQ(b->GetLastRootWeight(), absolute ? 0.25f : 1.0f);
        lerp->Release();
    }
}

TEST_F(AnimBlend, AdditiveInputWithoutOwnWeightsGetsItsParentsWeightsScaled) {
    // A masked base puts the tree into per-bone mode.
    auto* additive = Root(Make<AdditiveNode>());
    ClipNode* base = Attach(additive, Clip(0, kUpperBody.data()));
    ClipNode* added = Attach(additive, Clip(1));
    additive->SetParameter(0.5f, 0);
    Update(additive);
    EXPECT_TRUE(additive->HasFlag(AnimationNode::kSubtreeBoneWeights));
    EXPECT_EQ(base->GetLastBoneWeights(), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(added->GetLastBoneWeights(), (std::vector<uint8_t>{127, 127, 127, 127}));
    EXPECT_FLOAT_EQ(added->GetLastWeight(), 1.0f);
}

TEST_F(AnimBlend, OverrideTakesItsBonesFromTheBaseIgnoresItsWeightAndCarriesNoRootMotion) {
    for (const float weight : {0.0f, 0.3f, 1.0f}) {
        SCOPED_TRACE(weight);
        auto* over = Make<OverrideNode>();
        ClipNode* base = Attach(over, Clip(0));
        ClipNode* top = Attach(over, Clip(1, kUpperBody.data()));
        over->SetParameter(weight, 0);
        Update(over);
        EXPECT_EQ(top->GetLastBoneWeights(), (std::vector<uint8_t>{0, 0, 255, 255}));
        EXPECT_FLOAT_EQ(top->GetLastRootWeight(), 0.0f);
        EXPECT_EQ(base->GetLastBoneWeights(), (std::vector<uint8_t>{255, 255, 0, 0}));
        EXPECT_FLOAT_EQ(base->GetLastRootWeight(), 1.0f);
        over->Release();
    }
    // Without masks the scalar pass gives both inputs the whole weight.
    auto* over = Root(Make<OverrideNode>());
    ClipNode* base = Attach(over, Clip(0));
    ClipNode* top = Attach(over, Clip(1));
    over->SetParameter(0.3f, 0);
    Update(over);
    EXPECT_FLOAT_EQ(base->GetLastWeight(), 1.0f);
    EXPECT_FLOAT_EQ(top->GetLastWeight(), 1.0f);
    EXPECT_FLOAT_EQ(top->GetLastRootWeight(), 0.0f);
}

TEST_F(AnimBlend, TwoParamLerpSplitsPoseAndRootWeights) {
    struct Case {
        float t, s;
        bool absolute;
        std::array<float, 4> expected;  // weight and root weight of child 0, then child 1
    };
    const Case cases[] = {
        {0.25f, 0.5f, false, {0.75f, 0.5f / 0.75f, 0.25f, 0.5f / 0.25f}},
        // At t = 0 the divisor is taken as 1: child 1 still receives r s.
        {0.0f, 0.4f, false, {1.0f, 0.6f, 0.0f, 0.4f}},
        {1.0f, 1.0f, false, {0.0f, 0.0f, 1.0f, 1.0f}},
        {0.25f, 0.5f, true, {0.75f, 0.75f, 0.25f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        auto* node = Make<TwoParamLerpNode>(kBones);
        ClipNode* from = Attach(node, Clip(0));
        ClipNode* to = Attach(node, Clip(1));
        node->SetParameter(c.t, 0);
        node->SetParameter(c.s, 1);
        context_.absoluteRootWeights = c.absolute;
        Update(node);
        EXPECT_NEAR(from->GetLastWeight(), c.expected[0], 1e-6f);
        EXPECT_NEAR(from->GetLastRootWeight(), c.expected[1], 1e-6f);
        EXPECT_NEAR(to->GetLastWeight(), c.expected[2], 1e-6f);
        EXPECT_NEAR(to->GetLastRootWeight(), c.expected[3], 1e-6f);
        node->Release();
    }
}

TEST_F(AnimBlend, MulScalesItsInputAndInvertsOnRequest) {
    for (const bool invert : {false, true}) {
        auto* mul = Make<MulNode>(invert, kBones);
        ClipNode* clip = Attach(mul, Clip(0));
        mul->SetParameter(0.25f, 0);
        mul->SetParameter(0.9f, 1);  // only parameter 0 exists
        context_.absoluteRootWeights = true;
        Update(mul);
        EXPECT_FLOAT_EQ(clip->GetLastWeight(), invert ? 0.75f : 0.25f);
        EXPECT_FLOAT_EQ(clip->GetLastRootWeight(), invert ? 0.75f : 0.25f);
        mul->Release();
    }
}

// A unit square of four points cut along its diagonal.
struct Square {
    std::array<float, 8> points = {0, 0, 1, 0, 1, 1, 0, 1};
    std::array<int16_t, 8> triangles = {0, 1, 2, 0, 0, 2, 3, 0};
    [[nodiscard]] BlendSpaceShape Shape() const {
        return {-1, -1, 4, 2, points.data(), triangles.data()};
    }
};

TEST_F(AnimBlend, BlendSpaceWeighsTheCornersOfTheTriangleAroundItsPoint) {
    const Square square;
    auto* space = Root(Make<BlendSpaceNode>(square.Shape(), kBones));
    ClipNode* clips[4];
    for (uint16_t k = 0; k < 4; ++k) clips[k] = Attach(space, Clip(k));
    space->SetParameter(0.75f, 0);
    space->SetParameter(0.25f, 1);
    Update(space);
    EXPECT_EQ(space->GetTriangle(), 0);
    EXPECT_NEAR(clips[0]->GetLastWeight(), 0.25f, 1e-6f);
    EXPECT_NEAR(clips[1]->GetLastWeight(), 0.5f, 1e-6f);
    EXPECT_NEAR(clips[2]->GetLastWeight(), 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ(clips[3]->GetLastWeight(), 0.0f);
    // A point outside the points' bounds is clamped onto them: (0.25, 5) becomes (0.25, 1).
    AnimationNode::SetParameterIfActive(space, 0.25f, 0);
    AnimationNode::SetParameterIfActive(space, 5.0f, 1);
    Update(space);
    EXPECT_EQ(space->GetTriangle(), 1);
    EXPECT_FLOAT_EQ(space->GetSampleY(), 1.0f);
    EXPECT_FLOAT_EQ(clips[1]->GetLastWeight(), 0.0f);  // left with the old triangle
    EXPECT_NEAR(clips[2]->GetLastWeight(), 0.25f, 1e-6f);
    EXPECT_NEAR(clips[3]->GetLastWeight(), 0.75f, 1e-6f);
}

TEST_F(AnimBlend, BlendSpaceKeepsItsTriangleWhenNoneHoldsThePoint) {
    // One triangle of the square: its upper-left half holds no triangle.
    const Square square;
    BlendSpaceShape shape = square.Shape();
    shape.triangleCount = 1;
    auto* space = Root(Make<BlendSpaceNode>(shape, kBones));
    for (uint16_t k = 0; k < 4; ++k) Attach(space, Clip(k));
    space->SetParameter(0.5f, 0);
    space->SetParameter(0.25f, 1);
    Update(space);
    AnimationNode::SetParameterIfActive(space, 0.1f, 0);
    AnimationNode::SetParameterIfActive(space, 0.9f, 1);
    Update(space);
    EXPECT_EQ(space->GetTriangle(), 0);
    EXPECT_FLOAT_EQ(space->GetSampleX(), 0.5f);
    EXPECT_FLOAT_EQ(space->GetSampleY(), 0.25f);
}

TEST_F(AnimBlend, RemovingTheLastMaskedNodeHandsEveryClipFullWeightsOnce) {
    auto* lerp = Root(Make<LerpNode>(kBones));
    ClipNode* plain = Attach(lerp, Clip(0, nullptr, 0.0f));
    ClipNode* masked = Attach(lerp, Clip(1, kUpperBody.data(), 1.0f));
    lerp->SetParameter(0.5f, 0);
    Update(lerp);
    EXPECT_EQ(plain->GetLastBoneWeights(), (std::vector<uint8_t>{127, 127, 127, 127}));
    masked->AddRef();
    lerp->RemoveChild(masked);
    Attach(lerp, Clip(2, nullptr, 1.0f));
    Update(lerp);
    EXPECT_FALSE(lerp->HasFlag(AnimationNode::kSubtreeBoneWeights));
    EXPECT_EQ(plain->GetLastBoneWeights(), (std::vector<uint8_t>{255, 255, 255, 255}));
    EXPECT_EQ(masked->GetRoot(), masked);
    EXPECT_EQ(masked->GetParent(), nullptr);
    masked->Release();
}

TEST_F(AnimBlend, VariablesReachLinkedNodesUnlessTheyAreFrozen) {
    auto* lerp = Root(Make<LerpNode>(kBones));
    ClipNode* a = Attach(lerp, Clip(0, nullptr, 0.0f));
    Attach(lerp, Clip(1, nullptr, 1.0f));
    lerp->GetBinding()->SetVariable(0);
    AsmVariable speed;
    speed.Set(0.75f);
    speed.Link(lerp->GetBinding());  // hears the current value at once
    Update(lerp);
    EXPECT_FLOAT_EQ(a->GetLastWeight(), 0.25f);
    AnimationNode::SetFrozen(lerp, true);
    speed.Set(0.0f);
    Update(lerp);
    EXPECT_FLOAT_EQ(a->GetLastWeight(), 0.25f);
    AnimationNode::SetFrozen(lerp, false);
    speed.Set(0.5f);
    Update(lerp);
    EXPECT_FLOAT_EQ(a->GetLastWeight(), 0.5f);
    speed.Unlink(lerp->GetBinding());
    EXPECT_EQ(lerp->GetBinding()->GetOwner(), nullptr);
    speed.Set(1.0f);
    Update(lerp);
    EXPECT_FLOAT_EQ(a->GetLastWeight(), 0.5f);
}

TEST_F(AnimBlend, LayerNodeAppliesItsMaskAndAnswersZeroWithoutATree) {
    auto* layer = Root(Make<LayerNode>(uint16_t{1}, kUpperBody.data(), kZeroWeights.data(), kBones));
    EXPECT_EQ(std::vector<uint8_t>(layer->GetBoneWeights(), layer->GetBoneWeights() + kBones),
              std::vector<uint8_t>(kZeroWeights.begin(), kZeroWeights.end()));
    ClipNode* clip = Clip(0);
    layer->SetChild(clip);
    clip->Release();
    Update(layer);
    EXPECT_EQ(clip->GetLastBoneWeights(), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(std::vector<uint8_t>(layer->GetBoneWeights(), layer->GetBoneWeights() + kBones),
              (std::vector<uint8_t>{0, 0, 255, 255}));
}

TEST_F(AnimBlend, VisitorSeesNodesDepthFirstAndStopsWhereAsked) {
    struct Recorder final : AnimationNodeVisitor {
        std::string trace;
        int32_t leavesBeforeStop = 100;
        bool Enter(AnimationNode* node) override {
            trace += std::string("<") + node->GetClass()->name;
            return true;
        }
        bool Leave(AnimationNode* node) override {
            (void)node;
            trace += ">";
            return true;
        }
        bool Leaf(ClipNode* node) override {
            trace += std::to_string(node->GetClipIndex());
            return --leavesBeforeStop > 0;
        }
    };
    auto* lerp = Root(Make<LerpNode>(kBones));
    auto* additive = Attach(lerp, Make<AdditiveNode>());
    Attach(additive, Clip(0));
    Attach(additive, Clip(1));
    Attach(lerp, Clip(2));
    Recorder all;
    lerp->Accept(all);
    EXPECT_EQ(all.trace, "<lerp<additive01>2>");
    Recorder first;
    first.leavesBeforeStop = 1;
    lerp->Accept(first);
    EXPECT_EQ(first.trace, "<lerp<additive0>2>");
    EXPECT_TRUE(additive->IsKindOf(&BlendNode::kClass));
    EXPECT_FALSE(additive->IsKindOf(&MulNode::kClass));
}

// A lerp over a clip and an additive pair, read from a state-machine file.
class AnimBlendTreeFile : public ::testing::Test, public BlendTreeHost {
protected:
    AnimBlendTreeFile() : skeleton_(Write(Biped())), turn_(Write(TurningClip(8, {0, 1, 0, 0}, 0.5f))) {}

    ClipNode* MakeClipNode(int32_t clip) override {
        ClipLayer* layer = ClipLayer::Create(&Heap(), turn_.resource, true);
        auto* node = Make<ClipNode>(layer, static_cast<uint16_t>(clip), nullptr, kFullWeights.data(), kBones);
        layer->Release();
        return node;
    }
    LayerNode* GetLayerNode(int32_t layer) override {
        (void)layer;
        return nullptr;
    }

    Loaded<ResSkeletonPxd> skeleton_;
    Loaded<ResAnimationPxd> turn_;
};

TEST_F(AnimBlendTreeFile, BuildsNodesInRecordOrderWithTheirAxisPositionsAndBindings) {
    animwriter::StateMachineDesc m;
    m.clips = {{"a", "turn", animwriter::ClipRecord(0, 30, true)}, {"b", "turn", animwriter::ClipRecord(0, 30, true)}};
    m.layers = {{"base", AsmLayer{0, {0, 0}, -1, {0}}}};
    m.variables = {"speed", "lean"};
    m.states = {{"Move", animwriter::ClipState(0)}};
    m.states[0].record.kind = AsmState::kKindBlendTree;
    m.states[0].record.content = 0;
    m.blendNodes = {
        AsmBlendNode{0, 0, -1, 0, {0, 0}, 0.0f, 2, 1},  // lerp on "speed"
        AsmBlendNode{2, 0, -1, -1, {0, 0}, 0.0f, 0, 0},  // clip a at 0
        AsmBlendNode{1, 0, -1, 1, {0, 0}, 2.0f, 2, 3},  // additive on "lean" at 2
        AsmBlendNode{2, 0, -1, -1, {0, 0}, 0.0f, 0, 0},
        AsmBlendNode{2, 0, -1, -1, {0, 0}, 0.0f, 0, 1},
    };
    Loaded<ResAnimator> animator(Write(m));
    ASSERT_NE(animator->GetHeader(), nullptr) << animator->GetLoadError();
    std::vector<VariableBindingEntry> bindings;
    const BlendTreeBuild build{&Heap(), animator.resource, kBones, this, &bindings};
    AnimationNode* tree = BuildBlendTree(build, 0);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->GetType(), AnimationNode::kLerp);
    ASSERT_EQ(tree->GetChildCount(), 2);
    EXPECT_EQ(tree->GetChild(1)->GetType(), AnimationNode::kAdditive);
    EXPECT_FLOAT_EQ(tree->GetChild(1)->GetAxisPosition(), 2.0f);
    EXPECT_EQ(static_cast<ClipNode*>(tree->GetChild(1)->GetChild(1))->GetClipIndex(), 1);
    ASSERT_EQ(bindings.size(), 2u);
    EXPECT_EQ(bindings[0].variable, 0);
    EXPECT_EQ(bindings[1].variable, 1);

    // The weights reach the clip layers.
    AsmVariable speed;
    speed.Set(1.0f);
    speed.Link(bindings[0].binding);
    AnimationNode::UpdateTree(tree, {kBones, kFullWeights.data(), false, true});
    auto* first = static_cast<ClipNode*>(tree->GetChild(0));
    EXPECT_FLOAT_EQ(first->GetLayer()->GetWeight(), 0.5f);
    EXPECT_FLOAT_EQ(static_cast<ClipNode*>(tree->GetChild(1)->GetChild(0))->GetLayer()->GetWeight(), 0.5f);
    speed.Unlink(bindings[0].binding);
    tree->Release();
}

}  // namespace
