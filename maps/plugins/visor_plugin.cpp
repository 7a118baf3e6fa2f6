/*
 * Turns a plug-in's raster into an image source that the map can read zone by zone. Opening picks
 * the plug-in by file extension, calls it with a record of host services and reads the options
 * text it sends back. Each zone read then passes through the plug-in list to the plug-in, which
 * may call back during that call for a bitmap or, through the raster record, for a download.
 * Exceptions thrown by the plug-in's raster calls are caught here and become error texts or a
 * warning. A raster must be opened before its zones are read, and the options from opening decide
 * whether zone calls run one at a time or in parallel. Loader threads share the failure counter,
 * the set of open rasters and the source's lock.
 */
#include "maps/plugins/visor_plugin.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/files/fichero_kvx.h"
#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"
#include "comms/web/cliente_http.h"
#include "graphics/colors/color_ig.h"
#include "graphics/pictures/dib_format.h"
#include "graphics/pictures/servicios_imagen.h"
#include "maps/plugins/lista_plugins.h"
#include "platform/files.h"

namespace {

// Shared by every plug-in raster; the loader threads fail zones side by side.
std::atomic<int> g_fallos_zonas{0};

// Takes a null error, so callers can write "return Pon_Error(error, ...), false" without testing
// whether a text was asked for.
void Pon_Error(DString* error, const char* texto) {
    if (error) *error = texto;
}

// Copies at most maximo bytes of the text into the fixed field, always ending it.
void Copia_Acotada(char* destino, size_t tam, const char* texto, size_t maximo) {
    // A null text counts as empty: the field becomes "" and memcpy is not reached with a null
    // source.
    size_t n = texto ? std::strlen(texto) : 0;
    if (n > maximo) n = maximo;
    // Leaves one byte for the final zero, so tam must be at least 1. With tam 100 and maximo 98, a
    // text of 120 bytes is cut to 98 and the zero goes at index 98.
    if (n > tam - 1) n = tam - 1;
    if (n) std::memcpy(destino, texto, n);
    destino[n] = 0;
}

bool Empieza_Sin_Caso(const char* t, const char* prefijo) {
    for (; *prefijo; ++t, ++prefijo) {
        char a = *t, b = *prefijo;
        if (a >= 'A' && a <= 'Z') a = char(a + 32);
        if (a != b) return false;
    }
    return true;
}

// Handed to the plug-in as raster.servicio when a raster is opened. The list is found again
// through raster->lista, which Abre_Raster fills in; without a list or a main callback the answer
// is 0.
int32_t Servicio_Host(TInfoRasterPlugIn* raster, int32_t a, int32_t b) {
    auto* lista = raster ? static_cast<TListaMapasPlugIn*>(raster->lista) : nullptr;
    if (!lista || !lista->callback_main) return 0;
    return lista->callback_main(0, a, b);
}

// The zone bitmap the plug-in asks for, made in the zone's target.
int32_t Crea_Bitmap_Zona(TZonaPlugIn* z) {
    if (!z || !z->bitmap) return 0;
    auto* dib = static_cast<TDibIG*>(z->bitmap);
    // Cleared before the checks, so a request refused from here on leaves no row pointer from an
    // earlier bitmap.
    z->filas = nullptr;
    // The height may be negative and is passed to Crea with its sign; only its size is checked.
    // Widening to 64 bits before negating keeps the lowest 32-bit value from overflowing.
    int64_t alto = z->alto < 0 ? -int64_t(z->alto) : z->alto;
    // Each side is limited to 32768 and the area to 2^28 pixels. 32768 x 8192 is exactly 2^28 and
    // passes; 32768 x 8193 is refused. The product is taken in 64 bits so that it cannot wrap.
    if (z->ancho < 1 || alto < 1 || z->ancho > 32768 || alto > 32768 || int64_t(z->ancho) * alto > (int64_t(1) << 28))
        return 0;
    bool ok = false;
    switch (z->bits) {
        case 1:
        case 2:
        case 4:
        // The palette size follows from the depth: 1 << 8 asks for 256 colours, 1 << 1 for 2.
        case 8: ok = dib->Crea(z->ancho, z->alto, z->bits, 1 << z->bits, z->paleta); break;
        case 16:
            ok = dib->Crea(z->ancho, z->alto, 16, 565);
            // Written back so that the plug-in learns the 16-bit layout it must fill, whatever it
            // had put there.
            if (ok) z->formato = 565;
            break;
        case 24: ok = dib->Crea(z->ancho, z->alto, 24); break;
        case 32:
            // A 32-bit format already named by the plug-in is kept; only a zero gets this default.
            if (z->formato == 0) z->formato = 123;
            ok = dib->Crea(z->ancho, z->alto, 32);
            break;
        default: return 0;
    }
    if (!ok || !dib->GetBits()) return 0;
    // The plug-in writes its pixels straight into these rows, stepping by bytes_fila. The memory
    // belongs to the zone's bitmap, not to the plug-in.
    z->filas = dib->GetBits();
    z->bytes_fila = dib->LineSizeBytes();
    return 1;
}

// The real folder of a path, or empty.
std::string Carpeta_Real(const std::string& ruta) {
    // realpath follows links and removes ".." parts, and fails when the path does not exist. It
    // allocates the result, hence the free below.
    char* r = realpath(ruta.c_str(), nullptr);
    if (!r) return std::string();
    std::string s(r);
    std::free(r);
    return s;
}

// A delivered file may be moved or deleted only inside the plug-ins' temporary folder.
bool En_Carpeta_Temporal(const char* fichero) {
    // Without a configured temporary folder the answer is false, so no delivered file is moved or
    // deleted.
    DString temporal = Config_LeeString("Directorios", "Temporal", "");
    if (temporal.IsEmpty()) return false;
    std::string carpeta = Carpeta_Real(plat::Ruta_Sistema(temporal.c_str()));
    TStringNomFitx f(fichero);
    // Only the folder of the file is resolved, so the answer does not depend on the file itself
    // existing.
    std::string suya = Carpeta_Real(plat::Ruta_Sistema(f.npath().c_str()));
    if (carpeta.empty() || suya.empty()) return false;
    // The added "/" stops a sibling with the same beginning from matching: for "/tmp/plug",
    // "/tmp/plug/a" is inside but "/tmp/plugins" is not.
    return suya == carpeta || suya.compare(0, carpeta.size() + 1, carpeta + "/") == 0;
}

// "rotated" followed by E, S or W in the file name: the stored orientation.
char Letra_Rotada(const char* fichero) {
    TStringNomFitx nombre(fichero);
    const char* p = std::strstr(nombre.nom_fitx_ext(), "rotated");
    // "rotated" has 7 letters, so p[7] is the character after it, or the final zero if the name
    // ends there. "t_rotatedE.png" gives 'E', while "t_rotated.png" gives '.', which the caller
    // ignores. The search is case-sensitive.
    return p ? p[7] : 0;
}

}  // namespace

