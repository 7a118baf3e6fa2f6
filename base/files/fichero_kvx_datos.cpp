/*
 * Serves reads and writes from one block of memory. posicion_ marks the read point and longitud_
 * the end of the data; a write grows the block through ActuLenMax, which refuses a block the
 * object does not own. Characters pushed back in pila_ lie before posicion_, so the position, end
 * and buffer tests take them into account, and a seek drops them. A pointer into the block is lost
 * when a write makes it grow.
 */
#include "base/files/fichero_kvx_datos.h"

#include <cstring>
#include <new>

TFicheroKVXdatos::TFicheroKVXdatos(int flags, int incremento) {
    flags_ = flags;
    datos_ = new char[1000];
    capacidad_ = 1000;
    propietario_ = true;
    incremento_ = incremento > 0 ? incremento : 0;
}

TFicheroKVXdatos::TFicheroKVXdatos(int flags, const void* datos, int longitud) {
    flags_ = flags;
    datos_ = static_cast<char*>(const_cast<void*>(datos));
    longitud_ = datos && longitud > 0 ? longitud : 0;
}

TFicheroKVXdatos::~TFicheroKVXdatos() {
    Libera();
}

void TFicheroKVXdatos::Libera() {
    if (propietario_) delete[] datos_;
    datos_ = nullptr;
    propietario_ = false;
}

void TFicheroKVXdatos::Set_Datos_Lectura(const void* datos, int longitud, bool propietario) {
    Libera();
    datos_ = static_cast<char*>(const_cast<void*>(datos));
    longitud_ = datos && longitud > 0 ? longitud : 0;
    capacidad_ = 0;
    posicion_ = 0;
    propietario_ = propietario;
    pila_.clear();
}

char* TFicheroKVXdatos::Cierra_Retornando_Ptr(int& longitud) {
    char* p = datos_;
    longitud = longitud_;
    datos_ = nullptr;
    propietario_ = false;
    capacidad_ = longitud_ = posicion_ = 0;
    pila_.clear();
    return p;
}

char* TFicheroKVXdatos::Vacia_Retornando_Ptr(int& longitud) {
    longitud = longitud_;
    Vacia();
    return datos_;
}

void TFicheroKVXdatos::Vacia() {
    longitud_ = posicion_ = 0;
    pila_.clear();
}

void TFicheroKVXdatos::Rebobina() {
    posicion_ = 0;
    pila_.clear();
}

// Growth leaves room to spare: with incremento_ 0, a need of 1001 gives (1001 + 0 + 1000) / 4 * 4
// = 2000. The old block is freed after the copy, so a failed reservation leaves the data as it
// was. That failure throws a DString, a block not owned a const char*.
void TFicheroKVXdatos::ActuLenMax(int64_t necesario) {
    if (necesario <= capacidad_) return;
    if (!propietario_) throw "Error, en TFicheroKVXdatos::ActuLenMax";
    int64_t cap = (necesario + incremento_ + 1000) / 4 * 4;
    int tr = 1;
    char* nuevo = nullptr;
    if (cap <= 0x7FFFFFF0) nuevo = new (std::nothrow) char[static_cast<size_t>(cap)];
    if (!nuevo) {
        DString e("Error in TFicheroKVXdatos::ActuLenMax tr=");
        e << tr << " siz= " << cap << " nuevo= " << static_cast<int64_t>(0) << " tamany= " << longitud_;
        throw e;
    }
    if (longitud_ > 0) std::memcpy(nuevo, datos_, static_cast<size_t>(longitud_));
    delete[] datos_;
    datos_ = nuevo;
    capacidad_ = static_cast<int32_t>(cap);
}

char TFicheroKVXdatos::fgetc_dir() {
    if (posicion_ < longitud_) return datos_[posicion_++];
    return 0;
}

// False while characters are pushed back: they come before these bytes, and Lee_Caracter hands
// them out first.
bool TFicheroKVXdatos::Tramo(const char*& datos, int64_t& n) {
    if (!pila_.empty() || posicion_ >= longitud_) return false;
    datos = datos_ + posicion_;
    n = longitud_ - posicion_;
    return true;
}

bool TFicheroKVXdatos::Posicionate(int pos) {
    return Posicionate64(pos);
}

bool TFicheroKVXdatos::Posicionate64(int64_t pos) {
    pila_.clear();
    if (pos >= 0 && pos <= longitud_) posicion_ = static_cast<int32_t>(pos);
    return true;
}

// With posicion_ 10 and two characters pushed back, the position is 8.
int64_t TFicheroKVXdatos::PosActual64() {
    return posicion_ - static_cast<int64_t>(pila_.size());
}

int TFicheroKVXdatos::PosActual() {
    return static_cast<int>(PosActual64());
}

bool TFicheroKVXdatos::eof() {
    return pila_.empty() && posicion_ >= longitud_;
}

bool TFicheroKVXdatos::LeeTokenBin(void* buffer, int n, TMonitorProc*, int) {
    if (n <= 0) return n == 0;
    // All or nothing: a short read clears the buffer and leaves posicion_ where it was.
    if (n > longitud_ - posicion_) {
        std::memset(buffer, 0, static_cast<size_t>(n));
        return false;
    }
    std::memcpy(buffer, datos_ + posicion_, static_cast<size_t>(n));
    posicion_ += n;
    return true;
}

bool TFicheroKVXdatos::PonTokenBin(const void* datos, int n, TMonitorProc*, int) {
    if (n <= 0) return n == 0;
    // Added in 64 bits, since posicion_ + n could overflow an int.
    int64_t fin = static_cast<int64_t>(posicion_) + n;
    if (fin > 0x7FFFFFF0) {
        DString e("Error in TFicheroKVXdatos::ActuLenMax tr=1 siz= ");
        e << fin << " nuevo= 0 tamany= " << longitud_;
        throw e;
    }
    ActuLenMax(fin);
    std::memcpy(datos_ + posicion_, datos, static_cast<size_t>(n));
    posicion_ = static_cast<int32_t>(fin);
    if (posicion_ > longitud_) longitud_ = posicion_;
    return true;
}
