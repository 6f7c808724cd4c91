// Throughput of the text conversions that run when legacy data is loaded: UTF-8 <-> UTF-16,
// Shift_JIS <-> UTF-16 and the encoding check, on a mixed Latin and Japanese text.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/string/text_conversion.h"

namespace {

using namespace qel::ut;

// Roughly a line of dialogue: ASCII markup around kana and kanji.
std::u16string MakeUtf16Text(size_t units) {
    const std::u16string line = u"<name=Arle> \u3042\u308A\u304C\u3068\u3046\u3001\u4ECA\u65E5\u3082"
                                u"\u9811\u5F35\u308D\u3046\uFF01 Lv.12 ";
    std::u16string text;
    while (text.size() < units) text += line;
    text.resize(units);
    return text;
}

std::string ToUtf8(const std::u16string& text) {
    std::string out(ConvertUtf16ToUtf8(nullptr, text.c_str(), 0), '\0');
    ConvertUtf16ToUtf8(out.data(), text.c_str(), out.size());
    out.pop_back();
    return out;
}

std::string ToShiftJis(const std::u16string& text) {
    std::string out(ConvertUtf16ToShiftJis(nullptr, text.c_str(), 0), '\0');
    ConvertUtf16ToShiftJis(out.data(), text.c_str(), out.size());
    out.pop_back();
    return out;
}

void BM_Utf8ToUtf16(benchmark::State& state) {
    const std::string source = ToUtf8(MakeUtf16Text(state.range(0)));
    std::vector<char16_t> out(source.size() + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConvertUtf8ToUtf16(out.data(), source.c_str(), out.size() * 2));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}

void BM_Utf16ToUtf8(benchmark::State& state) {
    const std::u16string source = MakeUtf16Text(state.range(0));
    std::vector<char> out(source.size() * 3 + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConvertUtf16ToUtf8(out.data(), source.c_str(), out.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size() * 2));
}

void BM_ShiftJisToUtf16(benchmark::State& state) {
    const std::string source = ToShiftJis(MakeUtf16Text(state.range(0)));
    std::vector<char16_t> out(source.size() + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConvertShiftJisToUtf16(out.data(), source.c_str()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}

void BM_Utf16ToShiftJis(benchmark::State& state) {
    const std::u16string source = MakeUtf16Text(state.range(0));
    std::vector<char> out(source.size() * 2 + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConvertUtf16ToShiftJis(out.data(), source.c_str(), out.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size() * 2));
}

void BM_DetectTextEncoding(benchmark::State& state) {
    const std::string source = ToUtf8(MakeUtf16Text(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(DetectTextEncoding(source.c_str()));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}

BENCHMARK(BM_Utf8ToUtf16)->Arg(64)->Arg(64 << 10);
BENCHMARK(BM_Utf16ToUtf8)->Arg(64)->Arg(64 << 10);
BENCHMARK(BM_ShiftJisToUtf16)->Arg(64)->Arg(64 << 10);
BENCHMARK(BM_Utf16ToShiftJis)->Arg(64)->Arg(64 << 10);
BENCHMARK(BM_DetectTextEncoding)->Arg(64)->Arg(64 << 10);

}  // namespace
