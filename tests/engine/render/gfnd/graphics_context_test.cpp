#include "engine/render/gfnd/graphics_context.h"

#include <gtest/gtest.h>

#include <deque>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/gfnd/renderable.h"
#include "tests/support/counting_allocator.h"

namespace rk::gfnd {
namespace {

// Records the order in which passes draw it.
class NamedRenderable final : public Renderable {
public:
    NamedRenderable(std::string label, uint8_t sortKey, std::vector<std::string>* log)
        : label_(std::move(label)), log_(log) {
        SetSortKey(sortKey);
    }
    void Render(int32_t viewIndex, void*) override { log_->push_back(label_ + "@" + std::to_string(viewIndex)); }
    [[nodiscard]] const std::string& Label() const { return label_; }

private:
    std::string label_;
    std::vector<std::string>* log_;
};

class GraphicsContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context_.SetRenderListCount(kRenderListCount));
        context_.SetViewCount(4);
    }

    std::vector<std::string> Draw(uint32_t list, int32_t view) {
        log_.clear();
        context_.GetRenderList(list)->Render(view, nullptr);
        return log_;
    }

    test_support::CountingAllocator allocator_;
    GraphicsContext context_{&allocator_};
    std::vector<std::string> log_;
};

TEST_F(GraphicsContextTest, ListsSortByKeyWithEqualKeysNewestFirst) {
    NamedRenderable first("first5", 5, &log_);
    NamedRenderable three("three", 3, &log_);
    NamedRenderable second("second5", 5, &log_);
    NamedRenderable last("last", 0xF0, &log_);
    for (Renderable* r : {static_cast<Renderable*>(&first), static_cast<Renderable*>(&last),
                          static_cast<Renderable*>(&three), static_cast<Renderable*>(&second)}) {
        ASSERT_TRUE(context_.AddRenderable(r));
    }
    EXPECT_EQ(Draw(1, 0), (std::vector<std::string>{"three@0", "second5@0", "first5@0", "last@0"}));

    second.Detach();
    EXPECT_EQ(second.GetGroup(), nullptr);
    EXPECT_EQ(Draw(1, 0), (std::vector<std::string>{"three@0", "first5@0", "last@0"}));
    {
        NamedRenderable scoped("scoped", 4, &log_);
        context_.AddRenderable(&scoped);
    }  // leaves the list when destroyed
    EXPECT_EQ(context_.GetRenderList(1)->GetCount(), 3u);
}

// Many renderables over few keys, added and taken out in a scrambled order (the first, a
// middle and the last of a key's run, a key's only one, keys at both ends of the range, a
// key changed while listed): after every step the list reads as sorting by key with the
// newest first among equal keys would put it.
TEST_F(GraphicsContextTest, ListOrderHoldsThroughAddsAndRemovalsAnywhereInAKeysRun) {
    constexpr size_t kCount = 48;
    constexpr uint8_t kKeys[] = {7, 0, 7, 255, 3, 7, 0, 128, 3, 255, 7, 64};
    std::deque<NamedRenderable> renderables;  // adding at the end moves none
    for (size_t i = 0; i < kCount; ++i) renderables.emplace_back(std::to_string(i), kKeys[i % std::size(kKeys)], &log_);
    std::vector<NamedRenderable*> expected;
    const auto add = [&](size_t i) {
        NamedRenderable* r = &renderables[i];
        auto at = expected.begin();
        while (at != expected.end() && (*at)->GetSortKey() < r->GetSortKey()) ++at;
        expected.insert(at, r);
        ASSERT_TRUE(context_.AddRenderable(r));
    };
    const auto remove = [&](size_t i) {
        NamedRenderable* r = &renderables[i];
        std::erase(expected, r);
        r->Detach();
    };
    const auto listed = [&] {
        std::vector<std::string> names;
        context_.GetRenderList(1)->ForEach([&](Renderable* r) { names.push_back(static_cast<NamedRenderable*>(r)->Label()); });
        return names;
    };
    const auto expectedNames = [&] {
        std::vector<std::string> names;
        for (NamedRenderable* r : expected) names.push_back(r->Label());
        return names;
    };
    for (size_t step = 0; step < kCount; ++step) {
        add((step * 29) % kCount);
        ASSERT_EQ(listed(), expectedNames()) << "after adding, step " << step;
        if (step % 3 == 2) {
            remove((step * 17) % kCount);
            ASSERT_EQ(listed(), expectedNames()) << "after removing, step " << step;
        }
    }
    // A key changed while listed still leaves its old key's run in order when it goes.
    NamedRenderable* moved = expected[expected.size() / 2];
    moved->SetSortKey(static_cast<uint8_t>(moved->GetSortKey() + 1));
    std::erase(expected, moved);
    moved->Detach();
    ASSERT_EQ(listed(), expectedNames());
    for (size_t i = 0; i < kCount; ++i) {
        remove((i * 5) % kCount);
        ASSERT_EQ(listed(), expectedNames()) << "emptying, renderable " << (i * 5) % kCount;
    }
    add(3);
    add(1);
    EXPECT_EQ(listed(), expectedNames());
}

