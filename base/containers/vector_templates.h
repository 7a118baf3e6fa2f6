// The container templates every collection of the system is built on.
//
// VectorI<T>   growable array of item pointers; a slot may be empty. Caller indices are reduced by the
//              base index; a negative insertion position means the end.
// Vector<T>    VectorI holding its own copies of values.
// VectorO<T>   Vector keeping its copies in ascending order.
// VectorP<T>   VectorI holding the caller's pointers (deleted only when the vector owns its items).
// VectorPO<T>  VectorP sorted and searched with the items' own comparison operators.
// VectorQ<T>   items either in one contiguous block or held one by one through pointers.
//
// Misuse (an index outside the vector, an empty slot, a failed allocation) is reported through
// Error_Vectores_DG_x, which logs and throws the report text.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "base/containers/vector_errors.h"

namespace vectores_det {

// Slot arrays hold plain pointers, so they are kept with calloc/realloc: new slots come zeroed and a
// large array grows by remapping pages instead of copying them.
template <class P>
P** Ranuras_Nuevas(int64_t n) {
    if (n <= 0) return nullptr;
    P** r = n > INT32_MAX ? nullptr : static_cast<P**>(std::calloc(static_cast<size_t>(n), sizeof(P*)));
    Verifica_Ptr(r, static_cast<int>(sizeof(P*)), n > INT32_MAX ? INT32_MAX : static_cast<int>(n));
    return r;
}

// Grows a slot array from cap_vieja to cap_nueva slots, the new ones empty. On failure the old array
// is left as it was and error 15 is thrown.
template <class P>
P** Ranuras_Amplia(P** viejo, int cap_vieja, int64_t cap_nueva) {
    if (!viejo) return Ranuras_Nuevas<P>(cap_nueva);
    P** r = nullptr;
    if (cap_nueva <= INT32_MAX)
        r = static_cast<P**>(std::realloc(viejo, static_cast<size_t>(cap_nueva) * sizeof(P*)));
    Verifica_Ptr(r, static_cast<int>(sizeof(P*)),
                 cap_nueva > INT32_MAX ? INT32_MAX : static_cast<int>(cap_nueva));
    if (r && cap_vieja >= 0 && cap_nueva > cap_vieja)
        std::memset(static_cast<void*>(r + cap_vieja), 0,
                    static_cast<size_t>(cap_nueva - cap_vieja) * sizeof(P*));
    return r;
}

// Quick sort of the positions lo to hi. cmp(a, p) compares the item at position a with the item at
// position p (negative, 0, positive); inter(a, b) exchanges two positions. The pivot is followed
// through the exchanges, which is the same as holding the pivot item. The bounds on i and j only
// matter for comparison functions that are not consistent: they keep the scan inside lo..hi. The
// smaller part is sorted by recursion and the larger by the loop, which keeps the stack shallow;
// the parts are disjoint, so the order in which they are sorted does not change the result.
template <class Compara, class Intercambia>
void Ordena_Rapido(int lo, int hi, Compara& cmp, Intercambia& inter) {
    while (lo < hi) {
        int p = lo + (hi - lo) / 2;
        int i = lo;
        int j = hi;
        for (;;) {
            while (i < hi && cmp(i, p) < 0) ++i;
            while (j > lo && cmp(j, p) > 0) --j;
            if (j < i) break;
            if (i != j) {
                inter(i, j);
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
            }
            ++i;
            --j;
            if (j < i) break;
        }
        if (j - lo < hi - i) {
            Ordena_Rapido(lo, j, cmp, inter);
            lo = i;
        } else {
            Ordena_Rapido(i, hi, cmp, inter);
            hi = j;
        }
    }
}

inline int Acota_Int(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int>(v));
}

}  // namespace vectores_det

// =================================================================================================
template <class T>
class VectorI {
  public:
    // Comparison for Ordena: negative, 0 or positive; receives the two items and the caller's value.
    using FuncionCompara = int (*)(T* a, T* b, void* param);

