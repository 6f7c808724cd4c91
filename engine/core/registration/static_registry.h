#pragma once
#include <cstdint>

namespace qel::fnd {

// Static records of one kind (class records, device types, viewer records and the like)
// linked by static initialisers, in registration order, for the code that has to walk or
// search all of them. The record itself stays where its owner defined it; an entry only
// links it. Every head is constant-initialised, so entries may be constructed by any
// unit's initialisers.
//
//   static ServiceClass gInputManagerClass{...};
//   static qel::fnd::StaticRegistry<ServiceClass>::Entry gInputManagerEntry(gInputManagerClass);
template <class Record>
class StaticRegistry {
public:
    class Entry {
    public:
        explicit Entry(Record& record) noexcept : record_(&record) { StaticRegistry::Link(*this); }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

        [[nodiscard]] Record& GetRecord() const { return *record_; }
        [[nodiscard]] const Entry* Next() const { return next_; }

    private:
        friend class StaticRegistry;
        Record* record_;
        Entry* next_ = nullptr;
    };

    [[nodiscard]] static const Entry* First() { return first_; }
    [[nodiscard]] static uint32_t Count() { return count_; }

    template <class Visitor>
    static void ForEach(Visitor&& visit) {
        for (const Entry* e = first_; e != nullptr; e = e->next_) {
            visit(*e->record_);
        }
    }

    // The first record the predicate accepts, or null.
    template <class Predicate>
    [[nodiscard]] static Record* Find(Predicate&& accept) {
        for (const Entry* e = first_; e != nullptr; e = e->next_) {
            if (accept(*e->record_)) {
                return e->record_;
            }
        }
        return nullptr;
    }

private:
    static void Link(Entry& entry) {
        if (last_ == nullptr) {
            first_ = &entry;
        } else {
            last_->next_ = &entry;
        }
        last_ = &entry;
        ++count_;
    }

    static inline constinit Entry* first_ = nullptr;
    static inline constinit Entry* last_ = nullptr;
    static inline constinit uint32_t count_ = 0;
};

}  // namespace qel::fnd
