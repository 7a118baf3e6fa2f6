/*
 * Stores elements as records packed into compressed blocks: a header, then blocks with their sizes
 * and record counts, then an end marker. The reader is opened, reads the header and then gives one
 * record per call, loading the next block when the current one is used up; false with an empty
 * error means the end marker was reached. The writer takes the header first, gathers records in
 * memory until a block is full and needs Cierra to write the last block and the marker. Both sides
 * apply the same size limits and must keep the same field order.
 */
#include "elements/binario/binario_elementos.h"

#include <cstring>
#include <memory>

#include "base/files/zip_utils.h"
#include "elements/model/elemento_gps.h"

namespace {

// The most bytes a block may inflate to: what the largest stored block can hold at zlib's best
// ratio is far more than any writer makes, so a larger claim is damage.
constexpr uint32_t kMaxTamanoBloque = 16u << 20;

}  // namespace

// Passes the name on to the writer that owns the list; without a writer it is dropped.
void TFicheroStreamElementoGPS_BFP::Anota_Fichero(const char* nombre) {
    if (escritor) escritor->Anota_Fichero(nombre);
}

// ---- reading ------------------------------------------------------------------------------------

TLectorBinarioElementos::~TLectorBinarioElementos() {
    Libera_Bloque();
    fichero_.Cierra();
}

// The stream goes before the buffer it was made over. Pointers are set to null, so calling this
// again does no harm.
void TLectorBinarioElementos::Libera_Bloque() {
    delete stream_bloque_;
    stream_bloque_ = nullptr;
    delete[] bloque_;
    bloque_ = nullptr;
    registros_quedan = 0;
}

// Tries the path as a container holding the elements member first, then as a bare file. The error
// is composed only when both fail and names the path the caller gave.
bool TLectorBinarioElementos::Abre(const TStringNomFitx& fichero, DString& error) {
    nombre = fichero;
    DString miembro(fichero.nom_total());
    miembro << "/" << kMiembroBinarioElementos;
    if (fichero_.Abre(miembro.c_str(), ABRE_LECTURA | ABRE_BINARIO)) return true;
    if (fichero_.Abre(fichero.nom_total(), ABRE_LECTURA | ABRE_BINARIO)) return true;
    TFicheroKVX::ComposeStringError(&error, false, fichero.nom_total(), nullptr);
    return false;
}

int64_t TLectorBinarioElementos::Tamano_Fichero() {
    return fichero_.FileSize64();
}

// Reads the fields in the order Escribe_Cabecera writes them. The count is only handed to the
// caller: reading ends at the end marker, not when the count is reached.
bool TLectorBinarioElementos::Lee_Cabecera(TElementoGPS*, DString& error, uint32_t& cuenta) {
    DString magic;
    fichero_ >> magic;
    if (fichero_.Error_Lectura() || std::strcmp(magic.c_str(), kMagicBinarioElementos) != 0) {
        error = "QuorvGPS Binary file: File is corrupted";
        return false;
    }
    fichero_ >> version;
    if (fichero_.Error_Lectura()) {
        error = "QuorvGPS Binary file: File is corrupted";
        return false;
    }
    // Older versions pass and are handed to the record readers; a newer one is refused because its
    // layout is unknown here.
    if (version > kVersionBinarioElementos) {
        error = "QuorvGPS Binary file: version error.";
        return false;
    }
    float reservado = 0;
    // Four reserved values, read only to move past them.
    for (int i = 0; i < 4; ++i) fichero_ >> reservado;
    uint32_t tipo_contenido = 0;
    fichero_ >> cuenta >> tipo_contenido >> limite_bloque;
    if (fichero_.Error_Lectura()) {
        error = "QuorvGPS Binary file: File is corrupted";
        return false;
    }
    registros_quedan = 0;
    return true;
}

