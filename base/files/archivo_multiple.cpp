/*
 * Serves the members packed inside a container file as if they were files of their own. Open reads
 * and sorts a container's index, Calcula_Offsets turns a member name into the place of its data,
 * and OpenCachedFile hands out a duplicate of the cached container's handle confined to that
 * region. Open containers sit in one cache under one lock, and duplicados_ counts the members
 * being read from a container so that it is not replaced meanwhile. A successful OpenCachedFile
 * needs a matching CloseDuplicate.
 */
#include "base/files/archivo_multiple.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "base/files/fichero_kvx_base.h"
#include "base/files/zip_kvx.h"
#include "base/threads/critical_section.h"
#include "platform/files.h"
#include "platform/threads.h"

namespace {

// The opened-container cache. Loader threads open members too, so every use is under the lock;
// the lock is constant-initialised and serves whether or not the cache exists.
TCriticalSectionKVX g_cs_multiple;
// Null until Crea_Hook_Contenedores runs and again after Libera_Hook_Contenedores; callers take
// null as having no cache, not as a failed open. Containers are handed over to it on insertion.
VectorP<TArchivoMultipleRead>* g_abiertos = nullptr;
TArchivoMultipleReadR* g_hook_multiple = nullptr;

// Entry count, name, offset and size take at least this many bytes of the index.
constexpr int64_t kMinEntradaIndice = 2 + 1 + 8 + 8;

std::string Ruta_De(const char* nombre) {
    return plat::Ruta_Sistema(Nombre_Sistema(DString(nombre)).c_str());
}

bool Extension_Es(const char* nombre, const char* ext) {
    return TStringNomFitx(nombre).es_extension(ext);
}

uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
int64_t I64(const unsigned char* p) {
    return static_cast<int64_t>(uint64_t(U32(p)) | uint64_t(U32(p + 4)) << 32);
}

// Reads a region of the container file in large blocks: the index holds many small fields, and
// the system-call back-end would make a call for each.
class TLectorBloques {
  public:
    TLectorBloques(TFicheroKVX& f, int64_t pos) : f_(f), pos_(pos), tam_(f.FileSize64()) {}
    int64_t Restan() const { return tam_ - pos_; }
    // Delivers all n bytes or, when fewer are left, returns false without moving. A null destino
    // skips the bytes. With 4 bytes left in the block, a read of 10 copies 4, loads the next block
    // and copies the other 6.
    bool Lee(void* destino, int64_t n) {
        if (n < 0 || n > Restan()) return false;
        char* d = static_cast<char*>(destino);
        while (n > 0) {
            if (ini_ >= fin_) {
                int64_t m = std::min<int64_t>(kBloque, Restan());
                if (!f_.LeeBytesPos(pos_, buf_.get(), static_cast<int>(m))) return false;
                ini_ = 0;
                fin_ = static_cast<int>(m);
            }
            int k = static_cast<int>(std::min<int64_t>(n, fin_ - ini_));
            if (d) std::memcpy(d, buf_.get() + ini_, static_cast<size_t>(k));
            if (d) d += k;
            ini_ += k;
            pos_ += k;
            n -= k;
        }
        return true;
    }
    bool U32(uint32_t& v) {
        unsigned char b[4];
        if (!Lee(b, 4)) return false;
        v = ::U32(b);
        return true;
    }
    bool I64(int64_t& v) {
        unsigned char b[8];
        if (!Lee(b, 8)) return false;
        v = ::I64(b);
        return true;
    }

  private:
    static constexpr int kBloque = 65536;
    TFicheroKVX& f_;
    int64_t pos_;
    int64_t tam_;
    std::unique_ptr<char[]> buf_{new char[kBloque]};
    int ini_ = 0, fin_ = 0;
};

// Index and searches both go through this key, which makes the lookup ignore case.
DString Clave(const char* nombre) {
    DString k(nombre);
    k.A_Mayusculas();
    return k;
}

// Appends to what the caller already has, hence the leading space in its messages; Pon_Error
// replaces the text.
void Anyade_Error(DString* error, const char* texto) {
    if (error) *error << texto;
}
void Pon_Error(DString* error, const char* texto) {
    if (error) *error = texto;
}

}  // namespace

// ---- one container ----------------------------------------------------------------------------------

TArchivoMultipleRead::~TArchivoMultipleRead() {
    fichero_.CierraEx(true, nullptr);
}

