#include "src/system/save/data_convert.h"

#include <memory>
#include <mutex>

#include "src/system/thread_obj.h"

namespace DataConvert {
namespace {

enum class JobState : uint8_t { kExit = 0, kConvert = 1, kIdle = 2 };

class Worker final : public Thread::ThreadObj {
public:
    ~Worker() override { Thread::ThreadObj::Destroy(); }

    bool Post(uint8_t* replay, uint8_t targetFlag, ByteOrderConverter converter) {
        {
            std::lock_guard lock(mutex_);
            if (state_ == JobState::kConvert) return false;
        }
        // The thread is begun by the first job: most runs post none.
        if (!IsCreated() && !Create()) return false;
        // The previous job has ended; its thread may still be leaving the run.
        WaitIdle();
        {
            std::lock_guard lock(mutex_);
            replay_ = replay;
            targetFlag_ = targetFlag;
            converter_ = converter;
            done_ = false;
            succeeded_ = false;
            state_ = JobState::kConvert;
        }
        RunSync();
        return true;
    }

    bool IsDone() {
        std::lock_guard lock(mutex_);
        return done_;
    }

    bool Succeeded() {
        std::lock_guard lock(mutex_);
        return succeeded_;
    }

    void Stop() {
        WaitIdle();
        {
            std::lock_guard lock(mutex_);
            state_ = JobState::kExit;
        }
        Thread::ThreadObj::Destroy();
    }

protected:
    void Run() override {
        std::unique_lock lock(mutex_);
        if (state_ == JobState::kConvert) {
            uint8_t* replay = replay_;
            const uint8_t flag = targetFlag_;
            const ByteOrderConverter converter = converter_;
            lock.unlock();
            const bool converted = converter != nullptr && replay != nullptr && converter(replay, flag);
            lock.lock();
            succeeded_ = converted;
            done_ = true;
            state_ = JobState::kIdle;
        } else if (state_ == JobState::kExit) {
            RequestExit();
        }
    }

private:
    std::mutex mutex_;
    JobState state_ = JobState::kIdle;
    uint8_t* replay_ = nullptr;
    uint8_t targetFlag_ = 0;
    ByteOrderConverter converter_ = nullptr;
    bool done_ = false;
    bool succeeded_ = false;
};

std::unique_ptr<Worker> g_worker;
ByteOrderConverter g_converter = nullptr;

}  // namespace

void SetByteOrderConverter(ByteOrderConverter converter) { g_converter = converter; }

bool Create() {
    if (g_worker == nullptr) g_worker = std::make_unique<Worker>();
    return true;
}

void Destroy() {
    if (g_worker == nullptr) return;
    g_worker->Stop();
    g_worker.reset();
}

bool IsCreated() { return g_worker != nullptr; }

bool Post(uint8_t* replay, uint8_t targetFlag) {
    return g_worker != nullptr && g_worker->Post(replay, targetFlag, g_converter);
}

bool IsDone() { return g_worker != nullptr && g_worker->IsDone(); }

bool Succeeded() { return g_worker != nullptr && g_worker->Succeeded(); }

void WaitDone() {
    if (g_worker != nullptr) g_worker->WaitIdle();
}

}  // namespace DataConvert