// Returns 1 for a block, 0 for the end marker and -1 for damage or a read error. Only with 1 does
// datos point to a buffer, which the caller must free with delete[].
int TLectorBinarioElementos::Lee_Bloque(char*& datos, int& tamano, int& registros) {
    datos = nullptr;
    tamano = 0;
    registros = 0;
    uint32_t marca = 0;
    fichero_ >> marca;
    if (fichero_.Error_Lectura()) return -1;
    if (marca == kMarcaFinBinario) return 0;
    if (marca != kMarcaBloqueBinario) return -1;
    uint32_t flag = 0, reservado = 0, guardado = 0, tam = 0, n = 0;
    fichero_ >> flag >> reservado >> guardado >> tam >> n;
    if (fichero_.Error_Lectura()) return -1;
    // Checked before anything is allocated or cast to a signed type, so a damaged size can neither
    // ask for huge memory nor turn negative.
    if (guardado > kMaxBytesBloqueBinario || tam > kMaxTamanoBloque) return -1;
    // A record takes at least one byte: more records than bytes is damage.
    if (n > tam || static_cast<int64_t>(guardado) > fichero_.FileSize64() - fichero_.PosActual64()) return -1;
    std::unique_ptr<char[]> comprimido(new char[guardado > 0 ? guardado : 1]);
    if (guardado > 0 && !fichero_.LeeBytes(comprimido.get(), static_cast<int>(guardado))) return -1;
    std::unique_ptr<char[]> resultado(new char[static_cast<size_t>(tam) + 20]);
    // Goes in as the announced size and comes back as the size really inflated, which is compared
    // below.
    int32_t lon = static_cast<int32_t>(tam);
    if (!Desenzipa_MEM_MEM(comprimido.get(), static_cast<int32_t>(guardado), resultado.get(), lon)) return -1;
    // The block must hold exactly the bytes it announces.
    if (lon != static_cast<int32_t>(tam)) return -1;
    datos = resultado.release();
    tamano = lon;
    registros = static_cast<int>(n);
    return 1;
}

bool TLectorBinarioElementos::Siguiente_Bloque(DString& error) {
    // An open block still has records to give, so the loop is skipped and the call succeeds at
    // once.
    while (!stream_bloque_) {
        Libera_Bloque();
        char* datos = nullptr;
        int tam = 0, n = 0;
        const int r = Lee_Bloque(datos, tam, n);
        if (r < 0) {
            error = kErrorBloqueBinario;
            return false;
        }
        if (r == 0) {
            // The empty error is what tells a normal end of file from damage.
            error = "";
            return false;
        }
        // A block of no records is passed over.
        if (n == 0) {
            delete[] datos;
            continue;
        }
        bloque_ = datos;
        tamano_bloque = tam;
        registros_quedan = n;
        // Reads from bloque_, which therefore stays allocated until Libera_Bloque.
        stream_bloque_ = new TFicheroKVXdatos(ABRE_LECTURA | ABRE_BINARIO, bloque_, tam);
    }
    return true;
}

void TLectorBinarioElementos::Fin_Registro() {
    // A block of 3 records goes 3, 2, 1, 0 and is freed after the third, so the next call loads
    // another. Bytes left after the last record are ignored.
    if (--registros_quedan <= 0) Libera_Bloque();
}

// Wraps the open block in a new record stream for each call and runs the given reader on it. After
// a failure the block stays open wherever the reader stopped and the record is not counted off, so
// the caller cannot go on with the next record.
bool TLectorBinarioElementos::Lee_Registro(const FuncionRegistroBinario& lector, DString& error) {
    if (!Siguiente_Bloque(error)) return false;
    TFicheroStreamElementoGPS s(*stream_bloque_);
    s.tipo = kStreamBinario;
    s.version = static_cast<int>(version);
    s.nombre_fichero = nombre;
    s.datum = 0;
    const bool ok = lector(s);
    error = s.error;
    // A record running past its block is damage, whatever its reader made of it.
    if (!ok || stream_bloque_->Error_Lectura()) {
        if (error.IsEmpty()) error = kErrorBloqueBinario;
        return false;
    }
    Fin_Registro();
    return true;
}

bool TLectorBinarioElementos::Lee_Elemento(TElementoGPS& elemento, DString& error) {
    return Lee_Registro([&elemento](TFicheroStreamElementoGPS& s) { return elemento.LeeStream(s); }, error);
}

// ---- writing ------------------------------------------------------------------------------------

TEscritorBinarioElementos::TEscritorBinarioElementos(TFicheroKVX& f, uint32_t v, uint32_t limite)
    : version(v), limite_bloque(limite > 0 ? limite : 1), fichero(f) {}

// Writes nothing: records still pending are lost unless Cierra was called.
TEscritorBinarioElementos::~TEscritorBinarioElementos() = default;

void TEscritorBinarioElementos::Anota_Fichero(const char* nombre) {
    if (!nombre || !*nombre) return;
    const TStringNomFitx n(nombre);
    // Keeps each attached file once, however many records name it. Existe guards against empty
    // slots in the list.
    for (int i = 0; i < adjuntos.Num_Elem(); ++i)
        if (adjuntos.Existe(i) && adjuntos[i] == n) return;
    adjuntos.Inserta(new TStringNomFitx(n));
}

