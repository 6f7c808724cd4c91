#include "src/overlay/gumo2p/result_resource_request.h"

#include "src/system/file/async_reads.h"
#include "src/system/file/narc_archive.h"

namespace Gumo::P2P {
namespace {

constexpr uint32_t kKindPlayer = 1;
constexpr uint32_t kKindByIdentifierFirst = 4;
constexpr uint32_t kKindByIdentifierLast = 5;
constexpr uint32_t kKindPlainReadFirst = 6;
constexpr uint32_t kKindPlainReadLast = 7;

bool IsPlainReadKind(uint32_t kind) { return kind >= kKindPlainReadFirst && kind <= kKindPlainReadLast; }

bool IsMemberReadKind(uint32_t kind) {
    return kind >= ResultResourceRequest::kFirstKind && kind <= ResultResourceRequest::kLastKind && !IsPlainReadKind(kind);
}

}  // namespace

bool ResultResourceRequest::IsReadStillQueued(bool wait) const {
    const uint32_t id = IsPlainReadKind(kind_) ? archive_
                                               : File::MakeMemberReadId(static_cast<int32_t>(archive_), member_);
    if (wait && File::IsReadQueued(id)) File::WaitFileReads(id);
    return File::IsReadQueued(id);
}

uint32_t ResultResourceRequest::UpdateState(bool poll, bool wait) {
    if (!poll) return state_;
    if (IsMemberReadKind(kind_)) {
        if (data_ == nullptr) {
            state_ = kNoData;
        } else {
            state_ = archive_ != kNoArchive && IsReadStillQueued(wait) ? kReadQueued : kLoaded;
        }
    } else if (IsPlainReadKind(kind_)) {
        state_ = archive_ != kNoArchive && IsReadStillQueued(wait) ? kReadQueued : kLoaded;
    }
    return state_;
}

const std::shared_ptr<const void>& ResultResourceRequest::GetData(uint32_t identifier) const {
    // Made on first use and kept for the process: it never holds anything.
    static const std::shared_ptr<const void> kEmpty;
    return identifier == identifier_ ? data_ : kEmpty;
}

void ResultResourceRequest::CloseArchive() {
    if (archive_ == kNoArchive) return;
    File::CloseArchive(static_cast<int32_t>(archive_));
    archive_ = kNoArchive;
}

void ResultResourceRequest::Release() {
    CloseArchive();
    state_ = kNoData;
    identifier_ = 0;
    data_.reset();
}

ResultResourceRequest* ResultResourceStore::Get(uint32_t kind, uint32_t index, uint32_t identifier) const {
    if (kind < ResultResourceRequest::kFirstKind || kind > ResultResourceRequest::kLastKind) return nullptr;
    if (IsPlainReadKind(kind)) return nullptr;
    if (kind == kKindPlayer) return index < kPlayerRequests ? players_[index].get() : nullptr;
    ResultResourceRequest* request = singles_[kind].get();
    if (kind >= kKindByIdentifierFirst && kind <= kKindByIdentifierLast) {
        return request != nullptr && request->GetIdentifier() == identifier ? request : nullptr;
    }
    return request;
}

void ResultResourceStore::Put(uint32_t index, std::unique_ptr<ResultResourceRequest> request) {
    if (request == nullptr) return;
    const uint32_t kind = request->GetKind();
    if (kind < ResultResourceRequest::kFirstKind || kind > ResultResourceRequest::kLastKind) return;
    if (kind == kKindPlayer) {
        if (index >= kPlayerRequests) return;
        if (players_[index] != nullptr) players_[index]->Release();
        players_[index] = std::move(request);
        return;
    }
    if (singles_[kind] != nullptr) singles_[kind]->Release();
    singles_[kind] = std::move(request);
}

void ResultResourceStore::ReleaseAll() {
    for (auto& request : players_) {
        if (request != nullptr) request->Release();
        request.reset();
    }
    for (auto& request : singles_) {
        if (request != nullptr) request->Release();
        request.reset();
    }
}

}  // namespace Gumo::P2P
