#include "plugins/WMS/wms_core.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "base/files/fichero_kvx.h"
#include "base/xml/item_xml.h"
#include "base/xml/parser_xml.h"

namespace wms {

namespace {

constexpr double kRadioEsfera = 6378137.0;
constexpr const char* kErrorFichero = "Error in file map";
constexpr const char* kNombreToken = "prova_ign.temp";
// The host's file-name field holds this many bytes and the closing zero.
constexpr size_t kMaxRuta = 511;

void Avisa(TCallbackTexto* c, const std::string& texto) {
    if (c && c->funcion) c->funcion(c, texto.c_str());
}

std::string Recorta(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return std::string();
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

std::string Mayusculas(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return s;
}

// A number text with blanks around it allowed, the whole text read; locale-free.
template <class T>
bool Lee_Numero(const std::string& v, T& out) {
    std::string t = Recorta(v);
    if (t.empty()) return false;
    const char* p = t.c_str();
    if (*p == '+') ++p;
    T r = 0;
    auto [fin, ec] = std::from_chars(p, t.c_str() + t.size(), r);
    if (ec != std::errc() || fin != t.c_str() + t.size()) return false;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(r)) return false;
    out = r;
    return true;
}

bool Lee_Double(const std::string& v, double& out) { return Lee_Numero(v, out); }
bool Lee_Int32(const std::string& v, int32_t& out) { return Lee_Numero(v, out); }

bool Formato_Valido(const std::string& f) {
    if (f.empty() || f.size() > 8) return false;
    for (char c : f)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Degrees to plug-in units for geographic descriptions; projected units stay as they are.
double A_Unidades(const TDescripcionWMS& d, double v) {
    return d.coords == 1 ? v * M_PI / 180.0 * kRadioEsfera : v;
}
double De_Unidades(const TDescripcionWMS& d, double v) {
    return d.coords == 1 ? v / kRadioEsfera * 180.0 / M_PI : v;
}

std::string Numero(const char* formato, double v) {
    char b[64];
    std::snprintf(b, sizeof b, formato, v);
    // snprintf follows the C locale, which the program never changes; a comma would still be wrong.
    for (char* p = b; *p; ++p)
        if (*p == ',') *p = '.';
    return b;
}

// Scheme, host, port and path of an address; false when it is not one.
struct TDireccion {
    std::string esquema, host, ruta;
    int puerto = 0;
};

bool Parte_Direccion(const std::string& u, TDireccion& d) {
    size_t e = u.find("://");
    if (e == std::string::npos || e == 0) return false;
    d.esquema = Mayusculas(u.substr(0, e));
    size_t ini = e + 3;
    size_t fin = u.find_first_of("/?#", ini);
    std::string autoridad = u.substr(ini, fin == std::string::npos ? std::string::npos : fin - ini);
    if (autoridad.find('@') != std::string::npos) return false;
    size_t dos = autoridad.rfind(':');
    if (dos != std::string::npos && autoridad.find(']', dos) == std::string::npos) {
        int32_t p = 0;
        if (!Lee_Int32(autoridad.substr(dos + 1), p) || p < 1 || p > 65535) return false;
        d.puerto = p;
        autoridad.resize(dos);
    } else if (d.esquema == "HTTP") {
        d.puerto = 80;
    } else if (d.esquema == "HTTPS") {
        d.puerto = 443;
    } else {
        return false;
    }
    if (autoridad.empty()) return false;
    d.host = Mayusculas(autoridad);
    d.ruta = "/";
    if (fin != std::string::npos && u[fin] == '/') {
        size_t fr = u.find_first_of("?#", fin);
        d.ruta = u.substr(fin, fr == std::string::npos ? std::string::npos : fr - fin);
    }
    return true;
}

}  // namespace

// ---- descriptions ---------------------------------------------------------------------------------

bool Lee_Texto_Descripcion(const std::string& entrada, const std::string& fichero, TDescripcionWMS& d,
                           std::string& error) {
    d = TDescripcionWMS();
    d.fichero = fichero;
    auto falla = [&error](const char* e) {
        error = e;
        return false;
    };
    if (entrada.size() > kMaxDescripcion) return falla(kErrorFichero);
    if (fichero.find_first_of("\r\n") != std::string::npos) return falla(kErrorFichero);
    std::string texto = entrada;
    if (texto.compare(0, 3, "\xEF\xBB\xBF") == 0) texto.erase(0, 3);
    size_t pos = 0;
    while (pos < texto.size()) {
        size_t fin = texto.find_first_of("\r\n", pos);
        if (fin == std::string::npos) fin = texto.size();
        std::string linea = Recorta(texto.substr(pos, fin - pos));
        pos = fin + 1;
        if (linea.empty()) continue;
        size_t igual = linea.find('=');
        if (igual == std::string::npos || igual == 0) return falla(kErrorFichero);
        const std::string clave = Mayusculas(linea.substr(0, igual));
        const std::string valor = linea.substr(igual + 1);
        double* decimal = nullptr;
        int32_t* entero = nullptr;
        if (clave == "WEB") d.web = valor;
        else if (clave == "PARAMS") d.params = valor;
        else if (clave == "LAT1") decimal = &d.lat1;
        else if (clave == "LON1") decimal = &d.lon1;
        else if (clave == "LAT2") decimal = &d.lat2;
        else if (clave == "LON2") decimal = &d.lon2;
        else if (clave == "DXM") decimal = &d.dxm;
        else if (clave == "DYM") decimal = &d.dym;
        else if (clave == "SCALE") decimal = &d.escala;
        else if (clave == "MAXZOOMLEVEL") decimal = &d.max_zoom;
        else if (clave == "PROJECTION") d.proyeccion = valor;
        else if (clave == "COORDS") entero = &d.coords;
        else if (clave == "DATUM") d.datum = valor;
        else if (clave == "CACHEDX") entero = &d.celda_x;
        else if (clave == "CACHEDY") entero = &d.celda_y;
        else if (clave == "FORMAT") d.formato = valor;
        else if (clave == "ZONE") d.zona = valor;
        else if (clave == "NUMLEVELS") entero = &d.niveles;
        else if (clave == "MAPID") entero = &d.mapa_id;
        else if (clave == "MAXCONNECTIONS") entero = &d.conexiones;
        if (decimal && !Lee_Double(valor, *decimal)) return falla(kErrorFichero);
        if (entero && !Lee_Int32(valor, *entero)) return falla(kErrorFichero);
    }
    if (d.web.empty() || d.params.empty()) return falla("Error in onmp file.");
    // The format names the image files; the zone and the file name go into calibration lines.
    if (!Formato_Valido(d.formato) || d.zona.find(',') != std::string::npos) return falla(kErrorFichero);
    if (d.celda_x <= 0 || d.celda_x > 256) d.celda_x = 256;
    if (d.celda_y <= 0 || d.celda_y > 256) d.celda_y = 256;
    if (!(d.escala > 0)) return falla(kErrorFichero);
    d.llx = A_Unidades(d, d.lon1);
    d.lly = A_Unidades(d, d.lat1);
    d.urx = A_Unidades(d, d.lon2);
    d.ury = A_Unidades(d, d.lat2);
    const double w = std::trunc((d.urx - d.llx) * (1.0 / d.escala));
    const double h = std::trunc((d.ury - d.lly) * (1.0 / d.escala));
    if (!(w >= 1 && w <= INT32_MAX && h >= 1 && h <= INT32_MAX)) return falla(kErrorFichero);
    d.ancho = int32_t(w);
    d.alto = int32_t(h);
    return true;
}

bool Lee_Descripcion(const char* fichero, TDescripcionWMS& d, std::string& error) {
    std::string nombre = fichero ? fichero : "";
    // "rmap:<address>,<size>.<ext>": the description's bytes, which the host read for this call.
    if (nombre.compare(0, 5, "rmap:") == 0) {
        char* fin = nullptr;
        errno = 0;
        const unsigned long long dir = std::strtoull(nombre.c_str() + 5, &fin, 16);
        const bool coma = errno == 0 && fin && *fin == ',' && dir != 0;
        const unsigned long long lon = coma ? std::strtoull(fin + 1, &fin, 10) : 0;
        if (!coma || errno || !fin || *fin != '.') {
            error = "error reading file: " + nombre;
            return false;
        }
        if (lon > kMaxDescripcion) {
            error = kErrorFichero;
            return false;
        }
        std::string texto(reinterpret_cast<const char*>(static_cast<uintptr_t>(dir)), size_t(lon));
        return Lee_Texto_Descripcion(texto, nombre, d, error);
    }
    TFicheroKVX f;
    if (nombre.empty() || !f.Abre(nombre.c_str(), ABRE_LECTURA | ABRE_BINARIO)) {
        error = "error reading file: " + nombre;
        return false;
    }
    const int64_t tam = f.FileSize64();
    if (tam < 0 || uint64_t(tam) > kMaxDescripcion) {
        error = kErrorFichero;
        return false;
    }
    std::string texto(size_t(tam), '\0');
    if (tam > 0 && !f.LeeBytes(texto.data(), int(tam))) {
        error = "error reading file: " + nombre;
        return false;
    }
    f.Cierra();
    return Lee_Texto_Descripcion(texto, nombre, d, error);
}

std::string Texto_Opciones(const TDescripcionWMS& d) {
    std::string t;
    t += "cache_it=1\r\n";
    t += "cache_dx=" + std::to_string(d.celda_x) + "\r\n";
    t += "cache_dy=" + std::to_string(d.celda_y) + "\r\n";
    t += "cache_quality=0.5\r\n";
    t += "cache_multithread=1\r\n";
    t += "constant_palete=0\r\n";
    t += "cache_disk=1\r\n";
    t += "num_levels=" + std::to_string(d.niveles) + "\r\n";
    // The host's loaders may ask this many zones at once: each call downloads on its own.
    t += "cache_threads=" + std::to_string(d.hilos) + "\r\n";
    return t;
}

std::string Texto_Calibracion(const TDescripcionWMS& d) {
    // The engine's datum list spells the default "WGS 84".
    std::string datum = Mayusculas(d.datum) == "WGS84" ? std::string("WGS 84") : d.datum;
    auto n8 = [](double v) { return Numero("%.8f", v); };
    std::string t;
    t += "QuorvGPS MAP File\r\n<Header>\r\nVersion=2\r\n";
    t += "Projection=" + d.proyeccion + "\r\n";
    t += "Coordinates=" + std::to_string(d.coords) + "\r\n";
    t += "Datum=" + datum + "\r\n";
    t += "MaxZoomLevel=" + Numero("%.1f", d.max_zoom) + "\r\n";
    t += "</Header>\r\n<Map>\r\n";
    t += "Bitmap=" + d.fichero + "\r\n";
    t += "BitmapWidth=" + std::to_string(d.ancho) + "\r\n";
    t += "BitmapHeight=" + std::to_string(d.alto) + "\r\n";
    t += "BitsPerPixel=0\r\nMemoryUse=0\r\nRemote=1\r\n</Map>\r\n<Calibration>\r\n";
    t += "P0=" + n8(0) + "," + n8(0) + "," + d.zona + "," + n8(d.lon1) + "," + n8(d.lat2) + "\r\n";
    t += "P1=" + n8(d.ancho) + "," + n8(0) + "," + d.zona + "," + n8(d.lon2) + "," + n8(d.lat2) + "\r\n";
    t += "P2=" + n8(0) + "," + n8(d.alto) + "," + d.zona + "," + n8(d.lon1) + "," + n8(d.lat1) + "\r\n";
    t += "Offset=" + n8(d.dxm) + "," + n8(d.dym) + "\r\n";
    t += "</Calibration>\r\n";
    return t;
}

// ---- addresses and tokens -------------------------------------------------------------------------

std::string Codifica_URL(const std::string& t) {
    static const char* hex = "0123456789ABCDEF";
    std::string r;
    for (unsigned char c : t) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            r += char(c);
        } else {
            r += '%';
            r += hex[c >> 4];
            r += hex[c & 15];
        }
    }
    return r;
}