TEST_F(GraphicsContextTest, ViewMaskDecidesWhichPassesDraw) {
    struct Case {
        uint32_t mask;
        std::vector<int32_t> drawnIn;
    };
    const Case cases[] = {{1, {0}}, {0x11, {kNoView, 0}}, {0x6, {1, 2}}, {0, {}}};
    for (const Case& c : cases) {
        NamedRenderable r("r", 1, &log_);
        r.SetListIndex(7);
        r.SetViewMask(c.mask);
        context_.AddRenderable(&r);
        std::vector<int32_t> drawnIn;
        for (int32_t view : {kNoView, 0, 1, 2, 3}) {
            if (!Draw(7, view).empty()) {
                drawnIn.push_back(view);
            }
        }
        EXPECT_EQ(drawnIn, c.drawnIn) << c.mask;
    }
}

TEST_F(GraphicsContextTest, RenderObjectsAreGatheredInListOrder) {
    int objects[2];
    NamedRenderable a("a", 9, &log_);
    NamedRenderable b("b", 2, &log_);
    NamedRenderable none("none", 1, &log_);
    a.SetRenderObject(&objects[0]);
    b.SetRenderObject(&objects[1]);
    for (Renderable* r : {static_cast<Renderable*>(&a), static_cast<Renderable*>(&b),
                          static_cast<Renderable*>(&none)}) {
        context_.AddRenderable(r);
    }
    void* gathered[1] = {};
    EXPECT_EQ(context_.GetRenderList(1)->CollectRenderObjects(0, gathered, 1), 2u);
    EXPECT_EQ(gathered[0], &objects[1]);
    EXPECT_EQ(context_.GetRenderList(1)->CollectRenderObjects(3, gathered, 1), 0u);
}

TEST_F(GraphicsContextTest, ResettingTheListsOrphansTheirRenderables) {
    NamedRenderable r("r", 1, &log_);
    ASSERT_TRUE(context_.AddRenderable(&r));
    ASSERT_NE(r.GetGroup(), nullptr);
    ASSERT_TRUE(context_.SetRenderListCount(3));
    EXPECT_EQ(r.GetGroup(), nullptr);
    r.Detach();  // nothing left to leave
    EXPECT_EQ(context_.GetRenderList(1)->GetCount(), 0u);
    // List 9 is gone with the shrink: adding to it is refused.
    r.SetListIndex(9);
    EXPECT_FALSE(context_.AddRenderable(&r));
    EXPECT_EQ(r.GetGroup(), nullptr);
}

TEST_F(GraphicsContextTest, OutOfRangeViewsAndValuesFallBackToDefaults) {
    RenderViewInfo* view = context_.GetView(2);
    view->renderSize[0] = 640.0f;
    EXPECT_EQ(context_.GetView(-1), context_.GetView(4));
    EXPECT_NE(context_.GetView(4), view);
    context_.SetViewCount(6);  // every view back to its defaults
    EXPECT_NE(context_.GetView(2)->renderSize[0], 640.0f);
    EXPECT_NE(context_.GetView(5), context_.GetView(6));
    EXPECT_EQ(context_.GetViewValue(0), GraphicsContext::kUnsetValue);
    EXPECT_EQ(context_.GetViewValue(4), GraphicsContext::kUnsetValue);
    EXPECT_EQ(context_.GetRendererValue(), GraphicsContext::kUnsetValue);
}

TEST_F(GraphicsContextTest, PackNameKeepsTheStemAndNoPackIsFoundUnloaded) {
    context_.SetPackName("native:shader/VadrelShader.pac");
    EXPECT_STREQ(context_.GetPackName(), "VadrelShader");
    EXPECT_EQ(context_.GetPackfile(), nullptr);
}

TEST(RenderListTest, JobNamesFollowTheListIndex) {
    EXPECT_EQ(GetRenderListJobName(0), nullptr);
    EXPECT_STREQ(GetRenderListJobName(1), "Before3D Renderable");
    EXPECT_STREQ(GetRenderListJobName(9), "EngineOverlay Renderable");
    EXPECT_EQ(GetRenderListJobName(10), nullptr);
}

TEST(GraphicsContextInstanceTest, CreateReplacesAndDestroyFreesTheContext) {
    test_support::CountingAllocator allocator;
    GraphicsContext* first = GraphicsContext::Create(&allocator);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->SetRenderListCount(kRenderListCount));
    GraphicsContext* second = GraphicsContext::Create(&allocator);
    EXPECT_EQ(GraphicsContext::GetInstance(), second);
    GraphicsContext::Destroy();
    EXPECT_EQ(GraphicsContext::GetInstance(), nullptr);
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
    allocator.SetRefuseAll(true);
    EXPECT_EQ(GraphicsContext::Create(&allocator), nullptr);
}

}  // namespace
}  // namespace rk::gfnd
