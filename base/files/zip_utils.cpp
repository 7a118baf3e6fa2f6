/*
 * Creates and extracts zip archives through minizip, packs and unpacks zlib blocks in memory, and
 * unpacks tar files, gzipped or plain. The zip readers hold a TZipLectura, step through the
 * central directory, take the name and sizes from Lee_Entrada_Zip and open the data through
 * Abre_Entrada, which first checks those sizes against the archive file. A minizip handle has a
 * single current entry, so each walk moves the position for whoever uses the handle next, and an
 * info record must be used before moving on. The writers open, fill and close one member at a time
 * and then close the archive, which writes its directory. Failure comes back as false, null or a
 * lower count.
 */
#include "base/files/zip_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unzip.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "base/files/fichero_kvx_base.h"
#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "platform/files.h"

namespace {

// Also the reach of Busca_Texto_En_Zip, which looks no further than one such block into a member:
// changing the buffer size changes what that search finds.
constexpr int kBloqueCopia = 256000;
constexpr int32_t kMaxMiembroMemoria = 999999;
constexpr int kBloqueTar = 512;

// Closes a minizip reading handle on every way out.
struct TZipLectura {
    // Null in h means the archive did not open; users test it before anything else.
    explicit TZipLectura(const char* archivo) : h(Abre_Zip_Lectura(DString(archivo))) {}
    ~TZipLectura() {
        if (h) unzClose(h);
    }
    void* h;
};

// A member's date, as zip dates are: local time, from 1980 on, in two-second steps.
zip_fileinfo Fecha_Miembro(time_t t) {
    // tm_year counts from 1900, so 80 is 1980. An earlier or unconvertible time becomes midnight
    // of 1 January 1980. Seconds stop at 59 because struct tm allows 60 for a leap second. The
    // month counts from 0 in both structures, while minizip takes the full year.
    zip_fileinfo zi{};
    struct tm l {};
    if (!localtime_r(&t, &l) || l.tm_year < 80) {
        l = {};
        l.tm_year = 80;
        l.tm_mday = 1;
    }
    zi.tmz_date.tm_sec = static_cast<uInt>(l.tm_sec > 59 ? 59 : l.tm_sec);
    zi.tmz_date.tm_min = static_cast<uInt>(l.tm_min);
    zi.tmz_date.tm_hour = static_cast<uInt>(l.tm_hour);
    zi.tmz_date.tm_mday = static_cast<uInt>(l.tm_mday);
    zi.tmz_date.tm_mon = static_cast<uInt>(l.tm_mon);
    zi.tmz_date.tm_year = static_cast<uInt>(l.tm_year + 1900);
    return zi;
}

// Splits a path at its separators and drops empty parts, so "a//b/" gives "a" and "b". The
// terminating NUL passes through the same branch as a separator, which is what stores the last
// word.
std::vector<std::string> Palabras_Ruta(const char* nombre) {
    std::vector<std::string> r;
    std::string w;
    for (const char* p = nombre;; ++p) {
        if (!*p || Es_Separador_Nombre(*p)) {
            if (!w.empty()) r.push_back(w);
            w.clear();
            if (!*p) break;
        } else {
            w += *p;
        }
    }
    return r;
}

DString Une(const char* carpeta, const char* nombre) {
    TStringNomFitx n;
    n.Set_Path_y_Fitx(carpeta, nombre);
    return n.d_str();
}

// An existing folder counts as success, so callers can ask for each level again for every entry.
bool Crea_Si_Falta(const DString& carpeta) {
    std::string s = Nombre_Sistema(carpeta);
    return plat::Es_Carpeta(s.c_str()) || plat::Crea_Carpeta(s.c_str());
}

// The target folder with every folder above it that is missing.
bool Crea_Carpeta_Entera(const char* carpeta) {
    std::string s = Nombre_Sistema(DString(carpeta));
    // Starting at 1 keeps a leading separator from being taken as a folder with an empty name, and
    // the test of the previous character skips doubled separators. For a system name "/a/b" the
    // loop makes "/a" and the last line makes "/a/b".
    for (size_t i = 1; i < s.size(); ++i)
        if (Es_Separador_Nombre(s[i]) && !Es_Separador_Nombre(s[i - 1]) &&
            !Crea_Si_Falta(DString(s.substr(0, i).c_str())))
            return false;
    return Crea_Si_Falta(DString(s.c_str()));
}

// Creates the folder and the first n words of a path below it, one level after another.
bool Crea_Ruta(const char* carpeta, const std::vector<std::string>& palabras, size_t n) {
    DString ruta(carpeta);
    // The first n words are the folders; a caller with a file's path passes one less than the word
    // count to leave out the file name.
    for (size_t i = 0; i < n && i < palabras.size(); ++i) {
        ruta = Une(ruta.c_str(), palabras[i].c_str());
        if (!Crea_Si_Falta(ruta)) return false;
    }
    return true;
}

void Registra_Rechazo(const char* archivo, const char* miembro) {
    DString t("Refused archive member outside the target folder: ");
    t << miembro << " in " << archivo;
    RegistraComun(t.c_str());
}

// Zip has no separate folder record: a name that ends in a separator is the folder. An empty name
// is not one.
bool Es_Entrada_Carpeta(const DString& nombre) {
    int n = nombre.strlen();
    return n > 0 && Es_Separador_Nombre(nombre.c_str()[n - 1]);
}

// Copies the open member to the stream; the callback (when given) hears of every block and may stop
// the copy. The data's CRC is checked when the member is closed.
template <class F>
bool Copia_Miembro(void* h, FILE* destino, F&& por_bloque) {
    std::unique_ptr<char[]> buf(new char[kBloqueCopia]);
    bool ok = true;
    for (;;) {
        // A positive result may be less than the buffer, 0 is the end of the member and a negative
        // value is a read or inflate error.
        int r = unzReadCurrentFile(h, buf.get(), kBloqueCopia);
        if (r < 0) {
            ok = false;
            break;
        }
        if (r == 0) break;
        if (std::fwrite(buf.get(), 1, static_cast<size_t>(r), destino) != static_cast<size_t>(r) ||
            !por_bloque(r)) {
            ok = false;
            break;
        }
    }
    // The member is closed here on success and failure alike, so callers must not close it again.
    // The stream stays theirs to close.
    if (unzCloseCurrentFile(h) != UNZ_OK) ok = false;
    return ok;
}

// Opens the current entry after checking that its sizes can be true of the archive.
bool Abre_Entrada(void* h, const char* archivo, const TInfoEntradaZip& info) {
    plat::TAtributos at;
    if (!plat::Atributos(Nombre_Sistema(DString(archivo)).c_str(), at)) return false;
    // info must describe the handle's current entry. After true the caller owes an
    // unzCloseCurrentFile; after false no member is open.
    return Tamanos_Posibles_Zip(info, at.tamano) && unzOpenCurrentFile(h) == UNZ_OK;
}

bool Extrae_A(void* h, const char* archivo, const TInfoEntradaZip& info, const DString& destino) {
    if (!Abre_Entrada(h, archivo, info)) return false;
    FILE* d = plat::Abre_Stream(Nombre_Sistema(destino).c_str(), "wb");
    if (!d) {
        // Copia_Miembro, which normally closes the member, is not reached on this path.
        unzCloseCurrentFile(h);
        return false;
    }
    bool ok = Copia_Miembro(h, d, [](int) { return true; });
    // Buffered data may reach the disk only at fclose, so a full disk can show up here after every
    // fwrite succeeded.
    if (std::fclose(d) != 0) ok = false;
    return ok;
}

// Sets the monitor's cancel callback aside for an operation and puts it back afterwards.
class TAparcaCancel {
  public:
    // A null m_ means there is nothing to restore: no monitor was given, or VersionFuncCancel was
    // false. The monitor must outlive this object, whose destructor writes to it.
    explicit TAparcaCancel(TMonitorProc* m) : m_(m && m->VersionFuncCancel() ? m : nullptr) {
        if (!m_) return;
        m_->GetFuncCancel(f_, ctx_);
        m_->SetFuncCancel(nullptr, nullptr);
    }
    ~TAparcaCancel() {
        if (m_) m_->SetFuncCancel(f_, ctx_);
    }

