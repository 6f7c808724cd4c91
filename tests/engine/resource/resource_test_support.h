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

namespace test {

// Heap-backed allocator that counts live blocks, so that tests see what a device leaks.
class CountingHeap final : public qel::fnd::IAllocator {
public:
    ~CountingHeap() override {
        for (auto& [block, size] : sizes_) std::free(block);
    }
    void* Alloc(uint64_t size, int32_t alignment) override {
        uint64_t align = static_cast<uint64_t>(alignment < 0 ? -alignment : alignment);
        if (align < 16) align = 16;
        const uint64_t rounded = (size + align - 1) / align * align;
        void* block = std::aligned_alloc(align, rounded == 0 ? align : rounded);
        if (block == nullptr) return nullptr;
        std::lock_guard lock(mutex_);
        sizes_[block] = size;
        ++allocations_;
        return block;
    }
    void Free(void* block) override {
        if (block == nullptr) return;
        std::lock_guard lock(mutex_);
        if (sizes_.erase(block) == 1) std::free(block);
    }
    [[nodiscard]] uint64_t LiveBlocks() {
        std::lock_guard lock(mutex_);
        return sizes_.size();
    }

    [[nodiscard]] uint64_t Allocations() {
        std::lock_guard lock(mutex_);
        return allocations_;
    }

private:
    std::mutex mutex_;
    std::unordered_map<void*, uint64_t> sizes_;
    uint64_t allocations_ = 0;
};

// Publishes a default allocator and gives the test thread its temporary allocator, as the
// program's start-up does for the main thread.
class EngineMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = rk::fnd::GetGlobalAllocatorHolder();
        holder_ = &heap_;
        rk::fnd::SetGlobalAllocatorHolder(&holder_);
        ASSERT_TRUE(rk::fnd::CreateThreadTempAllocator(rk::fnd::ThreadTempAllocator::kDefaultSize));
    }
    void TearDown() override {
        rk::fnd::DestroyThreadTempAllocator();
        rk::fnd::SetGlobalAllocatorHolder(previous_);
    }

    CountingHeap heap_;
    rk::fnd::AllocatorHolder holder_ = nullptr;
    rk::fnd::AllocatorHolder* previous_ = nullptr;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDirectory {
public:
    TempDirectory() {
        char buffer[4096];
        if (platform::os::MakeTemporaryDirectory("engine-resource-", buffer, sizeof(buffer))) {
            path_ = buffer;
        }
    }
    ~TempDirectory() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    [[nodiscard]] bool IsValid() const { return !path_.empty(); }
    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] std::string operator/(const std::string& relative) const {
        return path_ + "/" + relative;
    }

    // Writes a file below the folder, making its parent folders.
    void Write(const std::string& relative, const std::string& content) const {
        const std::filesystem::path file = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << content;
    }
    [[nodiscard]] std::string Read(const std::string& relative) const {
        std::ifstream in(std::filesystem::path(path_) / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    [[nodiscard]] bool Exists(const std::string& relative) const {
        return std::filesystem::exists(std::filesystem::symlink_status(
            std::filesystem::path(path_) / relative));
    }
    void MakeDirectory(const std::string& relative) const {
        std::filesystem::create_directories(std::filesystem::path(path_) / relative);
    }

private:
    std::string path_;
};

// A variable name no other test uses: the variable cache lives as long as the process.
inline std::string UniqueVariableName(const char* stem) {
    static std::atomic<uint32_t> counter{0};
    return std::string("ENGINE_RESOURCE_TEST_") + stem + "_" + std::to_string(counter++);
}

}  // namespace test
