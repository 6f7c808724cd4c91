#pragma once
#include <cstdint>

#include "platform/os/wait.h"

namespace platform::os {

struct ThreadObject;
using ThreadHandle = ThreadObject*;

// Start routine of a thread; its result is the thread's exit code.
using ThreadProc = uint32_t (*)(void* argument);

// Exit code reported while the thread still runs.
inline constexpr uint32_t kStillActive = 259;

// Thread priorities on the engine's scale.
inline constexpr int32_t kThreadPriorityIdle = -15;
inline constexpr int32_t kThreadPriorityLowest = -2;
inline constexpr int32_t kThreadPriorityBelowNormal = -1;
inline constexpr int32_t kThreadPriorityNormal = 0;
inline constexpr int32_t kThreadPriorityAboveNormal = 1;
inline constexpr int32_t kThreadPriorityHighest = 2;
inline constexpr int32_t kThreadPriorityTimeCritical = 15;

// Starts a thread running proc(argument) with at least stackSize bytes of stack (0: the
// system default). A suspended thread waits at its start gate, before proc, until
// ResumeThread. The new thread's id is written to *threadId when threadId is not null.
// Answers null when the thread cannot be made.
[[nodiscard]] ThreadHandle CreateThread(uint64_t stackSize, ThreadProc proc, void* argument,
                                        bool suspended, uint32_t* threadId);

// CreateThread without waiting for the thread to first run, so that the starts of several
// threads overlap (each one's first run may wait for a processor). Until WaitForThreadStart
// the handle goes only to SetThreadName, SetThreadAffinityMask, SetThreadPriority and
// ResumeThread; every handle made here is waited for before its maker goes on to anything else.
[[nodiscard]] ThreadHandle BeginCreateThread(uint64_t stackSize, ThreadProc proc, void* argument, bool suspended);
// Waits until the thread has run (held at its gate or past it) and its id is known; answers it.
uint32_t WaitForThreadStart(ThreadHandle thread);

// Opens the start gate of a suspended thread. False for null or a thread already running.
bool ResumeThread(ThreadHandle thread);

// Priority requests. Lowering a priority is applied at once; raising it above normal needs a
// privilege a game does not have here, so such a thread keeps running at normal priority.
// GetThreadPriority answers the last priority asked for (normal at creation).
bool SetThreadPriority(ThreadHandle thread, int32_t priority);
[[nodiscard]] int32_t GetThreadPriority(ThreadHandle thread);

// Restricts the thread to the processors of the mask (bit n: processor n). False for an
// empty mask or one without any processor this process may use.
bool SetThreadAffinityMask(ThreadHandle thread, uint64_t mask);

// Names the thread for debuggers and tools; the system keeps only its first 15 bytes,
// GetThreadName answers the full name ("" when it has none).
bool SetThreadName(ThreadHandle thread, const char* name);
[[nodiscard]] const char* GetThreadName(ThreadHandle thread);

[[nodiscard]] uint32_t GetThreadId(ThreadHandle thread);

// Waits until the thread has returned from its start routine.
WaitResult WaitForThread(ThreadHandle thread, uint32_t timeoutMs);

// The thread's exit code, or kStillActive while it runs. False for null.
bool GetExitCodeThread(ThreadHandle thread, uint32_t* exitCode);

// Gives the handle back. A thread still running goes on and cleans up after itself; a
// thread still held at its start gate ends without running its start routine.
void CloseThread(ThreadHandle thread);

// The calling thread's id (never 0) and the processors it may run on.
[[nodiscard]] uint32_t GetCurrentThreadId();
[[nodiscard]] uint64_t GetCurrentThreadAffinityMask();

}  // namespace platform::os
