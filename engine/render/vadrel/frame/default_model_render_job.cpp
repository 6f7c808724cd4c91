#include "engine/render/vadrel/frame/default_model_render_job.h"

#include "engine/render/resource/model_instance_renderer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/job/simple_job.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/render_target_table.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kMaxShares = 64;
constexpr uint32_t kReversedDepthFunction = 6;
constexpr uint32_t kBlendSourceFactor = 2;
constexpr uint32_t kBlendDestinationFactor = 4;
constexpr uint32_t kCullClockwiseFront = 2;
constexpr const char* kOpaqueMarker = ">Model_OP";
constexpr const char* kBlendedMarker = ">Model_PTTR";

struct AlphaValues {
    bool threshold;
    float values[4];
};
constexpr AlphaValues kAlphaValues[] = {
    {false, {-1.0f, 1.0f, 1.0f, 1.0f}},
    {true, {0.5f, 1.0f, 1.0f, 1.0f}},
    {true, {0.0001f, 0.0f, 1.0f, 1.0f}},
};

struct ShareItem {
    uint32_t entry;
    uint32_t drawCount;
    uint32_t shares;
    const char* marker;
};

}  // namespace

uint32_t PlanModelDrawShares(const uint32_t drawCounts[4], const uint32_t alphaModes[4], uint32_t piece,
                             uint32_t pieces, ModelDrawShare* out) {
    pieces = std::max(1u, pieces);
    ShareItem items[DefaultModelRenderJob::kEntryCount];
    uint32_t itemCount = 0;
    uint64_t total = 0;
    for (uint32_t e = 0; e < DefaultModelRenderJob::kEntryCount; ++e) {
        if (drawCounts[e] == 0) continue;
        items[itemCount++] = {e, drawCounts[e], 1, alphaModes[e] != 0 ? kBlendedMarker : kOpaqueMarker};
        total += drawCounts[e];
    }
    if (itemCount == 0 || piece >= pieces) return 0;
    const uint64_t unit = total / pieces + 1;
    uint32_t shareSum = 0;
    for (uint32_t i = 0; i < itemCount; ++i) {
        items[i].shares = static_cast<uint32_t>(items[i].drawCount / unit + 2);
        shareSum += items[i].shares;
    }
    // Shares are capped so the list fits its table; pieces beyond it draw nothing.
    while (shareSum < pieces && shareSum < kMaxShares) {
        uint32_t best = 0;
        for (uint32_t i = 1; i < itemCount; ++i) {
            if (items[i].drawCount / items[i].shares >= items[best].drawCount / items[best].shares) best = i;
        }
        ++items[best].shares;
        ++shareSum;
    }
    ModelDrawShare list[kMaxShares];
    uint32_t length = 0;
    for (uint32_t i = 0; i < itemCount; ++i) {
        for (uint32_t s = 0; s < items[i].shares && length < kMaxShares; ++s) {
            list[length++] = {items[i].entry, s, items[i].shares, items[i].marker};
        }
    }
    const uint32_t each = length / pieces;
    const uint32_t first = piece * each;
    const uint32_t end = piece + 1 == pieces ? length : first + each;
    uint32_t written = 0;
    for (uint32_t s = first; s < end; ++s) out[written++] = list[s];
    return written;
}

void ModelRenderPassRequest::Add(uint32_t drawListSlot, uint32_t passKey) {
    if (count_ >= kMaxLists) return;
    slots_[count_] = drawListSlot;
    passKeys_[count_] = passKey;
    ++count_;
}

void ModelRenderPassRequest::MarkViews(uint8_t* marks, const RenderView& view) {
    if (passSlot_ >= view.frame.cameraCount) return;
    for (uint32_t i = 0; i < count_; ++i) {
        if (slots_[i] < WorldViewProvider::kMarkBytes) marks[slots_[i]] = 1;
    }
}

void ModelDrawHook::UpdatePass(ModelPassConstants& block, RenderView& view, uint32_t camera, uint32_t pass) const {
    (void)camera;
    if (job_ == nullptr) return;
    const ModelRenderEntry* entry = nullptr;
    for (uint32_t e = 0; e < DefaultModelRenderJob::kEntryCount && entry == nullptr; ++e) {
        if (job_->GetEntry(e).id == pass) entry = &job_->GetEntry(e);
    }
    if (entry == nullptr) return;
    const AlphaValues& values = kAlphaValues[std::min<uint32_t>(entry->alphaMode, 2)];
    block.enableAlphaThreshold = values.threshold;
    if (block.alphaOverride != nullptr) {
        std::memcpy(block.alphaOverride, values.values, sizeof(values.values));
    } else if (view.scratch != nullptr) {
        auto* stored = static_cast<float*>(view.scratch->Allocate(sizeof(values.values)));
        if (stored != nullptr) {
            std::memcpy(stored, values.values, sizeof(values.values));
            block.alphaThreshold = stored;
            block.alphaRegisterCount = 1;
        }
    }
    block.enableDeferredRendering = job_->GetNegatedFlag() == 0;
}