// Reads the index through f without keeping f, so it serves the container's own handle and a
// borrowed one alike. Each failure leaves entradas_ empty.
bool TArchivoMultipleRead::Open(TFicheroKVX& f, DString* error) {
    entradas_.Vacia();
    const int64_t tam = f.FileSize64();
    unsigned char cab[LONG_MAGIC_ARCHIVO_MULTIPLE + 4 + 8];
    if (tam < static_cast<int64_t>(sizeof(cab)) || !f.LeeBytesPos(0, cab, sizeof(cab))) {
        Anyade_Error(error, " Not a multiple file");
        return false;
    }
    // The last byte of the field becomes the terminator strcmp needs, whatever the file holds
    // there.
    cab[LONG_MAGIC_ARCHIVO_MULTIPLE - 1] = 0;
    if (std::strcmp(reinterpret_cast<const char*>(cab), MAGIC_ARCHIVO_MULTIPLE) != 0) {
        Anyade_Error(error, " Not a multiple file");
        return false;
    }
    version_ = U32(cab + LONG_MAGIC_ARCHIVO_MULTIPLE);
    index_offset_ = I64(cab + LONG_MAGIC_ARCHIVO_MULTIPLE + 4);
    if (version_ != VERSION_ARCHIVO_MULTIPLE) {
        Anyade_Error(error, " Wrong version of multiple file");
        return false;
    }
    if (index_offset_ < 10 || index_offset_ > tam - 8) {
        Anyade_Error(error, " Wrong index offset in multiple file");
        return false;
    }
    TLectorBloques r(f, index_offset_);
    uint32_t marca = 0, n = 0;
    if (!r.U32(marca) || marca != MARCA_INDICE_ARCHIVO_MULTIPLE || !r.U32(n)) {
        Anyade_Error(error, " Wrong index marker in multiple file");
        return false;
    }
    // The count is checked against what the file holds before anything is reserved for it.
    if (static_cast<int64_t>(n) > r.Restan() / kMinEntradaIndice) {
        Anyade_Error(error, " Wrong entry count in multiple file");
        return false;
    }
    // At 19 bytes or more for an entry, 190 bytes left in the file allow a count of 10 at most, so
    // a damaged count cannot ask for a huge reservation.
    entradas_.Reserva(static_cast<int>(n));
    for (uint32_t i = 0; i < n; ++i) {
        unsigned char lb[2];
        if (!r.Lee(lb, 2)) break;
        int largo = lb[0] | lb[1] << 8;
        // Name, one skipped byte, then offset and size of 8 bytes each must still fit. Breaking
        // off leaves fewer entries than n, which the check after the loop reports.
        if (largo + 1 + 16 > r.Restan()) break;
        std::string nombre(static_cast<size_t>(largo), '\0');
        auto e = std::make_unique<TEntrada>();
        if (!r.Lee(nombre.data(), largo) || !r.Lee(nullptr, 1) || !r.I64(e->offset) || !r.I64(e->tamano))
            break;
        // A member must lie inside the file: its header and data both.
        if (e->offset < 0 || e->tamano < 0 || e->offset > tam - CABECERA_MIEMBRO_MULTIPLE ||
            e->tamano > tam - CABECERA_MIEMBRO_MULTIPLE - e->offset) {
            // One bad member refuses the whole container. The test subtracts from the file size
            // because the sum of a damaged offset and size could overflow.
            entradas_.Vacia();
            Anyade_Error(error, " Member outside the multiple file");
            return false;
        }
        e->nombre_may = Clave(nombre.c_str());
        entradas_.Inserta(e.release());
    }
    if (entradas_.Num_Elem() != static_cast<int>(n)) {
        entradas_.Vacia();
        Anyade_Error(error, " Index of multiple file cut short");
        return false;
    }
    // Calcula_Offsets searches with Busca, so the index is put in order once the last entry is in.
    entradas_.Ordena();
    return true;
}

bool TArchivoMultipleRead::OpenMainCacheFile(const char* contenedor, DString* error) {
    fichero_.CierraEx(true, nullptr);
    // Compiled skins are read through C streams, the other kinds with system calls.
    int flags = ABRE_LECTURA | ABRE_BINARIO;
    if (!Extension_Es(contenedor, "cskin")) flags |= ABRE_SISTEMA;
    if (!fichero_.Abre(contenedor, flags, error)) return false;
    if (!Open(fichero_, error)) {
        fichero_.CierraEx(true, nullptr);
        return false;
    }
    nom_cache_.Set_nom_total(contenedor);
    ruta_ = Ruta_De(contenedor);
    // These values are the snapshot that Cambiado compares with the file on disk.
    plat::TAtributos a;
    if (plat::Atributos(ruta_.c_str(), a)) {
        tamano_fichero_ = a.tamano;
        identidad_ = a.identidad;
        modificado_ = a.modificado;
        modificado_ns_ = a.modificado_ns;
    }
    return true;
}

