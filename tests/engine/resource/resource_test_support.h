#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/core/memory/global_allocator.h"
#include "engine/core/memory/thread_temp_allocator.h"
#include "platform/os/directory.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/temp_directory.h"

namespace test {

// Heap-backed allocator that counts live blocks, so that tests see what a device leaks.
using CountingHeap = test_support::CountingAllocator;

// Publishes a default allocator and gives the test thread its temporary allocator, as the
// program's start-up does for the main thread.
class EngineMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = rk::fnd::GetGlobalAllocatorHolder();
        holder_ = &heap_;
        rk::fnd::SetGlobalAllocatorHolder(&holder_);
        // A whole program booted earlier in this process leaves the main thread the temporary
        // allocator of its heap, which lives as long as the process: the test then uses it.
        if (rk::fnd::GetTempAllocator() == nullptr) {
            ASSERT_TRUE(rk::fnd::CreateThreadTempAllocator(rk::fnd::ThreadTempAllocator::kDefaultSize));
            ownsTempAllocator_ = true;
        }
    }
    void TearDown() override {
        if (ownsTempAllocator_) rk::fnd::DestroyThreadTempAllocator();
        rk::fnd::SetGlobalAllocatorHolder(previous_);
    }

    CountingHeap heap_;
    rk::fnd::AllocatorHolder holder_ = nullptr;
    rk::fnd::AllocatorHolder* previous_ = nullptr;
    bool ownsTempAllocator_ = false;
};

// A fresh folder of its own under the system's temporary folder.
using TempDirectory = test_support::TempDirectory;

// A variable name no other test uses: the variable cache lives as long as the process.
inline std::string UniqueVariableName(const char* stem) {
    static std::atomic<uint32_t> counter{0};
    return std::string("ENGINE_RESOURCE_TEST_") + stem + "_" + std::to_string(counter++);
}

}  // namespace test
