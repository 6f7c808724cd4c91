#include "engine/resource/dev/resource_list_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/resource/pack/packfile.h"
#include "engine/resource/pack/virtual_archive.h"
#include "engine/resource/pack/virtual_archive_resource_table.h"
#include "engine/resource/resource/res_lua_data.h"
#include "engine/resource/resource/res_raw_data.h"
#include "tests/engine/resource/pack_test_support.h"

namespace {

using rk::dbg::ResourceListView;
using rk::fnd::ManagedResource;

class ResourceListViewTest : public test::ResourceSystemTest {
protected:
    ManagedResource* Make(const rk::fnd::ResourceTypeInfo* type, const char* name, uint64_t size) {
        ManagedResource* resource = ManagedResource::CreateSimple(type, name, rk::fnd::GetGlobalAllocator());
        resource->AddRef();
        resource->SetSize(size);
        held_.push_back(resource);
        return resource;
    }
    void TearDown() override {
        for (ManagedResource* resource : held_) resource->Release();
        ResourceSystemTest::TearDown();
    }
    std::vector<ManagedResource*> held_;
};

pactool::PacEntry ListEntry(const std::string& name, const std::string& data) {
    pactool::PacEntry entry;
    entry.type = "ResRawData";
    entry.name = name;
    entry.extension = "dat";
    entry.data = test::Text(data);
    return entry;
}

TEST_F(ResourceListViewTest, ArchivesCountTheDataTheyHoldNotTheirFile) {
    pactool::Bytes archive;
    std::string error;
    ASSERT_TRUE(pactool::BuildArchive({ListEntry("a", std::string(10, 'a')), ListEntry("b", std::string(20, 'b'))}, 4,
                                      false, 8, &archive, &error))
        << error;
    auto buffer = test::Aligned(archive);
    auto* pack = static_cast<rk::fnd::Packfile*>(Make(rk::fnd::Packfile::GetTypeInfo(), "stage", archive.size()));
    pack->SetData(buffer->Data());
    pack->Load(buffer->Data(), archive.size(), nullptr);
    ASSERT_EQ(pack->GetContainedResourceCount(), 2u);
    ManagedResource* texture = Make(rk::fnd::ResRawData::GetTypeInfo(), "texture", 25);

    EXPECT_EQ(rk::dbg::GetResourceSize(pack), 30u);
    EXPECT_GT(ResourceListView::CompareItems(pack, texture, ResourceListView::kSize), 0);
    EXPECT_LT(ResourceListView::CompareItems(texture, pack, ResourceListView::kSize), 0);

    auto* archiveResource = static_cast<rk::fnd::VirtualArchive*>(
        Make(rk::fnd::VirtualArchive::GetTypeInfo(), "reloaded", 0));
    EXPECT_EQ(rk::dbg::GetResourceSize(archiveResource), 0u);
    ManagedResource* loose = archiveResource->GetOrCreateTable(rk::fnd::ResLuaData::GetTypeInfo())
                                 ->LoadResource(rk::fnd::GetGlobalAllocator(), "boot");
    ASSERT_NE(loose, nullptr);
    loose->SetSize(7);
    EXPECT_EQ(rk::dbg::GetResourceSize(archiveResource), 7u);
    pack->OnUnload(pack->GetData(), pack->GetSize());
    archiveResource->OnUnload(nullptr, 0);
}

TEST_F(ResourceListViewTest, CellsShowGroupedSizesAndTypeNames) {
    ManagedResource* big = Make(rk::fnd::ResRawData::GetTypeInfo(), "big", 1234567);
    std::string cell = "unchanged";
    ResourceListView::GetItemText(big, ResourceListView::kSize, &cell);
    EXPECT_EQ(cell, "1,234,567");
    const std::string typeName = rk::fnd::ResRawData::GetTypeInfo()->typeName;
    ResourceListView::GetItemText(big, ResourceListView::kType, &cell);
    EXPECT_EQ(cell, typeName);
    ResourceListView::GetItemText(big, ResourceListView::kName, &cell);
    EXPECT_EQ(cell, typeName);
    EXPECT_STREQ(ResourceListView::GetColumn(ResourceListView::kSize).title, "サイズ");
    EXPECT_EQ(ResourceListView::GetColumn(ResourceListView::kReferenceCount).width, 24u);
}

TEST_F(ResourceListViewTest, ColumnsCompareByCountSizeAndTypeName) {
    ManagedResource* raw = Make(rk::fnd::ResRawData::GetTypeInfo(), "raw", 5);
    ManagedResource* lua = Make(rk::fnd::ResLuaData::GetTypeInfo(), "lua", 5);
    ManagedResource* raw2 = Make(rk::fnd::ResRawData::GetTypeInfo(), "raw2", 5);
    raw->AddRef();
    EXPECT_GT(ResourceListView::CompareItems(raw, lua, ResourceListView::kReferenceCount), 0);
    EXPECT_EQ(ResourceListView::CompareItems(raw, lua, ResourceListView::kSize), 0);
    const int order = std::strcmp(lua->GetTypeInfo()->typeName, raw->GetTypeInfo()->typeName);
    ASSERT_NE(order, 0);
    EXPECT_EQ(ResourceListView::CompareItems(lua, raw, ResourceListView::kType), order < 0 ? -1 : 1);
    EXPECT_EQ(ResourceListView::CompareItems(raw, lua, ResourceListView::kType), order < 0 ? 1 : -1);
    EXPECT_EQ(ResourceListView::CompareItems(raw, raw2, ResourceListView::kType), 0);
    EXPECT_EQ(ResourceListView::CompareItems(raw, lua, ResourceListView::kName), 0);
    raw->Release();
}

struct Painter final : rk::dbg::ResourceCellPainter {
    void DrawText(float, float, uint32_t color, const char* text) override { drawn = std::to_string(color) + ":" + text; }
    std::string drawn;
};

TEST_F(ResourceListViewTest, OnlyTheCountCellIsDrawnByTheView) {
    ManagedResource* raw = Make(rk::fnd::ResRawData::GetTypeInfo(), "raw", 5);
    Painter painter;
    rk::dbg::ResourceCellEvent count{&painter, 1, 2, raw, ResourceListView::kReferenceCount, 0};
    ResourceListView::DrawCell(&count);
    EXPECT_EQ(painter.drawn, "9:1");
    EXPECT_EQ(count.useDefaultDrawing, 0);
    rk::dbg::ResourceCellEvent size{&painter, 1, 2, raw, ResourceListView::kSize, 0};
    ResourceListView::DrawCell(&size);
    EXPECT_EQ(size.useDefaultDrawing, 1);
}

}  // namespace
