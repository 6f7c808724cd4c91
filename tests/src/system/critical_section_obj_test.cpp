#include "src/system/critical_section_obj.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(CriticalSectionObjTest, HolderReentersOthersOnlyTry) {
    CriticalSection::CriticalSectionObj lock;
    lock.Enter();
    EXPECT_TRUE(lock.TryEnter());
    EXPECT_EQ(lock.GetDepth(), 2);
    bool otherGotIt = true;
    std::thread([&] { otherGotIt = lock.TryEnter(); }).join();
    EXPECT_FALSE(otherGotIt);
    lock.Leave();
    lock.Leave();
    EXPECT_EQ(lock.GetDepth(), 0);
    std::thread([&] {
        otherGotIt = lock.TryEnter();
        if (otherGotIt) lock.Leave();
    }).join();
    EXPECT_TRUE(otherGotIt);
}

TEST(CriticalSectionObjTest, DeleteAndInitAgain) {
    CriticalSection::CriticalSectionObj lock;
    lock.DeleteIfInitialized();
    EXPECT_FALSE(lock.IsInitialized());
    EXPECT_FALSE(lock.TryEnter());
    lock.InitIfNeeded();
    EXPECT_TRUE(lock.TryEnter());
    lock.Leave();
}

}  // namespace
