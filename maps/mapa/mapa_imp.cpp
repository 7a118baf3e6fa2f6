// The own calibration text ("QuorvGPS MAP File", extension "imp"): its sectioned form, the older
// line-by-line form, and the writer.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "base/files/fichero_kvx_datos.h"
#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "base/xml/item_xml.h"
#include "base/xml/parser_xml.h"
#include "geodesy/datums.h"
#include "maps/mapa/lectura_texto.h"
#include "maps/mapa/mapa.h"
#include "maps/mapa/plugins_mapa.h"
#include "maps/mapa/capas_mapa.h"
#include "maps/mapa/red_mapa.h"
#include "elements/capas/capa_polilineas.h"
#include "settings/fields/campos_xml.h"
#include "settings/menus/version_programa.h"

namespace {

// Reads and writes the map calibration text. Lee_IMP refuses files that name each other, loads the
// text and picks the reader by its first line: Lee_IMP_Texto for the sectioned form,
// Lee_IMP_Legado for the line-by-line one. The sectioned reader gathers header, points and
// outlines, may read another map or a set of layers on the way, and finishes with
// Completa_Calibracion. Texts from other sources enter through Lee_IMP_Datos. Guarda_IMP writes
// the sectioned form, and its block order matters, because the reader uses many values as soon as
// it meets them.
const char kCabeceraIMP[] = "QuorvGPS MAP File";

// The section decides how a key=value line is understood. Ninguna holds before the first tag and
// after a closing or unknown tag; the one key it takes is File.
enum class TSeccion { Ninguna, Cabecera, Mapa, Calibracion, PoligonoPixels, PoligonoGrados };

// An XML block that starts at the tag line at 'inicio' and ends with the line holding its closing
// tag; 'pos' goes behind that line.
bool Bloque_XML(const std::string& texto, size_t inicio, size_t& pos, const char* nombre,
                std::string& bloque) {
    // The first closing tag after the start ends the block, so an element of the same name nested
    // inside would cut it short.
    std::string cierre = std::string("</") + nombre + ">";
    size_t fin = texto.find(cierre, inicio);
    if (fin == std::string::npos) {
        // An element closed in its own tag, or not closed at all: the XML reader judges it.
        bloque = texto.substr(inicio);
        pos = texto.size();
        return true;
    }
    fin += cierre.size();
    bloque = texto.substr(inicio, fin - inicio);
    pos = fin;
    std::string resto;
    Lee_Linea_Texto(texto, pos, resto);
    return true;
}

// The lines of a text, each ended by CR LF whatever ended it (LF, CR LF or CR); a last line without an
// end gets one.
std::string Lineas_CRLF(const std::string& t) {
    std::string r;
    r.reserve(t.size() + t.size() / 16 + 2);
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '\r' || c == '\n') {
            r += "\r\n";
            // The LF of a CR LF pair is skipped, or the pair would count as two line ends.
            // "a\nb\r\nc" becomes "a\r\nb\r\nc\r\n".
            if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
        } else {
            r += c;
        }
    }
    // An empty text stays empty and gets no line end.
    if (!r.empty() && r.back() != '\n') r += "\r\n";
    return r;
}

}  // namespace

// ---- reading --------------------------------------------------------------------------------------

bool TMapa::Lee_IMP(const TStringNomFitx& fichero, DString& error, bool callado, const char* extra) {
    metodo = 0;
    // Both checks must come before the file joins the chain below; afterwards it would find itself
    // there.
    if (En_Cadena_Lectura(fichero)) {
        error = "Calibration files refer to each other: ";
        error += fichero.nom_fitx_ext();
        return false;
    }
    if (Profundidad_Cadena_Lectura() >= kMaxAnidamientoFile) {
        error = "Calibration files nested too deep: ";
        error += fichero.nom_fitx_ext();
        return false;
    }
    // A map read again keeps no layer block of its earlier file; a file named by "File" reads into
    // what its caller has read so far.
    if (Profundidad_Cadena_Lectura() == 0) bloque_capas = "";
    // Keeps this file in the chain while the text and the files it names are read.
    TEnCadenaLectura en(fichero.nom_total());
    std::string texto;
    if (!Lee_Fichero_Texto(fichero, texto, error)) {
        fichero_imagen.Vacia();
        return false;
    }
    nombre = fichero;
    size_t pos = 0;
    std::string primera;
    Lee_Linea_Texto(texto, pos, primera);
    // Lee_Linea_Texto has moved pos behind the header, so the sectioned reader goes on from the
    // second line. The older form has no header, and its reader starts again at 0, where the image
    // name stands.
    if (primera == kCabeceraIMP) {
        bool conocida = true;
        DString t(texto.c_str());
        bool ok = Lee_IMP_Texto(fichero, t, pos, error, conocida, callado, extra);
        // An unknown projection or datum fails the read here, while callers of Lee_IMP_Datos get
        // the flag and can decide themselves.
        return ok && conocida;
    }
    return Lee_IMP_Legado(fichero, DString(texto.c_str()), 0, error);
}

