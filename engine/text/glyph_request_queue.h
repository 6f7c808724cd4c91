#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/text/glyph_set.h"

namespace rk::font {

class ScalableFont;
class SizedFont;
class GlyphCacheEntry;

// One batch of glyphs to load: built on the main thread, rasterised on a worker, applied
// (pages uploaded and swapped in, glyphs marked uploaded) back on the main thread.
struct GlyphRequest {
    struct Record {
        SizedFont* size;
        std::vector<uint16_t> codes;
        std::vector<GlyphCacheEntry*> loaded;
    };
    uint32_t id = 0;
    GlyphSet set;
    std::vector<Record> records;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};
    bool applied = false;

    explicit GlyphRequest(const GlyphSet& glyphs) : set(glyphs) {}
};

// Runs a font's glyph requests one at a time, in order, on a worker thread.
class GlyphRequestQueue {
public:
    explicit GlyphRequestQueue(ScalableFont* font) : font_(font) {}
    ~GlyphRequestQueue();
    GlyphRequestQueue(const GlyphRequestQueue&) = delete;
    GlyphRequestQueue& operator=(const GlyphRequestQueue&) = delete;

    uint32_t Enqueue(const GlyphSet& set);
    // Loads a set at once on the calling thread, after everything queued before it.
    void RunNow(const GlyphSet& set);
    // Starts queued requests and applies finished ones (main thread, once a frame).
    void Update();
    // Update, wait for every request and apply them all.
    void Flush();
    // False while the id is pending or running.
    [[nodiscard]] bool IsFinished(uint32_t id);
    [[nodiscard]] bool TakeChanged();
    void LockWork() { work_.lock(); }
    void UnlockWork() { work_.unlock(); }
    // The id after 0xFFFFFFFF is 1.
    [[nodiscard]] uint32_t NextId();

private:
    void BuildRecords(GlyphRequest& request);
    void Execute(GlyphRequest& request);
    void Apply(GlyphRequest& request);
    void StartWorker();
    void JoinWorker();

    ScalableFont* font_;
    std::recursive_mutex work_;
    std::mutex lists_;
    std::deque<std::unique_ptr<GlyphRequest>> pending_;
    std::deque<std::unique_ptr<GlyphRequest>> running_;
    std::thread worker_;
    std::atomic<bool> workerDone_{true};
    uint32_t nextId_ = 1;
    bool changed_ = false;
};

}  // namespace rk::font