    // A capacity above 0 allocates that many empty slots; a growth step of 0 forbids growth.
    explicit VectorI(int capacidad = 10, int incremento = 10, bool propietario = true)
        : propietario_(propietario), incremento_(incremento) {
        if (capacidad > 0) {
            elem_ = vectores_det::Ranuras_Nuevas<T>(capacidad);
            capacidad_ = capacidad;
        }
    }
    virtual ~VectorI() { Libera_Ranuras(propietario_); }
    VectorI(const VectorI&) = delete;
    VectorI& operator=(const VectorI&) = delete;

    int Num_Elem() const { return n_; }
    int Capacidad() const { return capacidad_; }
    int Incremento() const { return incremento_; }
    void SetIncremento(int incremento) { incremento_ = incremento; }
    int Base() const { return base_; }
    void SetBase(int base) { base_ = base; }
    bool Propietario() const { return propietario_; }
    void SetPropietario(bool propietario) { propietario_ = propietario; }

    // ---- growth and insertion ---------------------------------------------------------------

    // The count grows by n; a reallocation leaves growth step + 2 spare slots. Error 6 when more room
    // is needed and the growth step is 0.
    void Amplia(int n) { Crece(n); }

    // Room for n items without changing the count (capacity n + 3 when it must grow).
    void Reserva(int n) {
        if (n <= n_ || capacidad_ >= n) return;
        Cambia_Capacidad(static_cast<int64_t>(n) + 1 + 2);
    }

    // Stores the caller's pointer at a position (negative: the end). An occupied slot and the slots
    // after it move up by one; an empty slot is filled in place; a position beyond the end extends
    // the vector with empty slots up to it. Returns the slot index (without base).
    int Inserta(T* p, int pos = -1) {
        if (!p) Error_Indice(16, pos);
        if (pos < 0) {
            Crece(1);
            elem_[n_ - 1] = p;
            return n_ - 1;
        }
        int64_t i = static_cast<int64_t>(pos) - base_;
        if (i < 0) Error_Indice(14, pos);
        if (i >= n_)
            Crece(i + 1 - n_);
        else if (elem_[i])
            Hueco_En(i);
        elem_[i] = p;
        return static_cast<int>(i);
    }

    // Inserts a new default item at a position (negative: the end), the slots from there moving up;
    // error 13 for a position below the base. Returns the new item.
    T* Anyade_Nuevo(int pos = -1) {
        std::unique_ptr<T> nuevo(new (std::nothrow) T());
        Verifica_Ptr(nuevo.get(), static_cast<int>(sizeof(T)), 1);
        int i = Hueco(pos, 13);
        elem_[i] = nuevo.release();
        return elem_[i];
    }

    // ---- access -----------------------------------------------------------------------------

    // Error 7 for an index outside the vector, 8 for an empty slot.
    T* Elem(int indice) { return Item(indice, 7, 8); }
    const T* Elem(int indice) const { return Item(indice, 7, 8); }
    // The same with errors 9 and 10.
    T& operator[](int indice) { return *Item(indice, 9, 10); }
    const T& operator[](int indice) const { return *Item(indice, 9, 10); }
    T* Ultimo() { return Item(n_ - 1 + base_, 7, 8); }
    const T* Ultimo() const { return Item(n_ - 1 + base_, 7, 8); }

    bool Hay_Elem(int indice) const {
        int64_t i = static_cast<int64_t>(indice) - base_;
        return i >= 0 && i < n_ && elem_[i];
    }
    bool Existe(int indice) const { return Hay_Elem(indice); }

    // The first slot holding the pointer plus the base; -1 when none.
    int Indice(const T* p) const {
        for (int i = 0; i < n_; ++i)
            if (elem_[i] == p) return i + base_;
        return -1;
    }

    // ---- removal and clean-up ---------------------------------------------------------------

