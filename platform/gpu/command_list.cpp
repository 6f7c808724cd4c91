#include "platform/gpu/command_list.h"

#include <algorithm>
#include <cstring>

namespace platform::gpu {
namespace {

template <class T>
T ReadData(const uint8_t* data, uint32_t index) {
    T value;
    std::memcpy(&value, data + index * sizeof(T), sizeof(T));
    return value;
}

float AsFloat(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

}  // namespace

CommandList::~CommandList() { Clear(); }

void CommandList::OnLastRelease() {
    if (!pool_) {
        delete this;
        return;
    }
    Clear();
    std::shared_ptr<CommandListPool> pool = std::move(pool_);
    pool->Give(this);
}

CommandListPool::~CommandListPool() {
    for (CommandList* list : free_) delete list;
}

CommandList* CommandListPool::Take(const std::shared_ptr<CommandListPool>& self) {
    CommandList* list = nullptr;
    CommandListSize largest;
    {
        std::lock_guard<std::mutex> guard(self->lock_);
        largest = self->largest_;
        if (!self->free_.empty()) {
            list = self->free_.back();
            self->free_.pop_back();
        }
    }
    if (list == nullptr) {
        list = new CommandList();
    } else {
        list->Revive();
    }
    list->MakeRoomFor(largest);
    list->pool_ = self;
    return list;
}

void CommandListPool::NoteRecorded(const CommandList& list) {
    const CommandListSize size = list.GetSize();
    std::lock_guard<std::mutex> guard(lock_);
    largest_.commands = std::max(largest_.commands, size.commands);
    largest_.objects = std::max(largest_.objects, size.objects);
    largest_.dataBytes = std::max(largest_.dataBytes, size.dataBytes);
}

uint32_t CommandListPool::GetFreeCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<uint32_t>(free_.size());
}

void CommandListPool::Give(CommandList* list) {
    std::lock_guard<std::mutex> guard(lock_);
    free_.push_back(list);
}

Command& CommandList::Add(CommandKind kind) {
    Command& command = commands_.emplace_back();
    command.kind = kind;
    command.objectStart = static_cast<uint32_t>(objects_.size());
    command.dataStart = static_cast<uint32_t>(data_.size());
    return command;
}

void CommandList::AddObject(Object* object) {
    if (object != nullptr) object->AddRef();
    objects_.push_back(object);
    ++commands_.back().objectCount;
}

uint8_t* CommandList::AddData(const void* bytes, uint32_t size) {
    const size_t at = data_.size();
    data_.resize(at + size);
    if (bytes != nullptr && size != 0) std::memcpy(data_.data() + at, bytes, size);
    commands_.back().dataSize += size;
    return data_.data() + at;
}

CommandListSize CommandList::GetSize() const {
    return {static_cast<uint32_t>(commands_.size()), static_cast<uint32_t>(objects_.size()),
            static_cast<uint32_t>(data_.size())};
}

CommandListSize CommandList::GetCapacity() const {
    return {static_cast<uint32_t>(commands_.capacity()), static_cast<uint32_t>(objects_.capacity()),
            static_cast<uint32_t>(data_.capacity())};
}

void CommandList::Reserve(const CommandListSize& size) {
    commands_.reserve(size.commands);
    objects_.reserve(size.objects);
    data_.reserve(size.dataBytes);
}

namespace {

// Grows a store that cannot hold `need` to half as much again, so that the frames after a
// biggest one, which tend to be a little bigger still (fuller fields, more effects), fit.
template <class T>
void MakeRoom(std::vector<T>& store, uint32_t need) {
    if (store.capacity() < need) store.reserve(size_t{need} + need / 2);
}

}  // namespace

void CommandList::MakeRoomFor(const CommandListSize& size) {
    MakeRoom(commands_, size.commands);
    MakeRoom(objects_, size.objects);
    MakeRoom(data_, size.dataBytes);
}

void CommandList::Clear() {
    for (Object* object : objects_) {
        if (object != nullptr) object->Release();
    }
    objects_.clear();
    commands_.clear();
    data_.clear();
}

template <class T>
void CommandList::CollectObjects(const Command& command, uint32_t first, uint32_t count, T** out) const {
    for (uint32_t i = 0; i < count; ++i) {
        out[i] = ObjectAt<T>(command, first + i);
    }
}

void CommandList::Replay(DeviceContext& target) const {
    for (const Command& command : commands_) {
        ReplayOne(command, target);
    }
}

void CommandList::ReplayOne(const Command& c, DeviceContext& target) const {
    const uint32_t* a = c.args;
    const auto stage = static_cast<ShaderStage>(c.stage);
    const uint8_t* data = DataOf(c);
    switch (c.kind) {
    case CommandKind::kSetInputLayout:
        target.SetInputLayout(ObjectAt<InputLayout>(c, 0));
        break;
    case CommandKind::kSetVertexBuffers: {
        Buffer* buffers[kVertexBufferSlots];
        uint32_t strides[kVertexBufferSlots];
        uint32_t offsets[kVertexBufferSlots];
        CollectObjects(c, 0, a[1], buffers);
        for (uint32_t i = 0; i < a[1]; ++i) {
            strides[i] = ReadData<uint32_t>(data, i);
            offsets[i] = ReadData<uint32_t>(data, a[1] + i);
        }
        target.SetVertexBuffers(a[0], a[1], buffers, strides, offsets);
        break;
    }
    case CommandKind::kSetIndexBuffer:
        target.SetIndexBuffer(ObjectAt<Buffer>(c, 0), a[0], a[1]);
        break;
    case CommandKind::kSetPrimitiveTopology:
        target.SetPrimitiveTopology(static_cast<PrimitiveTopology>(a[0]));
        break;
    case CommandKind::kSetShader:
        target.SetShader(stage, ObjectAt<Shader>(c, 0));
        break;
    case CommandKind::kSetConstantBuffers: {
        Buffer* buffers[kConstantBufferSlots];
        CollectObjects(c, 0, a[1], buffers);
        target.SetConstantBuffers(stage, a[0], a[1], buffers);
        break;
    }
    case CommandKind::kSetShaderResources: {
        ShaderResourceView* views[kShaderResourceSlots];
        CollectObjects(c, 0, a[1], views);
        target.SetShaderResources(stage, a[0], a[1], views);
        break;
    }
    case CommandKind::kSetSamplers: {
        SamplerState* samplers[kSamplerSlots];
        CollectObjects(c, 0, a[1], samplers);
        target.SetSamplers(stage, a[0], a[1], samplers);
        break;
    }
    case CommandKind::kSetRasterizerState:
        target.SetRasterizerState(ObjectAt<RasterizerState>(c, 0));
        break;
    case CommandKind::kSetViewports: {
        Viewport viewports[kViewportSlots];
        for (uint32_t i = 0; i < a[0]; ++i) viewports[i] = ReadData<Viewport>(data, i);
        target.SetViewports(a[0], viewports);
        break;
    }
    case CommandKind::kSetScissorRects: {
        Rect rects[kViewportSlots];
        for (uint32_t i = 0; i < a[0]; ++i) rects[i] = ReadData<Rect>(data, i);
        target.SetScissorRects(a[0], rects);
        break;
    }
    case CommandKind::kSetBlendState: {
        const float factor[4] = {AsFloat(a[1]), AsFloat(a[2]), AsFloat(a[3]), AsFloat(a[4])};
        target.SetBlendState(ObjectAt<BlendState>(c, 0), factor, a[0]);
        break;
    }
    case CommandKind::kSetDepthStencilState:
        target.SetDepthStencilState(ObjectAt<DepthStencilState>(c, 0), a[0]);
        break;
    case CommandKind::kSetRenderTargets: {
        RenderTargetView* views[kMaxRenderTargets];
        CollectObjects(c, 1, a[0], views);
        target.SetRenderTargets(a[0], views, ObjectAt<DepthStencilView>(c, 0));
        break;
    }
    case CommandKind::kSetRenderTargetsAndUavs: {
        RenderTargetView* views[kMaxRenderTargets];
        UnorderedAccessView* uavs[kUnorderedAccessSlots];
        uint32_t counts[kUnorderedAccessSlots];
        CollectObjects(c, 1, a[0], views);
        CollectObjects(c, 1 + a[0], a[2], uavs);
        for (uint32_t i = 0; i < a[2]; ++i) counts[i] = ReadData<uint32_t>(data, i);
        target.SetRenderTargetsAndUnorderedAccessViews(a[0], views, ObjectAt<DepthStencilView>(c, 0),
                                                       a[1], a[2], uavs, counts);
        break;
    }
    case CommandKind::kSetComputeUavs: {
        UnorderedAccessView* uavs[kUnorderedAccessSlots];
        uint32_t counts[kUnorderedAccessSlots];
        CollectObjects(c, 0, a[1], uavs);
        for (uint32_t i = 0; i < a[1]; ++i) counts[i] = ReadData<uint32_t>(data, i);
        target.SetComputeUnorderedAccessViews(a[0], a[1], uavs, counts);
        break;
    }
    case CommandKind::kDraw:
        target.Draw(a[0], a[1]);
        break;
    case CommandKind::kDrawIndexed:
        target.DrawIndexed(a[0], a[1], static_cast<int32_t>(a[2]));
        break;
    case CommandKind::kDrawInstanced:
        target.DrawInstanced(a[0], a[1], a[2], a[3]);
        break;
    case CommandKind::kDrawIndexedInstanced:
        target.DrawIndexedInstanced(a[0], a[1], a[2], static_cast<int32_t>(a[3]), a[4]);
        break;
    case CommandKind::kDrawIndexedInstancedIndirect:
        target.DrawIndexedInstancedIndirect(ObjectAt<Buffer>(c, 0), a[0]);
        break;
    case CommandKind::kDrawInstancedIndirect:
        target.DrawInstancedIndirect(ObjectAt<Buffer>(c, 0), a[0]);
        break;
    case CommandKind::kDispatch:
        target.Dispatch(a[0], a[1], a[2]);
        break;
    case CommandKind::kClearRenderTarget: {
        const float color[4] = {AsFloat(a[0]), AsFloat(a[1]), AsFloat(a[2]), AsFloat(a[3])};
        target.ClearRenderTargetView(ObjectAt<RenderTargetView>(c, 0), color);
        break;
    }
    case CommandKind::kClearDepthStencil:
        target.ClearDepthStencilView(ObjectAt<DepthStencilView>(c, 0), a[0], AsFloat(a[1]),
                                     static_cast<uint8_t>(a[2]));
        break;
    case CommandKind::kClearUavUint:
        target.ClearUnorderedAccessViewUint(ObjectAt<UnorderedAccessView>(c, 0), a);
        break;
    case CommandKind::kCopyResource:
        target.CopyResource(ObjectAt<Resource>(c, 0), ObjectAt<Resource>(c, 1));
        break;
    case CommandKind::kCopySubresourceRegion: {
        Box box{};
        const bool hasBox = c.dataSize != 0;
        if (hasBox) box = ReadData<Box>(data, 0);
        target.CopySubresourceRegion(ObjectAt<Resource>(c, 0), a[0], a[1], a[2], a[3],
                                     ObjectAt<Resource>(c, 1), a[4], hasBox ? &box : nullptr);
        break;
    }
    case CommandKind::kResolveSubresource:
        target.ResolveSubresource(ObjectAt<Resource>(c, 0), a[0], ObjectAt<Resource>(c, 1), a[1], a[2]);
        break;
    case CommandKind::kUpdateSubresource: {
        Box box{};
        const bool hasBox = a[3] != 0;
        if (hasBox) box = ReadData<Box>(data, 0);
        const uint8_t* bytes = data + (hasBox ? sizeof(Box) : 0);
        target.UpdateSubresource(ObjectAt<Resource>(c, 0), a[0], hasBox ? &box : nullptr, bytes,
                                 a[1], a[2]);
        break;
    }
    case CommandKind::kWriteMapped: {
        MappedSubresource mapped;
        Resource* resource = ObjectAt<Resource>(c, 0);
        if (IsOk(target.Map(resource, a[0], static_cast<MapMode>(a[1]), 0, &mapped)) &&
            mapped.data != nullptr) {
            std::memcpy(mapped.data, data, c.dataSize);
            target.Unmap(resource, a[0]);
        }
        break;
    }
    case CommandKind::kGenerateMips:
        target.GenerateMips(ObjectAt<ShaderResourceView>(c, 0));
        break;
    case CommandKind::kBegin:
        target.Begin(ObjectAt<Query>(c, 0));
        break;
    case CommandKind::kEnd:
        target.End(ObjectAt<Query>(c, 0));
        break;
    case CommandKind::kSetPredication:
        target.SetPredication(ObjectAt<Query>(c, 0), a[0] != 0);
        break;
    case CommandKind::kClearState:
        target.ClearState();
        break;
    }
}

}  // namespace platform::gpu