bool Bajo_Direccion(const std::string& web, const std::string& wmsc) {
    if (web.empty() || wmsc.empty()) return false;
    TDireccion a, b;
    if (!Parte_Direccion(web, a) || !Parte_Direccion(wmsc, b)) return false;
    if (a.esquema != b.esquema || a.host != b.host || a.puerto != b.puerto) return false;
    if (a.ruta.compare(0, b.ruta.size(), b.ruta) != 0) return false;
    return a.ruta.size() == b.ruta.size() || b.ruta.back() == '/' || a.ruta[b.ruta.size()] == '/';
}

bool Lee_Respuesta_Token(const std::string& texto, std::string& token, std::string& error) {
    error = "Error reading xml jeton file";
    if (texto.size() > kMaxDescripcion) return false;
    TItemXML raiz("Token IGN");
    TParserXML parser;
    DString e;
    DString entrada;
    entrada.strncpy(texto.c_str(), int(texto.size()));
    if (!parser.Lee_Str(entrada, raiz, &e)) return false;
    TItemXML* t = nullptr;
    for (int i = 0; i < raiz.Num_Hijos(); ++i)
        if (raiz.Existe_Hijo(i) && !raiz.Hijo(i)->leido_atributo && raiz.Hijo(i)->nombre.Strcmp("token") == 0) {
            t = raiz.Hijo(i);
            break;
        }
    if (!t) return false;
    std::string v = Recorta(t->valor.c_str());
    if (v.empty()) return false;
    token = v;
    error.clear();
    return true;
}

