#include <cstddef>
#include <cstdint>

#include "engine/hid/vibration_data.h"
#include "engine/hid/vibration_player.h"
#include "engine/hid/vibration_system.h"
#include "engine/resource/container/bina_file.h"
#include "tests/fuzz/fuzz_support.h"

// A vibration file is followed only when the validator accepts it; then every vibration is
// played for a few steps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto buffer = fuzz::Copy(data, size);
    const rk::fnd::BinaFile file(buffer->Data(), size);
    const void* block = file.GetDataBlock(-1);
    if (block == nullptr || !rk::hid::IsVibrationDataValid(block, file.GetDataSize(-1))) return 0;
    const auto& root = *static_cast<const rk::hid::VibrationResourceRoot*>(block);
    rk::hid::VibrationSystem system;
    system.OnVibrationsLoaded(root);
    volatile float sink = 0.0f;
    for (int16_t r = 0; r < root.count; ++r) {
        rk::hid::VibrationPlayer player;
        player.Setup(root.records[r], 1, true);
        player.BuildTracks();
        for (int step = 0; step < 8; ++step) {
            player.Update(0.1f);
            player.Evaluate();
            for (const rk::hid::VibrationTrackState& track : player.GetTrackStates()) sink = sink + track.value;
        }
    }
    system.OnVibrationsUnloaded(root);
    return 0;
}
