#include "engine/core/registration/singleton_node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/registration/singleton_order.h"

namespace qel::fnd {
namespace {

// Each fake singleton is an int whose value names it; the log records what happened in
// which order.
std::vector<std::string> gLog;
bool gDependencyReady = false;
int gMade[8];

template <int N>
void* Make() {
    gLog.push_back("create " + std::to_string(N));
    return &gMade[N];
}
// Needs singleton 1 to exist before it can be made.
template <int N>
void* MakeAfterOne() {
    gLog.push_back("create " + std::to_string(N));
    return gDependencyReady ? &gMade[N] : nullptr;
}
void* MakeOne() {
    gDependencyReady = true;
    gLog.push_back("create 1");
    return &gMade[1];
}
void* NeverMade() {
    gLog.push_back("create never");
    return nullptr;
}
void Destroy(void* instance) {
    gLog.push_back("destroy " + std::to_string(static_cast<int*>(instance) - gMade));
}

std::vector<std::string> Created() {
    std::vector<std::string> out;
    for (auto& s : gLog) {
        if (s.rfind("create", 0) == 0) out.push_back(s);
    }
    return out;
}

class SingletonListTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLog.clear();
        gDependencyReady = false;
    }
    SingletonNode Node(void* (*create)(), uint32_t order = 0) {
        SingletonNode n;
        n.create = create;
        n.destroy = &Destroy;
        n.order = order;
        return n;
    }
    std::vector<std::string> DestroyLog() {
        gLog.clear();
        list.DestroyAll();
        return gLog;
    }
    SingletonList list;
};

TEST_F(SingletonListTest, LaterRegistrationsAreCreatedFirstAndDestroyedLast) {
    SingletonNode a = Node(&Make<1>), b = Node(&Make<2>), c = Node(&Make<3>);
    list.Register(a);
    list.Register(b);
    list.Register(c);
    EXPECT_TRUE(list.CreateAll());
    EXPECT_EQ(gLog, (std::vector<std::string>{"create 3", "create 2", "create 1"}));
    EXPECT_EQ(DestroyLog(), (std::vector<std::string>{"destroy 1", "destroy 2", "destroy 3"}));
    EXPECT_EQ(a.instance, nullptr);
    EXPECT_EQ(c.instance, nullptr);
}

TEST_F(SingletonListTest, OrderKeyFixesTheListWhateverTheInitialisationOrder) {
    // Units initialised in an arbitrary order still give the list of a fixed registration
    // order: the highest order first.
    SingletonNode a = Node(&Make<1>, 15), b = Node(&Make<2>, 3), c = Node(&Make<3>, 21);
    list.Register(b);
    list.Register(c);
    list.Register(a);
    ASSERT_TRUE(list.CreateAll());
    EXPECT_EQ(gLog, (std::vector<std::string>{"create 3", "create 1", "create 2"}));
}

TEST_F(SingletonListTest, MissingDependencyIsRetriedAndDestroyedBeforeTheFirstPass) {
    // List order: 3 (needs 1), 2, 1. Singleton 3 fails, 2 and 1 succeed, then 3 again.
    SingletonNode one = Node(&MakeOne), two = Node(&Make<2>), three = Node(&MakeAfterOne<3>);
    list.Register(one);
    list.Register(two);
    list.Register(three);
    EXPECT_TRUE(list.CreateAll());
    EXPECT_EQ(gLog, (std::vector<std::string>{"create 3", "create 2", "create 1", "create 3"}));
    EXPECT_EQ(list.Head(), &two);
    EXPECT_EQ(two.next, &one);
    EXPECT_EQ(one.next, &three);
    EXPECT_EQ(DestroyLog(), (std::vector<std::string>{"destroy 3", "destroy 1", "destroy 2"}));
}