// Reads line by line from pos. False means an error that stopped the reading; an unknown
// projection or datum only clears proy_conocida, and the calibration is then skipped unless
// Lee_Prj supplies what was missing.
bool TMapa::Lee_IMP_Texto(const TStringNomFitx& fichero, const DString& dtexto, size_t& pos, DString& error,
                          bool& proy_conocida, bool callado, const char* extra) {
    const std::string texto(dtexto.c_str());
    poligono_pixels.clear();
    // -1 stands for no usable Datum line. The value stays local until the end, because a File line
    // may set the map's datum meanwhile.
    int datum_leido = -1;
    int forma = 0;
    size_t npunto = 0;
    TSeccion seccion = TSeccion::Ninguna;
    bool hubo_grados = false, hubo_file = false;
    int datum_file = -1;
    std::string linea;
    for (;;) {
        // The start of the line is kept so that an XML block can be cut out from its opening tag.
        size_t inicio = pos;
        // An empty line ends the reading just as the end of the text does; nothing behind it is
        // looked at.
        if (!Lee_Linea_Texto(texto, pos, linea) || linea.empty()) break;
        if (linea[0] == '<') {
            if (linea == "<Header>") {
                seccion = TSeccion::Cabecera;
            } else if (linea == "<Map>") {
                seccion = TSeccion::Mapa;
            } else if (linea == "<Calibration>") {
                seccion = TSeccion::Calibracion;
            } else if (linea == "<MainPolygonBitmap>") {
                seccion = TSeccion::PoligonoPixels;
            } else if (linea == "<MainPolygonCoords>") {
                seccion = TSeccion::PoligonoGrados;
            } else if (linea == "<Layers>") {
                // The block styles the vector part, made here from the VectorMap name when the map
                // has none yet; a map without one cannot take the block.
                IMapaVectorial* v = Crea_Vectorial();
                TVectorialRed* red = v ? Vectorial_Red(*this) : nullptr;
                TCapasPolilineas* capas = red ? red->Capas() : nullptr;
                if (!capas) return false;
                // The layer reader takes the lines up to and including the block's own "</Layers>",
                // nested blocks and all.
                TFicheroKVXdatos f(ABRE_LECTURA | ABRE_TEXTO, texto.data() + pos, static_cast<int>(texto.size() - pos));
                const DString iconos = v->GetPathIcons();
                capas->Lee_Capas_Fichero(f, iconos.IsEmpty() ? nullptr : iconos.c_str());
                // The layer reader was opened on the text from here on, so its position is added
                // to pos and not taken as an offset in the whole text.
                const size_t cuerpo = pos;
                pos += static_cast<size_t>(f.PosActual());
                // The reader stops behind the first character of a line end: a CR LF's LF is left.
                if (pos > 0 && pos < texto.size() && texto[pos - 1] == '\r' && texto[pos] == '\n') ++pos;
                // The block is kept as text for Graba_IMP_Texto to put back. The opening tag was
                // consumed already and is added again.
                bloque_capas = Lineas_CRLF(linea + "\n" + texto.substr(cuerpo, pos - cuerpo)).c_str();
            } else if (linea == "<BitmapData>") {
                std::string bloque;
                Bloque_XML(texto, inicio, pos, "BitmapData", bloque);
                TParserXML parser;
                TItemXML raiz("BitmapData");
                if (!parser.Lee_Str(DString(bloque.c_str()), raiz, &error)) return false;
                // The single child is the picture description itself, so none or several cannot be
                // used.
                if (raiz.Num_Hijos() != 1 || !raiz.Hijo(0)) {
                    error = "Error, <BitmapData> elements is not 1";
                    return false;
                }
                descripcion_imagen.reset(new TItemXML(""));
                raiz.Hijo(0)->Copia(*descripcion_imagen);
                // The tree takes the place of a description kept as text; Lee_Contenido parses the
                // text only when there is no tree.
                texto_descripcion_imagen = "";
            } else if (linea == "<HiperMapLayers>") {
                std::string bloque;
                Bloque_XML(texto, inicio, pos, "HiperMapLayers", bloque);
                TParserXML parser;
                TItemXML raiz("");
                if (!parser.Lee_Str(DString(bloque.c_str()), raiz, &error)) return false;
                const TItemXML* capas = raiz.Busca("HiperMapLayers");
                if (!capas) {
                    error = "Error, no <HiperMapLayers> element";
                    return false;
                }
                // The layers resolve against this text's file, which a raster's or a plug-in's
                // text did not put into the chain of files being read.
                std::optional<TEnCadenaLectura> en;
                if (!Ultimo_Cadena_Lectura(fichero)) en.emplace(fichero.nom_total());
                nombre = fichero;
                // A silent read passes a question flag of 0 on to the layers.
                if (!Lee_Capas_Hipermapa(*capas, callado ? 0 : 1, extra, error)) return false;
            } else if (linea == "<Properties>") {
                std::string bloque;
                Bloque_XML(texto, inicio, pos, "Properties", bloque);
                // Definitions that do not read leave the map with those it had.
                if (!propiedades) propiedades.reset(new TCamposXML());
                TFicheroKVXdatos f(ABRE_LECTURA | ABRE_BINARIO, bloque.data(),
                                   static_cast<int>(bloque.size()));
                DString e;
                propiedades->Lee_Propiedades(f, e);
            } else if (linea == "<ContextMenu>") {
                error = "Err: <ContextMenu>";
                return false;
            } else {
                seccion = TSeccion::Ninguna;
            }
            continue;
        }
        size_t igual = linea.find('=');
        // Lines without '=' are skipped. The first '=' separates, so a value may hold more of
        // them; the key is trimmed, the value is not.
        if (igual == std::string::npos) continue;
        std::string clave = Recorta(linea.substr(0, igual));
        std::string valor = linea.substr(igual + 1);
        switch (seccion) {
            case TSeccion::Cabecera:
                if (clave == "Projection") {
                    DString e;
                    if (!proyeccion.String_a_Proyeccion(valor.c_str(), e)) {
                        // If the whole value is no definition, the part behind the first comma is
                        // tried by itself: "X,Y" tries "Y". The search starts at the second
                        // character, so a leading comma does not count. If both fail, the error is
                        // noted and the reading goes on.
                        size_t coma = valor.find(',', 1);
                        if (coma == std::string::npos ||
                            !proyeccion.Reconoce_Proyeccion(valor.c_str() + coma + 1)) {
                            error = e;
                            proy_conocida = false;
                        }
                    }
                } else if (clave == "Datum") {
                    int d = ListaDatums().Busca_Datum(valor.c_str());
                    if (d < 0) {
                        error = Texto_Idioma("DuvidAZI", 56);
                        error += valor.c_str();
                        // Like an unknown projection, this does not stop the reading; the name
                        // stays in the error text.
                        proy_conocida = false;
                    } else {
                        datum_leido = d;
                    }
                } else if (clave == "ProjectionToView") {
                    if (!proyeccion_vista) proyeccion_vista.reset(new TProyeccion());
                    // Stricter than the main projection: a view projection that does not read is
                    // removed and fails the map.
                    if (!proyeccion_vista->String_a_Proyeccion(valor.c_str(), error)) {
                        proyeccion_vista.reset();
                        return false;
                    }
                } else if (clave == "Coordinates") {
                    // How the point lines are understood: 0 is a UTM zone with metres, -1
                    // projected x and y, anything else degrees. It must come before the
                    // Calibration section, where it is used at once.
                    forma = std::atoi(valor.c_str());
                } else if (clave == "MaxZoomLevel") {
                    max_zoom = A_Float(Numero(valor));
                } else if (clave == "MinZoomLevel") {
                    min_zoom = A_Float(Numero(valor));
                } else if (clave == "ReqVersion") {
                    double v = Numero(valor);
                    // Versions are compared in hundredths. The small addition makes up for
                    // decimals that binary numbers cannot hold: 7.18 times 100 could come out just
                    // under 718 and be cut to 717, but 7.1801 times 100 gives 718.
                    double req = std::floor((v + 0.0001) * 100);
                    if (std::isfinite(req) && req > kVersionPrograma) {
                        error = "m2 ";
                        error += Texto_Idioma("DuvidAZI", 49);
                        return false;
                    }
                } else if (clave == "Type") {
                    tipo_mapa = std::atoi(valor.c_str());
                } else if (clave == "Name") {
                    titulo = valor.c_str();
                } else if (clave == "Description") {
                    descripcion = valor.c_str();
                }
                break;
            case TSeccion::Mapa:
                if (clave == "Bitmap") {
                    fichero_imagen = TStringNomFitx(valor.c_str());
                } else if (clave == "BitmapWidth") {
                    ancho = std::atoi(valor.c_str());
                } else if (clave == "BitmapHeight") {
                    alto = std::atoi(valor.c_str());
                } else if (clave == "BitsPerPixel") {
                    bits_pixel = std::atoi(valor.c_str());
                } else if (clave == "MemoryUse") {
                    memoria_declarada = std::atoi(valor.c_str());
                } else if (clave == "Remote") {
                    remoto = std::atoi(valor.c_str()) != 0;
                } else if (clave == "VectorMap") {
                    fichero_vectorial = TStringNomFitx(valor.c_str());
                } else if (clave == "TransparentColor") {
                    color_transparente = std::atoi(valor.c_str());
                } else if (clave == "TolTransparentColor") {
                    // Keeps the low eight bits, so 255 stays 255 and 256 becomes 0.
                    tolerancia_transparente = static_cast<uint8_t>(std::atoi(valor.c_str()) & 0xff);
                } else if (clave == "ReloadTime") {
                    periodo_recarga = std::atoi(valor.c_str());
                } else if (clave == "Orientation") {
                    // Degrees in the file, radians in the map: 90 becomes about 1.5708.
                    orientacion = A_Float(Numero(valor) * M_PI / 180.0);
                } else if (clave == "OrientationRange") {
                    // The file gives the full width of the range in degrees, the map keeps half of
                    // it in radians: 90 becomes 45 degrees, about 0.7854.
                    orientacion_rango = A_Float(Numero(valor) / 2 * M_PI / 180.0);
                }
                break;
            case TSeccion::Calibracion:
                if (!clave.empty() && clave[0] == 'P') {
                    // The fields are pixel x, pixel y, zone, x and y, as in
                    // P0=100,200,30T,500000,4600000. The zone field must be present in the other
                    // two forms too, where it is not used.
                    std::vector<std::string> f = Separa_Campos(valor, ',', true);
                    if (f.size() < 5) {
                        error = "Error reading calibration point IMP2";
                        return false;
                    }
                    // Tested before the list grows, so a file cannot make it larger than
                    // kMaxPuntosUnion.
                    if (npunto >= static_cast<size_t>(kMaxPuntosUnion)) {
                        error = "Too many calibration points: ";
                        error += TStringNomFitx(fichero).nom_fitx_ext();
                        return false;
                    }
                    // Points are placed in the order of their lines, whatever number follows the
                    // P. Entries the map already has are filled first, and the list grows only
                    // past them.
                    if (npunto >= puntos.size()) puntos.resize(npunto + 1);
                    TPuntoUnion& p = puntos[npunto++];
                    p.px = Pixel_Float(Numero(f[0]));
                    p.py = Pixel_Float(Numero(f[1]));
                    double x = Numero(f[3]), y = Numero(f[4]);
                    if (forma == 0) {
                        TPuntoUTM u;
                        u.String_a_Zona(Recorta(f[2]).c_str());
                        // A negative northing counts as south of the equator and gets the UTM
                        // false northing: -4000000 becomes 6000000.
                        if (y < 0) y += 10000000.0;
                        u.x = x;
                        u.y = y;
                        p.coord.UTM_a_CoordE(u);
                    } else if (forma == -1) {
                        // Projected values are only stored here; Completa_Calibracion turns them
                        // into coordinates once projection and datum are settled.
                        p.x = x;
                        p.y = y;
                    } else {
                        p.coord.Grados_a_CoordE(TPuntoGrados(x, y));
                    }
                } else if (clave == "Offset") {
                    std::vector<std::string> f = Separa_Campos(valor, ',', true);
                    if (f.size() >= 2) {
                        offset_x = Numero(f[0]);
                        offset_y = Numero(f[1]);
                    }
                }
                break;
            case TSeccion::PoligonoPixels:
            case TSeccion::PoligonoGrados:
                if (!clave.empty() && clave[0] == 'M') {
                    std::vector<std::string> f = Separa_Campos(valor, ',', true);
                    if (f.size() < 2) break;
                    double x = Numero(f[0]), y = Numero(f[1]);
                    if (seccion == TSeccion::PoligonoPixels) {
                        poligono_pixels.push_back(XY(x, y));
                        // A corner more than one pixel inside the image on either axis shows that
                        // the outline is not just the image's edge. With 1000 by 800 pixels, (0,0)
                        // and (1000,800) leave the mark alone, while (500,0) sets it. Width and
                        // height must have been read before.
                        if ((x > 1 && x < ancho - 1) || (y > 1 && y < alto - 1)) poligono_propio = true;
                    } else {
                        TPuntoCoord c;
                        c.Grados_a_Coord(TPuntoGrados(x, y));
                        // Uses the datum read so far, so the Datum line must come before the
                        // outline. The writer makes the opposite change, from -1 to the map's
                        // datum.
                        TPuntoCoord::Cambia_Datum(c, datum_leido, -1);
                        poligono.Anyade_Punto(c);
                        hubo_grados = true;
                    }
                }
                break;
            case TSeccion::Ninguna:
                if (clave == "File") {
                    TStringNomFitx sub(valor.c_str());
                    // A relative name counts from the folder of the file that holds this line.
                    if (!sub.Path_Absoluto()) sub.Set_Path_y_Fitx(fichero.npath().c_str(), valor.c_str());
                    // Calibration texts of other kinds (a raster's own, a plug-in's) name maps too:
                    // the chain holds them as well, or a text naming its own file would never end.
                    std::optional<TEnCadenaLectura> en;
                    if (!Ultimo_Cadena_Lectura(fichero)) en.emplace(fichero.nom_total());
                    DString e;
                    if (En_Cadena_Lectura(sub)) {
                        e = "Calibration files refer to each other: ";
                        e += sub.nom_fitx_ext();
                    } else if (Profundidad_Cadena_Lectura() > kMaxAnidamientoFile) {
                        e = "Calibration files nested too deep: ";
                        e += sub.nom_fitx_ext();
                    }
                    // A message already in e keeps Lee from being called, so a file in the chain
                    // is not opened again. The cause is added to the error in either case.
                    if (!e.IsEmpty() || !Lee(sub, e, nullptr)) {
                        error = "Error reading submap: ";
                        error += e;
                        return false;
                    }
                    hubo_file = true;
                    // Lee has just filled the map's datum from the other file. It is noted because
                    // the end of this text sets the datum again.
                    datum_file = datum;
                }
                break;
        }
    }
    // A hipermap's layers are its content.
    if (fichero_imagen.IsEmpty() && fichero_vectorial.IsEmpty() && !hubo_file && !Get_Capas()) {
        error = "Map does not specify a image file name.";
        return false;
    }
    // A text that only names another map keeps that map's datum.
    datum = (datum_leido < 0 && hubo_file) ? datum_file : datum_leido;
    // Must be set before Completa_Calibracion, which converts projected points only when the mode
    // is 1.
    modo_coordenadas = forma == -1 ? 1 : 0;
    // The last chance for a projection or datum that was not recognised. If Lee_Prj fails as well,
    // its message is dropped and the one from the header stays.
    if (!proy_conocida) {
        DString e;
        if (Lee_Prj(fichero, e)) proy_conocida = true;
    }
    // A hipermap is calibrated over its layers when its content opens.
    if (proy_conocida && !hubo_file && !Tiene_Capas()) {
        if (!Completa_Calibracion(error)) {
            // A map with nothing but a vector part may fail to calibrate here and still be read:
            // Abre_Vectorial_Pasos calls Calibra_Vectorial later if the vector part asks for it.
            if (!fichero_vectorial.IsEmpty() && fichero_imagen.IsEmpty()) {
                error = "Map does not specify a image file name.";
                return true;
            }
            return false;
        }
    }
    // The outline in degrees can be turned into pixels only now, as this needs the matrices from
    // the calibrated points.
    if (hubo_grados) {
        poligono.Recalcula_Extremos();
        Calcula_Matrices();
        Poligono_Pixels_Desde_Coords();
    }
    poligono_pixels.shrink_to_fit();
    return true;
}