int Fallos_Zonas_PlugIn() { return g_fallos_zonas; }
// The log limit in Abre_Zona uses this same counter, so after a reset the next 19 failures are
// logged again.
void Reinicia_Fallos_Zonas_PlugIn() { g_fallos_zonas = 0; }

// ---- options --------------------------------------------------------------------------------------

void TOpcionesRasterPlugIn::Lee(const char* texto) {
    if (!texto || !*texto) return;
    // Emptied once per text, not per line, so several layer_scales lines add up. Options whose
    // keys are missing from the text keep their present values.
    layer_scales.clear();
    std::string t(texto);
    size_t pos = 0;
    while (pos <= t.size()) {
        // Only "\r\n" ends a line. In "a=1\nb=2" the lone "\n" stays inside the value of a, so b
        // is not seen as a key.
        size_t fin = t.find("\r\n", pos);
        std::string linea = t.substr(pos, fin == std::string::npos ? std::string::npos : fin - pos);
        // A last line without an ending is still read; setting pos to size + 1 then stops the
        // loop.
        pos = fin == std::string::npos ? t.size() + 1 : fin + 2;
        size_t igual = linea.find('=');
        // Skips lines with no "=" and lines with an empty key.
        if (igual == std::string::npos || igual == 0) continue;
        std::string clave = linea.substr(0, igual), valor = linea.substr(igual + 1);
        // strtol stops at the first character that is not a digit and gives 0 when there is none,
        // so a flag written as "true" reads as false; flags need a nonzero number.
        auto entero = [&valor]() { return int32_t(std::strtol(valor.c_str(), nullptr, 10)); };
        auto flag = [&entero]() { return entero() != 0; };
        if (clave == "constant_palete") constant_palete = flag();
        else if (clave == "cache_it") cache_it = flag();
        else if (clave == "cache_dx") cache_dx = entero();
        else if (clave == "cache_dy") cache_dy = entero();
        else if (clave == "cache_quality") quality = std::strtod(valor.c_str(), nullptr);
        else if (clave == "cache_multithread") multithread = flag();
        else if (clave == "cache_canRecell") can_recell = flag();
        else if (clave == "barritas") barritas = flag();
        else if (clave == "cutsburder") cutsburder = flag();
        else if (clave == "cache_disk") cache_disk = flag();
        else if (clave == "pixelformat") pixelformat = entero();
        else if (clave == "num_levels") num_levels = entero();
        else if (clave == "cache_threads") cache_threads = std::clamp(entero(), 0, kMaxHilosPlugIn);
        else if (clave == "numcolors") numcolors = entero();
        else if (clave == "layer_scales" || clave == "palette") {
            bool escalas = clave == "layer_scales";
            std::vector<uint32_t> colores;
            size_t p = 0;
            while (p < valor.size()) {
                size_t coma = valor.find(',', p);
                std::string item = valor.substr(p, coma == std::string::npos ? std::string::npos : coma - p);
                // A comma at the end adds no item, but an empty item between two commas does and
                // reads as 0: "1,,2" gives 1, 0, 2.
                p = coma == std::string::npos ? valor.size() : coma + 1;
                if (escalas) layer_scales.push_back(std::strtod(item.c_str(), nullptr));
                else {
                    size_t ini = item.find_first_not_of(' ');
                    // Colours are hexadecimal without regard to a prefix, and leading spaces are
                    // skipped before at most 8 digits are taken: "FF0000, 00FF00" gives 0xFF0000
                    // and 0x00FF00.
                    std::string digitos = ini == std::string::npos ? std::string() : item.substr(ini, 8);
                    colores.push_back(uint32_t(std::strtoul(digitos.c_str(), nullptr, 16)));
                }
            }
            // The palette is replaced as a whole, unlike the layer scales, so "palette=" with no
            // value empties it.
            if (!escalas) palette = colores;
        }
    }
}