bool TArchivoMultipleRead::Cambiado() const {
    plat::TAtributos a;
    if (!plat::Atributos(ruta_.c_str(), a)) return true;
    return a.tamano != tamano_fichero_ || a.identidad != identidad_ || a.modificado != modificado_ ||
           a.modificado_ns != modificado_ns_;
}

// Finds a member in the index and gives the place of its data, past the header and the stored
// name. With f, the header is compared with the index and the name must match byte for byte, case
// included; with null, the index alone answers and nothing is read. Offset and size are written on
// success only.
bool TArchivoMultipleRead::Calcula_Offsets(TFicheroKVX* f, const char* miembro, int64_t& offset,
                                           int64_t& tamano, DString* error) {
    TEntrada clave;
    clave.nombre_may = Clave(miembro);
    int i = entradas_.Busca(clave);
    if (i < 0) {
        Pon_Error(error, "File Not found in MultipleFile");
        return false;
    }
    const TEntrada& e = entradas_[i];
    const int64_t largo = static_cast<int64_t>(std::strlen(miembro));
    if (f) {
        unsigned char cab[CABECERA_MIEMBRO_MULTIPLE];
        if (!f->LeeBytesPos(e.offset, cab, sizeof(cab)) || I64(cab) != e.tamano) {
            Pon_Error(error, "File size error 1 in MultipleFile");
            return false;
        }
        if (U32(cab + 8) != static_cast<uint64_t>(largo) ||
            e.tamano > f->FileSize64() - e.offset - CABECERA_MIEMBRO_MULTIPLE - largo) {
            Pon_Error(error, "File size error 2 in MultipleFile");
            return false;
        }
        std::string guardado(static_cast<size_t>(largo), '\0');
        // Goes on from where the header read ended, so nothing may move f in between.
        if (!f->LeeBytes(guardado.data(), static_cast<int>(largo)) ||
            std::memcmp(guardado.data(), miembro, guardado.size()) != 0) {
            Pon_Error(error, "File name error in MultipleFile");
            return false;
        }
    }
    offset = e.offset + CABECERA_MIEMBRO_MULTIPLE + largo;
    tamano = e.tamano;
    return true;
}

bool TArchivoMultipleRead::CloseFile2() {
    // Members being read share this handle, so it stays open while there are any.
    if (duplicados_ > 0) return false;
    fichero_.CierraEx(true, nullptr);
    return true;
}

// ---- the opened-container cache ---------------------------------------------------------------------

TArchivoMultipleRead* TArchivoMultipleRead::Busca_En_Cache(const char* contenedor) {
    // The caller holds g_cs_multiple. Containers are compared by system path, not by the name as
    // given.
    if (!g_abiertos) return nullptr;
    std::string ruta = Ruta_De(contenedor);
    for (int i = 0; i < g_abiertos->Num_Elem(); ++i) {
        TArchivoMultipleRead* c = g_abiertos->Elem(i);
        if (c->ruta_ == ruta) return c;
    }
    return nullptr;
}

// Called with the lock held. The pointer returned belongs to the cache, and an entry that serves
// no member may be closed by a later call. Null means either no cache or a container that failed
// to open.
TArchivoMultipleRead* TArchivoMultipleRead::Busca_o_Anyade(const char* contenedor, DString* error) {
    if (!g_abiertos) return nullptr;
    if (TArchivoMultipleRead* c = Busca_En_Cache(contenedor)) {
        // A container rewritten since it was opened (a skin packed again while the program runs)
        // holds another index: it is opened anew once no member of the old one is being read.
        if (c->duplicados_ > 0 || !c->Cambiado()) return c;
        for (int i = 0; i < g_abiertos->Num_Elem(); ++i)
            if (g_abiertos->Elem(i) == c) {
                g_abiertos->Elimina(i);
                break;
            }
    }
    // Room for the new one: containers that serve nobody are closed.
    if (g_abiertos->Num_Elem() >= 2) {
        // Runs backwards because a removal changes the indexes after i. Containers in use stay, so
        // the cache can hold more than two.
        for (int i = g_abiertos->Num_Elem() - 1; i >= 0; --i)
            if (g_abiertos->Elem(i)->duplicados_ == 0) g_abiertos->Elimina(i);
    }
    // Owned here until inserted, so a failed open frees it and leaves no half-open entry in the
    // cache.
    auto nuevo = std::make_unique<TArchivoMultipleRead>();
    if (!nuevo->OpenMainCacheFile(contenedor, error)) return nullptr;
    TArchivoMultipleRead* r = nuevo.get();
    g_abiertos->Inserta(nuevo.release());
    return r;
}