    // Removes a slot (a plain array position, no base) without deleting its item; the slots after it
    // move down. A slot outside the vector does nothing.
    void Elimina_Pos(int slot) {
        if (slot < 0 || slot >= n_) return;
        std::memmove(static_cast<void*>(elem_ + slot), elem_ + slot + 1,
                     static_cast<size_t>(n_ - 1 - slot) * sizeof(T*));
        elem_[--n_] = nullptr;
    }

    // Removes the item at a caller index, deleting it when the vector owns its items. An index outside
    // the vector does nothing.
    void Elimina(int indice) {
        int64_t i = static_cast<int64_t>(indice) - base_;
        if (i < 0 || i >= n_) return;
        T* p = elem_[i];
        Elimina_Pos(static_cast<int>(i));
        if (propietario_) delete p;
    }

    // Removes the first slot holding the pointer (as Elimina); false when absent.
    bool Elimina_Ptr(const T* p) {
        if (!p) return false;
        for (int i = 0; i < n_; ++i) {
            if (elem_[i] == p) {
                Elimina(i + base_);
                return true;
            }
        }
        return false;
    }

    // Removes the last slot holding the pointer (as Elimina); false when absent. Items that leave in
    // the reverse order of their coming are found at once.
    bool Elimina_Ptr_Ultimo(const T* p) {
        if (!p) return false;
        for (int i = n_ - 1; i >= 0; --i) {
            if (elem_[i] == p) {
                Elimina(i + base_);
                return true;
            }
        }
        return false;
    }

    // Empties the vector, deleting the items when asked, and releases the slot array. A growth step
    // below 1 becomes the old capacity so that the emptied vector can grow again.
    void Vacia(bool borra) {
        if (incremento_ < 1) incremento_ = capacidad_;
        Libera_Ranuras(borra);
    }
    void Vacia() { Vacia(propietario_); }
    void Libera_Todo(bool borra) { Vacia(borra); }

    // Drops the empty slots into a slot array of the old count's size; without force, a vector whose
    // count reaches its capacity is left alone.
    void Compacta(bool forzar = false) {
        if (n_ >= capacidad_ && !forzar) return;
        T** nuevo = vectores_det::Ranuras_Nuevas<T>(n_);
        int ocupados = 0;
        for (int i = 0; i < n_; ++i)
            if (elem_[i]) nuevo[ocupados++] = elem_[i];
        std::free(elem_);
        elem_ = nuevo;
        capacidad_ = n_;
        n_ = ocupados;
    }

    // Moves the item at one caller index to another; the items between shift by one towards the place
    // it left. Indices outside the vector do nothing.
    void Mueve(int desde, int hasta) {
        int64_t d = static_cast<int64_t>(desde) - base_;
        int64_t h = static_cast<int64_t>(hasta) - base_;
        if (d < 0 || d >= n_ || h < 0 || h >= n_ || d == h) return;
        T* p = elem_[d];
        if (d < h)
            std::memmove(static_cast<void*>(elem_ + d), elem_ + d + 1,
                         static_cast<size_t>(h - d) * sizeof(T*));
        else
            std::memmove(static_cast<void*>(elem_ + h + 1), elem_ + h,
                         static_cast<size_t>(d - h) * sizeof(T*));
        elem_[h] = p;
    }

    // ---- sorting ----------------------------------------------------------------------------

    // Quick sort of the slots primero to ultimo (array positions, kept inside the vector). Empty slots
    // reach the comparison function as null items. Not stable.
    void Ordena(int primero, int ultimo, FuncionCompara cmp, void* param = nullptr) {
        if (!cmp) return;
        auto compara = [&](int a, int b) { return cmp(elem_[a], elem_[b], param); };
        Ordena_Slots(primero, ultimo, compara);
    }

  protected:
    [[noreturn]] void Error_Indice(int codigo, int indice) const {
        Error_Vectores_DG_x(codigo, "", n_, indice, capacidad_, incremento_);
    }

    T* Item(int indice, int error_fuera, int error_vacio) const {
        int64_t i = static_cast<int64_t>(indice) - base_;
        if (i < 0 || i >= n_) Error_Indice(error_fuera, indice);
        if (!elem_[i]) Error_Indice(error_vacio, indice);
        return elem_[i];
    }