// ---- the plug-in ----------------------------------------------------------------------------------

TPlugInWMS& PlugIn() {
    static TPlugInWMS p;
    return p;
}

void TPlugInWMS::Pon_Carpeta_Temporal(const char* carpeta) { carpeta_ = carpeta ? carpeta : ""; }

bool TPlugInWMS::Pon_Config(const char* clave, const char* valor) {
    std::string c = clave ? clave : "", v = valor ? valor : "";
    if (c == "WMSC_Address") wmsc_ = v;
    else if (c == "Token_Address") direccion_token_ = v;
    else if (c == "Default_Key") clave_defecto_ = v;
    else if (c == "Max_Conexiones") {
        // A value that does not read leaves the default; any other is kept within 1 and the most.
        int32_t n = 0;
        if (!Lee_Int32(v, n)) max_conexiones_ = kConexionesDefecto;
        else max_conexiones_ = n < 1 ? 1 : n > kMaxConexiones ? kMaxConexiones : n;
    } else
        return false;
    return true;
}

void TPlugInWMS::Pon_Textos(const char* a, const char* b) {
    // Kept for the run only; never logged.
    textos_[0] = a ? a : "";
    textos_[1] = b ? b : "";
}

void TPlugInWMS::Reinicia() {
    std::lock_guard<std::mutex> g(cerrojo_token_);
    carpeta_.clear();
    wmsc_.clear();
    direccion_token_.clear();
    clave_defecto_.clear();
    textos_[0].clear();
    textos_[1].clear();
    contador_ = 0;
    max_conexiones_ = kConexionesDefecto;
    token_.clear();
    hora_token_.Set_Nulo();
}

