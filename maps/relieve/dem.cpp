/*
 * Opens an elevation grid, answers altitudes from it and shows it as a coloured map. Opening goes
 * through Lee_Fichero to the CDEM reader or a plug-in, whose calibration text gives the header and
 * the projection; from these come the extent, the geographic rectangle and the cell size in
 * metres. A query projects the point into the grid's datum, turns it into a fractional column and
 * row, and reads the samples around it through a short list of decoded cells guarded by
 * lector_lock_. A grid can also be restored from a catalogue record, which holds its position but
 * no samples; OpenBits then reads the file named in nombre.
 */
#include "maps/relieve/dem.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/files/fichero_kvx.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "geodesy/datums.h"
#include "geodesy/punto_coord.h"
#include "geodesy/punto_coord_e.h"
#include "graphics/pictures/dib_format.h"
#include "graphics/pictures/grandes_bitmaps.h"
#include "maps/dem/filtro_dem.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/plugins_mapa.h"
#include "maps/raster/visor_rmap.h"
#include "settings/fields/campos.h"

namespace {

// Gravate_Indice writes this followed by the datum's number when the list gives no name for it.
constexpr char kDatumDesconocido[] = "ErrorDatumUnknown-";
// The largest grid read: its sample bytes, computed in 64 bits.
constexpr int64_t kMaxBytesDem = int64_t(1) << 31;

std::string Mayusculas(std::string s) {
    // The cast to unsigned char is needed: toupper is undefined for negative values, which
    // accented letters have where char is signed.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A decimal number with a point, whatever the locale; false for anything else or a non-finite one.
bool Numero(const std::string& s, double& v) {
    const char* a = s.data();
    const char* b = a + s.size();
    // from_chars does not accept a leading plus, so it is stepped over. The whole text must be
    // consumed: "12,5" stops at the comma and is refused.
    if (a < b && *a == '+') ++a;
    auto r = std::from_chars(a, b, v);
    return r.ec == std::errc() && r.ptr == b && std::isfinite(v);
}

// Clamped before the cast, because converting a double out of range is undefined. 3000000000 gives
// 2147483647 and -9999.7 gives -9999.
int32_t Entero_Limitado(double v) {
    return static_cast<int32_t>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

}  // namespace

Tdem::Tdem(TElementoGPS* padre, TMapa* mapa) : TElementoGPS(kTipoElementoDem, padre), mapa_(mapa) {}

Tdem::~Tdem() {
    // The map's image lets the filter go; a loader still applying it keeps its own hold.
    if (mapa_ && mapa_->imagen && filtro_) mapa_->imagen->Aplica_Filtro(nullptr);
}

namespace {
// The side of the cells a plug-in's grid is read in.
constexpr int kCeldaPlugIn = 256;
}  // namespace

// Back to the state of a grid not read. The image must let go of the filter before filtro_ is
// dropped, since the test for removing it looks at filtro_. The map element itself stays.
void Tdem::Reset() {
    Tdem::CloseBits();
    if (mapa_ && mapa_->imagen && filtro_) mapa_->imagen->Aplica_Filtro(nullptr);
    filtro_.reset();
    bytes_muestra = filas = columnas = bytes_fila = 0;
    bandas = 1;
    lsb_primero = false;
    celda_metros = 5000.0;
    datum = -1;
}

// The inverse of the cell size, with 0 for a size too small to divide by.
double Tdem::Resolucion() const {
    const double s = Tamanyo_Celda();
    return s > 0.0001 ? 1.0 / s : 0.0;
}

double Tdem::Escala() const {
    return celda_metros > 0.0001 ? 1.0 / celda_metros : 0.0;
}

bool Tdem::Menor_Nombre(const Tdem& a, const Tdem& b) {
    return std::strcmp(a.nombre.nom_total(), b.nombre.nom_total()) < 0;
}

// ---- opening ----------------------------------------------------------------------------------------

bool Tdem::Lee(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) {
    if (!Lee_Fichero(fichero, error, true)) return false;
    Crea_Mapa_Color(false, monitor);
    return true;
}

// The options are searched as plain substrings. With "/nobits" only the header is read; the map is
// still calibrated, because Crea_Mapa_Color stops after that step when no samples are loaded.
// "/nofilter" leaves the map out altogether.
bool Tdem::LeeEx(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor, bool solo_cabecera,
                 const char* opciones) {
    DString op(opciones ? opciones : "");
    op.Saca_EspaciosTabs_AntesDespues();
    const std::string o = op.c_str();
    if (o.find("/nobits") != std::string::npos) solo_cabecera = true;
    if (!Lee_Fichero(fichero, error, !solo_cabecera)) return false;
    if (o.find("/nofilter") == std::string::npos) Crea_Mapa_Color(false, monitor);
    return true;
}

bool Tdem::Lee_Fichero(const TStringNomFitx& fichero, DString& error, bool completo) {
    // Stored before the reading, so it holds this file even when the reading fails; OpenBits later
    // reopens by this name.
    nombre = fichero;
    if (fichero.es_extension("CDEM")) return Lee_CDEM(fichero, error, completo);
    if (PlugIn_Soporta_Fichero(fichero, TTipoPlugInMapa::RelieveRaster)) return Lee_PlugIn(fichero, error, completo);
    error = Texto_Idioma(SECCION_DUVIDAZI, 24);
    error << " " << fichero.nom_fitx_ext();
    return false;
}

bool Tdem::Lee_PlugIn(const TStringNomFitx& fichero, DString& error, bool completo) {
    // CloseBits takes this same lock again, which works because the mutex is recursive.
    std::lock_guard<std::recursive_mutex> l(lector_lock_);
    Tdem::CloseBits();
    TFuentesImagen* fuentes = FuentesImagen();
    std::shared_ptr<TVisorPlugInBase> fuente(fuentes ? fuentes->Crea_PlugIn() : nullptr);
    if (!fuente) {
        error << "No data plug-in host reads the grid: " << fichero.nom_fitx_ext();
        return false;
    }
    // A header-only read opens through Abre_Cabecera and lets the source go at the end, so
    // BitsLoaded stays false.
    if (!(completo ? fuente->Abre(fichero.nom_total(), &error, 1, nullptr)
                   : fuente->Abre_Cabecera(fichero.nom_total(), &error)))
        return false;
    DString texto;
    if (!fuente->Lee_Calibracion(texto, &error)) {
        if (error.IsEmpty()) error = "Error reading metadata of cdem, separator not found";
        return false;
    }
    if (!Lee_Metadatos(texto, error)) return false;
    if (completo) {
        // Lee_Muestra_Bruta computes its cells from the header's columns and rows, so a source of
        // another size or depth is refused before it is kept.
        if (fuente->ancho != columnas || std::abs(fuente->alto) != filas || fuente->Bits_Per_Pixel() != 16) {
            error << "The grid's samples do not match its header: " << fichero.nom_fitx_ext();
            return false;
        }
        fuente_plugin_ = std::move(fuente);
    }
    return true;
}

// Closes the earlier reader first and stores the new one only after every check, so a failed read
// leaves the grid without samples rather than with another file's. Unlike the plug-in path, a
// header-only read opens the file in full too.
bool Tdem::Lee_CDEM(const TStringNomFitx& fichero, DString& error, bool completo) {
    std::lock_guard<std::recursive_mutex> l(lector_lock_);
    Tdem::CloseBits();
    // The grid reads its samples straight from the file, a cell at a time: a query is answered at
    // once, never "not loaded yet". The coloured map has its own cached reader.
    auto lector = std::make_unique<TVisorQuorvGPSFormat>();
    if (!lector->Abre(fichero.nom_total(), &error, 1, nullptr)) return false;
    DString texto;
    if (!lector->Lee_Calibracion(texto, &error)) {
        if (error.IsEmpty()) error = "Error reading metadata of cdem, separator not found";
        return false;
    }
    if (!Lee_Metadatos(texto, error)) return false;
    if (completo) {
        const int w = lector->ancho, h = std::abs(lector->alto);
        // The order of the tests matters: the emptiness check guards capas[0]. Reading the first
        // level's header here makes a bad one fail at opening instead of at the first altitude
        // query.
        if (w != columnas || h != filas || lector->Bits_Per_Pixel() != 16 || lector->capas.empty() ||
            !lector->Lee_Cabecera_Nivel(*lector->capas[0], &error)) {
            // An error text already set by the level header is kept, as it is more precise.
            if (error.IsEmpty()) error << "The grid's samples do not match its header: " << fichero.nom_fitx_ext();
            return false;
        }
        lector_ = std::move(lector);
    }
    return true;
}

// The text is the header, a bar and the projection, split at the first bar; an empty header counts
// as a missing separator. The rectangle needs the extent and the projection, and the cell size in
// metres needs the rectangle, so the steps keep this order.
bool Tdem::Lee_Metadatos(const DString& texto, DString& error) {
    const std::string t = texto.c_str();
    const size_t corte = t.find('|');
    if (corte == std::string::npos || corte == 0) {
        error = "Error reading metadata of cdem, separator not found";
        return false;
    }
    DString cabecera(t.substr(0, corte).c_str()), prj(t.substr(corte + 1).c_str());
    if (!Lee_Cabecera_HDR(cabecera, error) || !Lee_Proyeccion(prj, error) || !Prepara_Esquinas(error)) return false;
    Pon_Limites();
    bytes_fila = 0;
    Actualiza_Rectangulo();
    Calcula_Limites();
    return true;
}

// Reads lines such as "NROWS 1201", in any order and any case. A key it does not know is skipped,
// but its line must still be exactly two words. What depends on several keys is worked out after
// the last line.
bool Tdem::Lee_Cabecera_HDR(const DString& texto, DString& error) {
    celda_x = celda_y = 1.0f;
    const std::string t = texto.c_str();
    bool yll = false;
    double v = 0;
    size_t i = 0;
    while (i <= t.size()) {
        size_t f = t.find('\n', i);
        if (f == std::string::npos) f = t.size();
        std::string linea = t.substr(i, f - i);
        const bool ultima = f >= t.size();
        i = f + 1;
        // Lines may end in CR LF; the CR would otherwise stick to the value.
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        // Only an empty line at the very end is accepted, the one a final line break leaves. A
        // blank line in the middle fails the two-word test below.
        if (ultima && linea.empty()) break;
        // Two words: the key and its value, split at the first run of blanks and tabs.
        auto blanco = [](char c) { return c == ' ' || c == '\t'; };
        size_t a = 0;
        while (a < linea.size() && blanco(linea[a])) ++a;
        size_t b = a;
        while (b < linea.size() && !blanco(linea[b])) ++b;
        size_t c = b;
        while (c < linea.size() && blanco(linea[c])) ++c;
        std::string valor = linea.substr(c);
        while (!valor.empty() && blanco(valor.back())) valor.pop_back();
        if (a == b || valor.empty() || valor.find_first_of(" \t") != std::string::npos) {
            error = "Error 1 in DEM HDR";
            return false;
        }
        const std::string k = Mayusculas(linea.substr(a, b - a));
        auto numero = [&]() {
            if (Numero(valor, v)) return true;
            error = "Error 1 in DEM HDR";
            return false;
        };
        if (k == "BYTEORDER") {
            const std::string o = Mayusculas(valor);
            if (o == "I" || o == "LSBFIRST") lsb_primero = true;
            else if (o == "M" || o == "LSBLAST") lsb_primero = false;
            else {
                error = "Error in BYTEORDER DEM HDR";
                return false;
            }
        } else if (k == "NROWS" || k == "NCOLS" || k == "NBANDS" || k == "NBITS") {
            if (!numero()) return false;
            const int32_t n = Entero_Limitado(v);
            if (k == "NROWS") filas = n;
            else if (k == "NCOLS") columnas = n;
            else if (k == "NBANDS") bandas = n;
            else {
                // The samples are handled as 16-bit words all the way down to Lee_Muestra_Bruta,
                // so another depth is refused here.
                if (n != 16) {
                    error = "NBITS ";
                    error << n << " is not supported in DEM HDR: only 16-bit samples are read";
                    return false;
                }
                bytes_muestra = n / 8;
            }
        } else if (k == "ULXMAP" || k == "XLLCORNER") {
            if (!numero()) return false;
            x_izquierda = v;
        } else if (k == "ULYMAP") {
            if (!numero()) return false;
            y_arriba = v;
        } else if (k == "YLLCORNER") {
            if (!numero()) return false;
            y_abajo = v;
            // The top edge cannot be worked out yet, because NROWS and YDIM may come on later
            // lines. If ULYMAP is given as well, YLLCORNER decides.
            yll = true;
        } else if (k == "XDIM" || k == "YDIM") {
            if (!numero()) return false;
            (k == "XDIM" ? celda_x : celda_y) = static_cast<float>(v);
        } else if (k == "NODATA" || k == "NODATA_VALUE") {
            if (!numero()) return false;
            sin_datos = Entero_Limitado(v);
        }
    }
    if (!(columnas > 0 && filas > 0)) {
        error = "Wrong HDR format, no NROWS or NCOLS defined.";
        return false;
    }
    if (bytes_muestra == 0) bytes_muestra = 2;
    // The product is made in 64 bits because it can pass the 32-bit range: 40000 x 30000 samples
    // of 2 bytes are 2400000000 bytes, over the limit.
    if (int64_t(columnas) * int64_t(filas) * int64_t(bytes_muestra) > kMaxBytesDem) {
        error = "The DEM HDR gives a grid too large to read: ";
        error << columnas << " x " << filas;
        return false;
    }
    // Proy_a_Celda divides by both sizes, so zero cannot pass. A negative size can.
    if (!std::isfinite(celda_x) || !std::isfinite(celda_y) || celda_x == 0 || celda_y == 0) {
        error = "Error in dx or dy value";
        return false;
    }
    // The corners are positions of the outer samples, hence one step fewer than there are columns:
    // 101 columns of 10 from 5000 end at 6000. The product is made in float as in Celda_a_Proy, so
    // with a positive XDIM the last column lands exactly on this edge.
    x_derecha = x_izquierda + double(static_cast<float>(columnas - 1) * celda_x);
    if (yll)
        y_arriba = y_abajo + double(static_cast<float>(filas - 1) * celda_y);
    else
        y_abajo = y_arriba - double(static_cast<float>(filas - 1) * celda_y);
    esquina1 = vector2D::XY(x_izquierda, y_arriba);
    esquina2 = vector2D::XY(x_derecha, y_abajo);
    esquinas_validas = true;
    Pon_Limites();
    bytes_fila = columnas * bytes_muestra;
    return true;
}

bool Tdem::Lee_Proyeccion(const DString& texto, DString& error) {
    // A bracket marks the well-known-text form, which the keyword reader below is not given.
    if (texto.strchr('[') >= 0) {
        error = "The projection of the DEM is not in the keyword form";
        return false;
    }
    // The datum is stored only after the projection has been read, so a failure keeps the earlier
    // one.
    int d = -1;
    if (!proyeccion.Lee_PRJ_Texto(texto.c_str(), error, d)) return false;
    datum = d;
    return true;
}

// The corners can come in reverse order, for instance the top below the bottom with a negative
// YDIM, so each limit is chosen by value.
void Tdem::Pon_Limites() {
    limites.xmin = std::min(x_izquierda, x_derecha);
    limites.xmax = std::max(x_izquierda, x_derecha);
    limites.ymax = std::max(y_arriba, y_abajo);
    limites.ymin = std::min(y_arriba, y_abajo);
}

// Lee_Indice relies on this test too, since a catalogue record does not go through the header's
// checks. Very small sizes are refused because positions are divided by them; an arc second, about
// 0.00028 degrees, passes.
bool Tdem::Prepara_Esquinas(DString& error) {
    if (std::fabs(celda_x) < 1e-6f || std::fabs(celda_y) < 1e-6f) {
        error = "Error in dx or dy value";
        return false;
    }
    return true;
}

void Tdem::Actualiza_Rectangulo() {
    // Emptied first, so a corner that cannot be unprojected leaves an empty rectangle and not the
    // earlier one.
    rectangulo.Vacia();
    TPuntoCoord a, b;
    if (proyeccion.Proy_a_Coord(x_izquierda, y_arriba, a, datum) &&
        proyeccion.Proy_a_Coord(x_derecha, y_abajo, b, datum)) {
        // The corners in the grid's datum, then in the configured one.
        if (datum >= 0) {
            TPuntoCoord::Cambia_Datum(a, datum, -1);
            TPuntoCoord::Cambia_Datum(b, datum, -1);
        }
        rectangulo.Set_Esquinas(a, b);
        rectangulo.Normaliza();
    }
}

void Tdem::Calcula_Limites() {
    proyeccion.Set_Modo_LatLon(0);
    // A projected grid's cell is XDIM by YDIM metres already; the extent's width in metres is measured
    // along a parallel of the working datum and is no measure of a projected cell.
    if (!proyeccion.Es_Vacia() && proyeccion.Es_Metrica() && celda_x > 0 && celda_y > 0) {
        // A projected cell of 30 by 20 metres gives 25.
        celda_metros = (double(celda_x) + double(celda_y)) / 2;
        return;
    }
    const double w = rectangulo.Width_Metros(), h = rectangulo.Height_Metros();
    // Otherwise the size is the mean of both directions: 1000 columns over 90000 m and 1000 rows
    // over 110000 m give 90 and 110, hence 100. An empty rectangle falls back to 5000.
    if (columnas > 0 && filas > 0 && w > 0 && h > 0)
        celda_metros = (w / columnas + h / filas) / 2;
    else
        celda_metros = 5000.0;
}

// The rectangle is converted before the cell size is measured on it. The grid's own datum stays as
// it is, because the samples remain placed in it.
void Tdem::Cambia_Datums_Todo(int de, int a) {
    rectangulo.Cambia_Datum(de, a);
    Calcula_Limites();
    if (mapa_) mapa_->Cambia_Datums_Todo(de, a);
}

// Both corners are worked out before the rectangle grows, so a failure leaves it untouched.
bool Tdem::Incre_Extremos(TRectCoord& r) {
    TPuntoCoord a, b;
    if (!Celda_a_Coord(0, 0, a) || !Celda_a_Coord(columnas - 1, filas - 1, b)) return false;
    r.Crece_Incluyendo(a, 0, true);
    r.Crece_Incluyendo(b, 0, true);
    return true;
}

bool Tdem::Incre_Extremos2(TRectCoordProy& r) {
    TElementoGPS::Incre_Extremos2(r);
    return false;
}

TDibIGyMask* Tdem::GetIcon(int& indice, TStringNomFitx& fichero) {
    indice = 1;
    fichero.Vacia();
    return nullptr;
}

void Tdem::Obten_Campos_Props(TCampos& campos) {
    for (TEnumCampo c : {1601, 1602, 812, 816, 1603, 1604, 807}) campos.Anyade(c);
}

// False means the field is not answered here. A true with empty text is a valid answer, as for 815
// or for a grid without a projection.
bool Tdem::Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo&) {
    valor.texto = "";
    switch (campo) {
        case 812: {
            const TProyeccionVirtual* p = proyeccion.Get_Proyeccion();
            valor.texto = p ? p->unidades.Nombre_Unidad() : DString();
            return true;
        }
        case 813:
            valor.texto << columnas << " x " << filas;
            return true;
        case 814:
            valor.SetInteger(bytes_muestra * 8);
            valor.texto << bytes_muestra * 8;
            return true;
        case 815:
            return true;
        case 816:
            ListaDatums().Get_Nombre(valor.texto, datum);
            return true;
        case 1602: {
            // The cell in metres on the ground at the grid's first corner.
            double ex = 1.0, ey = 1.0;
            // The header's sizes are in projection units; the two scales at this corner turn them
            // into lengths on the ground.
            proyeccion.Escalas(rectangulo.Esquina_InfIzq(), ex, ey);
            valor.texto.SetPrecision_Floats(2);
            valor.texto << celda_x * ex << " x " << celda_y * ey;
            return true;
        }
        case 1603:
            valor.SetInteger(filas);
            valor.texto << filas;
            return true;
        case 1604:
            valor.SetInteger(columnas);
            valor.texto << columnas;
            return true;
        default:
            return false;
    }
}

bool Tdem::BitsLoaded() {
    std::lock_guard<std::recursive_mutex> l(lector_lock_);
    return lector_ != nullptr || fuente_plugin_ != nullptr;
}

bool Tdem::OpenBits(DString& error, TMonitorProc* monitor, const char* opciones) {
    if (BitsLoaded()) return true;
    // A copy, because Lee_Fichero assigns its argument to nombre and would otherwise be handed
    // nombre itself.
    const TStringNomFitx f = nombre;
    return LeeEx(f, error, monitor, false, opciones);
}

void Tdem::CloseBits() {
    std::lock_guard<std::recursive_mutex> l(lector_lock_);
    lector_.reset();
    fuente_plugin_.reset();
    // The cells are known only by column and row, so any left over would be taken for cells of the
    // next file opened.
    celdas_.clear();
}

// ---- positions --------------------------------------------------------------------------------------

vector2D Tdem::Celda_a_Proy(double columna, double fila) const {
    // Row 0 is the top for a positive YDIM and the bottom for a negative one. With limits
    // 1000..2000, row 3 is at 1970 for a size of 10 and at 1030 for -10. Proy_a_Celda must use the
    // same reference to be its inverse.
    const double yref = celda_y > 0 ? limites.ymax : limites.ymin;
    return vector2D::XY(limites.xmin + double(static_cast<float>(columna) * celda_x),
                        yref - double(static_cast<float>(fila) * celda_y));
}

// Negative indices are refused, but one past the last column or row is extrapolated. The result is
// in the configured datum.
bool Tdem::Celda_a_Coord(int columna, int fila, TPuntoCoord& c) const {
    if (columna < 0 || fila < 0) return false;
    const vector2D p = Celda_a_Proy(columna, fila);
    if (!proyeccion.Proy_a_Coord(p.x, p.y, c, datum)) return false;
    if (datum >= 0) TPuntoCoord::Cambia_Datum(c, datum, -1);
    return true;
}

// The result is fractional and not limited to the grid: with xmin 5000 and a size of 10, x = 5025
// gives 2.5, half way between samples 2 and 3. The callers check or clamp it.
void Tdem::Proy_a_Celda(double x, double y, float& columna, float& fila) const {
    const double yref = celda_y > 0 ? limites.ymax : limites.ymin;
    columna = static_cast<float>((x - limites.xmin) / celda_x);
    fila = static_cast<float>((yref - y) / celda_y);
}

bool Tdem::Coord_a_Proy(const TPuntoCoord& c, vector2D& p) const {
    if (!c.Rellenado() || proyeccion.Es_Vacia()) return false;
    TPuntoCoord q = c;
    // The point must be in the grid's datum before it is projected; a negative datum means no
    // conversion.
    if (datum >= 0) TPuntoCoord::Cambia_Datum(q, -1, datum);
    return proyeccion.Coord_a_Proy(q, p.x, p.y, datum) && std::isfinite(p.x) && std::isfinite(p.y);
}

// The range of cells between two opposite corners of the rectangle. Columns 3.2 to 7.6 give 3 to
// 8, so that the samples on both sides are in. With the limit on, a rectangle wholly outside still
// returns true and collapses onto the border: columns 150 to 180 of a 100-column grid become 99 to
// 99.
bool Tdem::Rango_Celdas(const TRectCoord& r, TRectIG& celdas, bool limita) const {
    TPuntoCoord a = r.Esquina_SupIzq(), b = r.Esquina_InfDer();
    vector2D pa, pb;
    if (!Coord_a_Proy(a, pa) || !Coord_a_Proy(b, pb)) return false;
    float ca, fa, cb, fb;
    Proy_a_Celda(pa.x, pa.y, ca, fa);
    Proy_a_Celda(pb.x, pb.y, cb, fb);
    celdas.left = static_cast<int>(std::min(ca, cb));
    celdas.right = static_cast<int>(std::max(ca, cb) + 1);
    celdas.top = static_cast<int>(std::min(fa, fb));
    celdas.bottom = static_cast<int>(std::max(fa, fb) + 1);
    if (limita) {
        celdas.left = std::clamp(celdas.left, 0, std::max(columnas - 1, 0));
        celdas.right = std::clamp(celdas.right, 0, std::max(columnas - 1, 0));
        celdas.top = std::clamp(celdas.top, 0, std::max(filas - 1, 0));
        celdas.bottom = std::clamp(celdas.bottom, 0, std::max(filas - 1, 0));
    }
    return true;
}

// ---- samples and altitudes --------------------------------------------------------------------------

int Tdem::Lee_Muestra_Bruta(int columna, int fila) {
    std::lock_guard<std::recursive_mutex> l(lector_lock_);
    if ((!lector_ && !fuente_plugin_) || columna < 0 || fila < 0 || columna >= columnas || fila >= filas)
        return kMuestraAusente;
    const int cw = lector_ ? std::max(lector_->celda_ancho, 1) : kCeldaPlugIn;
    const int ch = lector_ ? std::max(lector_->celda_alto, 1) : kCeldaPlugIn;
    // With cells 256 wide, column 700 is in cell 2, at 188 inside it.
    const int cx = columna / cw, cy = fila / ch;
    size_t i = 0;
    while (i < celdas_.size() && (celdas_[i].columna != cx || celdas_[i].fila != cy)) ++i;
    if (i == celdas_.size()) {
        auto dib = std::make_shared<TDibIG>();
        DString error;
        if (lector_) {
            // A failed read is not remembered, so the next query for this cell tries again.
            if (!lector_->Lee_Celda(*lector_->capas[0], cx, cy, *dib, &error)) return kMuestraAusente;
        } else {
            // The cell read at full size: the source hands its samples over unscaled.
            const TRectIG zona(cx * cw, cy * ch, std::min(cx * cw + cw, columnas), std::min(cy * ch + ch, filas));
            const TRectIG destino(0, 0, zona.right - zona.left, zona.bottom - zona.top);
            TParamsSubTDib p;
            p.dib = dib.get();
            p.multithread = 0;
            if (!fuente_plugin_->Lee_Zona_Ex(zona, destino, p)) return kMuestraAusente;
        }
        if (dib->Bits_Per_Pixel() != 16) return kMuestraAusente;
        // The list is ordered by use, latest first. The cell at the end, the one unused for
        // longest, leaves before the new one enters, which keeps the list within its limit.
        if (celdas_.size() >= kCeldasGuardadas) celdas_.pop_back();
        celdas_.insert(celdas_.begin(), TCeldaLeida{cx, cy, std::move(dib)});
        i = 0;
    } else if (i > 0) {
        // Moves the cell found to the front and shifts those before it by one, so the order of use
        // is kept and neighbouring queries find it at once.
        std::rotate(celdas_.begin(), celdas_.begin() + static_cast<std::ptrdiff_t>(i),
                    celdas_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        i = 0;
    }
    const TDibIG& d = *celdas_[i].dib;
    const int dx = columna - cx * cw, dy = fila - cy * ch, h = d.AHeight();
    // Cells at the right and bottom edges may be smaller than the step.
    if (dx >= d.Width() || dy >= h) return kMuestraAusente;
    // A bottom-up bitmap stores its last row first, so the row is mirrored. The low 16 bits are
    // taken as signed: 0xFFF6 is -10.
    return static_cast<int16_t>(d.GetPixelIndex(dx, d.Height() > 0 ? h - 1 - dy : dy) & 0xFFFFu);
}

float Tdem::Muestra(int columna, int fila, int /*resolucion*/, int* estado) {
    // Samples are always read at full resolution: a coarser level never answers for a point.
    if (estado) *estado = 0;
    if (!BitsLoaded()) return -1.0f;
    int v = Lee_Muestra_Bruta(columna, fila);
    // The absent mark is tested before the byte swap, which would change it.
    if (v == kMuestraAusente) return static_cast<float>(sin_datos);
    if (!lsb_primero) {
        const uint16_t u = static_cast<uint16_t>(v);
        // Swaps the two bytes of a file with the high byte first: 0x0102 becomes 0x0201. It goes
        // through unsigned values so that the shift does not drag the sign along.
        v = static_cast<int16_t>(static_cast<uint16_t>((u >> 8) | (u << 8)));
    }
    return static_cast<float>(v);
}

// The altitude at a projected point: the nearest sample, or a value worked out from the four
// around it. Points up to about one cell outside are accepted. The nearest mode hands back the
// sample as it is, so a hole gives sin_datos there and not defecto.
float Tdem::Altura_Interpolada(const vector2D& p, int tipo, float defecto, int resolucion, int* estado,
                               TCacheMuestrasDem* cache) {
    if (estado) *estado = 0;
    float c = 0, r = 0;
    Proy_a_Celda(p.x, p.y, c, r);
    // The first two tests are written as negations so that a NaN position is refused as well.
    if (!(c >= -1) || !(r >= -1) || c > columnas || r > filas) return defecto;
    // When half the resolution asked for exceeds the cell, interpolating adds nothing: 100 asks
    // for 50, more than a 30 m cell.
    if (tipo == kDemCercano || (resolucion / 2) > celda_metros) {
        // The sample whose cell holds the point: samples stand at their cells' centres.
        return Muestra(static_cast<int>(std::floor(c + 0.5f)), static_cast<int>(std::floor(r + 0.5f)), resolucion,
                       estado);
    }
    // A point just outside takes the values of the border. On the last column or row both
    // neighbours are the same sample, so nothing beyond the grid is read.
    c = std::clamp(c, 0.0f, float(columnas - 1));
    r = std::clamp(r, 0.0f, float(filas - 1));
    const int c0 = static_cast<int>(c), r0 = static_cast<int>(r);
    const int c1 = std::min(static_cast<int>(c + 1), columnas - 1), r1 = std::min(static_cast<int>(r + 1), filas - 1);
    float s[4];  // s00, s10, s11, s01
    // Successive points often fall between the same four samples, and this saves reading them
    // again. The raw samples are stored, before holes are filled with defecto, so a later call
    // with another default can use them.
    if (cache && cache->dem == this && cache->columna == c0 && cache->fila == r0) {
        std::copy(cache->s, cache->s + 4, s);
    } else {
        s[0] = Muestra(c0, r0, -1, estado);
        s[1] = Muestra(c1, r0, -1, estado);
        s[2] = Muestra(c1, r1, -1, estado);
        s[3] = Muestra(c0, r1, -1, estado);
        if (cache) {
            cache->dem = this;
            cache->columna = c0;
            cache->fila = r0;
            std::copy(s, s + 4, cache->s);
        }
    }
    bool hay[4];
    for (int i = 0; i < 4; ++i) {
        // A sample at or below sin_datos counts as a hole, so real altitudes must lie above it.
        hay[i] = s[i] > static_cast<float>(sin_datos);
        if (!hay[i]) {
            if (s[i] == float(kMuestraAusente)) return float(kMuestraAusente);
            s[i] = defecto;
        }
    }
    const float fx = c - float(c0), fy = r - float(r0);
    // Blends two corners of a row by fx. With one a hole, the other is taken whole, so that the
    // default does not pull the height towards it.
    auto borde = [&](int a, int b) {
        if (hay[a] && hay[b]) return s[a] * (1 - fx) + s[b] * fx;
        if (hay[a]) return s[a];
        if (hay[b]) return s[b];
        return defecto;
    };
    const float U = borde(0, 1), L = borde(3, 2);
    const float s00 = s[0], s10 = s[1], s11 = s[2], s01 = s[3];
    // Splits the square along the diagonal from s00 to s11, and t2 along the other one. With s00 =
    // 100, s10 = 110, s11 = 150, s01 = 120, fx = 0.25 and fy = 0.5, U is 102.5 and L 127.5; t1
    // gives 127.5 - 120 + 110 = 117.5 and t2 gives 102.5 - 100 + 110 = 112.5.
    auto t1 = [&] { return fy > fx ? L - s01 + (s01 * fy + s00 * (1 - fy)) : U - s10 + (s11 * fy + s10 * (1 - fy)); };
    auto t2 = [&] {
        return fy < 1 - fx ? U - s00 + (s01 * fy + s00 * (1 - fy)) : L - s11 + (s11 * fy + s10 * (1 - fy));
    };
    switch (tipo) {
        case kDemTriangulo1: return t1();
        case kDemTriangulo2: return t2();
        case kDemMaximoTriangulos: return std::max(t1(), t2());
        default:
            // The bilinear case; the corners of the example above give 115. A row whose value is
            // not above defecto counts as missing and the other row answers alone, so defecto
            // should lie below the real altitudes.
            if (L <= defecto) return U;
            if (U <= defecto) return L;
            return U * (1 - fy) + L * fy;
    }
}

float Tdem::Altura_Coord(const TPuntoCoord& c, int tipo, float defecto, int* estado) {
    vector2D p;
    if (!Coord_a_Proy(c, p)) return defecto;
    // The resolution -1 never forces the nearest sample, so the mode asked for is the one applied.
    return Altura_Interpolada(p, tipo, defecto, -1, estado);
}

// Tests the extent, widened by one cell on request, and reads a sample only when con_datos is set.
// A point in the widened margin is judged by the nearest border sample.
bool Tdem::Cubre(const vector2D& p, bool una_celda, bool con_datos) {
    const double mx = una_celda ? std::fabs(celda_x) : 0, my = una_celda ? std::fabs(celda_y) : 0;
    if (!(p.x >= limites.xmin - mx && p.x <= limites.xmax + mx && p.y >= limites.ymin - my &&
          p.y <= limites.ymax + my))
        return false;
    if (!con_datos) return true;
    float c = 0, r = 0;
    Proy_a_Celda(p.x, p.y, c, r);
    const float v = Muestra(static_cast<int>(std::clamp(c, 0.0f, float(columnas - 1))),
                            static_cast<int>(std::clamp(r, 0.0f, float(filas - 1))), -1, nullptr);
    return v != static_cast<float>(sin_datos);
}

// Uses only the two corners, which a catalogue record also restores, so it works without loading
// samples. The borders are included.
bool Tdem::Cubre_Punto(const TPuntoCoord& p) const {
    vector2D q;
    if (!Coord_a_Proy(p, q)) return false;
    const double x0 = std::min(esquina1.x, esquina2.x), x1 = std::max(esquina1.x, esquina2.x);
    const double y0 = std::min(esquina1.y, esquina2.y), y1 = std::max(esquina1.y, esquina2.y);
    return q.x >= x0 && q.x <= x1 && q.y >= y0 && q.y <= y1;
}

bool Tdem::Cubre_Coord(const TPuntoCoord& c, bool una_celda, bool con_datos) {
    vector2D p;
    return Coord_a_Proy(c, p) && Cubre(p, una_celda, con_datos);
}

bool Tdem::Rango_Alturas(const TRectCoord& r, float& minimo, float& maximo) {
    if (!BitsLoaded()) return false;
    TRectIG k;
    if (!Rango_Celdas(r, k, true)) return false;
    // At most 512 x 512 samples are looked at: a wide rectangle is sampled with a stride.
    const int paso_x = std::max(1, (k.right - k.left + 1) / 512), paso_y = std::max(1, (k.bottom - k.top + 1) / 512);
    // The maximum starts at 0 and never goes under it. If no sample has data the result is still
    // true, with 32767 and 0: a minimum above the maximum tells that case.
    int lo = 32767, hi = 0;
    for (int y = k.top; y <= k.bottom; y += paso_y)
        for (int x = k.left; x <= k.right; x += paso_x) {
            const float v = Muestra(x, y, -1, nullptr);
            if (v <= static_cast<float>(sin_datos)) continue;
            lo = std::min(lo, static_cast<int>(v));
            hi = std::max(hi, static_cast<int>(v));
        }
    minimo = static_cast<float>(lo);
    maximo = static_cast<float>(hi);
    return true;
}

// One height per point, written at the point's own index. False is returned only for bad
// arguments; a point without a height gets kMuestraAusente. The flag incompleta is only ever
// raised here, so the caller must clear it first.
bool Tdem::Lee_Alturas_Zona(const vector2D* puntos, int n, int nivel, int tipo, int16_t* alturas, bool& incompleta,
                            TCacheMuestrasDem* cache) {
    if (n < 0 || (n > 0 && (!puntos || !alturas))) return false;
    for (int i = 0; i < n; ++i) {
        int estado = 0;
        const float v = Altura_Interpolada(puntos[i], tipo, float(kMuestraAusente), nivel, &estado, cache);
        if (estado != 0 || v <= float(kMuestraAusente) || v <= static_cast<float>(sin_datos)) {
            incompleta = incompleta || estado != 0 || v <= float(kMuestraAusente);
            alturas[i] = kMuestraAusente;
            continue;
        }
        // Rounded to the nearest metre, so 812.5 gives 813, and clamped to fit 16 bits.
        alturas[i] = static_cast<int16_t>(std::clamp(std::lround(v), -32766l, 32767l));
    }
    return true;
}

// ---- the catalogue record ---------------------------------------------------------------------------

bool Tdem::Gravate_Indice(TFicheroKVX& f) const {
    f << kVersionIndiceDem << filas << columnas << static_cast<double>(celda_x) << static_cast<double>(celda_y);
    f << esquina1.x << esquina1.y << esquina2.x << esquina2.y;
    DString def;
    proyeccion.Proyeccion_a_String(def);
    f << def;
    DString nd;
    if (datum >= 0 && datum < ListaDatums().Num_Datums()) ListaDatums().Get_Nombre(nd, datum);
    if (nd.IsEmpty()) {
        nd = kDatumDesconocido;
        nd << datum;
    }
    f << nd << id1 << id2;
    return !f.Error_Escritura();
}

// Accepts records from version 1 up to the current one; id1 came with version 2 and id2 with
// version 3. The fields are filled as they are read, so after a false the grid may be partly
// changed and should not be used.
bool Tdem::Lee_Indice(TFicheroKVX& f, DString& error) {
    int32_t version = 0;
    f >> version;
    if (f.Error_Lectura() || version < 1 || version > kVersionIndiceDem) return false;
    double cx = 0, cy = 0;
    f >> filas >> columnas >> cx >> cy;
    f >> esquina1.x >> esquina1.y >> esquina2.x >> esquina2.y;
    celda_x = static_cast<float>(cx);
    celda_y = static_cast<float>(cy);
    DString def, nd;
    f >> def >> nd;
    if (version >= 2) f >> id1;
    if (version >= 3) f >> id2;
    if (f.Error_Lectura()) return false;
    if (!proyeccion.String_a_Proyeccion(def.c_str(), error)) return false;
    const int d = ListaDatums().Busca_Datum(nd.c_str());
    // A datum the list does not know rejects the record: without it the corners could not be
    // placed.
    if (d < 0) return false;
    datum = d;
    DString e;
    if (!Prepara_Esquinas(e)) return false;
    // The corners recorded stand in for what the header would give, and the derived values follow
    // in the same order as in Lee_Metadatos.
    x_izquierda = esquina1.x;
    y_arriba = esquina1.y;
    x_derecha = esquina2.x;
    y_abajo = esquina2.y;
    esquinas_validas = true;
    Pon_Limites();
    Actualiza_Rectangulo();
    Calcula_Limites();
    return true;
}

// ---- the coloured map -------------------------------------------------------------------------------

void Tdem::Genera_Calibracion(TMapa& m) {
    m.proyeccion.Copia(&proyeccion);
    m.puntos.clear();
    const int a = static_cast<int>(0.1 * columnas), b = static_cast<int>(0.1 * filas);
    const int c = static_cast<int>(0.9 * columnas), d = static_cast<int>(0.9 * filas);
    const int celdas[3][2] = {{a, b}, {c, d}, {a, d}};
    for (const auto& k : celdas) {
        TPuntoCoord q;
        if (!Celda_a_Coord(k[0], k[1], q)) continue;
        TPuntoUnion p;
        p.coord = TPuntoCoordE(q);
        p.px = static_cast<float>(k[0]);
        p.py = static_cast<float>(k[1]);
        m.puntos.push_back(p);
    }
    m.ancho = columnas;
    m.alto = filas;
    // Celda_a_Coord returns points in the configured datum, so the map is declared in that one and
    // not in the grid's.
    m.datum = Datum_Configurado();
    DString e;
    m.Completa_Calibracion(e);
}

void Tdem::Crea_Mapa_Color(bool refresca, TMonitorProc*) {
    // A grid shows through a map element: the relief map that owns it, or one of its own made here
    // for a grid given none. One already coloured is made again only when asked.
    if (mapa_ && mapa_->imagen && !refresca) return;
    if (!mapa_) {
        // mapa_propio_ owns the element; mapa_ only points to it, as it does to a map given from
        // outside.
        mapa_propio_ = std::make_unique<TMapa>(this);
        mapa_ = mapa_propio_.get();
    }
    // Done before the check for samples, so a grid read by its header alone still gets a placed
    // map.
    Genera_Calibracion(*mapa_);
    mapa_->fichero_imagen = nombre;
    mapa_->nombre = nombre;
    if (!BitsLoaded()) return;
    // A new filter: a loader of the image let go may still be applying the old one, which it holds.
    filtro_ = std::make_shared<TFiltroDibDem>();
    filtro_->lsb_primero = lsb_primero;
    // Twice the cell size in metres: a 30 m cell gives 60.
    filtro_->escala_altitud = static_cast<int32_t>(celda_metros * 2.0);
    filtro_->sin_datos = sin_datos;
    mapa_->Libera_Imagenes();
    auto* im = new TDibIGformat();
    DString e;
    if (!im->Lee(nombre.nom_total(), &e, nullptr, nullptr)) {
        // The image belongs to nobody yet, so it is deleted here. The map keeps its calibration
        // but has no image, as the earlier ones were released above.
        delete im;
        return;
    }
    // Applied before the map receives the image, so that it is not shown with raw samples.
    im->Aplica_Filtro(filtro_);
    mapa_->imagen = mapa_->imagen_pintada = im;
    mapa_->bits_pixel = 16;
}

// Hands the image the same filter object again; without an image or a filter it does nothing.
void Tdem::Reinicia_Filtro() {
    if (mapa_ && mapa_->imagen && filtro_) mapa_->imagen->Aplica_Filtro(filtro_);
}
