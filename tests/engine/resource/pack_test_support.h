#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/registration/singleton_node.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_type_registry.h"
#include "tests/engine/resource/resource_test_support.h"
#include "tools/pactool/pac_writer.h"
#include "tools/pactool/pack_reader.h"

namespace test {

inline pactool::Bytes Text(const std::string& text) { return pactool::Bytes(text.begin(), text.end()); }

// A copy of file bytes in a 64-byte aligned block, as the loaders hand them out.
inline std::unique_ptr<pactool::AlignedBuffer> Aligned(const pactool::Bytes& bytes) {
    auto buffer = std::make_unique<pactool::AlignedBuffer>(bytes.size());
    if (!bytes.empty()) std::memcpy(buffer->Data(), bytes.data(), bytes.size());
    return buffer;
}

// Publishes the type registry and a resource manager for the test, as the singleton pass
// does at start-up.
class ResourceSystemTest : public EngineMemoryTest {
protected:
    void SetUp() override {
        EngineMemoryTest::SetUp();
        rk::fnd::ResourceTypeRegistry::GetSingletonNode().instance = rk::fnd::ResourceTypeRegistry::Create();
        ASSERT_NE(rk::fnd::ResourceTypeRegistry::GetInstance(), nullptr);
        rk::fnd::ResourceManager::GetSingletonNode().instance = rk::fnd::ResourceManager::Create();
        manager_ = rk::fnd::ResourceManager::GetInstance();
        ASSERT_NE(manager_, nullptr);
    }
    void TearDown() override {
        delete rk::fnd::ResourceManager::GetInstance();
        rk::fnd::ResourceManager::GetSingletonNode().instance = nullptr;
        delete rk::fnd::ResourceTypeRegistry::GetInstance();
        rk::fnd::ResourceTypeRegistry::GetSingletonNode().instance = nullptr;
        EngineMemoryTest::TearDown();
    }

    rk::fnd::ResourceManager* manager_ = nullptr;
};

}  // namespace test