TEST_F(SingletonListTest, DeferredSingletonsEndInTheOrderTheySucceeded) {
    // 5 needs 1 and waits; 4 needs 1 too; 1 is made last on the first pass.
    SingletonNode one = Node(&MakeOne), four = Node(&MakeAfterOne<4>),
                  five = Node(&MakeAfterOne<5>);
    list.Register(one);
    list.Register(four);
    list.Register(five);
    ASSERT_TRUE(list.CreateAll());
    EXPECT_EQ(list.Head(), &one);
    EXPECT_EQ(one.next, &five);
    EXPECT_EQ(five.next, &four);
    EXPECT_EQ(four.next, nullptr);
}

TEST_F(SingletonListTest, FilledSlotIsSkippedOnCreateButStillDestroyed) {
    SingletonNode a = Node(&Make<1>), b = Node(&Make<2>);
    b.instance = &gMade[6];
    list.Register(a);
    list.Register(b);
    ASSERT_TRUE(list.CreateAll());
    EXPECT_EQ(Created(), std::vector<std::string>{"create 1"});
    EXPECT_EQ(b.instance, &gMade[6]);
    EXPECT_EQ(DestroyLog(), (std::vector<std::string>{"destroy 1", "destroy 6"}));
}

TEST_F(SingletonListTest, NodesWithoutFunctionsAreLeftAlone) {
    SingletonNode noCreate = Node(nullptr), noDestroy = Node(&Make<2>);
    noDestroy.destroy = nullptr;
    list.Register(noCreate);
    list.Register(noDestroy);
    ASSERT_TRUE(list.CreateAll());
    EXPECT_EQ(noCreate.instance, nullptr);
    EXPECT_TRUE(DestroyLog().empty());
    EXPECT_EQ(noDestroy.instance, &gMade[2]);
}

TEST_F(SingletonListTest, HopelessSingletonEndsThePassesAndStaysRegistered) {
    SingletonNode never = Node(&NeverMade), two = Node(&Make<2>);
    list.Register(never);
    list.Register(two);
    EXPECT_FALSE(list.CreateAll());
    EXPECT_EQ(Created(), (std::vector<std::string>{"create 2", "create never", "create never"}));
    ASSERT_EQ(list.Head(), &two);
    EXPECT_EQ(two.next, &never);
    EXPECT_EQ(never.instance, nullptr);
    // A later run may still make it; nothing created before is made again.
    never.create = &Make<7>;
    gLog.clear();
    EXPECT_TRUE(list.CreateAll());
    EXPECT_EQ(gLog, std::vector<std::string>{"create 7"});
    EXPECT_EQ(DestroyLog(), (std::vector<std::string>{"destroy 7", "destroy 2"}));
}

TEST_F(SingletonListTest, EmptyListCreatesAndDestroysNothing) {
    EXPECT_TRUE(list.CreateAll());
    list.DestroyAll();
    EXPECT_EQ(list.Head(), nullptr);
    EXPECT_TRUE(gLog.empty());
}

struct Counted {
    static inline int alive = 0;
    Counted() { ++alive; }
    virtual ~Counted() { --alive; }
};

TEST(SingletonDestroyTest, CommonDestroyFunctionDeletesTheInstanceAndIgnoresNull) {
    DestroySingletonInstance<Counted>(new Counted());
    EXPECT_EQ(Counted::alive, 0);
    DestroySingletonInstance<Counted>(nullptr);
}

TEST(SingletonOrderTest, TheMessageManagerComesBeforeTheRegistrationsAfterIt) {
    // Messengers owned by later singletons are destroyed while the manager still exists.
    SingletonList list;
    SingletonNode manager, later;
    manager.order = ToOrder(SingletonOrder::kMessageManager);
    later.order = ToOrder(SingletonOrder::kInputDeviceManager);
    list.Register(manager);
    list.Register(later);
    EXPECT_EQ(list.Head(), &later);
    EXPECT_EQ(later.next, &manager);
}

}  // namespace
}  // namespace qel::fnd