  private:
    TMonitorProc* m_;
    TFuncCancelMonitor f_ = nullptr;
    void* ctx_ = nullptr;
};

// Caps at INT32_MAX instead of wrapping, for the kilobyte counts in the progress text. There is no
// lower cap, as its callers pass counts that start at 0.
int32_t A_Int32(int64_t v) {
    return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX));
}

}  // namespace

// ---- blocks in memory -----------------------------------------------------------------------------

bool Desenzipa_MEM_MEM(const void* origen, int32_t lon_origen, void* destino, int32_t& lon_destino) {
    // lon_destino goes in as the capacity of destino and comes out as the bytes written. It
    // changes only on success, and a block that doesn't fit whole is a failure. The data must be a
    // zlib stream, with its header, as Enzipa_MEM_MEM makes.
    if (!origen || !destino || lon_origen < 0 || lon_destino < 0) return false;
    try {
        uLongf n = static_cast<uLongf>(lon_destino);
        if (uncompress(static_cast<Bytef*>(destino), &n, static_cast<const Bytef*>(origen),
                       static_cast<uLong>(lon_origen)) != Z_OK)
            return false;
        lon_destino = static_cast<int32_t>(n);
        return true;
    } catch (...) {
        return false;
    }
}

// The first argument has no effect: every value takes the same zlib path.
bool Desenzipa_MEM_MEM_Tipo(int, const void* origen, int32_t lon_origen, void* destino,
                            int32_t& lon_destino) {
    return Desenzipa_MEM_MEM(origen, lon_origen, destino, lon_destino);
}

