#include "engine/render/resource/model_data.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "engine/render/base/lock_stripe.h"

namespace {

using rk::vadrel::ModelData;
using rk::vadrel::RefCountObject;
namespace vr = rk::vadrel;

// Counts its own destruction so the test sees what the model released.
class ModelDataKeptObject final : public RefCountObject {
public:
    explicit ModelDataKeptObject(int* destroyed) : destroyed_(destroyed) {}
    ~ModelDataKeptObject() override { ++*destroyed_; }

private:
    int* destroyed_;
};

TEST(ModelData, CreatePlacesTheTablesInOneBlockBeforeTheKey) {
    ModelData* model = ModelData::Create(2, 3, 4, 2, 10);
    ASSERT_NE(model, nullptr);
    model->AddRef();
    auto* start = reinterpret_cast<uint8_t*>(model);
    auto* meshes = reinterpret_cast<uint8_t*>(model->Meshes());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(start) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(model->DrawItems()), meshes + 4 * sizeof(vr::ModelMeshRecord));
    EXPECT_EQ(reinterpret_cast<uint8_t*>(model->References()),
              reinterpret_cast<uint8_t*>(model->DrawItems()) + 3 * sizeof(vr::ModelDrawItemRecord));
    EXPECT_EQ(reinterpret_cast<uint8_t*>(model->Groups()),
              reinterpret_cast<uint8_t*>(model->References()) + 2 * sizeof(void*));
    EXPECT_EQ(model->GetKey(), reinterpret_cast<uint8_t*>(model->Groups()) + 2 * sizeof(vr::MeshGroupRecord));
    EXPECT_EQ(model->GetKeyLength(), 10u);
    EXPECT_EQ(model->GetRefCount(), 1u);
    EXPECT_FALSE(model->IsLinked());
    EXPECT_EQ(model->GetBindingObject(), nullptr);
    EXPECT_EQ(model->QueryInterface(vr::kTagModelData), model);
    EXPECT_EQ(model->QueryInterface(vr::kTagModelInstance), nullptr);
    std::memcpy(model->GetKey(), "0123456789", 10);  // the whole key fits in the block

    model->Groups()[1] = {2, 2, 3, 5};
    model->Meshes()[3].drawItemCount = 2;
    model->Meshes()[3].firstDrawItem = 1;
    model->SetCullType(6);
    EXPECT_EQ(model->GetMeshGroupCount(), 2u);
    EXPECT_EQ(model->GetMeshGroupFirstMesh(1), 2u);
    EXPECT_EQ(model->GetMeshGroupMeshCount(1), 2u);
    EXPECT_EQ(model->GetMeshGroupDrawItemCount(1), 3u);
    EXPECT_EQ(model->GetMeshGroupMaskBit(1), 5u);
    EXPECT_EQ(model->GetMeshDrawItemIndex(3, 1), 2u);
    EXPECT_EQ(model->GetDrawItemCount(), 3u);
    EXPECT_EQ(model->GetCullType(), 2u);
    model->Release();
}

TEST(ModelData, AModelWithoutDrawItemsStillGetsItsTables) {
    ModelData* model = ModelData::Create(1, 0, 1, 1, 0);
    ASSERT_NE(model, nullptr);
    model->AddRef();
    EXPECT_EQ(model->GetDrawItemCount(), 0u);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(model->DrawItems()),
              reinterpret_cast<uint8_t*>(model->Meshes()) + sizeof(vr::ModelMeshRecord));
    EXPECT_EQ(static_cast<void*>(model->DrawItems()), static_cast<void*>(model->References()));
    model->Release();
}

TEST(ModelData, TheLastReleaseUnlinksAndReleasesTheReferences) {
    int destroyed = 0;
    ModelData* model = ModelData::Create(1, 1, 1, 3, 4);
    ASSERT_NE(model, nullptr);
    auto* binding = new ModelDataKeptObject(&destroyed);
    auto* source = new ModelDataKeptObject(&destroyed);
    binding->AddRef();
    source->AddRef();
    model->References()[ModelData::kBindingReference] = binding;
    model->References()[ModelData::kSourceModelReference] = source;  // entry 2 stays null
    EXPECT_EQ(model->GetSourceModel(0), source);

    vr::IntrusiveListNode bucket;
    model->SetHash(0x25);
    vr::IntrusiveListNode::InsertAfter(bucket, model->TableLink());
    model->AddRef();
    model->AddRef();
    model->Release();
    EXPECT_EQ(bucket.next, &model->TableLink());
    EXPECT_EQ(destroyed, 0);
    model->Release();
    EXPECT_EQ(bucket.next, nullptr);
    EXPECT_EQ(destroyed, 2);
}

TEST(ModelData, AReferenceTakenUnderTheBucketLockKeepsTheModel) {
    // One thread drops the last reference while another looks the model up in its bucket
    // and takes a reference under the same stripe: the model is destroyed once, by
    // whichever holder is last.
    for (int round = 0; round < 200; ++round) {
        ModelData* model = ModelData::Create(1, 0, 0, 0, 0);
        ASSERT_NE(model, nullptr);
        vr::IntrusiveListNode bucket;
        model->SetHash(7);
        vr::IntrusiveListNode::InsertAfter(bucket, model->TableLink());
        model->AddRef();
        std::atomic<ModelData*> found{nullptr};
        std::thread finder([&] {
            vr::StripeLock lock(7);
            if (bucket.next != nullptr) {
                model->AddRef();
                found = model;
            }
        });
        model->Release();
        finder.join();
        if (ModelData* kept = found.load()) {
            EXPECT_EQ(kept->GetRefCount(), 1u);
            EXPECT_TRUE(kept->IsLinked());
            kept->Release();
        }
        EXPECT_EQ(bucket.next, nullptr);
    }
}

TEST(ModelData, ProbesHaveNoBodyAndSequenceIdsWrap) {
    {
        ModelData probe;
        EXPECT_EQ(probe.GetKeyOffset(), ModelData::kNoBody);
        EXPECT_EQ(probe.GetKeyLength(), 0u);
        EXPECT_EQ(probe.GetReferenceCount(), 0u);
    }
    ModelData::SetNextSequenceId(65535);
    ModelData* last = ModelData::Create(0, 0, 0, 0, 0);
    ModelData* first = ModelData::Create(0, 0, 0, 0, 0);
    ASSERT_NE(last, nullptr);
    ASSERT_NE(first, nullptr);
    last->AddRef();
    first->AddRef();
    EXPECT_EQ(last->GetSequenceId(), 65535u);
    EXPECT_EQ(first->GetSequenceId(), 0u);
    last->Release();
    first->Release();
}

}  // namespace