int32_t TPlugInWMS::Conexiones(const TDescripcionWMS& d) const {
    const int32_t n = max_conexiones_.load();
    return d.conexiones > 0 && d.conexiones < n ? d.conexiones : n;
}

void TPlugInWMS::Fija_Clave(TDescripcionWMS& d) const {
    if (!d.clave.empty()) return;
    // The per-map key of the maker's service is not built: such maps go without a key.
    if (d.mapa_id >= 1) d.mapa_id = -1;
    if (d.mapa_id == 0 && Bajo_Direccion(d.web, wmsc_)) d.clave = clave_defecto_;
}

int32_t TPlugInWMS::Abre_Raster(const char* nombre, TInfoRasterPlugIn* raster, TCallbackTexto* mensaje) {
    if (!raster) return 0;
    auto* d = new TDescripcionWMS();
    std::string error;
    if (!Lee_Descripcion(nombre, *d, error)) {
        delete d;
        Avisa(mensaje, error);
        return 0;
    }
    if (raster->tam >= int32_t(offsetof(TInfoRasterPlugIn, descarga) + sizeof(raster->descarga)))
        d->descarga = raster->descarga;
    Fija_Clave(*d);
    d->hilos = Conexiones(*d);
    raster->ancho = d->ancho;
    raster->alto = -d->alto;
    raster->entero = 0;
    raster->bits = 24;
    raster->handle = d;
    if (raster->opciones && raster->opciones->funcion) Avisa(raster->opciones, Texto_Opciones(*d));
    return 1;
}