void TArchivoMultipleRead::Vacia_Cache() {
    TCriticalSectionKVXEntra entra(g_cs_multiple);
    // Entries go whatever their duplicados_, so no member may still be in use.
    if (g_abiertos) g_abiertos->Vacia();
}

// ---- the container hook -----------------------------------------------------------------------------

bool TArchivoMultipleRead::Smell(const char* nombre) {
    if (!nombre || Es_Archivo_Zip(nombre)) return false;
    // These two are taken by extension alone; the two below must also exist on disk.
    if (Extension_Es(nombre, "btrk") || Extension_Es(nombre, "bwpt")) return true;
    if (Extension_Es(nombre, "hmap") || Extension_Es(nombre, "cskin"))
        return plat::Existe(Nombre_Sistema(DString(nombre)).c_str());
    return false;
}

// Works without the cache or its lock: the index is read from f itself, and the temporary's own
// file is never opened.
bool TArchivoMultipleRead::Lee_Posiciones(TFicheroKVX* f, const char*, const char* miembro, int64_t& offset,
                                          int64_t& tamano, DString* error) {
    if (!f) return false;
    TArchivoMultipleRead temporal;
    if (!f->Posicionate64(0) || !temporal.Open(*f, error)) return false;
    return temporal.Calcula_Offsets(f, miembro, offset, tamano, error);
}

// Opens a member of the cached container into f. False with fatal unset leaves the file layer to
// open the container by itself; fatal set means that the container or the member could not be
// opened.
bool TArchivoMultipleRead::OpenCachedFile(const char* contenedor, const char* miembro, TFicheroKVX* f,
                                          bool& fatal, DString* error) {
    fatal = false;
    if (!Extension_Es(contenedor, "cskin") && !Extension_Es(contenedor, "btrk") &&
        !Extension_Es(contenedor, "bwpt")) {
        Anyade_Error(error, " Wrong extension for multiple file");
        return false;
    }
    TCriticalSectionKVXEntra entra(g_cs_multiple);
    if (!g_abiertos) return false;  // no cache: the file layer opens the container itself
    TArchivoMultipleRead* c = Busca_o_Anyade(contenedor, error);
    if (!c) {
        Anyade_Error(error, " Error adding file to openedMultipleFiles");
        fatal = true;
        return false;
    }
    // Served members share one handle and one position: a reader on another thread gets a
    // handle of its own from the file layer instead.
    const uint64_t hilo = plat::Hilo_IdActual();
    if (c->duplicados_ > 0 && c->hilo_ != hilo) return false;
    const int64_t pos = c->fichero_.PosActual64(), guardada = c->pos_guardada_;
    // A member that fails to open leaves the members being read where they were.
    auto deshaz = [&] {
        c->fichero_.Posicionate64(pos);
        c->pos_guardada_ = guardada;
        fatal = true;
        return false;
    };
    // If a member at 5000 is being read when another opens, 5000 is kept and CloseDuplicate goes
    // back to it. Zero means that there is nothing to restore.
    c->pos_guardada_ = c->duplicados_ > 0 ? pos : 0;
    int64_t offset = 0, tamano = 0;
    if (!c->Calcula_Offsets(&c->fichero_, miembro, offset, tamano, error)) return deshaz();
    if (!f->CreateDuplicate(c->fichero_, c->nom_cache_.nom_total())) {
        Pon_Error(error, "Error in MultipleFile,CreateDuplicate");
        return deshaz();
    }
    f->SetOffsets(offset, tamano);
    // Counted after everything that can fail, so deshaz has no count to take back.
    ++c->duplicados_;
    c->hilo_ = hilo;
    return true;
}

