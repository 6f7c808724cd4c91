#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/container/reallocate.h"
#include "engine/core/memory/allocator.h"

namespace qel::ut {

// One slot of an open-addressing table. Owners that lend a buffer size it as slots * 24.
struct HashEntry {
    uint64_t hash;
    uint64_t key;
    uint64_t value;
};
static_assert(sizeof(HashEntry) == 24);

// Tests the hashes of four consecutive slots at once for a probe's stopping points: a slot
// that is empty or whose hash is the one sought. It may also stop at a slot that is neither
// (a rare false stop, which the caller tests and walks past), never skip one that is.
struct HashTableProbeWindow {
    static constexpr uint64_t kSlots = 4;

    // Nonzero when a slot of window[0..3] may stop the probe; read with FirstSlot.
    static uint32_t Stops(const HashEntry* window, uint64_t hash) {
#if defined(__SSE2__)
        // Each 32-bit half is compared with the sought hash's half and with the empty mark's;
        // a slot stops when both its halves matched either. The two hashes of a register sit
        // 24 bytes apart, so they are loaded one by one.
        const __m128i sought = _mm_set1_epi64x(static_cast<long long>(hash));
        const __m128i empty = _mm_set1_epi32(-1);
        const auto halves = [&](const HashEntry* pair) {
            const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&pair[0].hash));
            const __m128i both = _mm_castpd_si128(_mm_loadh_pd(
                _mm_castsi128_pd(low), reinterpret_cast<const double*>(&pair[1].hash)));
            const __m128i hits = _mm_or_si128(_mm_cmpeq_epi32(both, sought), _mm_cmpeq_epi32(both, empty));
            return static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(hits)));
        };
        const uint32_t bits = halves(window) | (halves(window + 2) << 4);
        return bits & (bits >> 1) & 0x55u;
#else
        uint32_t bits = 0;
        for (uint32_t k = 0; k < kSlots; ++k) {
            const uint64_t slotHash = window[k].hash;
            bits |= static_cast<uint32_t>((slotHash == hash) | (slotHash == ~uint64_t{0})) << (2 * k);
        }
        return bits;
#endif
    }

    // The first slot of the window a nonzero Stops result marks.
    static uint64_t FirstSlot(uint32_t stops) { return static_cast<uint64_t>(std::countr_zero(stops)) / 2; }
};

// Open addressing with linear probing over a power-of-two number of slots, kept at most
// half full so that every probe ends at an empty slot. Deletion shifts the rest of the
// cluster back instead of leaving markers, so the table never fills with tombstones.
//
// Traits supply the key type, how a key is hashed and compared, and how it is stored in the
// entry's 64-bit key word. A hash of all ones marks an empty slot, so traits never return it.
template <class Traits>
class HashTableBase {
public:
    using Key = typename Traits::Key;

    static constexpr uint64_t kEmptyHash = ~uint64_t{0};
    static constexpr uint64_t kLentBits = 0xFFFFFFFF80000000ull;
    static constexpr uint64_t kSlotMask = 0x7FFFFFFFull;
    static constexpr uint64_t kFirstSlots = 16;
    // The largest power of two the capacity word can hold.
    static constexpr uint64_t kMaxSlots = uint64_t{1} << 30;
    static constexpr uint64_t kProbeWindow = HashTableProbeWindow::kSlots;
    static constexpr uint64_t kWindowedProbeMinSlots = 4096;

    struct Iterator {
        const HashTableBase* map;
        uint64_t index;

        [[nodiscard]] Key GetKey() const { return Traits::FromWord(map->entries_[index].key); }
        [[nodiscard]] uint64_t GetValue() const { return map->entries_[index].value; }
        const HashEntry& operator*() const { return map->entries_[index]; }
        Iterator& operator++() {
            index = map->NextIndex(index);
            return *this;
        }
        bool operator==(const Iterator& other) const { return index == other.index; }
    };

    explicit HashTableBase(fnd::IAllocator* allocator = nullptr) : allocator_(allocator) {}
    ~HashTableBase() { ReleaseBuffer(); }

