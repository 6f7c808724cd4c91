#pragma once
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace app {

// Puts one replay into the replay store file on a thread of its own. Most of a save is waiting
// for the disk to take its syncs; the program shuts the rest of itself down meanwhile. The
// line saying where the replay went (or why it did not) is printed only by Finish, so that it
// comes where the caller wants it: after the match's result and before anything said later.
class ReplaySaveThread {
public:
    // Starts saving a copy of the image, so that the image may go at once. Without a thread to
    // be had the save runs here.
    ReplaySaveThread(const void* image, uint32_t size, std::string storeFile);
    // Finishes the save when Finish has not.
    ~ReplaySaveThread();
    ReplaySaveThread(const ReplaySaveThread&) = delete;
    ReplaySaveThread& operator=(const ReplaySaveThread&) = delete;

    // Waits for the save and prints its line; later calls do nothing.
    void Finish();

private:
    void Save();

    std::vector<uint8_t> image_;
    std::string storeFile_;
    bool saved_ = false;
    uint32_t slot_ = 0;
    std::string error_;
    bool finished_ = false;
    std::thread thread_;
};

}  // namespace app