DefaultModelRenderJob::DefaultModelRenderJob(uint32_t passSlot, const char* marker)
    : passSlot_(passSlot), marker_(marker) {}

DefaultModelRenderJob::~DefaultModelRenderJob() { DefaultModelRenderJob::Finalize(); }

void DefaultModelRenderJob::Finalize() {
    if (request_ != nullptr) request_->Release();
    if (hook_ != nullptr) {
        hook_->Detach();
        hook_->Release();
    }
    request_ = nullptr;
    hook_ = nullptr;
    pipeline_ = nullptr;
}

bool DefaultModelRenderJob::SetEntry(uint32_t index, const ModelRenderEntry& entry) {
    if (index >= kEntryCount || entry.alphaMode > ModelRenderEntry::kTransparent) return false;
    entries_[index] = entry;
    return true;
}

uint32_t DefaultModelRenderJob::GetSplitCount() const {
    if (splitCount_ == 0) return 1;
    if (pipeline_ != nullptr && pipeline_->GetSwitches().splitCountOverride != 0) {
        return pipeline_->GetSwitches().splitCountOverride;
    }
    return splitCount_;
}

void DefaultModelRenderJob::Setup(const PipelineSetupDesc& desc) {
    Finalize();
    pipeline_ = dynamic_cast<WorldRenderingPipeline*>(desc.pipeline);
    if (drawer_ == nullptr && desc.manager != nullptr) drawer_ = desc.manager->GetModelCellDrawer();
    request_ = new ModelRenderPassRequest(passSlot_);
    hook_ = new ModelDrawHook(this);
    if (request_ != nullptr) request_->AddRef();
    if (hook_ != nullptr) hook_->AddRef();
    for (const ModelRenderEntry& entry : entries_) {
        if (entry.HasCell() && entry.passKey != ModelRenderEntry::kUnset && request_ != nullptr) {
            request_->Add(entry.drawListSlot, entry.passKey);
        }
    }
    if (pipeline_ != nullptr) {
        pipeline_->AddViewProvider(request_);
        pipeline_->AddParameterProvider(hook_);
    }
}

uint32_t DefaultModelRenderJob::DrawListOf(const RenderView& view, const ModelRenderEntry& entry) const {
    if (view.drawListMap == nullptr || entry.drawListSlot >= WorldPipelineViewState::kMapSize) {
        return ModelRenderEntry::kUnset;
    }
    return view.drawListMap[entry.drawListSlot];
}

uint32_t DefaultModelRenderJob::CollectWaitJoints(RenderView& view, wolm::MTSimpleJobJoint** out) {
    uint32_t counted = 0;
    RenderingPassGatherer* gatherer = view.gatherer;
    if (gatherer == nullptr || gatherer->GetState() == nullptr) return 0;
    for (const ModelRenderEntry& entry : entries_) {
        const uint32_t list = DrawListOf(view, entry);
        if (!entry.HasCell() || list == ModelRenderEntry::kUnset) continue;
        wolm::MTSimpleJobJoint* joint = gatherer->GetCellJoint(list, entry.sortList);
        if (joint == nullptr) {
            joint = wolm::rkMTSimpleJobCreateJoint("jointMeshRenderReady");
            if (!gatherer->SetCellJoint(list, entry.sortList, joint)) {
                // No such cell this frame: fire the joint at once so it goes back to its pool.
                wolm::rkMTSimpleJobJointLock(joint);
                wolm::rkMTSimpleJobJointUnlock(joint);
                continue;
            }
        }
        if (out != nullptr) out[counted] = joint;
        ++counted;
    }
    return counted;
}

