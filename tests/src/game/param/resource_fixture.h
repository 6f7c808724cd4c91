#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/memory/global_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/resource/resource/managed_resource.h"
#include "engine/resource/resource/res_reflection.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_type_registry.h"
#include "tests/src/game/param/param_test_support.h"

namespace app::rfl::test {

// A default allocator, the resource type registry and a resource manager, as the singleton
// pass makes them at start-up, and a way to put reflection files into the manager.
class ResourceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previousHolder_ = rk::fnd::GetGlobalAllocatorHolder();
        holder_ = &allocator;
        rk::fnd::SetGlobalAllocatorHolder(&holder_);
        rk::fnd::ResourceTypeRegistry::GetSingletonNode().instance = rk::fnd::ResourceTypeRegistry::Create();
        rk::fnd::ResourceManager::GetSingletonNode().instance = rk::fnd::ResourceManager::Create();
        manager = rk::fnd::ResourceManager::GetInstance();
        ASSERT_NE(manager, nullptr);
        manager->CreateTables();
    }

    void TearDown() override {
        delete rk::fnd::ResourceManager::GetInstance();
        rk::fnd::ResourceManager::GetSingletonNode().instance = nullptr;
        delete rk::fnd::ResourceTypeRegistry::GetInstance();
        rk::fnd::ResourceTypeRegistry::GetSingletonNode().instance = nullptr;
        rk::fnd::SetGlobalAllocatorHolder(previousHolder_);
    }

    // A loaded reflection file of `size` bytes (zero-filled) under the name.
    rk::fnd::ResReflection* AddFile(const char* name, uint64_t size) {
        auto& bytes = files_.emplace_back(std::make_unique<RecordBuffer>(size, 0));
        auto* resource = static_cast<rk::fnd::ResReflection*>(rk::fnd::ManagedResource::CreateSimple(
            rk::fnd::ResReflection::GetTypeInfo(), name, &allocator));
        static_cast<rk::fnd::ManagedResource*>(resource)->SetData(bytes->bytes);
        resource->SetSize(size);
        resource->Load(bytes->bytes, size, nullptr);
        manager->AddResource(resource, rk::fnd::ResReflection::GetTypeInfo());
        return resource;
    }

    template <class Record>
    rk::fnd::ResReflection* AddRecordFile(const char* name) {
        return AddFile(name, sizeof(Record));
    }

    CountingAllocator allocator;
    rk::fnd::ResourceManager* manager = nullptr;

private:
    rk::fnd::AllocatorHolder* previousHolder_ = nullptr;
    rk::fnd::AllocatorHolder holder_ = nullptr;
    std::vector<std::unique_ptr<RecordBuffer>> files_;
};

}  // namespace app::rfl::test