int32_t TPlugInWMS::Lee_Calibracion(const char* nombre, TCallbackTexto* respuesta, TCallbackTexto* mensaje) {
    TDescripcionWMS d;
    std::string error;
    if (!Lee_Descripcion(nombre, d, error)) {
        Avisa(mensaje, error);
        return 0;
    }
    Avisa(respuesta, Texto_Calibracion(d));
    return 1;
}

int32_t TPlugInWMS::Cierra_Raster(TInfoRasterPlugIn* raster) {
    if (!raster) return 0;
    delete static_cast<TDescripcionWMS*>(raster->handle);
    raster->handle = nullptr;
    return 1;
}

std::string TPlugInWMS::Direccion_Zona(const TDescripcionWMS& d, int32_t izq, int32_t der, int32_t arriba,
                                       int32_t abajo, int32_t ancho, int32_t alto) const {
    auto x = [&d](int32_t px) { return De_Unidades(d, d.llx + double(px) * d.escala); };
    auto y = [&d](int32_t py) { return De_Unidades(d, d.lly + (double(d.alto) - double(py)) * d.escala); };
    const double x1 = x(izq), y1 = y(abajo), x2 = x(der), y2 = y(arriba);
    auto n9 = [](double v) { return Numero("%.9f", v); };
    std::string u = d.web;
    u += "&width=" + std::to_string(ancho) + "&height=" + std::to_string(alto) + d.params;
    u += "&bbox=" + n9(std::min(x1, x2)) + "," + n9(std::min(y1, y2)) + "," + n9(std::max(x1, x2)) + "," +
         n9(std::max(y1, y2));
    return u;
}