// Expects one call for each member OpenCachedFile served. The name still leads to the right entry
// because Busca_o_Anyade does not replace a container in use. At zero the container stays open for
// the next request.
void TArchivoMultipleRead::CloseDuplicate(const char* contenedor) {
    TCriticalSectionKVXEntra entra(g_cs_multiple);
    TArchivoMultipleRead* c = Busca_En_Cache(contenedor);
    if (!c || c->duplicados_ <= 0) return;
    --c->duplicados_;
    // The outer member reads on from where it was when the inner one opened.
    if (c->duplicados_ > 0 && c->pos_guardada_ > 0) {
        c->fichero_.Posicionate64(c->pos_guardada_);
        c->pos_guardada_ = 0;
    }
}

// Asks the index alone: the null file keeps the shared handle where its readers left it, so no
// thread check is needed.
bool TArchivoMultipleRead::Verifica_Existencia_Archivo_2(const char* nombre) {
    TStringNomFitx n(nombre);
    DString contenedor = n.MainFile();
    if (contenedor.IsEmpty() || Es_Archivo_Zip(contenedor.c_str())) return false;
    TCriticalSectionKVXEntra entra(g_cs_multiple);
    TArchivoMultipleRead* c = Busca_o_Anyade(contenedor.c_str(), nullptr);
    if (c) {
        int64_t offset = 0, tamano = 0;
        return c->Calcula_Offsets(nullptr, n.SubFile(), offset, tamano, nullptr);
    }
    if (g_abiertos) return false;
    // Without a cache the container is read for this question only.
    TArchivoMultipleRead temporal;
    if (!temporal.OpenMainCacheFile(contenedor.c_str(), nullptr)) return false;
    int64_t offset = 0, tamano = 0;
    return temporal.Calcula_Offsets(nullptr, n.SubFile(), offset, tamano, nullptr);
}

// Appends to lista without emptying it. The names come from the member headers, read through f,
// because the index keeps them in upper case. A member whose header or name cannot be read is left
// out and the result is still true.
bool TArchivoMultipleRead::GetFileList(TFicheroKVX* f, const char* contenedor,
                                       Vector<TStringNomFitx>& lista) {
    if (!f || !contenedor) return false;
    TCriticalSectionKVXEntra entra(g_cs_multiple);
    TArchivoMultipleRead temporal;
    TArchivoMultipleRead* c = Busca_o_Anyade(contenedor, nullptr);
    if (!c) {
        if (g_abiertos || !temporal.Open(*f, nullptr)) return false;
        c = &temporal;
    }
    const int64_t tam = f->FileSize64();
    for (int i = 0; i < c->entradas_.Num_Elem(); ++i) {
        const TEntrada& e = c->entradas_[i];
        unsigned char cab[CABECERA_MIEMBRO_MULTIPLE];
        if (!f->LeeBytesPos(e.offset, cab, sizeof(cab))) continue;
        int64_t largo = U32(cab + 8);
        // Checked before the string is sized by a length read from the file.
        if (largo > tam - e.offset - CABECERA_MIEMBRO_MULTIPLE) continue;
        std::string nombre(static_cast<size_t>(largo), '\0');
        if (!f->LeeBytes(nombre.data(), static_cast<int>(largo))) continue;
        TStringNomFitx n(nombre.c_str());
        n.Set_Path(contenedor);
        lista.Anyade(n);
    }
    return true;
}

// ---- the installed hook -----------------------------------------------------------------------------

TArchivoMultipleReadR::TArchivoMultipleReadR() {
    TFicheroKVX::SetContainerHook(this);
}

TArchivoMultipleReadR::~TArchivoMultipleReadR() {
    // A hook installed later by other code stays in place.
    if (TFicheroKVX::GetContainerHook() == this) TFicheroKVX::SetContainerHook(nullptr);
}

void Crea_Hook_Contenedores() {
    TCriticalSectionKVXEntra entra(g_cs_multiple);
    if (!g_abiertos) g_abiertos = new VectorP<TArchivoMultipleRead>(3, 3, true);
    if (!g_hook_multiple) g_hook_multiple = new TArchivoMultipleReadR;
}

// The hook is removed before the cache it leads to is deleted. Setting both pointers to null lets
// this be repeated and lets Crea_Hook_Contenedores build them again.
void Libera_Hook_Contenedores() {
    TCriticalSectionKVXEntra entra(g_cs_multiple);
    delete g_hook_multiple;
    g_hook_multiple = nullptr;
    delete g_abiertos;
    g_abiertos = nullptr;
}
