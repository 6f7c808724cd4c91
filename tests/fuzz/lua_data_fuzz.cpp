// Fuzz target of the Lua data resource: the bytes a pack hands over are run as a
// configuration file (source text only, within the run's limits) and what the file leaves in
// its "configurations" table is merged and read back.
#include <cstddef>
#include <cstdint>

#include "engine/core/config/config_store.h"
#include "engine/core/config/memory_read_stream.h"
#include "engine/resource/resource/res_lua_data.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qel::fnd::IAllocator* heap = fuzz::Heap();
    auto buffer = fuzz::Copy(data, size);
    auto* resource = static_cast<rk::fnd::ResLuaData*>(
        rk::fnd::ManagedResource::CreateSimple(rk::fnd::ResLuaData::GetTypeInfo(), "fuzz", heap));
    resource->AddRef();
    resource->SetData(buffer->Data());
    resource->SetSize(size);
    resource->OnLoad(buffer->Data(), size, nullptr);
    rk::fnd::ConfigStore store(heap);
    rk::fnd::MemoryReadStream stream(resource->GetLoadedData(), size);
    if (store.MergeFile(&stream, "fuzz.lua")) {
        for (const char* section : {"tarvenol", "app", "window", "s1", "list"}) {
            for (const char* key : {"resolution_width", "lang", "width", "index", "1"}) {
                (void)store.GetInt(section, key, 0);
                if (const char* text = store.GetString(section, key, nullptr)) (void)__builtin_strlen(text);
            }
        }
    }
    resource->OnUnload(buffer->Data(), size);
    resource->Release();
    return 0;
}