char* Enzipa_MEM_MEM(const void* origen, int32_t lon_origen, int32_t& lon_comprimida) {
    if (!origen || lon_origen < 0) return nullptr;
    try {
        // zlib's own bound, never below the old rule of 0.1 % and 12 bytes.
        uint64_t cabe = std::max<uint64_t>(compressBound(static_cast<uLong>(lon_origen)),
                                           uint64_t(lon_origen) + uint64_t(lon_origen) / 1000 + 12);
        // The length is returned in 32 bits, so a bound above that is refused before allocating.
        // The second rule gives 1,001,012 for 1,000,000 bytes.
        if (cabe > INT32_MAX) return nullptr;
        std::unique_ptr<char[]> buf(new (std::nothrow) char[cabe]);
        if (!buf) return nullptr;
        uLongf n = static_cast<uLongf>(cabe);
        if (compress(reinterpret_cast<Bytef*>(buf.get()), &n, static_cast<const Bytef*>(origen),
                     static_cast<uLong>(lon_origen)) != Z_OK)
            return nullptr;
        lon_comprimida = static_cast<int32_t>(n);
        // Ownership passes to the caller, who frees the block with delete[]. On a null return
        // lon_comprimida is untouched.
        return buf.release();
    } catch (...) {
        return nullptr;
    }
}

char* Enzipa_MEM_MEM_Tipo(int, const void* origen, int32_t lon_origen, int32_t& lon_comprimida) {
    return Enzipa_MEM_MEM(origen, lon_origen, lon_comprimida);
}

// ---- archives -------------------------------------------------------------------------------------

bool Nombre_Miembro_Seguro(const char* nombre) {
    // Accepts only relative names without a drive prefix or a ".." step. Crea_Carpetas_Zip and
    // Desenzipa_Todo must apply the same test: the second relies on folders the first made for
    // exactly the names that pass.
    if (!nombre || !*nombre || Es_Separador_Nombre(nombre[0])) return false;
    if (std::isalpha(static_cast<unsigned char>(nombre[0])) && nombre[1] == ':') return false;
    // Whole words are compared, so "a/../b" is refused while "a..b/c" passes.
    for (const std::string& w : Palabras_Ruta(nombre))
        if (w == "..") return false;
    return true;
}

bool Desenzipa_Fichero(const char* archivo, const char* miembro, const char* destino, bool primero) {
    TZipLectura z(archivo);
    if (!z.h || !miembro || !destino) return false;
    // With primero set, a member that is not found falls back to the archive's first entry;
    // otherwise it is a failure. Either way the handle ends on the entry that the next call reads.
    if (!Localiza_En_Zip(z.h, miembro) && !(primero && unzGoToFirstFile(z.h) == UNZ_OK)) return false;
    DString nombre;
    TInfoEntradaZip info;
    if (!Lee_Entrada_Zip(z.h, nombre, &info)) return false;
    return Extrae_A(z.h, archivo, info, DString(destino));
}