    HashTableBase(const HashTableBase&) = delete;
    HashTableBase& operator=(const HashTableBase&) = delete;
    HashTableBase(HashTableBase&& other) noexcept { TakeFrom(other); }
    HashTableBase& operator=(HashTableBase&& other) noexcept {
        if (this != &other) {
            ReleaseBuffer();
            TakeFrom(other);
        }
        return *this;
    }

    // Runs over a buffer lent by the owner: n slots, n a power of two. The buffer is cleared
    // and never freed by the map; outgrowing it moves the entries into an owned buffer. A
    // null buffer (or n = 0) leaves the map without a buffer. A size that is not a power of
    // two, or that the capacity word cannot hold, is refused: the map is left without a
    // buffer and false is returned.
    bool InitWithBuffer(HashEntry* buffer, uint64_t n, fnd::IAllocator* allocator) {
        allocator_ = allocator;
        entries_ = nullptr;
        count_ = 0;
        capacity_ = 0;
        mask_ = 0;
        if (buffer == nullptr || n == 0) {
            return buffer == nullptr || n == 0;
        }
        if ((n & (n - 1)) != 0 || n > kMaxSlots) {
            return false;
        }
        entries_ = buffer;
        capacity_ = n | kLentBits;
        mask_ = n - 1;
        std::memset(static_cast<void*>(entries_), 0xFF, n * sizeof(HashEntry));
        return true;
    }

    // Gives an owned buffer back, then runs over the new lent one.
    bool SetBuffer(HashEntry* buffer, uint64_t n, fnd::IAllocator* allocator) {
        ReleaseBuffer();
        return InitWithBuffer(buffer, n, allocator);
    }

    void ReleaseBuffer() {
        if (entries_ != nullptr && IsOwned() && allocator_ != nullptr) {
            allocator_->Free(entries_);
        }
        entries_ = nullptr;
        count_ = 0;
        capacity_ = 0;
        mask_ = 0;
    }

    void Clear() {
        if (entries_ != nullptr) {
            std::memset(static_cast<void*>(entries_), 0xFF, SlotCount() * sizeof(HashEntry));
        }
        count_ = 0;
    }

    [[nodiscard]] uint64_t Count() const { return count_; }
    [[nodiscard]] bool IsEmpty() const { return count_ == 0; }
    // Slots of the current buffer (0 without one).
    [[nodiscard]] uint64_t SlotCount() const { return capacity_ & kSlotMask; }
    [[nodiscard]] bool IsOwned() const { return (capacity_ & kLentBits) == 0; }
    [[nodiscard]] fnd::IAllocator* GetAllocator() const { return allocator_; }

    // Inserts or overwrites. The table grows first when it is half full, whether or not the
    // key is present. False only when the key cannot be stored: the table needed to grow,
    // the allocator failed and no slot could be spared without filling the table.
    bool Insert(Key key, uint64_t value) {
        if (!Traits::IsUsable(key)) {
            return false;
        }
        const uint64_t hash = Traits::Hash(key);
        if (NeedsGrowth() && !Rehash(entries_ == nullptr ? kFirstSlots : SlotCount() * 2) &&
            !HasRoomForOneMore()) {
            // No slot can be spared, but a present key is only overwritten.
            const uint64_t index = FindIndex(key);
            if (!IsValidIndex(index)) {
                return false;
            }
            entries_[index].key = Traits::ToWord(key);
            entries_[index].value = value;
            return true;
        }
        HashEntry* entry = ProbeForInsert(hash, key);
        if (entry->hash == kEmptyHash) {
            ++count_;
        }
        entry->hash = hash;
        entry->key = Traits::ToWord(key);
        entry->value = value;
        return true;
    }

    [[nodiscard]] Iterator Find(Key key) const { return Iterator{this, FindIndex(key)}; }

    [[nodiscard]] bool Contains(Key key) const { return IsValidIndex(FindIndex(key)); }

    [[nodiscard]] uint64_t GetValueOr(Key key, uint64_t fallback) const {
        const uint64_t index = FindIndex(key);
        return IsValidIndex(index) ? entries_[index].value : fallback;
    }