// ---- the download service -------------------------------------------------------------------------

TServicioDescargaHost::TServicioDescargaHost() {
    registro.tam = sizeof(TServicioDescargaPlugIn);
    registro.descarga = &TServicioDescargaHost::Descarga;
    // The record points back at this object, so the object must stay at its address while a
    // plug-in holds the record. The visor keeps it on the heap for that reason.
    registro.contexto = this;
}

TServicioDescargaHost::~TServicioDescargaHost() = default;

// Static so that its address fits the plain function pointer in the record. With modo set it
// downloads into the named file and returns name and content type; otherwise it copies the answer
// into the plug-in's buffer. Returns 1 on success, or 0 with p->error filled, except when the
// request itself is refused at the first check.
int32_t TServicioDescargaHost::Descarga(void* contexto, TPeticionDescargaPlugIn* p) {
    auto* s = static_cast<TServicioDescargaHost*>(contexto);
    // A record smaller than the host's would lack fields used below, so it is refused before any
    // is touched; a larger one is accepted.
    if (!s || !p || p->tam < int32_t(sizeof(TPeticionDescargaPlugIn))) return 0;
    // A client of its own for each call: the loaders of one raster download at the same time.
    TClienteHTTP cliente(nullptr, nullptr, nullptr);
    // A tile is fetched while a map is painted: a server that trickles it must not hold the paint.
    cliente.acotaFicheros = true;
    cliente.userAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 1.1.4322)";
    TMonitorProc* monitor = p->monitor ? static_cast<TMonitorProc*>(p->monitor->monitor) : nullptr;
    DString error;
    bool ok = false;
    // A null address becomes an empty one, which then fails the scheme test and is reported like
    // any other bad address.
    const char* url = p->url ? p->url : "";
    // Plug-ins download from web servers only: no local files through the client.
    if (!Empieza_Sin_Caso(url, "http://") && !Empieza_Sin_Caso(url, "https://")) {
        error = "Only http and https addresses can be downloaded";
    } else if (p->modo) {
        DString nombre, tipo;
        // The null test comes first, so the client is not called without a target file; the next
        // line then gives the reason.
        ok = p->fichero && cliente.Descarga_Fichero(url, p->fichero, &error, monitor, &nombre, &tipo);
        if (!p->fichero) error = "No file to download into";
        if (ok) {
            Copia_Acotada(p->nombre_fichero, sizeof p->nombre_fichero, nombre.c_str(), 98);
            Copia_Acotada(p->tipo_contenido, sizeof p->tipo_contenido, tipo.c_str(), 98);
        }
    } else {
        DString respuesta;
        ok = p->buffer && p->capacidad >= 0 && cliente.Descarga_Texto(url, respuesta, &error, monitor);
        if (!p->buffer || p->capacidad < 0) error = "No buffer to download into";
        if (ok) {
            int n = respuesta.clentot();
            if (n < 0) n = 0;
            // An answer longer than the plug-in's capacity is cut without an error, and the call
            // still counts as a success.
            if (n > p->capacidad) n = p->capacidad;
            if (n) std::memcpy(p->buffer, respuesta.c_str(), size_t(n));
            p->buffer[n] = 0;
        }
    }
    if (!ok) Copia_Acotada(p->error, sizeof p->error, error.IsEmpty() ? "Download failed" : error.c_str(), 90);
    return ok ? 1 : 0;
}