void DefaultModelRenderJob::ApplyDefaultState(RenderView& view) const {
    RenderManagerBase* manager = view.manager;
    if (manager == nullptr) return;
    ImplGpu::RenderingContextGpu* context = manager->GetRenderingContext();
    if (RenderBufferSet* buffers = manager->GetRenderBuffers()) {
        buffers->GetTable().BindWithDepth(RenderTargetHandle(kColorTarget), RenderTargetHandle(kDepthTarget), true);
    }
    if (context == nullptr) return;
    context->SetDepthFunction(kReversedDepthFunction);
    context->SetBlend(false, kBlendSourceFactor, kBlendDestinationFactor, 0);
    context->SetColorWriteMask(true, true);
    context->SetCullMode(kCullClockwiseFront);
    context->SetDepthWriteEnable(true);
    context->SetDepthTestEnable(true);
}

void ModelInstanceCellDrawer::DrawShare(RenderView& view, const RenderingPassGatherer& gatherer, uint32_t drawList,
                                        uint32_t sortList, const ModelDrawShare& share) {
    ImplGpu::RenderingContextGpu* context = view.manager != nullptr ? view.manager->GetRenderingContext() : nullptr;
    if (renderer_ == nullptr || context == nullptr || share.shareCount == 0) return;
    const uint32_t count = gatherer.GetSortedEntryCount(drawList, sortList);
    const DrawEntry* entries = gatherer.GetSortedEntries(drawList, sortList);
    const uint64_t begin = uint64_t{count} * share.share / share.shareCount;
    const uint64_t end = uint64_t{count} * (share.share + 1) / share.shareCount;
    if (entries == nullptr || end <= begin) return;
    renderer_->SubmitDrawEntriesUnfiltered(context, share.passName, 0, entries + begin,
                                           static_cast<uint32_t>(end - begin));
}

void DefaultModelRenderJob::DrawSplit(RenderView& view) const {
    RenderingPassGatherer* gatherer = view.gatherer;
    if (gatherer == nullptr || drawer_ == nullptr) return;
    uint32_t counts[kEntryCount] = {};
    uint32_t alphaModes[kEntryCount] = {};
    uint32_t lists[kEntryCount] = {};
    for (uint32_t e = 0; e < kEntryCount; ++e) {
        lists[e] = DrawListOf(view, entries_[e]);
        alphaModes[e] = entries_[e].alphaMode;
        if (entries_[e].HasCell() && lists[e] != ModelRenderEntry::kUnset) {
            counts[e] = gatherer->GetSortedEntryCount(lists[e], entries_[e].sortList);
        }
    }
    ModelDrawShare shares[kMaxShares];
    const uint32_t count = PlanModelDrawShares(counts, alphaModes, view.splitIndex, view.splitCount, shares);
    for (uint32_t s = 0; s < count; ++s) {
        const ModelRenderEntry& entry = entries_[shares[s].entry];
        ModelDrawShare share = shares[s];
        share.passName = entry.passName;
        drawer_->DrawShare(view, *gatherer, lists[shares[s].entry], entry.sortList, share);
    }
}

void DefaultModelRenderJob::DrawWholeCells(RenderView& view) const {
    RenderingPassGatherer* gatherer = view.gatherer;
    if (view.splitIndex != 0 || gatherer == nullptr || drawer_ == nullptr) return;
    for (uint32_t e = 0; e < kEntryCount; ++e) {
        const uint32_t list = DrawListOf(view, entries_[e]);
        if (!entries_[e].HasCell() || list == ModelRenderEntry::kUnset) continue;
        const ModelDrawShare whole{e, 0, 1, entries_[e].alphaMode != 0 ? kBlendedMarker : kOpaqueMarker,
                                   entries_[e].passName};
        drawer_->DrawShare(view, *gatherer, list, entries_[e].sortList, whole);
    }
}

void DefaultModelRenderJob::Execute(RenderView& view) {
    if (passSlot_ >= view.frame.cameraCount) return;
    if (alternativeState_ != nullptr) {
        alternativeState_(view, passSlot_, alternativeArgument_, 0);
    } else if (state_ != nullptr) {
        state_(view, passSlot_, stateArgument_, 0);
    } else {
        ApplyDefaultState(view);
    }
    if (view.splitIndex == 0 && marker_ != nullptr && view.manager != nullptr) {
        if (ImplGpu::RenderingContextGpu* context = view.manager->GetRenderingContext()) context->SetMarker(marker_);
    }
    if (pipeline_ != nullptr && pipeline_->GetSwitches().singlePieceModelDrawing) {
        DrawWholeCells(view);
    } else {
        DrawSplit(view);
    }
    if (view.splitIndex + 1 >= view.splitCount && completion_ != nullptr) completion_(view, completionArgument_);
}

}  // namespace rk::vadrel