// The count goes out before any record, so the caller must know it beforehand.
bool TEscritorBinarioElementos::Escribe_Cabecera(uint32_t cuenta) {
    fichero << kMagicBinarioElementos << version;
    for (int i = 0; i < 4; ++i) fichero << 0.0f;
    fichero << cuenta << static_cast<uint32_t>(0) << limite_bloque;
    return !fichero.Error_Escritura();
}

bool TEscritorBinarioElementos::Escribe_Bloque(const char* datos, int n, int registros) {
    int32_t guardado = 0;
    std::unique_ptr<char[]> z(Enzipa_MEM_MEM(datos, n, guardado));
    // A block no reader would take is not written.
    if (!z || static_cast<uint32_t>(guardado) > kMaxBytesBloqueBinario ||
        static_cast<uint32_t>(n) > kMaxTamanoBloque)
        return false;
    // Marker, two reserved words, compressed size, plain size and record count: the order
    // Lee_Bloque expects.
    fichero << kMarcaBloqueBinario << static_cast<uint32_t>(0) << static_cast<uint32_t>(0)
            << static_cast<uint32_t>(guardado) << static_cast<uint32_t>(n) << static_cast<uint32_t>(registros);
    fichero.GuardaBytes(z.get(), guardado);
    return !fichero.Error_Escritura();
}

// Writes the record to memory first, so one that fails leaves the file and the pending block
// untouched.
bool TEscritorBinarioElementos::Escribe_Registro(const FuncionRegistroBinario& escritor, DString& error) {
    TFicheroKVXdatos m(ABRE_ESCRITURA | ABRE_BINARIO, static_cast<int>(limite_bloque));
    TFicheroStreamElementoGPS_BFP s(m, this);
    s.tipo = kStreamBinario;
    s.version = static_cast<int>(version);
    s.datum = datum;
    const bool ok = escritor(s);
    error = s.error;
    if (!ok || m.Error_Escritura()) {
        if (error.IsEmpty()) error = "Error writing BWPT file";
        return false;
    }
    int n = 0;
    const char* bytes = m.Vacia_Retornando_Ptr(n);
    // Writes the pending records as one block and resets the buffer and counters whether or not
    // that worked. With nothing pending it succeeds without writing.
    auto vacia_pendiente = [this]() {
        bool r = true;
        if (pendientes_registros > 0)
            r = Escribe_Bloque(pendiente.data(), static_cast<int>(pendiente.size()), pendientes_registros);
        pendiente.clear();
        pendientes_bytes = 0;
        pendientes_registros = 0;
        return r;
    };
    bool escrito = true;
    // A record larger than the limit gets a block of its own. The pending ones go out before it,
    // or the records would change order.
    if (static_cast<uint32_t>(n) > limite_bloque) {
        escrito = vacia_pendiente() && Escribe_Bloque(bytes, n, 1);
    } else {
        // With a limit of 100 and 70 bytes pending, a record of 30 still fits, while one of 40
        // first sends the 70 out and starts a new block.
        if (static_cast<uint32_t>(pendientes_bytes) + static_cast<uint32_t>(n) > limite_bloque)
            escrito = vacia_pendiente();
        pendiente.append(bytes, static_cast<size_t>(n));
        pendientes_bytes += n;
        ++pendientes_registros;
    }
    if (!escrito) {
        error = "Error writing BWPT file";
        return false;
    }
    return true;
}

bool TEscritorBinarioElementos::Escribe_Elemento(TElementoGPS& elemento, DString& error) {
    return Escribe_Registro([&elemento](TFicheroStreamElementoGPS& s) { return elemento.GravaStream(s); }, error);
}

// Must be called once, after the last record. Without the marker a reader would report damage
// instead of a normal end.
bool TEscritorBinarioElementos::Cierra() {
    bool ok = true;
    if (pendientes_registros > 0)
        ok = Escribe_Bloque(pendiente.data(), static_cast<int>(pendiente.size()), pendientes_registros);
    pendiente.clear();
    pendiente.shrink_to_fit();
    pendientes_bytes = 0;
    pendientes_registros = 0;
    // Written even if the last block failed; ok keeps that failure for the result.
    fichero << kMarcaFinBinario;
    return ok && !fichero.Error_Escritura();
}