// ---- host side of the raster calls ----------------------------------------------------------------

bool TListaMapasPlugIn::Abre_Raster(const char* fichero, TInfoRasterPlugIn& raster, TOpcionesRasterPlugIn& opciones,
                                    DString* error, const char* opciones_abre) {
    // This copy of the name serves only to look up the plug-in. The plug-in itself gets the name
    // that Nombre_Para_PlugIn derives from fichero.
    TStringNomFitx copia(fichero);
    if (opciones_abre) {
        const char* ft = std::strstr(opciones_abre, "/ftype=");
        if (ft) {
            // "/ftype=" is 7 characters long, and the type ends at ";" or "\r". With
            // "/ftype=png;x", a file called "map.dat" is looked up as a png.
            std::string ext(ft + 7);
            size_t fin = ext.find_first_of(";\r");
            if (fin != std::string::npos) ext.resize(fin);
            copia.Cambia_Ext(ext.c_str());
        }
    }
    // A raster of elevation samples opens as any raster: the grid reads it through the same source.
    int i = Busca_PlugIn_Raster(copia.nom_total(), false);
    // The elevation plug-ins are tried only when no ordinary raster plug-in takes the extension.
    if (i < 0) i = Busca_PlugIn_Raster_DEM(copia.nom_total());
    if (i < 0) return Pon_Error(error, "There is No plugIn for this extension"), false;
    TFormatMapaPlugIn& p = *PlugIn(i);
    if (!p.f.Abre_Raster) return Pon_Error(error, "QuorvPlugIn_Abre_Raster not present"), false;
    std::string entregado;
    if (!Nombre_Para_PlugIn(fichero, entregado, error)) return false;
    TCallbackTextoHost texto_opciones, mensaje;
    // From here the raster record says which plug-in serves it; zone reads and closing find the
    // plug-in through indice. Failures after the call set it back to -1.
    raster.indice = i;
    raster.opciones = texto_opciones.Ptr();
    raster.servicio = Servicio_Host;
    raster.lista = this;
    raster.opciones_abre = opciones_abre;
    DString nombre = p.Texto_Plugin(entregado.c_str());
    int32_t r = 0;
    bool excepcion = false;
    try {
        r = p.f.Abre_Raster(nombre.c_str(), &raster, mensaje.Ptr());
    } catch (...) {
        excepcion = true;
    }
    // The callback behind this pointer is a local of this function, so the pointer must not
    // outlive the call.
    raster.opciones = nullptr;
    // The open options text belongs to the caller's call.
    raster.opciones_abre = nullptr;
    if (excepcion) {
        raster.indice = -1;
        return Pon_Error(error, "Exception in QuorvPlugIn_Abre_Raster"), false;
    }
    // A message is passed on whatever the result, so error may hold text although the raster
    // opened; callers must go by the return value.
    if (!mensaje.texto.IsEmpty()) Pon_Error(error, mensaje.texto.c_str());
    opciones.Lee(texto_opciones.texto.c_str());
    if (!r) {
        raster.indice = -1;
        if (error && error->IsEmpty()) *error = "Error in QuorvPlugIn_Abre_Raster";
        return false;
    }
    std::lock_guard<std::mutex> l(mtx_abiertos_);
    // Only rasters that opened are recorded. The set holds the record's address, so the record
    // must not move or be destroyed before Cierra_Raster removes it.
    abiertos_.insert(&raster);
    return true;
}