    // The count grows by n slots (empty ones), reallocating when the capacity is short.
    void Crece(int64_t n) {
        if (n <= 0) return;
        int64_t nuevo = n_ + n;
        if (capacidad_ < nuevo) {
            if (incremento_ == 0) Error_Indice(6, vectores_det::Acota_Int(n));
            Cambia_Capacidad(nuevo + (incremento_ > 0 ? incremento_ : 0) + 2);
        }
        n_ = static_cast<int>(nuevo);
    }

    void Cambia_Capacidad(int64_t cap) {
        elem_ = vectores_det::Ranuras_Amplia<T>(elem_, capacidad_, cap);
        capacidad_ = static_cast<int>(cap);
    }

    // One more slot with slot i empty, the slots from i moving up.
    void Hueco_En(int64_t i) {
        Crece(1);
        std::memmove(static_cast<void*>(elem_ + i + 1), elem_ + i,
                     static_cast<size_t>(n_ - 1 - i) * sizeof(T*));
        elem_[i] = nullptr;
    }

    // Makes an empty slot for a new item at a caller position: the vector always grows (by one, or up
    // to a position beyond the end); the codigo error for a position below the base. Returns the slot.
    int Hueco(int pos, int codigo) {
        if (pos < 0) {
            Crece(1);
            return n_ - 1;
        }
        int64_t i = static_cast<int64_t>(pos) - base_;
        if (i < 0) Error_Indice(codigo, pos);
        if (i >= n_)
            Crece(i + 1 - n_);
        else
            Hueco_En(i);
        return static_cast<int>(i);
    }

    template <class Compara>
    void Ordena_Slots(int primero, int ultimo, Compara& compara) {
        if (primero < 0) primero = 0;
        if (ultimo > n_ - 1) ultimo = n_ - 1;
        auto intercambia = [this](int a, int b) { std::swap(elem_[a], elem_[b]); };
        vectores_det::Ordena_Rapido(primero, ultimo, compara, intercambia);
    }

    // Detaches the slots before deleting the items, so an item's destructor never sees a half-emptied
    // vector.
    void Libera_Ranuras(bool borra) {
        T** viejo = elem_;
        int n = n_;
        elem_ = nullptr;
        n_ = 0;
        capacidad_ = 0;
        if (borra)
            for (int i = 0; i < n; ++i) delete viejo[i];
        std::free(viejo);
    }

    bool propietario_;
    int32_t n_ = 0;
    int32_t capacidad_ = 0;
    int32_t incremento_;
    int32_t base_ = 0;
    T** elem_ = nullptr;
};

// =================================================================================================
// Copies of values, each in its own allocation.
template <class T>
class Vector : public VectorI<T> {
  public:
    using VectorI<T>::VectorI;

    // Inserts a copy of the value at a position (negative: the end); the slots from the position move
    // up, and a position beyond the end extends the vector with empty slots up to it. Error 16 for a
    // null source, 12 for a position below the base. Returns the slot index.
    virtual int Anyade(const T* valor, int pos = -1) {
        if (!valor) this->Error_Indice(16, pos);
        std::unique_ptr<T> copia(new (std::nothrow) T(*valor));
        Verifica_Ptr(copia.get(), static_cast<int>(sizeof(T)), 1);
        int i = this->Hueco(pos, 12);
        this->elem_[i] = copia.release();
        return i;
    }
    int Anyade(const T& valor, int pos = -1) { return Anyade(&valor, pos); }
};

// =================================================================================================
// Copies kept in ascending order of the items' "<".
template <class T>
class VectorO : public Vector<T> {
  public:
    using Vector<T>::Vector;
    using Vector<T>::Anyade;

