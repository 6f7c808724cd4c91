#include "engine/resource/dev/resource_browser_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resource/pack/packfile.h"
#include "engine/resource/pack/virtual_archive.h"
#include "engine/resource/pack/virtual_archive_resource_table.h"
#include "engine/resource/resource/res_lua_data.h"
#include "engine/resource/resource/res_raw_data.h"
#include "tests/engine/resource/pack_test_support.h"

namespace {

using rk::fnd::ManagedResource;

struct RecordingPane final : rk::fnd::ResourceBrowserView::Pane {
    void AddResource(ManagedResource* resource, ManagedResource* parent) override {
        added.push_back(std::string(resource->GetName()) + " in " + (parent != nullptr ? parent->GetName() : "-"));
    }
    void Clear() override { added.clear(); }
    std::vector<std::string> added;
};

pactool::PacEntry Entry(const std::string& type, const std::string& name) {
    pactool::PacEntry entry;
    entry.type = type;
    entry.name = name;
    entry.extension = "dat";
    entry.data = test::Text(name);
    return entry;
}

class ResourceBrowserViewTest : public test::ResourceSystemTest {};

TEST_F(ResourceBrowserViewTest, WalksIntoPacksAndArchivesForAcceptedResources) {
    pactool::Bytes bytes;
    std::string error;
    ASSERT_TRUE(pactool::BuildArchive({Entry("ResRawData", "logo"), Entry("ResLuaData", "boot")}, 4, false, 8,
                                      &bytes, &error))
        << error;
    auto buffer = test::Aligned(bytes);
    auto* pack = static_cast<rk::fnd::Packfile*>(
        ManagedResource::CreateSimple(rk::fnd::Packfile::GetTypeInfo(), "title", rk::fnd::GetGlobalAllocator()));
    pack->AddRef();
    pack->SetData(buffer->Data());
    pack->Load(buffer->Data(), bytes.size(), nullptr);
    auto* archive = static_cast<rk::fnd::VirtualArchive*>(ManagedResource::CreateSimple(
        rk::fnd::VirtualArchive::GetTypeInfo(), "edits", rk::fnd::GetGlobalAllocator()));
    archive->AddRef();
    ASSERT_NE(archive->GetOrCreateTable(rk::fnd::ResLuaData::GetTypeInfo())
                  ->LoadResource(rk::fnd::GetGlobalAllocator(), "config"),
              nullptr);

    RecordingPane list;
    RecordingPane detail;
    rk::fnd::ResourceBrowserView view(rk::fnd::ResLuaData::GetTypeInfo(), &list, &detail);
    view.AddResource(pack, nullptr);
    view.AddChildren(archive);
    EXPECT_EQ(list.added, (std::vector<std::string>{"boot in title", "config in edits"}));
    EXPECT_EQ(detail.added, list.added);
    rk::fnd::ResourceBrowserView packs(rk::fnd::Packfile::GetTypeInfo(), &list, nullptr);
    packs.Clear();
    packs.AddResource(pack, nullptr);  // accepted itself: not opened
    EXPECT_EQ(list.added, (std::vector<std::string>{"title in -"}));

    pack->OnUnload(pack->GetData(), pack->GetSize());
    pack->Release();
    archive->OnUnload(nullptr, 0);
    archive->Release();
}

}  // namespace