// Reads a text that is already in memory, from its first character on. A header line in it does no
// harm, as it has no '=' and is skipped. The name is set again after success, because a submap
// read on the way may have changed it.
bool TMapa::Lee_IMP_Datos(const TStringNomFitx& fichero, const DString& texto, DString& error,
                          bool& proy_conocida) {
    size_t pos = 0;
    if (!Lee_IMP_Texto(fichero, texto, pos, error, proy_conocida, false, nullptr)) return false;
    nombre = fichero;
    return true;
}

// Lets the plug-in supply the calibration as text, which then goes the same way as that of a file.
bool TMapa::Lee_Calibracion_PlugIn(const TStringNomFitx& fichero, DString& error, bool& proy_conocida) {
    DString texto;
    if (!PlugIn_Calibracion(fichero, texto, 2002, error)) return false;
    return Lee_IMP_Datos(fichero, texto, error, proy_conocida);
}

// Turns the points read into a working calibration. Projected points get their coordinates first,
// then projections, matrices and error are computed. If an error remains, the neighbouring zones
// are tried and the one with the smallest error stays. Datum, projection and coordinate mode must
// be set before the call.
bool TMapa::Completa_Calibracion(DString& error) {
    bool ok = true;
    if (modo_coordenadas == 1) {
        for (size_t i = 0; i < puntos.size(); ++i) {
            TPuntoUnion& p = puntos[i];
            if (!proyeccion.Proy3D_a_CoordE(vector3D(p.x, p.y, 0), p.coord, datum)) {
                char t[160];
                std::snprintf(t, sizeof t, "Error calculating coordinate point: %d (%.8f,%.8f)",
                              static_cast<int>(i), p.x, p.y);
                error = t;
            }
        }
    }
    // The steps run in this order and stop at the first failure. They are repeated for each trial
    // zone, since changing the zone makes the earlier results stale.
    auto calibra = [&](DString& e) {
        return Calcula_Proyecciones(e) && Calcula_Matrices() && Calcula_Error(e);
    };
    if (!calibra(error)) return false;
    int tipo = proyeccion.Get_Tipo();
    char par[2];
    proyeccion.Get_Zona(par);
    // Plain char may be signed or unsigned depending on the platform; the cast gives the same
    // number everywhere, so a negative one fails the range test below.
    int zona = static_cast<signed char>(par[0]);
    // The search needs a zone from 1 to 60, at least three points and an error that is more than
    // rounding.
    if (tipo != 19 && zona >= 1 && zona <= 60 && puntos.size() > 2 && error_calibracion > 0.000001) {
        int mejor = zona;
        double menor = error_calibracion;
        // Zone 30 tries 29, 30 and 31. At the ends of the range there are only two candidates:
        // zone 1 tries 1 and 2.
        for (int z = zona - 1; z <= zona + 1; ++z) {
            if (z < 1 || z > 60) continue;
            char pz[2] = {static_cast<char>(z), par[1]};
            proyeccion.Set_Zona(pz);
            DString e;
            // A zone must be strictly better to win, so on a tie the zone found earlier stays. A
            // zone that fails to calibrate is passed over.
            if (calibra(e) && error_calibracion < menor) {
                menor = error_calibracion;
                mejor = z;
            }
        }
        // The loop leaves the projection and matrices at the last zone tried, so the best one is
        // set again and everything is computed once more.
        char pz[2] = {static_cast<char>(mejor), par[1]};
        proyeccion.Set_Zona(pz);
        ok = calibra(error);
    }
    return ok;
}