    // Stores a copy before the first item that is not less than the value (so before the items equal
    // to it); the position argument is not used. Returns the position plus the base.
    int Anyade(const T* valor, int pos = -1) override {
        if (!valor) this->Error_Indice(16, pos);
        std::unique_ptr<T> copia(new (std::nothrow) T(*valor));
        Verifica_Ptr(copia.get(), static_cast<int>(sizeof(T)), 1);
        int i = 0;
        while (i < this->n_ && (!this->elem_[i] || *this->elem_[i] < *valor)) ++i;
        this->Hueco_En(i);
        this->elem_[i] = copia.release();
        return i + this->base_;
    }
};

// =================================================================================================
// The caller's pointers; deleted by removal, emptying and destruction only when the vector owns them.
template <class T>
class VectorP : public VectorI<T> {
  public:
    using VectorI<T>::VectorI;
};

// =================================================================================================
// Pointers sorted and searched with the items' own "<", ">" and "==". Empty slots sort first.
template <class T>
class VectorPO : public VectorP<T> {
  public:
    using VectorP<T>::VectorP;
    using VectorI<T>::Ordena;

    void Ordena() { Ordena(0, this->n_ - 1); }
    void Ordena(int primero, int ultimo) {
        auto compara = [this](int a, int b) { return Compara(this->elem_[a], this->elem_[b]); };
        this->Ordena_Slots(primero, ultimo, compara);
    }

    // Binary search of a sorted vector: the slot of an item equal to the key, or -1. Among equal
    // items the one the search meets first is returned, not necessarily the first of them.
    int Busca(const T& clave) const {
        if (this->n_ == 0) return -1;
        int lo = 0;
        int hi = this->n_ - 1;
        while (lo + 1 < hi) {
            int mid = lo + (hi - lo) / 2;
            const T* e = this->elem_[mid];
            if (e && *e == clave) return mid;
            if (!e || *e < clave)
                lo = mid;
            else
                hi = mid;
        }
        if (this->elem_[lo] && *this->elem_[lo] == clave) return lo;
        if (this->elem_[hi] && *this->elem_[hi] == clave) return hi;
        return -1;
    }

  private:
    static int Compara(const T* a, const T* b) {
        if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
        if (*a < *b) return -1;
        if (*a > *b) return 1;
        return 0;
    }
};

// =================================================================================================
// The size an item counts for the block limit of VectorQ. Records whose size on the device is fixed
// (the track point) specialise it, so that the limit does not move with the host's pointer width.
template <class T>
struct Bytes_Item_VectorQ {
    static constexpr int64_t valor = static_cast<int64_t>(sizeof(T));
};

// =================================================================================================
// Two storage modes:
// - block: the items lie in one allocation of capacity items, of which the first count are built;
//   the vector always owns them;
// - pointer: a slot array of item pointers, as VectorI (no base index); the vector owns its items
//   unless built as not owning.
// Inserting a caller's item, removing one or growing beyond the block turns block storage into
// pointer storage (Desagrupa).
template <class T>
class VectorQ {
  public:
    using FuncionCompara = int (*)(T* a, T* b, void* param);

    static constexpr uint8_t VQ_BLOQUE = 0x1;
    static constexpr uint8_t VQ_NO_PROPIETARIO = 0x2;
    // Largest block granted; larger sequences stay in pointer storage.
    static constexpr int64_t MAX_BYTES_BLOQUE = 300000000;

    explicit VectorQ(bool bloque = true, bool propietario = true)
        : flags_(static_cast<uint8_t>((bloque ? VQ_BLOQUE : 0) | (propietario ? 0 : VQ_NO_PROPIETARIO))) {}
    virtual ~VectorQ() { Vacia(); }
    VectorQ(const VectorQ&) = delete;
    VectorQ& operator=(const VectorQ&) = delete;

    int Num_Elem() const { return n_; }
    int Capacidad() const { return capacidad_; }
    bool Es_Bloque() const { return flags_ & VQ_BLOQUE; }
    bool Es_Propietario() const { return Es_Bloque() || !(flags_ & VQ_NO_PROPIETARIO); }
    void SetPropietario(bool propietario) {
        flags_ = static_cast<uint8_t>(propietario ? flags_ & ~VQ_NO_PROPIETARIO : flags_ | VQ_NO_PROPIETARIO);
    }