// The plug-in can answer in three ways: with pixels drawn in the bitmap it got through z.crea,
// with the name of an image file in z.fichero, or with a mark that the zone is empty. All three
// can end as a painted bitmap and true. Other results return false, and only QUORV_ZONA_ERROR is
// counted and logged as a failure.
bool TListaMapasPlugIn::Abre_Zona(TInfoRasterPlugIn& raster, const TRectIG& zona, int ancho, int alto, TDibIG& bitmap,
                                  TMonitorProc* monitor, DString* error, double* valor_fuente, DString* tile_path,
                                  uint8_t* tile_saved, char variante) {
    if (tile_saved) *tile_saved = 0;
    TFormatMapaPlugIn* p = PlugIn(raster.indice);
    if (!p || !p->f.Abre_Zona) return false;
    TZonaPlugIn z;
    std::memset(&z, 0, sizeof z);
    z.tam = sizeof z;
    z.bitmap = &bitmap;
    z.crea = Crea_Bitmap_Zona;
    // Stays at -1 unless the plug-in writes a value, and reaches valor_fuente that way.
    z.valor = -1.0f;
    z.variante = variante;
    TCallbackTextoHost mensaje;
    TMonitorProcessPlugInHost mon(monitor);
    if (error) *error = "";
    // The plug-in gets pointers to copies of the size; what it writes there is not read back.
    int32_t w = ancho, h = alto;
    int32_t r = 0;
    try {
        r = p->f.Abre_Zona(&raster, zona.left, zona.right, zona.top, zona.bottom, &w, &h, &z, mensaje.Ptr(), mon.Ptr());
    } catch (...) {
        Pon_Error(error, "Exception in AbreZona");
        r = 0;
    }
    // The plug-in fills this fixed field, so it is ended here before being used as a string.
    z.fichero[sizeof z.fichero - 1] = 0;
    if (r == QUORV_ZONA_ENTREGADA && z.fichero[0]) {
        std::string fichero(z.fichero);
        // Read into a separate bitmap, so that a file that fails to load does not disturb the
        // caller's.
        TDibIGformat leido;
        bool ok = leido.Lee(fichero.c_str(), error, monitor) && leido.Es_Ok(1);
        if (ok) {
            bitmap.Swap(leido);
            char letra = Letra_Rotada(fichero.c_str());
            if (letra == 'E' || letra == 'S' || letra == 'W') {
                TDibIG girado;
                // The turned picture goes into a second bitmap; if turning fails, the unturned one
                // is kept and the zone still succeeds.
                if (bitmap.Copia_Girando_NSEW(girado, letra, TColorIG(), false, TColorIG(), nullptr)) bitmap.Swap(girado);
            }
            // z was zeroed before the call, so -1 can only come from the plug-in, as a sign to
            // change the row direction of the loaded file.
            if (z.alto == -1) bitmap.SetYDirection(false);
        } else {
            TFicheroKVX f;
            char cabeza[7] = {0}, resto[9] = {0}, texto[41] = {0};
            if (f.Abre(fichero.c_str(), ABRE_LECTURA | ABRE_BINARIO) && f.LeeBytes(cabeza, 6)) {
                // The file did not load as a picture, so its first bytes are tested for markup, as
                // when a web server answers with a page instead of a tile. The error then quotes
                // up to 40 bytes after the first 14 (6 read here and 8 skipped).
                if (std::strcmp(cabeza, "<HTML>") == 0 || cabeza[0] == '<' || std::strstr(cabeza, "<h")) {
                    f.LeeBytes(resto, 8);
                    f.LeeBytes(texto, 40);
                    DString e("html error: ");
                    e += texto;
                    Pon_Error(error, e.c_str());
                }
            }
            // Closed before the steps below move or delete the file.
            f.Cierra();
        }
        bool movido = false;
        // Files outside the temporary folder are left where they are, and tile_saved stays 0 for
        // them.
        if (En_Carpeta_Temporal(fichero.c_str())) {
            if (tile_path && ok) {
                TStringNomFitx destino(*tile_path);
                // The caller chooses the place but the delivered file decides the extension, so
                // the caller must use tile_path as it stands after the call.
                destino.Cambia_Ext(TStringNomFitx(fichero.c_str()).extension());
                *tile_path = destino.d_str();
                // Removes any older tile first, so that the move does not meet an existing file.
                plat::Borra(destino.nom_total());
                movido = plat::Mueve(fichero.c_str(), destino.nom_total());
                if (tile_saved) *tile_saved = movido ? 1 : 0;
            }
            // A file that was not kept, because it failed to load, no path was given or the move
            // failed, is deleted so that temporary files do not pile up.
            if (!movido) plat::Borra(fichero.c_str());
        }
        return ok;
    }
    if (r == QUORV_ZONA_VACIA) {
        // An empty zone becomes a small light grey picture of 16 by 16, whatever size was asked
        // for, and then goes on as a delivered one.
        if (!bitmap.Crea(16, -16, 16, 565)) return false;
        bitmap.SetAllPixels(TColoresIG::F_LtGray());
        r = QUORV_ZONA_ENTREGADA;
    }
    if (r == QUORV_ZONA_ENTREGADA) {
        if (valor_fuente) *valor_fuente = z.valor;
        return true;
    }
    if (r == QUORV_ZONA_ERROR) {
        // Abre_Zona clears error before the call, so a text found here is from this zone and is
        // not overwritten by the plug-in's message.
        if (error && error->IsEmpty()) *error = mensaje.texto;
        // The counter goes on rising after the log stops: failures 1 to 19 are logged, the 20th
        // and later only counted.
        if (++g_fallos_zonas < 20) {
            DString linea("Plug-in zone error: ");
            linea += error ? error->c_str() : mensaje.texto.c_str();
            RegistraComun(linea.c_str());
        }
        return false;
    }
    // Other results are not counted or logged as failures, but the plug-in's value still reaches
    // the caller.
    if (valor_fuente) *valor_fuente = z.valor;
    return false;
}