// Reads the form in which a line's position gives its meaning: image name, two points of four
// lines each, a line that is dropped, width, height, zone, datum index, projection, second zone,
// version, and then a longer list of points. The text may end after the datum index, and the
// fields behind it then get defaults.
bool TMapa::Lee_IMP_Legado(const TStringNomFitx& fichero, const DString& dtexto, size_t pos, DString& error) {
    const std::string texto(dtexto.c_str());
    std::string l;
    auto siguiente = [&](std::string& out) { return Lee_Linea_Texto(texto, pos, out); };
    // Fails only at the end of the text and then leaves v as it was; a line that is no number
    // reads as 0.
    auto entero = [&](int& v) {
        std::string s;
        if (!siguiente(s)) return false;
        v = std::atoi(s.c_str());
        return true;
    };
    std::string img;
    siguiente(img);
    fichero_imagen = TStringNomFitx(img.c_str());
    // A relative image name is resolved against the folder of the map file.
    if (!img.empty() && !fichero_imagen.Path_Absoluto())
        fichero_imagen.Set_Path_y_Fitx(fichero.npath().c_str(), img.c_str());
    if (puntos.size() < 2) puntos.resize(2);
    TPuntoUTM u[2];
    int px[2] = {0, 0}, py[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        int e = 0, n = 0;
        entero(px[i]);
        entero(py[i]);
        entero(e);
        entero(n);
        u[i].x = e;
        u[i].y = n;
    }
    siguiente(l);  // line 10
    int datum_leido = -1;
    std::string zona0, zona1, def;
    // Set at the first missing line. Nothing more is read after that, and each later field keeps
    // its default.
    bool fin = false;
    if (!entero(ancho)) fin = true;
    if (!fin && !entero(alto)) fin = true;
    if (!fin && !siguiente(zona0)) fin = true;
    if (!fin && !entero(datum_leido)) {
        fin = true;
        // With -1 the range check further down fails the map, so a text that ends before the datum
        // index is not accepted.
        datum_leido = -1;
    }
    bool hay_def = !fin && siguiente(def);
    if (!hay_def) fin = true;
    bool hay_zona1 = !fin && siguiente(zona1);
    if (!hay_zona1) {
        fin = true;
        // A second point without a zone of its own shares that of the first.
        zona1 = zona0;
    }
    int version = 0, n = 0;
    if (!fin && !entero(version)) fin = true;
    if (fichero_imagen.IsEmpty()) {
        error = "Map does not specify a image file name.";
        return false;
    }
    if (hay_def) {
        if (!proyeccion.String_a_Proyeccion(def.c_str(), error)) return false;
    } else {
        // Without a definition the projection is of type 0, which takes its zone from the first
        // point below.
        proyeccion.Set_Tipo(0);
    }
    if (version > 2) {
        error = "m1 ";
        error += Texto_Idioma("DuvidAZI", 49);
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        u[i].String_a_Zona((i == 0 ? zona0 : zona1).c_str());
        puntos[i].px = static_cast<float>(px[i]);
        puntos[i].py = static_cast<float>(py[i]);
        puntos[i].coord.UTM_a_CoordE(u[i]);
    }
    TPuntoUTM z0;
    z0.String_a_Zona(zona0.c_str());
    // A zone text that gives zone 0 is not used, and other projection types keep what their
    // definition said.
    if (z0.zona != 0 && proyeccion.Get_Tipo() == 0) {
        char par[2] = {static_cast<char>(z0.zona), z0.banda};
        proyeccion.Set_Zona(par);
    }
    if (!fin && version >= 1 && entero(n)) {
        // Tested before the list grows, and a negative count is refused as well.
        if (n < 0 || n > kMaxPuntosUnion) {
            error = "Too many calibration points: ";
            error += fichero.nom_fitx_ext();
            return false;
        }
        // Each entry takes five lines: pixel x, pixel y, east, north and zone. The list starts at
        // index 0, so it replaces the two points above: with n = 3 two are overwritten and one is
        // added. An entry cut off by the end of the text is dropped, and those before it stay.
        for (int i = 0; i < n; ++i) {
            int a = 0, b = 0, e = 0, nn = 0;
            std::string z;
            if (!entero(a) || !entero(b) || !entero(e) || !entero(nn) || !siguiente(z)) break;
            if (static_cast<size_t>(i) >= puntos.size()) puntos.resize(size_t(i) + 1);
            TPuntoUTM p;
            p.x = e;
            p.y = nn;
            p.String_a_Zona(z.c_str());
            puntos[size_t(i)].px = static_cast<float>(a);
            puntos[size_t(i)].py = static_cast<float>(b);
            puntos[size_t(i)].coord.UTM_a_CoordE(p);
        }
        // The line with the bits per pixel exists from version 2 on and stands behind the point
        // list.
        if (version >= 2) entero(bits_pixel);
    }
    // The index comes from the file: one the datum list does not hold counts as none.
    if (datum_leido < 0 || datum_leido >= ListaDatums().Num_Datums()) {
        error = Texto_Idioma("DuvidAZI", 56);
        return false;
    }
    datum = datum_leido;
    return Calcula_Proyecciones(error) && Calcula_Matrices();
}