    // Whether n items fit in one block.
    static bool Cabe_En_Bloque(int n) {
        return n >= 0 && static_cast<int64_t>(n) * Bytes_Item_VectorQ<T>::valor <= MAX_BYTES_BLOQUE;
    }

    // Block mode: the items are destroyed and the block released. Pointer mode: the items are deleted
    // when asked and the slot array released. Count and capacity become 0; the mode stays.
    void Vacia(bool borra) {
        void* datos = datos_;
        int n = n_;
        int cap = capacidad_;
        datos_ = nullptr;
        n_ = 0;
        capacidad_ = 0;
        if (flags_ & VQ_BLOQUE) {
            Destruye_Bloque(static_cast<T*>(datos), n, cap);
        } else {
            T** r = static_cast<T**>(datos);
            if (borra)
                for (int i = 0; i < n; ++i) delete r[i];
            std::free(r);
        }
    }
    void Vacia() { Vacia(Es_Propietario()); }

    // Pointer-mode growth: the count grows by n; a reallocation leaves growth step + 2 spare slots
    // (a negative growth step means 1000). Block storage is first turned into pointer storage.
    void Redimensiona(int n, int incremento) { Crece(n, incremento); }

    // Block storage when asked, when the vector is empty or already a block and when n items fit:
    // an empty vector becomes a block of room for n items (count 0); a block that holds items keeps
    // them and only grows its room (a second reservation never drops what was read). Otherwise the
    // vector is in pointer mode and gets room for n items without changing the count.
    void Reserva(int n, bool bloque) {
        if (n < 0) return;
        if (bloque && (n_ == 0 || Es_Bloque()) && Cabe_En_Bloque(n)) {
            if (n == n_) return;
            if (n_ > 0) {
                if (n > capacidad_) Amplia_Bloque(n);
                return;
            }
            Vacia();
            T* b = nullptr;
            try {
                b = std::allocator<T>().allocate(static_cast<size_t>(n));
            } catch (const std::bad_alloc&) {
            }
            Verifica_Ptr(b, static_cast<int>(sizeof(T)), n);
            datos_ = b;
            capacidad_ = n;
            flags_ |= VQ_BLOQUE;
            return;
        }
        Desagrupa();
        if (n > n_ && capacidad_ < n) Amplia_Ranuras(static_cast<int64_t>(n) + 1 + 2);
    }

    // Stores a caller's item at a position (negative: the end), as VectorI::Inserta; block storage is
    // first turned into pointer storage. Error 16 for a null item. Returns the index.
    int Inserta(T* p, int pos = -1) {
        if (!p) Error_Indice(16, pos);
        Desagrupa();
        if (pos < 0) {
            Crece(1, -1);
            Ranuras()[n_ - 1] = p;
            return n_ - 1;
        }
        if (pos >= n_) {
            Crece(static_cast<int64_t>(pos) + 1 - n_, -1);
        } else if (Ranuras()[pos]) {
            Crece(1, -1);
            T** r = Ranuras();
            std::memmove(static_cast<void*>(r + pos + 1), r + pos,
                         static_cast<size_t>(n_ - 1 - pos) * sizeof(T*));
        }
        Ranuras()[pos] = p;
        return pos;
    }

    // Appends a default item: in place while the block has room, otherwise in its own allocation
    // (a full block is first turned into pointer storage).
    T* Anyade_Nuevo() {
        if (Es_Bloque()) {
            if (n_ < capacidad_) {
                T* p = ::new (static_cast<void*>(Bloque() + n_)) T();
                ++n_;
                return p;
            }
            Desagrupa();
        }
        std::unique_ptr<T> nuevo(new (std::nothrow) T());
        Verifica_Ptr(nuevo.get(), static_cast<int>(sizeof(T)), 1);
        Crece(1, -1);
        Ranuras()[n_ - 1] = nuevo.release();
        return Ranuras()[n_ - 1];
    }

