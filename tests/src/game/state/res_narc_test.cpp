#include "src/game/state/res_narc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/resource/resource/resource_type_registry.h"
#include "src/game/state/res_pss.h"
#include "src/system/file/narc_archive.h"
#include "tests/support/counting_allocator.h"
#include "tools/narc_writer/narc_writer.h"

namespace {

class ResNarcTest : public ::testing::Test {
protected:
    void SetUp() override { File::ResetArchives(); }
    void TearDown() override { File::ResetArchives(); }

    app::ResNarc* MakeNarc(const char* directory, const char* name) {
        auto* resource = static_cast<app::ResNarc*>(app::ResNarc::GetTypeInfo()->create(&heap_));
        resource->AddRef();
        resource->SetDirectory(directory);
        resource->SetName(name);
        return resource;
    }

    test_support::CountingAllocator heap_;
};

TEST_F(ResNarcTest, LoadingOpensTheBytesAsAMemoryArchiveAndUnloadingClosesIt) {
    std::vector<uint8_t> bytes = narc_writer::Write({{'o', 'n', 'e'}, {'t', 'w', 'o'}});
    app::ResNarc* narc = MakeNarc("stage", "field.narc");
    EXPECT_EQ(narc->GetArchive(), File::kNoArchive);
    narc->OnLoad(bytes.data(), bytes.size(), nullptr);
    ASSERT_NE(narc->GetArchive(), File::kNoArchive);
    EXPECT_EQ(narc->GetArchiveName(), "stage/field.narc");
    EXPECT_EQ(File::GetMemberCount(narc->GetArchive()), 2u);

    const int32_t handle = narc->GetArchive();
    narc->OnUnload(bytes.data(), bytes.size());
    EXPECT_EQ(narc->GetArchive(), File::kNoArchive);
    EXPECT_FALSE(File::IsArchiveOpen(handle));
    narc->Release();
}

TEST_F(ResNarcTest, BrokenBytesOpenNothingAndReleaseClosesAnOpenArchive) {
    std::vector<uint8_t> bytes = narc_writer::Write({{'o', 'n', 'e'}});
    std::vector<uint8_t> broken(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    app::ResNarc* bad = MakeNarc("stage", "broken.narc");
    bad->OnLoad(broken.data(), broken.size(), nullptr);
    EXPECT_EQ(bad->GetArchive(), File::kNoArchive);
    bad->Release();

    app::ResNarc* kept = MakeNarc("stage", "kept.narc");
    kept->OnLoad(bytes.data(), bytes.size(), nullptr);
    const int32_t handle = kept->GetArchive();
    ASSERT_TRUE(File::IsArchiveOpen(handle));
    kept->Release();  // without an unload
    EXPECT_FALSE(File::IsArchiveOpen(handle));
}

TEST_F(ResNarcTest, BothTypesAreKnownByTheirNames) {
    EXPECT_STREQ(app::ResNarc::GetTypeInfo()->typeName, "ResNarc");
    EXPECT_STREQ(app::ResPss::GetTypeInfo()->typeName, "ResPss");
    rk::fnd::ResourceTypeRegistry registry(&heap_);
    ASSERT_TRUE(registry.Fill());
    EXPECT_EQ(registry.FindTypeByName("ResNarc"), app::ResNarc::GetTypeInfo());
    EXPECT_EQ(registry.FindTypeByName("ResPss"), app::ResPss::GetTypeInfo());
}

}  // namespace