// ---- writing --------------------------------------------------------------------------------------

namespace {

// Ends lines with CR LF on every system, as Guarda_IMP writes the text in binary mode.
void Linea(DString& s, const char* t) {
    s += t;
    s += "\r\n";
}

}  // namespace

// Writes the values in the order the reader needs them: datum and form before the points, width
// and height before the pixel outline, VectorMap before the layer block. It also changes the map:
// image and vector file names lose their path where possible, the type is computed again and
// TeGuarde is called.
void TMapa::Graba_IMP_Texto(DString& s, const TStringNomFitx& fichero) {
    Linea(s, kCabeceraIMP);
    Linea(s, "<Header>");
    Linea(s, "Version=2");
    Linea(s, "VerQuorvGPS=7.1.8.r");
    // A hipermap read without a projection of its own has none to write: an empty definition would
    // not read back.
    if (!proyeccion.Es_Vacia() || !Tiene_Capas()) {
        DString def;
        proyeccion.Proyeccion_a_String(def);
        s += "Projection=";
        Linea(s, def.c_str());
    }
    if (proyeccion_vista) {
        DString v;
        proyeccion_vista->Proyeccion_a_String(v);
        s += "ProjectionToView=";
        Linea(s, v.c_str());
    }
    // The form of the points: that of the first one; degrees for a map without points.
    int forma = puntos.empty() ? 1 : puntos[0].coord.sistema;
    // The point's system serves directly as the form, 0 for UTM and 1 for degrees. With projected
    // coordinates any other system is written as -1, and the stored x and y go out as they are.
    if (modo_coordenadas == 1 && forma != 0 && forma != 1) forma = -1;
    char t[64];
    std::snprintf(t, sizeof t, "Coordinates=%d", forma);
    Linea(s, t);
    DString nd;
    // The datum goes out by name, not by index, and the reader looks it up by that name.
    ListaDatums().Get_Nombre(nd, datum);
    s += "Datum=";
    Linea(s, nd.c_str());
    // A limit at or below -0.5 counts as unset. As soon as one of the two is set both are written,
    // so an unset one goes out with its negative value.
    if (max_zoom > -0.5f || min_zoom > -0.5f) {
        s += "MaxZoomLevel=";
        Anyade_Decimal(s, max_zoom, 3);
        s += "\r\nMinZoomLevel=";
        Anyade_Decimal(s, min_zoom, 3);
        s += "\r\n";
    }
    if (!descripcion.IsEmpty()) {
        s += "Description=";
        Linea(s, descripcion.c_str());
    }
    Linea(s, "</Header>");
    if (capas_ && (capas_->Num_Mapas() > 0 || capas_->Num_Otras() > 0)) {
        // A hipermap is its layers: their files, relative to this file where they lie under its
        // folder, and each map layer's zoom limits and visibility.
        TItemXML raiz("HiperMapLayers");
        // The File item must come first in the entry, because Lee_Capas_Hipermapa applies the
        // items after it to the map which that file made.
        auto entrada = [&](TElementoGPS& e) {
            TItemXML* h = raiz.Nuevo_Hijo("HLayer");
            h->atributo = false;
            // Works on a copy, so the layer itself keeps its full path.
            TStringNomFitx f = e.nombre;
            f.Quita_Path_ifposible(fichero);
            h->Anyade_Item("File", f.nom_total(), false);
            return h;
        };
        for (int i = 0; i < capas_->Num_Mapas(); ++i) {
            TMapa& m = capas_->Mapa(i);
            TItemXML* h = entrada(m);
            DString n;
            Anyade_Decimal(n, m.max_zoom, 3);
            h->Anyade_Item("MaxZoomLevel", n.c_str(), false);
            // Anyade_Decimal appends, so the text is emptied before the second number.
            n = "";
            Anyade_Decimal(n, m.min_zoom, 3);
            h->Anyade_Item("MinZoomLevel", n.c_str(), false);
            h->Anyade_Item_Int("visible", m.Flag(bVisible) ? 1 : 0, false);
        }
        // Other layers get their file name alone; the reader skips zoom and visibility for them.
        for (int i = 0; i < capas_->Num_Otras(); ++i) entrada(capas_->Otra(i));
        TParserXML parser;
        // No XML declaration, since the block stands in the middle of a text and the reader looks
        // for the opening tag on a line of its own.
        parser.Set_Cabecera(false);
        DString xml;
        parser.Guarda_Str(raiz, xml);
        // The block in UTF-8, as the reader takes an XML block without a declaration.
        s += xml.c_str();
    }
    // A hipermap with map layers ends here. One that holds only other layers goes on and gets its
    // Map section too.
    if (Tiene_Capas()) {
        TeGuarde();
        return;
    }
    Linea(s, "<Map>");
    if (!fichero_imagen.IsEmpty()) {
        fichero_imagen.Quita_Path_ifposible(fichero);
        s += "Bitmap=";
        Linea(s, fichero_imagen.nom_total());
        std::snprintf(t, sizeof t, "BitsPerPixel=%d", bits_pixel);
        Linea(s, t);
    }
    if (!fichero_vectorial.IsEmpty()) {
        fichero_vectorial.Quita_Path_ifposible(fichero);
        s += "VectorMap=";
        Linea(s, fichero_vectorial.nom_total());
    }
    std::snprintf(t, sizeof t, "BitmapWidth=%d", ancho);
    Linea(s, t);
    std::snprintf(t, sizeof t, "BitmapHeight=%d", alto);
    Linea(s, t);
    // -1 stands for no transparent colour; the tolerance is written only along with a colour.
    if (color_transparente != -1) {
        std::snprintf(t, sizeof t, "TransparentColor=%d", color_transparente);
        Linea(s, t);
        std::snprintf(t, sizeof t, "TolTransparentColor=%d", tolerancia_transparente);
        Linea(s, t);
    }
    if (periodo_recarga > 1.0) {
        s += "ReloadTime=";
        Anyade_Decimal(s, periodo_recarga, 1);
        s += "\r\n";
    }
    // Brings the type up to date with the current content before it is written.
    Calcula_Tipo();
    std::snprintf(t, sizeof t, "Type=%d", tipo_mapa);
    Linea(s, t);
    Linea(s, "</Map>");
    if (!fichero_imagen.IsEmpty() || !fichero_vectorial.IsEmpty()) {
        Linea(s, "<Calibration>");
        for (size_t i = 0; i < puntos.size(); ++i) {
            const TPuntoUnion& p = puntos[i];
            std::snprintf(t, sizeof t, "P%d=", static_cast<int>(i));
            s += t;
            Anyade_Decimal(s, p.px, 8);
            s += ",";
            Anyade_Decimal(s, p.py, 8);
            s += ",";
            if (forma == 0) {
                TPuntoUTM u;
                // The coordinates go out in the map's own datum, the one named in the header.
                TPuntoCoordE::CoordE_a_UTM(p.coord, u, datum);
                s += u.Zona_a_String();
                s += ",";
                Anyade_Decimal(s, u.x, 8);
                s += ",";
                Anyade_Decimal(s, u.y, 8);
            } else if (forma == -1) {
                // The A fills the zone field, so that x and y stay the fourth and fifth fields
                // that the reader expects.
                s += "A,";
                Anyade_Decimal(s, p.x, 8);
                s += ",";
                Anyade_Decimal(s, p.y, 8);
            } else {
                TPuntoGrados g;
                TPuntoCoordE::CoordE_a_Grados(p.coord, g, datum);
                s += "A,";
                Anyade_Decimal(s, g.lon, 8);
                s += ",";
                Anyade_Decimal(s, g.lat, 8);
            }
            s += "\r\n";
        }
        // An offset of practically zero is left out.
        if (std::fabs(offset_x) > 0.000001 || std::fabs(offset_y) > 0.000001) {
            s += "Offset=";
            Anyade_Decimal(s, offset_x, 8);
            s += ",";
            Anyade_Decimal(s, offset_y, 8);
            s += "\r\n";
        }
        Linea(s, "</Calibration>");
    }
    // One outline at most is written. Pixels come first, but a map with a vector part gets its
    // outline in degrees, which does not depend on an image.
    if (!poligono_pixels.empty() && fichero_vectorial.IsEmpty()) {
        Linea(s, "<MainPolygonBitmap>");
        for (size_t i = 0; i < poligono_pixels.size(); ++i) {
            std::snprintf(t, sizeof t, "M%d=", static_cast<int>(i));
            s += t;
            // Tenths of a pixel are kept: 12.34 goes out as 12.3.
            Anyade_Decimal(s, poligono_pixels[i].x, 1);
            s += ",";
            Anyade_Decimal(s, poligono_pixels[i].y, 1);
            s += "\r\n";
        }
        Linea(s, "</MainPolygonBitmap>");
    } else if (poligono.Num_Puntos() > 0) {
        Linea(s, "<MainPolygonCoords>");
        for (int i = 0; i < poligono.Num_Puntos(); ++i) {
            TPuntoCoord c = poligono.Punto(i);
            // Undoes the datum change made on reading, so that the degrees match the Datum line; c
            // is a copy and the map's outline stays as it is.
            TPuntoCoord::Cambia_Datum(c, -1, datum);
            TPuntoGrados g;
            c.Coord_a_Grados(g);
            std::snprintf(t, sizeof t, "M%d=", i);
            s += t;
            // Seven decimals of a degree are about one centimetre on the ground.
            Anyade_Decimal(s, g.lon, 7);
            s += ",";
            Anyade_Decimal(s, g.lat, 7);
            s += "\r\n";
        }
        Linea(s, "</MainPolygonCoords>");
    }
    // The layer block goes after the VectorMap name it needs when read.
    if (!bloque_capas.IsEmpty() && !fichero_vectorial.IsEmpty()) s += bloque_capas.c_str();
    TeGuarde();
}