    // Error 7 for an index outside the vector, 8 for an empty slot.
    T& operator[](int i) { return *Item(i, 7, 8); }
    const T& operator[](int i) const { return *Item(i, 7, 8); }
    // The same with errors 9 and 10.
    T* Elem(int i) { return Item(i, 9, 10); }
    const T* Elem(int i) const { return Item(i, 9, 10); }

    bool Existe(int i) const { return i >= 0 && i < n_ && (Es_Bloque() || Ranuras()[i]); }

    // Removes the item at an index, the items after it moving down; the item is deleted only when
    // asked and owned. A block is first turned into pointer storage, and the removed item, which the
    // caller cannot hold once the block is gone, is then always deleted. An index outside does nothing.
    void Elimina_Pos(int i, bool borra = false) {
        if (i < 0 || i >= n_) return;
        if (Es_Bloque()) {
            Desagrupa();
            borra = true;
        }
        T** r = Ranuras();
        T* p = r[i];
        std::memmove(static_cast<void*>(r + i), r + i + 1, static_cast<size_t>(n_ - 1 - i) * sizeof(T*));
        r[--n_] = nullptr;
        if (borra && Es_Propietario()) delete p;
    }

    // Empties the slot at an index without moving the items after it (a block is first turned into
    // pointer storage); the item is deleted when owned. Trailing empty slots are then dropped.
    void Vacia_Pos(int i) {
        if (i < 0 || i >= n_) return;
        Desagrupa();
        T** r = Ranuras();
        if (Es_Propietario()) delete r[i];
        r[i] = nullptr;
        while (n_ > 0 && !r[n_ - 1]) --n_;
    }

    // Pointer storage with empty or spare slots is compacted: into a block when asked and when the
    // items fit one, otherwise into a slot array of the occupied count. A block is left alone.
    void Compacta(bool a_bloque) {
        if (Es_Bloque()) return;
        int ocupados = 0;
        for (int i = 0; i < n_; ++i)
            if (Ranuras()[i]) ++ocupados;
        if (ocupados >= capacidad_) return;
        if (a_bloque && Cabe_En_Bloque(ocupados)) {
            // The old storage is detached and released afterwards; owned items are moved into the
            // block, items of others copied. On a failure the old storage comes back.
            VectorQ viejo(false, Es_Propietario());
            Intercambia(viejo);
            try {
                Reserva(ocupados, true);
                T** r = viejo.Ranuras();
                bool mover = viejo.Es_Propietario();
                for (int i = 0; i < viejo.n_; ++i) {
                    if (!r[i]) continue;
                    T* destino = Bloque() + n_;
                    if (mover)
                        ::new (static_cast<void*>(destino)) T(std::move(*r[i]));
                    else
                        ::new (static_cast<void*>(destino)) T(*r[i]);
                    ++n_;
                }
            } catch (...) {
                Vacia();
                Intercambia(viejo);
                throw;
            }
            return;
        }
        T** nuevo = vectores_det::Ranuras_Nuevas<T>(ocupados);
        int k = 0;
        for (int i = 0; i < n_; ++i)
            if (Ranuras()[i]) nuevo[k++] = Ranuras()[i];
        std::free(datos_);
        datos_ = nuevo;
        capacidad_ = ocupados;
        n_ = ocupados;
    }

    // Turns block storage into pointer storage: each item moves into its own allocation, then the
    // block is released. The items are then owned by the vector. On a failed allocation the items
    // already moved go back to the block and error 15 is thrown.
    void Desagrupa() {
        if (!Es_Bloque()) return;
        T* b = Bloque();
        T** r = vectores_det::Ranuras_Nuevas<T>(capacidad_);
        int i = 0;
        auto deshaz = [&]() {
            for (int k = 0; k < i; ++k) {
                std::destroy_at(b + k);
                ::new (static_cast<void*>(b + k)) T(std::move(*r[k]));
                delete r[k];
            }
            std::free(r);
        };
        try {
            for (; i < n_; ++i) {
                r[i] = new (std::nothrow) T(std::move(b[i]));
                if (!r[i]) break;
            }
        } catch (...) {
            deshaz();
            throw;
        }
        if (i < n_) {
            deshaz();
            Verifica_Ptr(nullptr, static_cast<int>(sizeof(T)), 1);
        }
        Destruye_Bloque(b, n_, capacidad_);
        datos_ = r;
        flags_ = static_cast<uint8_t>(flags_ & ~(VQ_BLOQUE | VQ_NO_PROPIETARIO));
    }