TDesenzipaTemporal::TDesenzipaTemporal(const char* nombre, bool probar_zip, bool mantener_nombre,
                                       const char* carpeta) {
    if (!nombre) return;
    TStringNomFitx n(nombre);
    DString archivo, miembro;
    // The text before '!' is the archive and the rest the member, less one leading separator:
    // "x.zip!\a\b.txt" gives "x.zip" and "a\b.txt". Here the archive may have any extension and
    // its existence is not tested first.
    if (const char* ex = std::strchr(nombre, '!')) {
        archivo.strncpy(nombre, static_cast<int>(ex - nombre));
        ++ex;
        if (Es_Separador_Nombre(*ex)) ++ex;
        miembro = ex;
    } else {
        // Without '!' the folder part is taken as the archive and the file name as the member, so
        // this form reaches top-level members only. With probar_zip, "x\b.txt" is tried as member
        // "b.txt" of "x.zip". A name that fits no archive returns before any extraction.
        TStringNomFitx a(n.npath());
        if (*a.extension() == 0 && probar_zip) a.Cambia_Ext("zip");
        if (!a.es_extension("zip") || !plat::Existe(a.Nombre_Sistema().c_str())) return;
        archivo = a.d_str();
        miembro = n.nom_fitx_ext();
    }
    TStringNomFitx m(miembro);
    if (mantener_nombre) {
        // The member's own file name: never a name that leaves the folder.
        const char* hoja = m.nom_fitx_ext();
        if (!*hoja || !std::strcmp(hoja, ".") || !std::strcmp(hoja, "..")) {
            Registra_Rechazo(archivo.c_str(), miembro.c_str());
            return;
        }
        temporal.Set_nom_total(hoja);
    } else {
        temporal.Set_nom_total("temp.xxxx");
        // The placeholder extension gives way to that of the requested name, so "readme.txt" is
        // extracted as "temp.txt".
        temporal.Cambia_Ext(n.extension());
    }
    if (carpeta && *carpeta) {
        temporal.Set_Path(carpeta);
    } else {
        temporal.Set_Path_Temp();
        // Only the default temporary folder is created on demand; a folder passed in is used as it
        // is.
        Crea_Si_Falta(temporal.npath());
    }
    archivo_nombre = TStringNomFitx(archivo).nom_fitx_ext();
    hecho = Desenzipa_Fichero(archivo.c_str(), miembro.c_str(), temporal.nom_total(), false);
    if (hecho) {
        // The reported name has the form without '!', such as "x.zip\a\b.txt", whichever form came
        // in.
        DString r(archivo);
        r << '\\' << miembro;
        resultado.Set_nom_total(r);
    }
}

TDesenzipaTemporal::~TDesenzipaTemporal() {
    // Clearing borrar leaves the extracted file to the caller. Nothing is deleted when the
    // extraction did not succeed.
    if (hecho && borrar) plat::Borra(temporal.Nombre_Sistema().c_str());
}

int Recorre_Zip_Memoria(const char* archivo, void* contexto, TFuncMiembroZip funcion) {
    TZipLectura z(archivo);
    if (!z.h || !funcion) return 0;
    int pasados = 0;
    for (int r = unzGoToFirstFile(z.h); r == UNZ_OK; r = unzGoToNextFile(z.h)) {
        DString nombre;
        TInfoEntradaZip info;
        if (!Lee_Entrada_Zip(z.h, nombre, &info)) break;
        // Folder entries, empty members and members above 999,999 bytes are passed over without a
        // call and are not counted.
        if (info.tamano < 1 || info.tamano > static_cast<uint64_t>(kMaxMiembroMemoria)) continue;
        if (!Abre_Entrada(z.h, archivo, info)) continue;
        const int32_t n = static_cast<int32_t>(info.tamano);
        // One byte more than the data, for a NUL that lets the callback treat it as text; n does
        // not count it. The buffer lives only for this turn of the loop, so a callback that wants
        // the data later must copy it.
        std::unique_ptr<char[]> datos(new char[static_cast<size_t>(n) + 1]);
        int32_t leidos = 0;
        while (leidos < n) {
            // A single read may return less than asked, hence the loop; 0 or an error ends it and
            // leaves leidos short of n.
            int k = unzReadCurrentFile(z.h, datos.get() + leidos, static_cast<unsigned>(n - leidos));
            if (k <= 0) break;
            leidos += k;
        }
        // A short member or a wrong CRC is not handed on.
        if (unzCloseCurrentFile(z.h) != UNZ_OK || leidos != n) continue;
        datos[static_cast<size_t>(n)] = 0;
        funcion(contexto, archivo, nombre.c_str(), n, datos.get());
        ++pasados;
    }
    return pasados;
}