    // The key's value; when absent, stores the default and returns it (also when the
    // default could not be stored).
    uint64_t GetOrInsert(Key key, uint64_t fallback) {
        const uint64_t index = FindIndex(key);
        if (IsValidIndex(index)) {
            return entries_[index].value;
        }
        Insert(key, fallback);
        return fallback;
    }

    bool Erase(Key key) {
        const uint64_t index = FindIndex(key);
        if (!IsValidIndex(index)) {
            return false;
        }
        EraseIndex(index);
        return true;
    }

    // Removes the entry at the iterator. An entry from later in the cluster may move into
    // its slot, so a walk that erases continues from the same index.
    void EraseAt(Iterator it) {
        if (IsValid(it) && entries_[it.index].hash != kEmptyHash) {
            EraseIndex(it.index);
        }
    }

    // Makes room for n entries without growing: at least 2n slots, a power of two, 16 or
    // more. False when the room cannot be made (the size is beyond what the table can
    // address, or the allocator failed).
    bool Reserve(uint64_t n) {
        if (n > kMaxSlots / 2) {
            return false;
        }
        uint64_t target = kFirstSlots;
        while (target < 2 * n) {
            target *= 2;
        }
        if (entries_ != nullptr && SlotCount() >= target) {
            return true;
        }
        return Rehash(target);
    }

    [[nodiscard]] Iterator Begin() const {
        if (entries_ == nullptr) {
            return End();
        }
        return Iterator{this, entries_[0].hash != kEmptyHash ? 0 : NextIndex(0)};
    }
    [[nodiscard]] Iterator End() const { return Iterator{this, mask_ + 1}; }
    Iterator begin() const { return Begin(); }
    Iterator end() const { return End(); }

    // The next occupied slot after index, or mask + 1.
    [[nodiscard]] uint64_t NextIndex(uint64_t index) const {
        for (uint64_t i = index + 1; i <= mask_; ++i) {
            if (entries_[i].hash != kEmptyHash) {
                return i;
            }
        }
        return mask_ + 1;
    }
    [[nodiscard]] bool IsValid(Iterator it) const { return IsValidIndex(it.index); }
    [[nodiscard]] Key GetKey(Iterator it) const { return Traits::FromWord(entries_[it.index].key); }
    [[nodiscard]] uint64_t GetValue(Iterator it) const { return entries_[it.index].value; }
    void SetValue(Iterator it, uint64_t value) { entries_[it.index].value = value; }

protected:
    // Allocates n slots (a power of two) and re-inserts every entry in slot order. On
    // failure the old buffer stays in use and false is returned.
    bool Rehash(uint64_t n) {
        uint64_t bytes = 0;
        if (n > kMaxSlots || allocator_ == nullptr || !CheckedMul(n, sizeof(HashEntry), &bytes)) {
            return false;
        }
        auto* fresh = static_cast<HashEntry*>(allocator_->Alloc(bytes, 8));
        if (fresh == nullptr) {
            return false;
        }
        std::memset(static_cast<void*>(fresh), 0xFF, bytes);
        HashEntry* old = entries_;
        const uint64_t oldSlots = SlotCount();
        const bool oldOwned = IsOwned();
        entries_ = fresh;
        capacity_ = n;
        mask_ = n - 1;
        for (uint64_t i = 0; i < oldSlots; ++i) {
            const HashEntry& entry = old[i];
            if (entry.hash != kEmptyHash) {
                const uint64_t hash = Traits::kHashIsStable ? entry.hash
                                                            : Traits::Hash(Traits::FromWord(entry.key));
                uint64_t slot = hash & mask_;
                while (entries_[slot].hash != kEmptyHash) {
                    slot = (slot + 1) & mask_;
                }
                entries_[slot] = {hash, entry.key, entry.value};
            }
        }
        if (old != nullptr && oldOwned) {
            allocator_->Free(old);
        }
        return true;
    }

private:
    bool IsValidIndex(uint64_t index) const { return entries_ != nullptr && index <= mask_; }