    // Quick sort of the items primero to ultimo (kept inside the vector) with a comparison function.
    // A block is sorted in place. Not stable.
    void Ordena(int primero, int ultimo, FuncionCompara cmp, void* param = nullptr) {
        if (!cmp) return;
        if (primero < 0) primero = 0;
        if (ultimo > n_ - 1) ultimo = n_ - 1;
        if (Es_Bloque()) {
            T* b = Bloque();
            auto compara = [&](int x, int y) { return cmp(b + x, b + y, param); };
            auto intercambia = [&](int x, int y) {
                using std::swap;
                swap(b[x], b[y]);
            };
            vectores_det::Ordena_Rapido(primero, ultimo, compara, intercambia);
        } else {
            T** r = Ranuras();
            auto compara = [&](int x, int y) { return cmp(r[x], r[y], param); };
            auto intercambia = [&](int x, int y) { std::swap(r[x], r[y]); };
            vectores_det::Ordena_Rapido(primero, ultimo, compara, intercambia);
        }
    }

    void Intercambia(VectorQ& o) {
        std::swap(n_, o.n_);
        std::swap(capacidad_, o.capacidad_);
        std::swap(flags_, o.flags_);
        std::swap(datos_, o.datos_);
    }

    [[noreturn]] void Error_Indice(int codigo, int indice) const {
        Error_Vectores_DG_x(codigo, "q", n_, indice, capacidad_, -1);
    }

  private:
    T* Bloque() const { return static_cast<T*>(datos_); }
    T** Ranuras() const { return static_cast<T**>(datos_); }

    T* Item(int i, int error_fuera, int error_vacio) const {
        if (i < 0 || i >= n_) Error_Indice(error_fuera, i);
        if (Es_Bloque()) return Bloque() + i;
        T* p = Ranuras()[i];
        if (!p) Error_Indice(error_vacio, i);
        return p;
    }

    void Crece(int64_t n, int incremento) {
        Desagrupa();
        if (n <= 0) return;
        int64_t nuevo = n_ + n;
        if (capacidad_ < nuevo) Amplia_Ranuras(nuevo + (incremento < 0 ? 1000 : incremento) + 2);
        n_ = static_cast<int>(nuevo);
    }

    void Amplia_Ranuras(int64_t cap) {
        datos_ = vectores_det::Ranuras_Amplia<T>(Ranuras(), capacidad_, cap);
        capacidad_ = static_cast<int>(cap);
    }

    // A block of room n holding the current items, moved in order; the old block is released.
    void Amplia_Bloque(int n) {
        T* b = nullptr;
        try {
            b = std::allocator<T>().allocate(static_cast<size_t>(n));
        } catch (const std::bad_alloc&) {
        }
        Verifica_Ptr(b, static_cast<int>(sizeof(T)), n);
        T* viejo = Bloque();
        for (int i = 0; i < n_; ++i) ::new (static_cast<void*>(b + i)) T(std::move(viejo[i]));
        Destruye_Bloque(viejo, n_, capacidad_);
        datos_ = b;
        capacidad_ = n;
    }

    static void Destruye_Bloque(T* b, int n, int cap) {
        if (!b) return;
        std::destroy_n(b, n);
        std::allocator<T>().deallocate(b, static_cast<size_t>(cap));
    }

    int32_t n_ = 0;
    int32_t capacidad_ = 0;
    void* datos_ = nullptr;
    uint8_t flags_;
};