bool Busca_Texto_En_Zip(const char* archivo, const char* extension, const char* texto) {
    TZipLectura z(archivo);
    if (!z.h || !texto || !*texto) return false;
    const size_t lt = std::strlen(texto);
    std::unique_ptr<char[]> buf(new char[kBloqueCopia]);
    for (int r = unzGoToFirstFile(z.h); r == UNZ_OK; r = unzGoToNextFile(z.h)) {
        DString nombre;
        TInfoEntradaZip info;
        if (!Lee_Entrada_Zip(z.h, nombre, &info)) return false;
        // The CRC of empty data is 0, so this test drops empty members and folder entries before
        // opening them. A null extension is compared as an empty one.
        if (info.crc == 0 || !TStringNomFitx(nombre).es_extension(extension ? extension : "")) continue;
        if (!Abre_Entrada(z.h, archivo, info)) continue;
        int leidos = 0;
        // Fills the buffer from the start of the member; text beyond the first 256,000 bytes is
        // not seen.
        while (leidos < kBloqueCopia) {
            int k = unzReadCurrentFile(z.h, buf.get() + leidos, static_cast<unsigned>(kBloqueCopia - leidos));
            if (k <= 0) break;
            leidos += k;
        }
        unzCloseCurrentFile(z.h);
        // The comparison is byte for byte, so case and encoding must match. memmem takes lengths,
        // so NUL bytes in the member don't end the search.
        if (leidos >= static_cast<int>(lt) && memmem(buf.get(), static_cast<size_t>(leidos), texto, lt))
            return true;
    }
    return false;
}

bool Lista_Zip(const char* archivo, Vector<DString>& nombres) {
    TZipLectura z(archivo);
    if (!z.h) return false;
    int r = unzGoToFirstFile(z.h);
    for (; r == UNZ_OK; r = unzGoToNextFile(z.h)) {
        DString nombre;
        if (!Lee_Entrada_Zip(z.h, nombre)) return false;
        // Names are added to whatever the vector already holds, and those added before a failure
        // stay in it.
        nombres.Anyade(nombre);
    }
    // Only reaching the end of the list is success; another code means the walk broke off.
    return r == UNZ_END_OF_LIST_OF_FILE;
}

// Walks the whole archive on the caller's handle and leaves it past the last entry, so the caller
// must go back to the first. "a/b/c.txt" has three words and makes "a" and "a/b"; the folder entry
// "a/b/" makes the same two.
bool Crea_Carpetas_Zip(const char* carpeta, void* h) {
    if (!carpeta || !h) return false;
    for (int r = unzGoToFirstFile(h); r == UNZ_OK; r = unzGoToNextFile(h)) {
        DString nombre;
        if (!Lee_Entrada_Zip(h, nombre)) return false;
        if (!Nombre_Miembro_Seguro(nombre.c_str())) continue;  // refused where it is extracted
        std::vector<std::string> palabras = Palabras_Ruta(nombre.c_str());
        // The folders above the entry; a folder entry is a folder itself. A file at the top, with
        // or without extension, needs none.
        size_t n =
            Es_Entrada_Carpeta(nombre) ? palabras.size() : (palabras.empty() ? 0 : palabras.size() - 1);
        if (!Crea_Ruta(carpeta, palabras, n)) return false;
    }
    return true;
}

