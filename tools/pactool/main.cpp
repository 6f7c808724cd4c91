// pactool: lists, extracts and creates BINA and PAC files.
//
//   pactool list FILE
//   pactool extract FILE DIRECTORY
//   pactool create-pac OUTPUT [options] INPUT...
//       INPUT is a file (type from its extension) or TYPE=FILE (type by class name);
//       options: --version=3|4  --big-endian  --compression=none|deflate|lz4|zlib|gzip
//                --chunk-size=N  --splits=N  --wide-records  --extended-head  --alignment=N
//   pactool create-bina OUTPUT [--version=1|2] [--big-endian] [--offsets=FILE] DATA
//       FILE lists the positions of 64-bit offsets in DATA, one number per line.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/memory/global_allocator.h"
#include "tools/pactool/pack_reader.h"
#include "tools/pactool/pactool_command.h"

int main(int argc, char** argv) {
    static pactool::HeapAllocator heap;
    static rk::fnd::AllocatorHolder holder = &heap;
    rk::fnd::SetGlobalAllocatorHolder(&holder);
    pactool::CommandOutput output;
    const int code = pactool::RunCommand(std::vector<std::string>(argv + 1, argv + argc), &output);
    std::fputs(output.out.c_str(), stdout);
    std::fputs(output.errors.c_str(), stderr);
    return code;
}
