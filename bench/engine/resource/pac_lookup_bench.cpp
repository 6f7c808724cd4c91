// Name look-up in a pack's radix tree against a std::unordered_map<std::string, ...> over
// the same names.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/resource/container/pac_format.h"
#include "tools/pactool/pac_writer.h"
#include "tools/pactool/pack_reader.h"

namespace {

struct Fixture {
    std::vector<std::string> names;
    std::unique_ptr<pactool::AlignedBuffer> buffer;
    const rk::fnd::PacNodeTree* files = nullptr;
};

Fixture Make(int count) {
    Fixture f;
    std::vector<pactool::PacEntry> entries;
    for (int i = 0; i < count; ++i) {
        pactool::PacEntry e;
        e.type = "ResRawData";
        e.name = "chara_" + std::to_string(i % 37) + "_motion_" + std::to_string(i);
        e.extension = "bin";
        e.data = {static_cast<uint8_t>(i)};
        f.names.push_back(e.name);
        entries.push_back(std::move(e));
    }
    pactool::Bytes archive;
    std::string error;
    pactool::BuildArchive(entries, 4, false, 8, &archive, &error);
    f.buffer = std::make_unique<pactool::AlignedBuffer>(archive.size());
    std::memcpy(f.buffer->Data(), archive.data(), archive.size());
    if (!rk::fnd::LoadPacArchive(f.buffer->Data(), archive.size(), nullptr)) {
        return f;
    }
    auto* header = reinterpret_cast<rk::fnd::PacHeader*>(f.buffer->Data());
    const rk::fnd::PacNode* type = rk::fnd::PacNodeTree::FindDataNode(header->GetRootTree(), "ResRawData");
    f.files = rk::fnd::PacPointer<const rk::fnd::PacNodeTree>(type->data);
    return f;
}

void BM_Lookup_PacRadixTree(benchmark::State& state) {
    const Fixture f = Make(static_cast<int>(state.range(0)));
    if (f.files == nullptr) {
        state.SkipWithError("the pack did not load");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rk::fnd::PacNodeTree::FindDataNode(f.files, f.names[i].c_str()));
        i = (i + 7) % f.names.size();
    }
}

void BM_Lookup_StdUnorderedMap(benchmark::State& state) {
    const Fixture f = Make(static_cast<int>(state.range(0)));
    std::unordered_map<std::string, int32_t> map;
    for (size_t k = 0; k < f.names.size(); ++k) map.emplace(f.names[k], static_cast<int32_t>(k));
    size_t i = 0;
    for (auto _ : state) {
        // A caller holds a C string, as the engine's callers do.
        benchmark::DoNotOptimize(map.find(f.names[i].c_str()));
        i = (i + 7) % f.names.size();
    }
}

BENCHMARK(BM_Lookup_PacRadixTree)->Arg(64)->Arg(4096);
BENCHMARK(BM_Lookup_StdUnorderedMap)->Arg(64)->Arg(4096);

}  // namespace