bool Desenzipa_Todo(const char* archivo, const char* carpeta, DString* error, TMonitorProc* monitor) {
    // Declared before the archive handle, so it is destroyed after it: the cancel callback returns
    // on every exit, once the archive is closed.
    TAparcaCancel aparca(monitor);
    if (monitor) {
        monitor->n_hecho = 0;
        monitor->n_total = 0;
    }
    TZipLectura z(archivo);
    // The order matters: the target folder must exist before the folders below it, and those
    // before the data loop opens files in them.
    if (!z.h || !carpeta || !Crea_Carpeta_Entera(carpeta) || !Crea_Carpetas_Zip(carpeta, z.h)) return false;

    // The whole size first, so that the progress runs from 0 to 100 %.
    uint64_t total = 0;
    for (int r = unzGoToFirstFile(z.h); r == UNZ_OK; r = unzGoToNextFile(z.h)) {
        DString nombre;
        TInfoEntradaZip info;
        if (!Lee_Entrada_Zip(z.h, nombre, &info)) return false;
        total += info.tamano;
    }
    // Monitor counts are 32-bit: large archives count in larger units.
    int escala = 0;
    while ((total >> escala) > static_cast<uint64_t>(INT32_MAX)) ++escala;
    // A total of 5,000,000,000 gives a scale of 2, as one halving still exceeds INT32_MAX, and
    // n_total becomes 1,250,000,000. n_hecho must use the same shift for the percentage to hold.
    if (monitor) monitor->n_total = static_cast<int32_t>(total >> escala);

    uint64_t hecho = 0;
    int ficheros = 0;
    bool rechazado = false;
    const DString formato = Texto_Idioma(SECCION_DUVIDAZI, 347);
    auto informa = [&](const char* hoja) {
        if (!monitor) return;
        monitor->n_hecho = static_cast<int32_t>(hecho >> escala);
        monitor->SetTexto(
            Formatea_Texto(formato.c_str(), {A_Int32(static_cast<int64_t>(hecho / 1024)),
                                             A_Int32(static_cast<int64_t>(total / 1024)), ficheros, hoja})
                .c_str());
    };
    for (int r = unzGoToFirstFile(z.h);; r = unzGoToNextFile(z.h)) {
        if (r == UNZ_END_OF_LIST_OF_FILE) break;
        // The end of the list was handled just above, so any other code is a damaged walk and
        // fails the extraction.
        if (r != UNZ_OK) return false;
        DString nombre;
        TInfoEntradaZip info;
        if (!Lee_Entrada_Zip(z.h, nombre, &info)) return false;
        if (!Nombre_Miembro_Seguro(nombre.c_str())) {
            Registra_Rechazo(archivo, nombre.c_str());
            if (error) {
                if (!error->IsEmpty()) *error << ' ';
                *error << "Refused member " << nombre;
            }
            rechazado = true;
            // A refused member still counts as done, because its size is part of the total. The
            // remaining members are extracted and the refusal shows in the final result.
            hecho += info.tamano;
            continue;
        }
        std::vector<std::string> palabras = Palabras_Ruta(nombre.c_str());
        if (Es_Entrada_Carpeta(nombre)) {
            if (!Crea_Ruta(carpeta, palabras, palabras.size())) return false;
        } else if (!palabras.empty()) {
            // A file, empty or not: its folders were made by Crea_Carpetas_Zip.
            DString destino(carpeta);
            // Joins the same words that Crea_Ruta used, so the file lands in the folders made
            // earlier even if the stored name has doubled separators.
            for (const std::string& w : palabras) destino = Une(destino.c_str(), w.c_str());
            if (!Abre_Entrada(z.h, archivo, info)) return false;
            FILE* d = plat::Abre_Stream(Nombre_Sistema(destino).c_str(), "wb");
            if (!d) {
                unzCloseCurrentFile(z.h);
                return false;
            }
            const uint64_t inicio = hecho;
            bool ok = Copia_Miembro(z.h, d, [&](int k) {
                // Capped at the declared size, so a member that yields more than it declares
                // cannot push the progress past its share.
                hecho = std::min(hecho + static_cast<uint64_t>(k), inicio + info.tamano);
                if (!monitor) return true;
                monitor->n_hecho = static_cast<int32_t>(hecho >> escala);
                return !monitor->HayStop();
            });
            if (std::fclose(d) != 0) ok = false;
            if (!ok) {
                // HayStop tells a cancel from a read or write failure; only the cancel sets a
                // text.
                if (monitor && monitor->HayStop() && error) *error = "Operation canceled";
                return false;
            }
            hecho = inicio + info.tamano;
            ++ficheros;
        }
        informa(palabras.empty() ? "" : palabras.back().c_str());
        if (monitor && monitor->HayStop()) {
            if (error) *error = "Operation canceled";
            return false;
        }
    }
    // Folder entries add nothing to hecho, so the last report is set to the full total.
    hecho = total;
    informa("");
    return !rechazado;
}

