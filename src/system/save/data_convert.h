#pragma once
#include <cstdint>

// A worker thread that turns a replay record into a wanted byte order off the main thread.
// The legacy layer's start-up makes it and its shut-down removes it; a caller posts one job
// at a time and polls for its end. Its thread starts with the first job.
namespace DataConvert {

// Turns the replay record into the wanted byte order; false when it refuses the record.
using ByteOrderConverter = bool (*)(uint8_t* replay, uint8_t wantedFlag);

// The converter jobs use; the online layer, which knows the replay's layout, registers it.
// Without one every job ends as refused.
void SetByteOrderConverter(ByteOrderConverter converter);

// Makes the worker once; true while it exists.
bool Create();
// Waits for a running job and removes the worker.
void Destroy();
[[nodiscard]] bool IsCreated();

// Starts converting the record (which must stay valid until the job is done); false when
// there is no worker or a job is still running.
bool Post(uint8_t* replay, uint8_t targetFlag);
// True once the last posted job has ended.
[[nodiscard]] bool IsDone();
// Whether the last ended job converted its record.
[[nodiscard]] bool Succeeded();
// Blocks until the running job, if any, has ended.
void WaitDone();

}  // namespace DataConvert