    // Half full, or no buffer yet. Written against the slot count rather than the mask so
    // that a lent single-slot buffer also grows before its only slot is taken.
    bool NeedsGrowth() const { return (count_ + 1) * 2 > SlotCount(); }
    bool HasRoomForOneMore() const { return entries_ != nullptr && count_ + 1 < SlotCount(); }

    uint64_t FindIndex(Key key) const {
        if (entries_ == nullptr || !Traits::IsUsable(key)) {
            return mask_ + 1;
        }
        const uint64_t index = Probe(Traits::Hash(key), key);
        return entries_[index].hash != kEmptyHash ? index : mask_ + 1;
    }

    // The slot holding key, or else the empty slot that ends its cluster.
    uint64_t Probe(uint64_t hash, Key key) const {
        uint64_t i = hash & mask_;
        // How many slots a probe crosses past its home is close to random, so in a large
        // table a branch per slot is mispredicted about once per lookup. The home slot is
        // tested on its own: a hit or a miss (half the slots are empty) often ends there
        // after reading a single cache line. Past it the next slots are tested together,
        // their lines fetched early so that they arrive while the home slot is tested. A
        // small table's few clusters are learnt by the branch predictor, and there the plain
        // walk is quicker. A window that would wrap past the last slot is left to the walk.
        if (mask_ >= kWindowedProbeMinSlots - 1 && i + kProbeWindow <= mask_) {
            const HashEntry* home = entries_ + i;
            __builtin_prefetch(&home[kProbeWindow / 2]);
            __builtin_prefetch(&home[kProbeWindow]);
            if (home->hash == hash && Traits::Equal(home->key, key)) {
                return i;
            }
            if (home->hash == kEmptyHash) {
                return i;
            }
            const uint32_t stops = HashTableProbeWindow::Stops(home + 1, hash);
            if (stops == 0) {
                i = (i + 1 + kProbeWindow) & mask_;
            } else {
                i += 1 + HashTableProbeWindow::FirstSlot(stops);
                if (entries_[i].hash == kEmptyHash ||
                    (entries_[i].hash == hash && Traits::Equal(entries_[i].key, key))) {
                    return i;
                }
            }
        }
        for (;;) {
            const HashEntry& entry = entries_[i];
            if (entry.hash == hash && Traits::Equal(entry.key, key)) {
                return i;
            }
            if (entry.hash == kEmptyHash) {
                return i;
            }
            i = (i + 1) & mask_;
        }
    }

    HashEntry* ProbeForInsert(uint64_t hash, Key key) { return entries_ + Probe(hash, key); }

    // Backward-shift deletion: every later entry of the cluster that could no longer be
    // reached from its home slot across the hole moves back into it, and its old slot
    // becomes the hole. The entry at j stays only when its home lies cyclically in
    // (hole, j], that is when it is fewer steps from its home than from the hole.
    void EraseIndex(uint64_t index) {
        --count_;
        uint64_t hole = index;
        for (uint64_t j = (hole + 1) & mask_; entries_[j].hash != kEmptyHash; j = (j + 1) & mask_) {
            const uint64_t home = entries_[j].hash & mask_;
            if (((j - home) & mask_) >= ((j - hole) & mask_)) {
                entries_[hole] = entries_[j];
                hole = j;
            }
        }
        entries_[hole] = {kEmptyHash, kEmptyHash, kEmptyHash};
    }

    void TakeFrom(HashTableBase& other) {
        entries_ = other.entries_;
        count_ = other.count_;
        capacity_ = other.capacity_;
        mask_ = other.mask_;
        allocator_ = other.allocator_;
        other.entries_ = nullptr;
        other.count_ = 0;
        other.capacity_ = 0;
        other.mask_ = 0;
    }

    HashEntry* entries_ = nullptr;
    uint64_t count_ = 0;
    uint64_t capacity_ = 0;
    uint64_t mask_ = 0;
    fnd::IAllocator* allocator_ = nullptr;
};

}  // namespace qel::ut