namespace {

// Starts a deflated member; names inside the archive are '/'-separated UTF-8, and marked so.
bool Abre_Miembro_Escritura(void* zf, const DString& miembro, time_t fecha) {
    DString nombre(miembro);
    // Conversion comes before the replacement: in UTF-8 a backslash byte is always a real
    // backslash, while in some double-byte code pages it can be the second half of a character.
    nombre.ChangeCodepage(65001);
    nombre.Sustituye('\\', '/');
    zip_fileinfo zi = Fecha_Miembro(fecha);
    // The 0x800 flag marks the name as UTF-8 for readers. The negative window size asks for raw
    // deflate, as zip requires, and the final 1 enables zip64, since the member's size is not
    // known when it is opened.
    return zipOpenNewFileInZip4_64(zf, nombre.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr,
                                   0, 0, 0x800, 1) == ZIP_OK;
}

}  // namespace

bool Enzipa_Memoria(const char* archivo, const std::vector<std::pair<std::string, std::string>>& miembros,
                    time_t fecha) {
    if (!archivo) return false;
    void* zf = Crea_Zip_Escritura(DString(archivo));
    if (!zf) return false;
    bool ok = true;
    for (const auto& [nombre, datos] : miembros) {
        ok = Abre_Miembro_Escritura(zf, DString(nombre.c_str()), fecha);
        if (ok && !datos.empty())
            ok = zipWriteInFileInZip(zf, datos.data(), static_cast<unsigned>(datos.size())) == ZIP_OK;
        // Closing a member finishes its deflate stream and records its CRC and sizes, so its
        // result counts as much as that of the writes.
        if (zipCloseFileInZip(zf) != ZIP_OK) ok = false;
        if (!ok) break;
    }
    // Runs after a failed member too, because it also releases the handle. It writes the central
    // directory, without which the archive cannot be listed.
    if (zipClose(zf, nullptr) != ZIP_OK) ok = false;
    return ok;
}

bool Enzipa_Ficheros(const char* archivo, const Vector<DString>& miembros, const Vector<DString>& fuentes) {
    // The vectors run in parallel: miembros[i] is the name inside the archive for the file
    // fuentes[i].
    if (!archivo || miembros.Num_Elem() != fuentes.Num_Elem()) return false;
    void* zf = Crea_Zip_Escritura(DString(archivo));
    if (!zf) return false;
    std::unique_ptr<char[]> buf(new char[kBloqueCopia]);
    bool ok = true;
    for (int i = 0; ok && i < miembros.Num_Elem(); ++i) {
        FILE* f = plat::Abre_Stream(Nombre_Sistema(fuentes[i]).c_str(), "rb");
        if (!f) {
            ok = false;
            break;
        }
        // The member carries its file's modification time.
        struct stat st {};
        // The time comes from the open descriptor, so it belongs to the very file being read. If
        // it cannot be had, the current time is used.
        ok = Abre_Miembro_Escritura(zf, miembros[i], ::fstat(fileno(f), &st) == 0 ? st.st_mtime : std::time(nullptr));
        while (ok) {
            size_t n = std::fread(buf.get(), 1, kBloqueCopia, f);
            // A short read means either the end or an error, and ferror tells them apart. A file
            // of 600,000 bytes is read as 256,000, 256,000 and 88,000; one of exactly 256,000
            // takes a second read that returns 0.
            if (n < static_cast<size_t>(kBloqueCopia) && std::ferror(f)) ok = false;
            if (n > 0 && zipWriteInFileInZip(zf, buf.get(), static_cast<unsigned>(n)) != ZIP_OK) ok = false;
            if (n < static_cast<size_t>(kBloqueCopia)) break;
        }
        std::fclose(f);
        if (zipCloseFileInZip(zf) != ZIP_OK) ok = false;
    }
    if (zipClose(zf, nullptr) != ZIP_OK) ok = false;
    return ok;
}