bool TPlugInWMS::Crea_Fichero_Zona(const std::string& formato, std::string& nombre, std::string& error) {
    if (carpeta_.empty()) {
        error = "No temporary folder for the web-map images";
        return false;
    }
    std::string base = carpeta_;
    if (base.back() != '/' && base.back() != '\\') base += '/';
    // A stale file of an earlier run takes the next number; the bound only stops a folder gone wrong.
    for (int intento = 0; intento < 1000; ++intento) {
        const int32_t n = ++contador_;
        nombre = base + "quorv_wms_temp" + std::to_string(n) + "." + formato;
        if (nombre.size() > kMaxRuta) {
            error = "The temporary folder's name is too long";
            return false;
        }
        int fd = ::open(nombre.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        if (errno != EEXIST) break;
    }
    error = "Cannot create a file in the temporary folder";
    return false;
}

bool TPlugInWMS::Parte_Token(TDescripcionWMS& d, TMonitorProcessPlugInPriv* monitor, std::string& parte,
                             std::string& error) {
    parte.clear();
    if (d.clave.empty()) return true;
    std::lock_guard<std::mutex> g(cerrojo_token_);
    TTempsUTC ahora;
    ahora.Set_Ahora();
    if (!token_.empty()) {
        const double pasado = (ahora - hora_token_).segundos;
        // A clock gone back counts as expiry too.
        if (hora_token_.Es_Nulo() || pasado > kVidaToken || pasado < 0) token_.clear();
    }
    if (!token_.empty()) {
        parte = "&gppkey=" + Codifica_URL(token_);
        return true;
    }
    if (!d.descarga || !d.descarga->descarga) {
        error = "The web map cannot be downloaded: the host offers no download service";
        return false;
    }
    if (carpeta_.empty()) {
        error = "No temporary folder for the web-map images";
        return false;
    }
    std::string fichero = carpeta_;
    if (fichero.back() != '/' && fichero.back() != '\\') fichero += '/';
    fichero += kNombreToken;
    if (fichero.size() > kMaxRuta) {
        error = "The temporary folder's name is too long";
        return false;
    }
    std::string url = direccion_token_ + "getToken?key=" + Codifica_URL(d.clave);
    ::unlink(fichero.c_str());
    TPeticionDescargaPlugIn p;
    std::memset(&p, 0, sizeof p);
    p.tam = sizeof p;
    p.modo = 1;
    p.url = url.c_str();
    p.monitor = monitor;
    p.fichero = fichero.c_str();
    p.capacidad = 1000;
    const int32_t r = d.descarga->descarga(d.descarga->contexto, &p);
    if (!r) {
        ::unlink(fichero.c_str());
        p.error[sizeof p.error - 1] = 0;
        error = p.error[0] ? p.error : "Error downloading the web-map token";
        return false;
    }
    std::string texto;
    {
        TFicheroKVX f;
        if (!f.Abre(fichero.c_str(), ABRE_LECTURA | ABRE_BINARIO)) {
            error = "Error: Archivo " + fichero + " no encontrado.";
            return false;
        }
        const int64_t tam = f.FileSize64();
        if (tam > 0 && uint64_t(tam) <= kMaxDescripcion) {
            texto.resize(size_t(tam));
            if (!f.LeeBytes(texto.data(), int(tam))) texto.clear();
        }
        f.Cierra();
    }
    ::unlink(fichero.c_str());
    std::string nuevo;
    if (!Lee_Respuesta_Token(texto, nuevo, error)) return false;
    token_ = nuevo;
    hora_token_.Set_Ahora();
    parte = "&gppkey=" + Codifica_URL(token_);
    return true;
}

int32_t TPlugInWMS::Abre_Zona(TInfoRasterPlugIn* raster, int32_t izq, int32_t der, int32_t arriba, int32_t abajo,
                              const int32_t* ancho, const int32_t* alto, TZonaPlugIn* zona, TCallbackTexto* mensaje,
                              TMonitorProcessPlugInPriv* monitor) {
    if (!zona) return 0;
    if (zona->tam <= kVersionMinimaHost) {
        Avisa(mensaje, "This plugin can only work with QuorvGPS 6.3 or higher (" + std::to_string(kVersionMinimaHost) +
                           "/" + std::to_string(zona->tam) + ")");
        return 0;
    }
    auto* d = raster ? static_cast<TDescripcionWMS*>(raster->handle) : nullptr;
    if (!d || !ancho || !alto) {
        Avisa(mensaje, "The web map is not open");
        return 0;
    }
    if (!d->descarga || !d->descarga->descarga) {
        Avisa(mensaje, "The web map cannot be downloaded: the host offers no download service");
        return 0;
    }
    std::string fichero, error;
    if (!Crea_Fichero_Zona(d->formato, fichero, error)) {
        Avisa(mensaje, error);
        return 0;
    }
    // The key was settled when the raster opened, after the host had handed over the settings.
    std::string token;
    if (!Parte_Token(*d, monitor, token, error)) {
        ::unlink(fichero.c_str());
        Avisa(mensaje, error);
        return 0;
    }
    const std::string url = Direccion_Zona(*d, izq, der, arriba, abajo, *ancho, *alto) + token;
    TPeticionDescargaPlugIn p;
    std::memset(&p, 0, sizeof p);
    p.tam = sizeof p;
    p.modo = 1;
    p.url = url.c_str();
    p.monitor = monitor;
    p.fichero = fichero.c_str();
    p.capacidad = 1000;
    if (!d->descarga->descarga(d->descarga->contexto, &p)) {
        ::unlink(fichero.c_str());
        p.error[sizeof p.error - 1] = 0;
        Avisa(mensaje, p.error[0] ? p.error : "Error downloading the web-map image");
        return 0;
    }
    std::memcpy(zona->fichero, fichero.c_str(), fichero.size() + 1);
    return 1;
}

}  // namespace wms
