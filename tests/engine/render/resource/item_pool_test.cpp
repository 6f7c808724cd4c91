#include "engine/render/resource/item_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/resource/model_instance.h"

namespace rk::vadrel {
namespace {

constexpr uint64_t kOtherTag = MakeTypeTag("OTHER000");

// An instance that logs its destruction.
class LoggedInstance final : public ModelInstance {
public:
    LoggedInstance(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    ~LoggedInstance() override { log_->push_back(name_); }

private:
    std::string name_;
    std::vector<std::string>* log_;
};

struct HeldPool {
    explicit HeldPool(uint32_t count) : pool(ItemPool::Create(count)) { pool->AddRef(); }
    ~HeldPool() { pool->Release(); }
    ItemPool* pool;
};

TEST(ItemPoolTest, AnObjectHasOneItemPerTree) {
    std::vector<std::string> log;
    HeldPool first(4);
    HeldPool second(4);
    auto* object = new LoggedInstance("a", &log);
    object->AddRef();
    Item* item = ItemPool::Attach(first.pool, object, nullptr, 1, 1, ModelInstance::kTag);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(ItemPool::Attach(first.pool, object, nullptr, 1, 2, ModelInstance::kTag), item);
    EXPECT_EQ(item->mask, 1u);
    EXPECT_EQ(object->GetRefCount(), 2u);
    Item* other = ItemPool::Attach(second.pool, object, nullptr, 0, 1, ModelInstance::kTag);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, item);
    EXPECT_EQ(object->GetRefCount(), 2u);  // the second item does not hold it
    EXPECT_EQ(first.pool->GetFreeCount(), 3u);

    ItemPool::DetachObject(object);
    EXPECT_EQ(first.pool->GetFreeCount(), 4u);
    EXPECT_EQ(second.pool->GetFreeCount(), 4u);
    EXPECT_EQ(object->items.next, nullptr);
    EXPECT_EQ(object->GetRefCount(), 1u);
    object->Release();
    EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST(ItemPoolTest, AnExhaustedPoolChangesNothing) {
    std::vector<std::string> log;
    HeldPool held(1);
    auto* first = new LoggedInstance("first", &log);
    auto* second = new LoggedInstance("second", &log);
    second->AddRef();
    ASSERT_NE(ItemPool::Attach(held.pool, first, nullptr, 1, 1, ModelInstance::kTag), nullptr);
    EXPECT_EQ(ItemPool::Attach(held.pool, second, nullptr, 1, 1, ModelInstance::kTag), nullptr);
    EXPECT_EQ(second->GetRefCount(), 1u);
    EXPECT_EQ(second->items.next, nullptr);
    second->Release();
    EXPECT_EQ(log, std::vector<std::string>{"second"});
}

TEST(ItemPoolTest, DetachingReturnsTheWholeSubtreeDeepestFirst) {
    std::vector<std::string> log;
    HeldPool held(8);
    ItemPool* pool = held.pool;
    auto* kept = new LoggedInstance("kept", &log);
    Item* parent = ItemPool::Attach(pool, kept, nullptr, 1, 1, ModelInstance::kTag);
    Item* child = ItemPool::Attach(pool, new LoggedInstance("child", &log), parent, 1, 1, ModelInstance::kTag);
    (void)ItemPool::Attach(pool, new LoggedInstance("grandchild", &log), child, 1, 1, ModelInstance::kTag);
    (void)ItemPool::Attach(pool, new LoggedInstance("younger", &log), parent, 1, 1, ModelInstance::kTag);
    EXPECT_EQ(pool->GetFreeCount(), 4u);

    ItemPool::DetachChildren(pool, parent);
    EXPECT_EQ(log, (std::vector<std::string>{"younger", "grandchild", "child"}));
    EXPECT_EQ(pool->GetFreeCount(), 7u);
    // The pool's end takes the rest.
    kept->AddRef();
    ItemPool::DetachChildren(pool, nullptr);
    EXPECT_EQ(pool->GetFreeCount(), 8u);
    EXPECT_EQ(kept->GetRefCount(), 1u);
    (void)ItemPool::Attach(pool, kept, nullptr, 1, 1, ModelInstance::kTag);
    kept->Release();
    EXPECT_EQ(log.size(), 3u);
}

TEST(ItemPoolTest, TheLastHoldingItemMayEndItsObject) {
    std::vector<std::string> log;
    HeldPool first(2);
    HeldPool second(2);
    auto* object = new LoggedInstance("only held by items", &log);
    (void)ItemPool::Attach(first.pool, object, nullptr, 1, 1, ModelInstance::kTag);
    (void)ItemPool::Attach(second.pool, object, nullptr, 1, 1, ModelInstance::kTag);
    ItemPool::DetachObject(object);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(first.pool->GetFreeCount(), 2u);
    EXPECT_EQ(second.pool->GetFreeCount(), 2u);
}

// Tree (most recently attached first):  a[1] { b[1] { c[2] }, d[2] { e[1] } }, f[1] other tag
class CollectTest : public ::testing::Test {
protected:
    void SetUp() override {
        pool_ = ItemPool::Create(8);
        pool_->AddRef();
        Item* a = Add("a", nullptr, 1);
        Item* d = Add("d", a, 2);
        Add("e", d, 1);
        Item* b = Add("b", a, 1);
        Add("c", b, 2);
        Add("f", nullptr, 1, kOtherTag);
        Add("zero", b, 1);
    }
    void TearDown() override { pool_->Release(); }

    Item* Add(const char* name, Item* parent, uint32_t mask, uint64_t tag = ModelInstance::kTag) {
        auto* instance = new LoggedInstance(name, &log_);
        instance->levelHandle = std::string(name) == "zero" ? 0 : 1;
        names_.push_back(instance);
        return ItemPool::Attach(pool_, instance, parent, 1, mask, tag);
    }
    std::vector<std::string> Collect(uint32_t capacity, uint32_t mask) {
        std::vector<ModelInstance*> out(8, nullptr);
        const uint32_t count = ItemPool::CollectModelInstances(pool_, out.data(), capacity, mask);
        std::vector<std::string> names;
        for (uint32_t i = 0; i < count; ++i) {
            for (size_t n = 0; n < names_.size(); ++n) {
                if (names_[n] == out[i]) names.push_back(kNames[n]);
            }
        }
        return names;
    }

    static constexpr const char* kNames[] = {"a", "d", "e", "b", "c", "f", "zero"};
    ItemPool* pool_ = nullptr;
    std::vector<ModelInstance*> names_;
    std::vector<std::string> log_;
};

TEST_F(CollectTest, ChildrenComeBeforeTheirParentAndMasksHideSubtrees) {
    EXPECT_EQ(Collect(8, 1), (std::vector<std::string>{"b", "a"}));  // d hides e; zero does not draw
    EXPECT_EQ(Collect(8, 3), (std::vector<std::string>{"c", "b", "e", "d", "a"}));
    EXPECT_EQ(Collect(1, 3), (std::vector<std::string>{"c"}));
    EXPECT_TRUE(Collect(8, 0).empty());
    EXPECT_TRUE(Collect(0, 3).empty());
}

}  // namespace
}  // namespace rk::vadrel
