// Recursive locks and their scoped holder.
#pragma once
#include "platform/threads.h"

// A recursive lock: the holder may enter again and leaves as often as it entered.
// Holds the system lock itself, so it must not be moved or copied while in use.
class TCriticalSectionKVX {
public:
    constexpr TCriticalSectionKVX() noexcept = default;
    void Entra() const { lock_.Entra(); }
    bool TryEntra() const { return lock_.TryEntra(); }
    void Sale() const { lock_.Sale(); }

private:
    plat::TCerrojo lock_;
};

// A lock object with a virtual destructor; the library's global monitor lock is one.
class TCriticalSectionKVX2 {
public:
    constexpr TCriticalSectionKVX2() noexcept = default;
    virtual ~TCriticalSectionKVX2() = default;
    void Entra() const { cs.Entra(); }
    bool TryEntra() const { return cs.TryEntra(); }
    void Sale() const { cs.Sale(); }
    TCriticalSectionKVX cs;
};

// Scoped holder. It releases only what it holds; after Sale it is unbound for good.
class TCriticalSectionKVXEntra {
public:
    explicit TCriticalSectionKVXEntra(const TCriticalSectionKVX& lock, bool entra = true) : lock_(&lock) {
        if (entra) Entra();
    }
    explicit TCriticalSectionKVXEntra(const TCriticalSectionKVX* lock, bool entra = true) : lock_(lock) {
        if (entra) Entra();
    }
    ~TCriticalSectionKVXEntra() { Sale(); }
    TCriticalSectionKVXEntra(const TCriticalSectionKVXEntra&) = delete;
    TCriticalSectionKVXEntra& operator=(const TCriticalSectionKVXEntra&) = delete;

    void Entra() {
        if (lock_ && !held_) {
            lock_->Entra();
            held_ = true;
        }
    }
    bool TryEntra() {
        if (!lock_) return true;
        if (held_) return true;
        held_ = lock_->TryEntra();
        return held_;
    }
    void Sale() {
        if (lock_ && held_) lock_->Sale();
        held_ = false;
        lock_ = nullptr;
    }
    bool Dentro() const { return held_; }

private:
    const TCriticalSectionKVX* lock_;
    bool held_ = false;
};