void TListaMapasPlugIn::Cierra_Raster(TInfoRasterPlugIn& raster) {
    {
        // The lock covers only the set and is released before the plug-in is called, so a slow
        // close does not hold up other rasters.
        std::lock_guard<std::mutex> l(mtx_abiertos_);
        abiertos_.erase(&raster);
    }
    TFormatMapaPlugIn* p = PlugIn(raster.indice);
    if (p && p->f.Cierra_Raster) {
        try {
            p->f.Cierra_Raster(&raster);
        } catch (...) {
            char texto[400];
            std::snprintf(texto, sizeof texto, "Exception in %s QuorvPlugIn_Cierra_Raster", p->nombre.c_str());
            // An exception while closing is only reported; the raster is still marked as closed
            // below.
            Avisa_Error_Global(9001, texto, 1);
        }
    }
    raster.indice = -1;
}

bool TListaMapasPlugIn::Coords_a_Geocode(TInfoRasterPlugIn* raster, double lon, double lat, DString& respuesta) {
    TFormatMapaPlugIn* p = raster ? PlugIn(raster->indice) : nullptr;
    if (!p || !p->f.GetLocalizacion) return false;
    int32_t diez = 10;
    // Points at a local variable, so it is set back to null on both ways out of the plug-in call.
    raster->localizacion = &diez;
    // The buffer is zeroed and two bytes larger than the 1000 the plug-in is told.
    std::unique_ptr<char[]> texto(new char[1002]());
    TCallbackTextoHost mensaje;
    int32_t r = 0;
    try {
        r = p->f.GetLocalizacion(raster, lon, lat, 0.0, texto.get(), 1000, mensaje.Ptr());
    } catch (...) {
        raster->localizacion = nullptr;
        respuesta = "Err2 T-PlugIn::Coords_a_Geocode";
        return false;
    }
    raster->localizacion = nullptr;
    texto[1001] = 0;
    if (r) {
        respuesta = texto.get();
        return true;
    }
    // On failure the answer text carries the error, so callers must check the result before
    // showing it as a place name.
    respuesta = "Err1 ";
    respuesta += mensaje.texto;
    return false;
}

