// Fuzz target of the replay store inside "data.bin": the input is the start of the store as
// read from the file (its checksum word, the header table and what follows), the rest of the
// store is zeros. A replay is saved (the store loads its header table, and the duplicate test
// and the free-slot search read every stored header), and a slot's replay is loaded and
// checked as playback checks it.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <span>
#include <memory>
#include <vector>

#include "src/game/match/replay/replay_base.h"
#include "src/game/match/replay/replay_image_check.h"
#include "src/system/save/ext_save_data_utility.h"

namespace {

using Store = ExtSaveDataUtility;

// The store's image in the save buffer, made once: 14 MB per input would be most of the work.
struct StoreImage {
    std::unique_ptr<uint8_t[]> bytes{new uint8_t[Store::kImageSize]()};
    size_t dirty = 0;  // bytes at the front the last input set

    StoreImage() {
        Store::Create();
        Gumo::Replay::RegisterReplayStoreTests();
    }
    void Take(const uint8_t* data, size_t size) {
        std::memset(bytes.get(), 0, dirty);
        const size_t taken = size < Store::kImageSize ? size : Store::kImageSize;
        std::memcpy(bytes.get(), data, taken);
        // A save rewrites the checksum word at the front too.
        dirty = std::max<size_t>(taken, sizeof(uint32_t));
        Store::SetSaveBuffer(bytes.get(), Store::kImageSize);
    }
    // Zeros what a save into `slot` wrote, so that the next input starts from zeros again.
    void ForgetSlot(uint32_t slot) {
        std::memset(bytes.get() + Store::kHeaderTableOffset + size_t{slot} * Store::kHeaderSize, 0, Store::kHeaderSize);
        std::memset(bytes.get() + Store::kBodyTableOffset + size_t{slot} * Store::kBodySize, 0, Store::kBodySize);
    }
};

void Finish(Store* store) {
    // Every request ends within a few states; more would be a hang.
    for (int step = 0; step < 64 && store->IsBusy(); ++step) store->Update();
    if (store->IsBusy()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static StoreImage image;
    image.Take(data, size);
    Store* store = Store::GetInstance();
    // The replay saved has the input's second slot as its header: a header equal to a stored
    // one. (Each request copies the whole store from the save buffer: two requests an input.)
    std::vector<uint8_t> replay(Store::kReplaySize, 0);
    std::memcpy(replay.data(), image.bytes.get() + Store::kHeaderTableOffset + Store::kHeaderSize, Store::kHeaderSize);
    if (!store->RequestSaveReplay(replay.data())) __builtin_trap();
    Finish(store);
    const bool saved = store->GetResult() == Store::Result::kWritten;
    const uint32_t savedSlot = store->GetSlot();
    const uint32_t slot = size > 0 ? data[0] % Store::kSlotCount : 0;
    if (!store->RequestLoadReplay(slot)) __builtin_trap();
    Finish(store);
    if (const uint8_t* loaded = store->GetLoadedReplay()) {
        (void)Gumo::Replay::CheckImage(std::span<const uint8_t>(loaded, Store::kReplaySize));
    }
    if (saved && savedSlot < Store::kSlotCount) image.ForgetSlot(savedSlot);
    return 0;
}
