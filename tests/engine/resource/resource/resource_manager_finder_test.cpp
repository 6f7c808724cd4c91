#include "engine/resource/resource/resource_manager_finder.h"

#include <gtest/gtest.h>

#include "engine/resource/resource/res_lua_data.h"
#include "engine/resource/resource/res_raw_data.h"
#include "tests/engine/resource/pack_test_support.h"

namespace {

using rk::fnd::ResLuaData;
using rk::fnd::ResRawData;

class ResourceManagerFinderTest : public test::ResourceSystemTest {};

TEST_F(ResourceManagerFinderTest, FindsByNameAndExactType) {
    manager_->CreateTables();
    auto* data = rk::fnd::ManagedResource::CreateSimple(ResRawData::GetTypeInfo(), "walk",
                                                        rk::fnd::GetGlobalAllocator());
    manager_->AddResource(data, ResRawData::GetTypeInfo());
    const rk::fnd::ResourceManagerFinder finder;
    EXPECT_EQ(finder.Find(7, "walk", ResRawData::GetTypeInfo()), data);
    EXPECT_EQ(finder.Find(0, "walk", ResLuaData::GetTypeInfo()), nullptr);
    EXPECT_EQ(finder.Find(0, "run", ResRawData::GetTypeInfo()), nullptr);
    EXPECT_EQ(finder.Find(0, nullptr, ResRawData::GetTypeInfo()), nullptr);
}

}  // namespace
