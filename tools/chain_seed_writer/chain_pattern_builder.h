#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Builds the chain-seed pattern files the blob rules read: ready-made chains that a single
// blob placed on the anchor sets off. Every chain is built backwards from its last step: each
// new first step is a group of four inserted into the columns so that it splits the group
// that erased first before, and erasing it lets the columns fall back to the chain as it was.
// Everything is drawn from a fixed generator, so the same description gives the same bytes.
namespace ChainSeedWriter {

// One pattern: the anchor (the blob that the trigger lands on) and the cells as colour codes
// 0..colours, column by column from the bottom up.
struct Pattern {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t anchorColumn = 0;
    uint8_t anchorRow = 0;  // from the top of the pattern
    std::vector<std::vector<uint8_t>> columns;
};

// What one file holds: the pattern size, the colour count of the matches that read it, the
// chain lengths (the keys) and the patterns per key.
struct FileSpec {
    std::string name;          // below the image root, e.g. "chain_seed/drop4.dat"
    uint32_t width = 6;
    uint32_t height = 12;      // rows of every pattern in the file
    uint32_t stackLimit = 10;  // highest column a pattern may fill
    uint32_t colours = 4;
    uint8_t firstKey = 2;
    uint8_t lastKey = 8;       // the longest chain wanted; fewer when the space runs out
    uint32_t patternsPerKey = 2;
};

// Builds a pattern whose chain has `length` steps once a blob of the anchor's colour lands on
// the anchor. False when no such pattern fits in the space within the search budget.
bool BuildPattern(const FileSpec& spec, uint32_t length, uint32_t variant, Pattern* out);

// Counts the steps of the chain that columns (colour codes from the bottom up) resolve by
// themselves: 0 for a stable stack.
uint32_t CountChain(std::vector<std::vector<uint8_t>> columns);
// Counts the steps of the chain a pattern gives when a blob of the anchor's colour is placed
// above the anchor: columns fall, groups of four or more of one colour erase, repeated.
uint32_t CountChainAfterTrigger(const Pattern& pattern);

// The whole file: its first and last key, the pattern width and height, one offset per key
// and per key a group of patterns; the last key is the longest chain that could be built.
std::vector<uint8_t> BuildFile(const FileSpec& spec);

// The files of the three pattern sets the game modes load (normal, small field, fever).
std::vector<FileSpec> GetShippedFiles();

}  // namespace ChainSeedWriter
