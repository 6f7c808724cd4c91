#include "src/app/replay_save_thread.h"

#include <cstdio>
#include <system_error>
#include <utility>

#include "src/app/replay_store_file.h"

namespace app {

ReplaySaveThread::ReplaySaveThread(const void* image, uint32_t size, std::string storeFile)
    : image_(static_cast<const uint8_t*>(image), static_cast<const uint8_t*>(image) + size),
      storeFile_(std::move(storeFile)) {
    try {
        thread_ = std::thread(&ReplaySaveThread::Save, this);
    } catch (const std::system_error&) {
        Save();
    }
}

ReplaySaveThread::~ReplaySaveThread() { Finish(); }

void ReplaySaveThread::Save() {
    saved_ = SaveReplayToStore(image_.data(), static_cast<uint32_t>(image_.size()), storeFile_.c_str(), &slot_, &error_);
}

void ReplaySaveThread::Finish() {
    if (finished_) return;
    finished_ = true;
    if (thread_.joinable()) thread_.join();
    if (saved_) {
        std::printf("replay saved in slot %u of the replay store in %s\n", slot_, storeFile_.c_str());
    } else {
        std::printf("the replay was not saved: %s\n", error_.c_str());
    }
    std::fflush(stdout);
}

}  // namespace app
