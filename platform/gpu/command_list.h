#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gpu/gpu_device.h"

namespace platform::gpu {

// What a deferred context recorded, in order. Each command keeps its scalar arguments
// inline; object arguments take a reference in `objects` and byte arguments (viewports,
// strides, upload data) are copied into `data`, so a list stays valid after the caller's
// arrays and objects are gone.
enum class CommandKind : uint16_t {
    kSetInputLayout, kSetVertexBuffers, kSetIndexBuffer, kSetPrimitiveTopology, kSetShader,
    kSetConstantBuffers, kSetShaderResources, kSetSamplers, kSetRasterizerState, kSetViewports,
    kSetScissorRects, kSetBlendState, kSetDepthStencilState, kSetRenderTargets,
    kSetRenderTargetsAndUavs, kSetComputeUavs, kDraw, kDrawIndexed, kDrawInstanced,
    kDrawIndexedInstanced, kDrawIndexedInstancedIndirect, kDrawInstancedIndirect, kDispatch,
    kClearRenderTarget, kClearDepthStencil, kClearUavUint, kCopyResource,
    kCopySubresourceRegion, kResolveSubresource, kUpdateSubresource, kWriteMapped,
    kGenerateMips, kBegin, kEnd, kSetPredication, kClearState,
};

struct Command {
    CommandKind kind;
    uint16_t stage = 0;
    uint32_t args[8] = {};
    uint32_t objectStart = 0;
    uint32_t objectCount = 0;
    uint32_t dataStart = 0;
    uint32_t dataSize = 0;
};

class CommandListPool;

// How much a list holds or has room for.
struct CommandListSize {
    uint32_t commands = 0;
    uint32_t objects = 0;
    uint32_t dataBytes = 0;
};

class CommandList final : public Object {
public:
    CommandList() : Object(ObjectKind::kCommandList, nullptr) {}
    ~CommandList() override;

    // Runs every command on `target` in the order recorded.
    void Replay(DeviceContext& target) const;
    [[nodiscard]] uint32_t GetCommandCount() const { return static_cast<uint32_t>(commands_.size()); }
    [[nodiscard]] bool IsEmpty() const { return commands_.empty(); }
    [[nodiscard]] CommandListSize GetSize() const;
    [[nodiscard]] CommandListSize GetCapacity() const;

    // Recording side (the deferred context).
    Command& Add(CommandKind kind);
    // Appends referenced objects (null allowed) to the last command.
    void AddObject(Object* object);
    // Appends bytes to the last command; returns where they went.
    uint8_t* AddData(const void* bytes, uint32_t size);
    void Clear();
    // Room for `size` without growing while it is recorded.
    void Reserve(const CommandListSize& size);
    // Room for `size` and half as much again where the list holds less than `size`; a list
    // with room enough is left as it is.
    void MakeRoomFor(const CommandListSize& size);

private:
    friend class CommandListPool;
    // A pooled list goes back to its pool, emptied but with its storage kept.
    void OnLastRelease() override;

    template <class T>
    [[nodiscard]] T* ObjectAt(const Command& command, uint32_t index) const {
        return static_cast<T*>(objects_[command.objectStart + index]);
    }
    template <class T>
    void CollectObjects(const Command& command, uint32_t first, uint32_t count, T** out) const;
    [[nodiscard]] const uint8_t* DataOf(const Command& command) const {
        return data_.data() + command.dataStart;
    }
    void ReplayOne(const Command& command, DeviceContext& target) const;

    std::vector<Command> commands_;
    std::vector<Object*> objects_;
    std::vector<uint8_t> data_;
    std::shared_ptr<CommandListPool> pool_;  // set while the list is handed out from a pool
};

// Lists a deferred context records into, kept for reuse: a list whose last reference goes
// returns here with its storage, and a list handed out has room for the biggest recording
// noted so far and, when it had to grow for it, half as much again, so that recording frame
// after frame allocates nothing unless a frame needs clearly more than any before (whichever
// of the pool's lists it lands in). The pool lives as long as its context or
// any list handed out from it; lists may come back on any thread.
class CommandListPool {
public:
    CommandListPool() = default;
    ~CommandListPool();
    CommandListPool(const CommandListPool&) = delete;
    CommandListPool& operator=(const CommandListPool&) = delete;

    // An empty list with one reference; `self` is the shared handle of this pool.
    [[nodiscard]] static CommandList* Take(const std::shared_ptr<CommandListPool>& self);
    [[nodiscard]] uint32_t GetFreeCount() const;
    // Remembers a finished recording's size for the lists handed out after it.
    void NoteRecorded(const CommandList& list);

private:
    friend class CommandList;
    void Give(CommandList* list);

    mutable std::mutex lock_;
    std::vector<CommandList*> free_;
    CommandListSize largest_;
};

}  // namespace platform::gpu
