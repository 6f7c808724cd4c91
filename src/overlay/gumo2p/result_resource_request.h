#pragma once
#include <array>
#include <cstdint>
#include <memory>

namespace Gumo::P2P {

// One resource a result screen loads in the background: the archive member being read and
// the loaded data once it is there.
class ResultResourceRequest {
public:
    enum State : uint32_t { kNoData = 0, kReadQueued = 1, kLoaded = 2 };
    static constexpr uint32_t kNoArchive = 0xFFFFFFFFu;
    static constexpr uint32_t kFirstKind = 1;
    static constexpr uint32_t kLastKind = 9;

    ResultResourceRequest(uint32_t kind, uint32_t identifier) : kind_(kind), identifier_(identifier) {}

    // The state, recomputed from the background reads when `poll` is set. With `wait` a read
    // still queued is finished first, so a caller that waits on the answer moves on at the
    // same frame on every machine whatever the disk's speed.
    uint32_t UpdateState(bool poll, bool wait = false);
    // The request's data for its own identifier; any other identifier gets the one shared
    // empty reference, never null.
    [[nodiscard]] const std::shared_ptr<const void>& GetData(uint32_t identifier) const;

    void SetData(std::shared_ptr<const void> data) { data_ = std::move(data); }
    void SetArchiveRead(uint32_t archive, uint16_t member) {
        archive_ = archive;
        member_ = member;
    }
    // Closes the archive being read, when there is one, and forgets it.
    void CloseArchive();
    // Lets go of everything: the archive, the identifier and the data.
    void Release();

    [[nodiscard]] uint32_t GetKind() const { return kind_; }
    [[nodiscard]] uint32_t GetIdentifier() const { return identifier_; }
    [[nodiscard]] uint32_t GetArchive() const { return archive_; }
    [[nodiscard]] uint32_t GetState() const { return state_; }

private:
    [[nodiscard]] bool IsReadStillQueued(bool wait) const;

    uint32_t state_ = kNoData;
    uint32_t kind_;
    uint32_t identifier_;
    std::shared_ptr<const void> data_;
    uint32_t archive_ = kNoArchive;
    uint16_t member_ = 0;
};

// The result resource store of a match: forty per-player requests (kind 1) and one request
// of each other kind. It belongs to the match scene, so two matches never share one.
class ResultResourceStore {
public:
    static constexpr uint32_t kPlayerRequests = 40;

    // Kinds outside 1 to 9 and kinds 6 and 7 give null; kind 1 the request of the index;
    // kinds 4 and 5 only when their identifier is the one asked for.
    [[nodiscard]] ResultResourceRequest* Get(uint32_t kind, uint32_t index, uint32_t identifier) const;
    // Stores a request in its kind's slot (kind 1 by index); the slot's old request goes.
    void Put(uint32_t index, std::unique_ptr<ResultResourceRequest> request);
    // Releases every request, the per-player ones first.
    void ReleaseAll();

private:
    std::array<std::unique_ptr<ResultResourceRequest>, kPlayerRequests> players_;
    std::array<std::unique_ptr<ResultResourceRequest>, ResultResourceRequest::kLastKind + 1> singles_;
};

}  // namespace Gumo::P2P