// zlib passes uncompressed input through unchanged, so a plain tar works as well. Only regular
// files are written, directly into carpeta, which must already exist; folders inside the archive
// are not rebuilt.
bool Desenzipa_TarGz(const char* archivo, const char* carpeta) {
    if (!archivo || !carpeta) return false;
    int fd = plat::Abre(Nombre_Sistema(DString(archivo)).c_str(), O_RDONLY);
    if (fd < 0) return false;
    struct stat st {};
    // If the size cannot be read it stays 0, and cabe then accepts no data in a plain tar and at
    // most 512 bytes per member in a gzip stream.
    const uint64_t tam_archivo = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
    // On success gz takes over the descriptor and gzclose closes it; only a failure here leaves it
    // to be closed by hand.
    gzFile gz = gzdopen(fd, "rb");
    if (!gz) {
        ::close(fd);
        return false;
    }
    unsigned char b[kBloqueTar];
    // Anything less than a full block counts as failure, so an archive that stops before its
    // closing block of zeros returns false.
    auto lee_bloque = [&]() { return gzread(gz, b, kBloqueTar) == kBloqueTar; };
    // What the archive can still hold: the bytes left for a plain tar, deflate's best ratio (about
    // 1032:1) over the whole compressed file for a gzip stream, whose read-ahead hides the position.
    auto cabe = [&](uint64_t tam) {
        // A gzip file of 1,000 bytes may declare up to 1,032,512 for a member. A plain tar of
        // 10,240 bytes has 9,728 left after its first header. The min below keeps the subtraction
        // from wrapping.
        if (!gzdirect(gz)) return tam <= tam_archivo * 1032u + kBloqueTar;
        const z_off_t leido = gztell(gz);
        return leido >= 0 && tam <= tam_archivo - std::min<uint64_t>(tam_archivo, static_cast<uint64_t>(leido));
    };
    bool rechazado = false;
    bool ok = true;
    while (ok) {
        if (!lee_bloque()) {
            ok = false;
            break;
        }
        // The end is a block of zeros; a header with an empty name is a member to refuse.
        if (std::all_of(b, b + kBloqueTar, [](unsigned char c) { return c == 0; })) break;
        const char tipo = static_cast<char>(b[156]);
        uint64_t tam = 0;
        bool tam_valido = (b[124] & 0x80) == 0;  // the base-256 form is refused
        for (int i = 124; tam_valido && i < 136 && b[i]; ++i) {
            if (b[i] == ' ') continue;
            if (b[i] < '0' || b[i] > '7') break;
            // The size is octal text, with spaces skipped and a NUL or other character ending it:
            // "00000001750" is 1,000.
            tam = tam * 8 + (b[i] - '0');
        }
        if (!tam_valido || !cabe(tam)) {
            ok = false;
            break;
        }
        char nombre[101];
        std::memcpy(nombre, b, 100);
        // The field may fill all 100 bytes without a NUL, so the copy has one more to end the
        // string.
        nombre[100] = 0;
        // A name field holds the name and NUL padding only; bytes after a NUL hide another name.
        const size_t largo = std::strlen(nombre);
        bool con_nul = false;
        for (size_t i = largo; i < 100; ++i) con_nul = con_nul || nombre[i] != 0;
        // Data is padded to whole blocks: 1,000 bytes take 2, and the last one gives 488 bytes to
        // the file.
        const uint64_t bloques = (tam + kBloqueTar - 1) / kBloqueTar;
        const bool regular = tipo == 0 || tipo == '0';
        // Links, devices and folders carry no data; every other header with a size is followed by it.
        const bool con_datos = regular || (tipo < '1' || tipo > '6');
        // Stays null for refused members and for types that are not regular files. Their data
        // blocks are still read below, since the next header begins right after them.
        FILE* d = nullptr;
        if (regular) {
            TStringNomFitx n(nombre);
            const char* hoja = n.nom_fitx_ext();
            if (con_nul || !Nombre_Miembro_Seguro(nombre) || !*hoja || !std::strcmp(hoja, ".") ||
                !std::strcmp(hoja, "..")) {
                Registra_Rechazo(archivo, nombre);
                rechazado = true;
            } else {
                d = plat::Abre_Stream(Nombre_Sistema(Une(carpeta, hoja)).c_str(), "wb");
                if (!d) {
                    ok = false;
                    break;
                }
            }
        }
        for (uint64_t i = 0; con_datos && ok && i < bloques; ++i) {
            if (!lee_bloque()) {
                ok = false;
                break;
            }
            size_t m = static_cast<size_t>(std::min<uint64_t>(kBloqueTar, tam - i * kBloqueTar));
            if (d && std::fwrite(b, 1, m, d) != m) ok = false;
        }
        if (d && std::fclose(d) != 0) ok = false;
    }
    gzclose(gz);
    // A refused member makes the result false even though the others were extracted.
    return ok && !rechazado;
}
