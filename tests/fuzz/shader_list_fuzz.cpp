// Fuzz target of the shader package's shader lists: a BINA file whose data block is read as a
// shader list; every name of its pair table must lie inside the block, and the names are
// looked up as model creation does.
#include <cstddef>
#include <cstdint>

#include "engine/render/gfx/resource/res_shader_list.h"
#include "engine/resource/container/bina_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qel::fnd::IAllocator* heap = fuzz::Heap();
    auto buffer = fuzz::Copy(data, size);
    void* block = buffer->Data();
    uint64_t blockSize = size;
    const rk::fnd::BinaFile bina(buffer->Data(), size);
    if (bina.IsValid() && bina.GetDataBlock(-1) != nullptr) {
        block = bina.GetDataBlock(-1);
        blockSize = bina.GetDataSize(-1);
    }
    rk::gfnd::ResShaderList list(heap);
    list.OnLoad(block, blockSize, nullptr);
    const qel::ut::StringHashMap* names = list.GetNameMap();
    for (const char* name : {"alpha", "beta", ""}) (void)names->GetValueOr(name, 0);
    volatile uint64_t sink = 0;
    for (auto it = names->begin(); it != names->end(); ++it) sink = sink + __builtin_strlen(it.GetKey()) + it.GetValue();
    list.OnUnload(block, blockSize);
    return 0;
}
