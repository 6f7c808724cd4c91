#pragma once
#include <cstdint>
#include <vector>

// A key and its value in a bucket chain.
template <class Key, class Value>
struct HashTablePair {
    Key key;
    Value value;
    int32_t previous = -1;
    int32_t next = -1;
};

// A fixed number of buckets hashed by the key's low byte, each a doubly linked chain in
// insertion order; nodes live in one array so a table allocates only while it is filled.
template <class Key, class Value, class Pair = HashTablePair<Key, Value>>
class HashTable {
public:
    static constexpr uint32_t kBucketCount = 256;

    void Reset() {
        heads_.assign(kBucketCount, -1);
        tails_.assign(kBucketCount, -1);
        nodes_.clear();
    }
    void Clear() {
        heads_.clear();
        tails_.clear();
        nodes_.clear();
    }
    void Reserve(size_t count) { nodes_.reserve(count); }

    // A key already present keeps its first value (false).
    bool Insert(Key key, Value value) {
        if (heads_.empty()) Reset();
        if (Find(key) != nullptr) return false;
        const uint32_t bucket = Bucket(key);
        Pair node{key, value};
        node.previous = tails_[bucket];
        const auto index = static_cast<int32_t>(nodes_.size());
        nodes_.push_back(node);
        if (tails_[bucket] >= 0) {
            nodes_[static_cast<size_t>(tails_[bucket])].next = index;
        } else {
            heads_[bucket] = index;
        }
        tails_[bucket] = index;
        return true;
    }

    [[nodiscard]] const Value* Find(Key key) const {
        if (heads_.empty()) return nullptr;
        for (int32_t i = heads_[Bucket(key)]; i >= 0; i = nodes_[static_cast<size_t>(i)].next) {
            if (nodes_[static_cast<size_t>(i)].key == key) return &nodes_[static_cast<size_t>(i)].value;
        }
        return nullptr;
    }

    [[nodiscard]] size_t Count() const { return nodes_.size(); }

private:
    static uint32_t Bucket(Key key) { return static_cast<uint32_t>(key) & (kBucketCount - 1); }

    std::vector<int32_t> heads_;
    std::vector<int32_t> tails_;
    std::vector<Pair> nodes_;
};