// Saves the map under the given name and leaves it with that name. If writing or closing fails,
// the old name comes back; the relative file names made while composing the text stay.
bool TMapa::Guarda_IMP(const TStringNomFitx& fichero, DString& error) {
    if (!fichero.es_extension("IMP")) {
        error = Texto_Idioma("Mapas", 50);
        return false;
    }
    Calcula_Matrices();
    Comprueba_Mundo();
    TFicheroKVX f;
    if (!f.Abre(fichero.nom_total(), ABRE_ESCRITURA | ABRE_BINARIO | ABRE_SEGURO, &error)) return false;
    TStringNomFitx antes = nombre;
    // Switched before the text is composed, so that the map already bears the new name while its
    // text is made.
    nombre = fichero;
    DString texto;
    Graba_IMP_Texto(texto, fichero);
    bool ok = f.GuardaBytes(texto.c_str(), texto.strlen());
    DString e;
    // The close comes first in the condition, so the file is closed even after a failed write, and
    // it is told the result of that write.
    if (!f.CierraEx(ok, &e) || !ok) {
        nombre = antes;
        // A message from the close is preferred; without one a general text with the file name is
        // given.
        error = e.IsEmpty() ? DString("Error writing file ") : e;
        if (e.IsEmpty()) error += fichero.nom_total();
        return false;
    }
    return true;
}
