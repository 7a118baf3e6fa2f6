/*
 * Serves web-map tiles from disk and takes in newly downloaded ones. On a miss Lee hands back a
 * path; the downloaded file then enters through Anyade, which writes the type text, moves the
 * image beside it and trims the folder once the running total passes the limit. lista and total_kb
 * are a picture of the folder made by Escanea_Sin_Cerrojo and are changed here under cerrojo,
 * which Lee does not take. Anyade makes the first scan itself if none has completed.
 */
#include "maps/raster/cache_disco_raster.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "base/files/fitx_utils.h"
#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "graphics/pictures/dib_format.h"
#include "maps/raster/visor_base.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

TCacheDiscoRaster* g_cache_disco = nullptr;

// The type ends up in a read option and in a file extension, so separators, dots and blanks are
// refused. An empty type, which Tipo_Guardado gives for an absent file, is refused too.
bool Es_Tipo(const DString& t) {
    int n = t.strlen();
    if (n < 1 || n > 8) return false;
    for (int i = 0; i < n; ++i)
        if (!std::isalnum(static_cast<unsigned char>(t.c_str()[i]))) return false;
    return true;
}

bool Son_Digitos(const char* a, const char* b) {
    if (a >= b) return false;
    for (const char* p = a; p < b; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

// The name of a file of the cache folder.
TStringNomFitx En_Carpeta(const DString& carpeta, const char* hoja) {
    TStringNomFitx n;
    n.Set_Path_y_Fitx(carpeta.c_str(), hoja);
    return n;
}

// The first blank-delimited item of the text file, up to its first ";".
DString Tipo_Guardado(const char* fichero) {
    DString tipo;
    FILE* f = plat::Abre_Stream(fichero, "rb");
    if (!f) return tipo;
    char buf[80];
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    const char* p = buf;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    for (; *p && *p != ';' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n'; ++p) tipo += *p;
    return tipo;
}

}  // namespace

// Works from the right, so the map's name may hold hyphens itself: "a-b-3-5-7.png" yields 7, 5 and
// 3 and leaves "a-b". A negative number fails: in "a-3--5-7.png" the item before "-5" is empty.
// base and ext are written only on success.
bool TCacheDiscoRaster::Es_Nombre_Tesela(const char* hoja, DString* base, DString* ext) {
    const char* punto = std::strrchr(hoja, '.');
    if (!punto || punto == hoja) return false;
    DString e(punto + 1);
    if (!Es_Tipo(e)) return false;
    // N-L-C-R: three numbers behind the map's name.
    const char* fin = punto;
    for (int k = 0; k < 3; ++k) {
        const char* guion = fin;
        while (guion > hoja && guion[-1] != '-') --guion;
        if (guion == hoja || !Son_Digitos(guion, fin)) return false;
        fin = guion - 1;
    }
    if (fin == hoja) return false;  // no map name
    if (base) {
        *base = "";
        for (const char* p = hoja; p < punto; ++p) *base += *p;
    }
    if (ext) *ext = e;
    return true;
}

DString TCacheDiscoRaster::Carpeta() {
    TStringNomFitx defecto = En_Carpeta(TFitxUtils::Carpeta_Temporal(), "cache");
    return Config_LeeString("Directorios", "CacheWebMaps", defecto.nom_total());
}

bool TCacheDiscoRaster::Lee_Tesela(TVisorQuorvGPSFormat_BASE& fuente, int nivel, int columna, int fila, TDibIG& dib,
                                   DString& ruta) {
    DString mapa = fuente.nombre.nom_fitx_sinext();
    return Lee(mapa.c_str(), nivel, columna, fila, dib, ruta, fuente.alto);
}

// dib changes only on a hit, through the swap, and ruta only on a miss. For map "rios", level 3,
// column 5 and row 7 the names start with "rios-3-5-7".
bool TCacheDiscoRaster::Lee(const char* mapa, int nivel, int columna, int fila, TDibIG& dib, DString& ruta,
                            int alto_fuente) {
    DString hoja = TStringNomFitx(mapa).nom_fitx_sinext();
    hoja << "-" << nivel << "-" << columna << "-" << fila << ".extt";
    TStringNomFitx f = En_Carpeta(Carpeta(), hoja.c_str());
    DString tipo = Tipo_Guardado(f.nom_total());
    bool ok = false;
    if (Es_Tipo(tipo)) {
        TDibIGformat leido;
        // The extension exti tells nothing about the format, so the stored type goes along as an
        // option: a text of "png;" gives "/ftype=png".
        f.Cambia_Ext("exti");
        DString opciones("/ftype=");
        opciones << tipo;
        DString error;
        ok = leido.Lee(f.nom_total(), &error, nullptr, opciones.c_str()) && leido.Es_Ok(1);
        if (!ok) {
            // Anyade writes the text before it moves the image, so the image can still stand under
            // its own extension, between the two steps or after a failed move.
            f.Cambia_Ext(tipo.c_str());
            ok = leido.Lee(f.nom_total(), &error, nullptr, nullptr) && leido.Es_Ok(1);
        }
        if (ok) {
            // The sign of the height carries the row order: -256 against a source height of 4096
            // turns the bitmap, equal signs leave it alone.
            if ((leido.Height() > 0) != (alto_fuente > 0)) leido.SetYDirection(alto_fuente > 0);
            dib.Swap(leido);
            return true;
        }
    }
    f.Cambia_Ext("xxxx");
    ruta = f.d_str();
    return false;
}

bool TCacheDiscoRaster::Anyade(const char* fichero, TMonitorProc* monitor) {
    TCriticalSectionKVXEntra cs(cerrojo);
    if (escaneo_pendiente) Escanea_Sin_Cerrojo(monitor);
    if (!fichero) return false;
    TStringNomFitx f(fichero);
    DString base, ext;
    // Only a tile of the cache folder becomes a pair there.
    if (!Es_Nombre_Tesela(f.nom_fitx_ext(), &base, &ext) || ext.Strcmpi("extt") == 0 || ext.Strcmpi("exti") == 0 ||
        !TStringNomFitx(En_Carpeta(Carpeta(), "x").npath()).Igual_A(TStringNomFitx(f.npath()), false))
        return false;
    plat::TAtributos a;
    if (!plat::Atributos(fichero, a) || a.carpeta || a.enlace || a.tamano == 0) return false;
    // The new tile counts in total_kb at once but is not put in lista; only a later scan makes it
    // a candidate for deletion.
    total_kb += int64_t(a.tamano / 1024);
    TStringNomFitx texto(f);
    texto.Cambia_Ext("extt");
    FILE* t = plat::Abre_Stream(texto.nom_total(), "wb");
    if (!t) return false;
    DString contenido = ext;
    contenido << ";";
    bool escrito = std::fwrite(contenido.c_str(), 1, size_t(contenido.strlen()), t) == size_t(contenido.strlen());
    // fclose writes out the buffered bytes, so its result matters as much as fwrite's. It is
    // tested first so that the file gets closed even after a short write.
    if (std::fclose(t) != 0 || !escrito) return false;
    TStringNomFitx imagen(f);
    imagen.Cambia_Ext("exti");
    if (!plat::Reemplaza(fichero, imagen.nom_total())) return false;
    const int64_t limite_mb = Config_LeeInt("Directorios", "MaxCacheWebMaps", 100);
    // Compares whole megabytes: with a limit of 100, a total of 103423 KB gives 100 and stays,
    // 103424 KB gives 101 and trims.
    if (limite_mb < total_kb / 1024) {
        // With fewer than 11 listed entries the folder is only scanned again: this call then
        // deletes by age, not by size.
        if (lista.size() < size_t(kBorradasAlLimite)) {
            Escanea_Sin_Cerrojo(monitor);
        } else {
            for (int i = 0; i < kBorradasAlLimite; ++i) {
                for (const TStringNomFitx& x : lista[size_t(i)].ficheros) plat::Borra(x.nom_total());
                total_kb -= lista[size_t(i)].tamano / 1024;
            }
            lista.erase(lista.begin(), lista.begin() + kBorradasAlLimite);
        }
    }
    return true;
}

void TCacheDiscoRaster::Escanea(TMonitorProc* monitor) {
    TCriticalSectionKVXEntra cs(cerrojo);
    Escanea_Sin_Cerrojo(monitor);
}

// Keeps the 100 oldest tiles in ascending date. When the list is full, an entry no older than the
// last is dropped, otherwise the last one makes room. Dropped entries still count in total_kb,
// which the scan raises beforehand.
void TCacheDiscoRaster::Inserta(TFileDateCacheRaster&& e) {
    if (lista.size() >= size_t(kMaxEntradas)) {
        if (e.fecha >= lista.back().fecha) return;
        lista.pop_back();
    }
    auto pos = std::lower_bound(lista.begin(), lista.end(), e.fecha,
                                [](const TFileDateCacheRaster& a, int64_t f) { return a.fecha < f; });
    lista.insert(pos, std::move(e));
}

// The caller must hold cerrojo. A stop leaves the list empty or partial and escaneo_pendiente as
// it was, so a first scan cut short is repeated by the next Anyade.
void TCacheDiscoRaster::Escanea_Sin_Cerrojo(TMonitorProc* monitor) {
    lista.clear();
    total_kb = 0;
    const DString carpeta = Carpeta();
    std::vector<plat::TEntradaCarpeta> entradas;
    if (plat::Lista_Carpeta(carpeta.c_str(), entradas)) {
        // The pair of a tile is one entry: grouped by the name without extension.
        std::map<std::string, TFileDateCacheRaster> teselas;
        for (const plat::TEntradaCarpeta& e : entradas) {
            if (monitor && monitor->HayStop()) return;
            DString base, ext;
            if (e.atributos.enlace || e.atributos.carpeta || !Es_Nombre_Tesela(e.nombre.c_str(), &base, &ext)) continue;
            // Other extensions use the full name as key, so "rios-3-5-7.png" is an entry apart
            // from the pair "rios-3-5-7".
            if (ext.Strcmpi("extt") != 0 && ext.Strcmpi("exti") != 0) base = e.nombre.c_str();
            TFileDateCacheRaster& t = teselas[base.c_str()];
            t.ficheros.push_back(En_Carpeta(carpeta, e.nombre.c_str()));
            t.fecha = std::max(t.fecha, e.atributos.modificado);
            t.tamano += int64_t(e.atributos.tamano);
        }
        const int64_t ahora = plat::Hora_UTC_Ms() / 1000;
        for (auto& [nombre, t] : teselas) {
            if (monitor && monitor->HayStop()) return;
            if (ahora - t.fecha > kEdadMaxima) {
                for (const TStringNomFitx& x : t.ficheros) plat::Borra(x.nom_total());
                continue;
            }
            // Rounded down per tile, as in the subtraction in Anyade: 1504 bytes count as 1 KB,
            // 1000 bytes as 0.
            total_kb += t.tamano / 1024;
            Inserta(std::move(t));
        }
    }
    escaneo_pendiente = false;
}

void TCacheDiscoRaster::Borra_Todo() {
    TCriticalSectionKVXEntra cs(cerrojo);
    const DString carpeta = Carpeta();
    std::vector<plat::TEntradaCarpeta> entradas;
    if (plat::Lista_Carpeta(carpeta.c_str(), entradas))
        for (const plat::TEntradaCarpeta& e : entradas) {
            if (e.atributos.enlace || e.atributos.carpeta || !Es_Nombre_Tesela(e.nombre.c_str())) continue;
            plat::Borra(En_Carpeta(carpeta, e.nombre.c_str()).nom_total());
        }
    Escanea_Sin_Cerrojo(nullptr);
}

void Crea_Cache_Disco_Raster() {
    if (g_cache_disco) return;
    g_cache_disco = new TCacheDiscoRaster();
    SetCacheDiscoRaster(g_cache_disco);
}

void Libera_Cache_Disco_Raster() {
    // Uninstalled before the delete, so no pointer to the freed object stays installed; a
    // different cache installed meanwhile is left in place.
    if (CacheDiscoRaster() == g_cache_disco) SetCacheDiscoRaster(nullptr);
    delete g_cache_disco;
    g_cache_disco = nullptr;
}

TCacheDiscoRaster* Cache_Disco_Raster() { return g_cache_disco; }

void Borra_Cache_Disco_Raster() {
    if (g_cache_disco) g_cache_disco->Borra_Todo();
}
