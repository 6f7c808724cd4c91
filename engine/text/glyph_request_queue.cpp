#include "engine/text/glyph_request_queue.h"

#include <algorithm>

#include "engine/text/glyph_cache.h"
#include "engine/text/glyph_page_set.h"
#include "engine/text/scalable_font.h"
#include "engine/text/scalable_font_engine.h"
#include "engine/text/sized_font.h"

namespace rk::font {

GlyphRequestQueue::~GlyphRequestQueue() {
    {
        std::lock_guard guard(lists_);
        for (auto& request : running_) {
            request->cancelled = true;
        }
    }
    JoinWorker();
}

uint32_t GlyphRequestQueue::NextId() {
    const uint32_t id = nextId_;
    nextId_ = nextId_ == 0xFFFFFFFFu ? 1 : nextId_ + 1;
    return id;
}

void GlyphRequestQueue::BuildRecords(GlyphRequest& request) {
    for (const auto& [size, codes] : request.set.GetCodes()) {
        SizedFont* sized = font_->GetOrAddSize(size);
        if (sized != nullptr) {
            request.records.push_back({sized, std::vector<uint16_t>(codes.begin(), codes.end()), {}});
        }
    }
}

uint32_t GlyphRequestQueue::Enqueue(const GlyphSet& set) {
    auto request = std::make_unique<GlyphRequest>(set);
    request->id = NextId();
    BuildRecords(*request);
    const uint32_t id = request->id;
    std::lock_guard guard(lists_);
    pending_.push_back(std::move(request));
    return id;
}

void GlyphRequestQueue::Execute(GlyphRequest& request) {
    std::lock_guard work(work_);
    for (GlyphRequest::Record& record : request.records) {
        for (const uint16_t code : record.codes) {
            if (request.cancelled) {
                request.done = true;
                return;
            }
            GlyphCacheEntry* entry = nullptr;
            if (request.set.IsMetricsOnly()) {
                (void)record.size->LoadGlyphMetrics(code, &entry);
            } else if (record.size->RasterizeGlyph(code, &entry) && entry != nullptr && !entry->uploaded) {
                record.loaded.push_back(entry);
            }
        }
    }
    request.done = true;
}

void GlyphRequestQueue::Apply(GlyphRequest& request) {
    if (!request.set.IsMetricsOnly()) {
        std::lock_guard work(work_);
        // The page textures are made on the thread that applies the request: a GPU device
        // takes its calls on the thread that owns its context, never on the worker.
        font_->GetEngine().GetPages().UploadAll();
        font_->GetEngine().GetPages().SwapAll();
        for (GlyphRequest::Record& record : request.records) {
            for (GlyphCacheEntry* entry : record.loaded) {
                entry->uploaded = 1;
            }
        }
    }
    request.applied = true;
    changed_ = true;
}

void GlyphRequestQueue::JoinWorker() {
    if (worker_.joinable()) {
        worker_.join();
    }
}

void GlyphRequestQueue::StartWorker() {
    if (!workerDone_ || running_.empty()) {
        return;
    }
    JoinWorker();
    workerDone_ = false;
    // The worker takes the running requests in order until none is left to do.
    worker_ = std::thread([this] {
        for (;;) {
            GlyphRequest* next = nullptr;
            {
                std::lock_guard guard(lists_);
                for (auto& request : running_) {
                    if (!request->done) {
                        next = request.get();
                        break;
                    }
                }
                if (next == nullptr) {
                    workerDone_ = true;
                    return;
                }
            }
            Execute(*next);
        }
    });
}

void GlyphRequestQueue::Update() {
    std::lock_guard guard(lists_);
    while (!running_.empty() && running_.front()->done) {
        if (!running_.front()->cancelled) {
            Apply(*running_.front());
        }
        running_.pop_front();
    }
    while (!pending_.empty()) {
        running_.push_back(std::move(pending_.front()));
        pending_.pop_front();
    }
    StartWorker();
}

void GlyphRequestQueue::Flush() {
    for (;;) {
        Update();
        bool busy = false;
        {
            std::lock_guard guard(lists_);
            busy = !running_.empty() || !pending_.empty();
        }
        if (!busy) {
            break;
        }
        JoinWorker();
    }
}

void GlyphRequestQueue::RunNow(const GlyphSet& set) {
    Flush();
    GlyphRequest request(set);
    request.id = NextId();
    BuildRecords(request);
    Execute(request);
    Apply(request);
}

bool GlyphRequestQueue::IsFinished(uint32_t id) {
    std::lock_guard guard(lists_);
    auto has = [id](const std::deque<std::unique_ptr<GlyphRequest>>& list) {
        return std::any_of(list.begin(), list.end(), [id](const auto& r) { return r->id == id; });
    };
    return !has(pending_) && !has(running_);
}

bool GlyphRequestQueue::TakeChanged() {
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

}  // namespace rk::font