// ---- the source -----------------------------------------------------------------------------------

TVisorPlugInRasters::TVisorPlugInRasters() {
    raster_.tam = sizeof raster_;
    raster_.indice = -1;
}

TVisorPlugInRasters::~TVisorPlugInRasters() { Cierra(); }

void TVisorPlugInRasters::Cierra() {
    // The plug-in closes first, while raster_.descarga still points to a live service; the service
    // is destroyed only afterwards.
    if (TListaMapasPlugIn* lista = ListaPlugIns()) lista->Cierra_Raster(raster_);
    raster_.indice = -1;
    raster_.handle = nullptr;
    descarga_.reset();
    raster_.descarga = nullptr;
    abierto_ = false;
    paleta_guardada_.clear();
    // Forgetting the source forces GetPaleta to refill after a reopen, even if the new colours
    // happen to have the same address and count. The buffer itself is kept, so pointers already
    // handed out stay valid until the source is destroyed.
    paleta_entregada_de_ = nullptr;
    paleta_entregada_n_ = 0;
}

bool TVisorPlugInRasters::Abre(const char* nombre, DString* error, int, const char* opciones) {
    // An open source ignores the new name and options; call Cierra first to change raster.
    if (abierto_) return true;
    TListaMapasPlugIn* lista = ListaPlugIns();
    if (!nombre || !lista) return Pon_Error(error, "There is No plugIn for this extension"), false;
    raster_.bits = 0;
    // Made before the plug-in's open call, so that the plug-in can already download while opening.
    descarga_ = std::make_unique<TServicioDescargaHost>();
    raster_.descarga = &descarga_->registro;
    bool ok = lista->Abre_Raster(nombre, raster_, opciones_, error, opciones);
    if (!ok) return false;
    ancho = raster_.ancho;
    alto = raster_.alto;
    abierto_ = true;
    es_dem_ = lista->Hay_PlugIn_Raster_DEM(nombre);
    fichero_.Set_nom_total(nombre);
    return true;
}

const uint32_t* TVisorPlugInRasters::GetPaleta() {
    // A palette from the options text wins over the one saved from the first suitable zone.
    const std::vector<uint32_t>& p = !opciones_.palette.empty() ? opciones_.palette : paleta_guardada_;
    if (p.empty()) return nullptr;
    // Bitmaps made from this palette copy as many colours as their depth or the pixel format names,
    // which may be more than the plug-in gave: the palette handed out is always full, the missing
    // colours black. Its place stays the same while the source lives, as the cell cache keeps it.
    // Loader threads ask for it too: it is filled again only when the colours it comes from change.
    TCriticalSectionKVXEntra cs(cerrojo_);
    if (!paleta_entregada_) paleta_entregada_.reset(new uint32_t[kColoresPaletaEntregada]);
    // Address and count together tell whether the source changed, which spares a copy on each
    // call.
    if (paleta_entregada_de_ != p.data() || paleta_entregada_n_ != p.size()) {
        size_t n = p.size() < kColoresPaletaEntregada ? p.size() : kColoresPaletaEntregada;
        std::memcpy(paleta_entregada_.get(), p.data(), n * sizeof(uint32_t));
        // With 256 colours given, 256 are copied and the other 3840 of the 4096 are set to zero.
        std::memset(paleta_entregada_.get() + n, 0, (kColoresPaletaEntregada - n) * sizeof(uint32_t));
        paleta_entregada_de_ = p.data();
        paleta_entregada_n_ = p.size();
    }
    return paleta_entregada_.get();
}

bool TVisorPlugInRasters::Lee_Zona_Ex(const TRectIG& zona, const TRectIG& destino, TParamsSubTDib& params) {
    if (!params.dib) {
        params.error = "params.dib==NULL !";
        return false;
    }
    if (destino.Width() <= 0 || destino.Height() <= 0) return false;
    TListaMapasPlugIn* lista = ListaPlugIns();
    if (!lista) return false;
    // A plug-in that serves zones in parallel is called from each loader at once; the others one
    // zone at a time.
    const bool paralelo = opciones_.cache_threads > 1;
    // One of the two guards on cerrojo_ is active, not both. In serial mode this one holds the
    // lock through the plug-in call to the end; in parallel mode the later one covers only the
    // publishing of the result.
    TCriticalSectionKVXEntra serie(cerrojo_, !paralelo);
    TDibIG temporal;
    // With use_transform the zone is drawn apart and swapped in only on success, so a failed read
    // leaves the caller's bitmap as it was.
    TDibIG& dib = params.use_transform ? temporal : *params.dib;
    bool ok = lista->Abre_Zona(raster_, zona, destino.Width(), destino.Height(), dib, params.monitor, &params.error,
                               &params.valor_fuente, params.tile_path, &params.tile_saved, params.variant_mark);
    TCriticalSectionKVXEntra cs(cerrojo_, paralelo);
    if (ok) {
        if (params.use_transform) params.dib->Swap(temporal);
        params.painted = 1;
        // Saves the palette of the first indexed zone for GetPaleta, provided that the options
        // give none, the palette is declared constant and the bitmap has the raster's own depth.
        // Once saved it is not replaced until Cierra, so later zones cannot change the colours
        // already handed out.
        if (raster_.bits <= 8 && raster_.bits > 0 && paleta_guardada_.empty() && opciones_.palette.empty() &&
            opciones_.constant_palete && params.dib->Bits_Per_Pixel() == raster_.bits && params.dib->GetPallete()) {
            const uint32_t* pal = params.dib->GetPallete();
            // The colours are copied because the bitmap they come from belongs to the caller.
            paleta_guardada_.assign(pal, pal + params.dib->GetNumColorsPallete());
        }
    }
    return ok;
}

bool TVisorPlugInRasters::Lee_Calibracion(DString& texto, DString* error) {
    TListaMapasPlugIn* lista = ListaPlugIns();
    if (!lista) return false;
    return lista->Lee_Calibracion(fichero_.nom_total(), texto, error);
}

bool TVisorPlugInRasters::Coords_a_Geocode(double x, double y, DString& texto) {
    TListaMapasPlugIn* lista = ListaPlugIns();
    return lista && lista->Coords_a_Geocode(&raster_, x, y, texto);
}

bool TVisorPlugInRasters::Escalas_Capas(std::vector<double>& escalas) const {
    if (opciones_.layer_scales.empty()) return false;
    escalas.insert(escalas.end(), opciones_.layer_scales.begin(), opciones_.layer_scales.end());
    return true;
}

bool TVisorPlugInRasters::Opciones_Cache(TOpcionesCachePlugIn& o) {
    if (!opciones_.cache_it) return false;
    o.multithread = opciones_.multithread;
    o.quality = opciones_.quality;
    o.cell_dx = opciones_.cache_dx;
    o.cell_dy = opciones_.cache_dy;
    o.barritas = opciones_.barritas;
    o.cutsburder = opciones_.cutsburder;
    o.disco = opciones_.cache_disk;
    o.thread_safe = opciones_.thread_safe;
    o.hilos = opciones_.cache_threads;
    // A side effect: Formato_Pixel gives the plug-in's format only after this method, or Tiling,
    // which calls it, has run with the cache asked for.
    formato_pixel = opciones_.pixelformat;
    return true;
}

bool TVisorPlugInRasters::Tiling(TTilingPlugIn& t) {
    TOpcionesCachePlugIn o;
    // The cache needs a cell size as well as cache_it; a width or height below 1 means no tiling.
    if (!Opciones_Cache(o) || o.cell_dx < 1 || o.cell_dy < 1) return false;
    t.niveles = opciones_.num_levels;
    t.escala = float(o.quality);
    t.celda_ancho = o.cell_dx;
    t.celda_alto = o.cell_dy;
    // Zero without multithread, even if cache_threads is 4. Lee_Zona_Ex looks at cache_threads
    // alone, so zone calls stay unserialised in that case.
    t.hilos = o.multithread ? o.hilos : 0;
    t.flags = (o.multithread ? kTilingSegundoPlano : 0) | (o.disco ? kTilingDisco : 0) |
              (o.barritas ? kTilingBarras : 0) | (o.cutsburder ? kTilingCortaBorde : 0);
    return true;
}
