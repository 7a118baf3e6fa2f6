// The fast vector map file read as the engine reads it: the map header, the region names, the
// border, the icon pack, the layers, the sections it carries (routing network, address index),
// the level table and the level headers. Every count, length and offset is checked against the
// bytes left before anything is reserved or sought.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "base/files/fichero_kvx_datos.h"
#include "base/files/fitx_utils.h"
#include "base/logs/registra.h"
#include "base/monitors/procesos_lentos.h"
#include "base/services/servicios.h"
#include "elements/capas/capa_polilineas.h"
#include "geodesy/datums.h"
#include "geodesy/polyline/polilinea.h"
#include "graphics/pictures/dib_format.h"
#include "maps/vector/cache_mpvf.h"
#include "maps/vector/dib_vect.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "maps/vector/texturas_raster_vect.h"
#include "platform/files.h"
#include "settings/lang/idioma_gps.h"

namespace {

// Shared by every map in the process. Carga_Celda adds to it and compares the count with its log
// and notice limits, so resetting it also makes the messages start again.
std::atomic<int> g_fallos_celdas{0};

// Bytes from the current position to the end of the file, the figure that lengths and counts are
// compared with before use.
int64_t Queda(TFicheroKVX& f) {
    return f.FileSize64() - f.PosActual64();
}

// Returns false whatever the text, so a check can end in "return Falla(...)". In "Salta(f, L) ||
// Falla(...)" the error is written only when the skip fails.
bool Falla(DString& error, const char* texto) {
    error = texto;
    return false;
}

// A typed read that the file must hold.
template <class T>
bool Lee_Campo(TFicheroKVX& f, T& v) {
    // The width in the file is taken to be sizeof(T), so the type of a variable passed here is
    // part of the format: widening a member would shift every later field.
    if (Queda(f) < static_cast<int64_t>(sizeof(T))) return false;
    f >> v;
    return !f.Error_Lectura();
}

bool Lee_Str(TFicheroKVX& f, DString& s) {
    f >> s;
    return !f.Error_Lectura();
}

bool Salta(TFicheroKVX& f, int64_t n) {
    // n is compared with what is left rather than added to the position first, so a huge value
    // cannot overflow. n equal to the rest is allowed and lands on the end of the file.
    if (n < 0 || n > Queda(f)) return false;
    return f.Posicionate64(f.PosActual64() + n);
}

// Longitude comes before latitude. The altitude is read only to move past its 8 bytes, then
// dropped.
bool Lee_Punto(TFicheroKVX& f, double& lon, double& lat) {
    double alt = 0;
    return Lee_Campo(f, lon) && Lee_Campo(f, lat) && Lee_Campo(f, alt);
}

void Texto_Monitor(TMonitorProc* monitor, int linea, bool redibuja) {
    if (!monitor) return;
    // idioma-lineas: Mapas 217-220
    monitor->SetTexto(Texto_Idioma("Mapas", linea).c_str());
    if (redibuja) monitor->Actu();
}

constexpr const char* kErrorTruncado = "Wrong File Header, the file is corrupted. ";

}  // namespace

int TMapaVectorialFast::Fallos_Celdas() { return g_fallos_celdas.load(); }
void TMapaVectorialFast::Reinicia_Fallos_Celdas() { g_fallos_celdas.store(0); }

// Turns the version of the map file into the version of its cells, which Lee_Celda receives. The
// tests run from newest to oldest and the first that holds decides: 24 gives 13, 21 gives 11, and
// 12 falls through to 0.
int TMapaVectorialFast::Version_Celdas(int v) {
    if (v >= 26) return 15;
    if (v == 25) return 14;
    if (v >= 23) return 13;
    if (v == 22) return 12;
    if (v >= 20) return 11;
    if (v >= 15) return 10;
    if (v >= 13) return 9;
    return 0;
}

int TMapaVectorialFast::Version_Celdas() const { return Version_Celdas(version); }

// False means only that the polyline could not be read. An unusable border still gives true, so
// the caller must go by the result and not by whether error has text.
bool TMapaVectorialFast::Lee_Borde(TFicheroKVX& f, TPolilineaCoords& borde, DString& error) {
    TPolilineaCoords leida;
    if (!leida.Lee_Binario(f, true)) return false;
    // Fewer than three points enclose nothing. Only the first six are tested for valid
    // coordinates, enough to notice a border decoded from the wrong bytes without walking a long
    // one.
    const int n = leida.Num_Puntos();
    bool valido = n >= 3;
    for (int i = 0; valido && i < n && i < 6; ++i) valido = leida.Punto(i).Es_Valido();
    if (!valido) {
        // Dropped; the map opens without a border.
        error = "Error in Coordinates";
        return true;
    }
    // Appended to what borde already holds, and only after the tests, so a rejected border leaves
    // it as it was.
    borde.Anyade_Puntos(leida);
    return true;
}

// Looks id_mapa up in a table of (id, offset) pairs that follows a leading word and the count. The
// first matching id decides, even if its border then fails. Lee_MPVF ignores the result: a map
// without an entry opens without a border.
bool TMapaVectorialFast::Borde_Borders_Dat(TPolilineaCoords& borde, DString& error) {
    TStringNomFitx nombre;
    nombre.Set_Path_y_Fitx(plat::Carpeta_Programa().c_str(), "borders.dat");
    TFicheroKVX f;
    if (!f.Abre(nombre.nom_total(), ABRE_LECTURA | ABRE_BINARIO, nullptr)) return false;
    int32_t nada = 0, e = 0;
    // The product is made in 64 bits: 300,000,000 entries would need 2,400,000,000 bytes, which no
    // longer fits in an int32_t.
    if (!Lee_Campo(f, nada) || !Lee_Campo(f, e) || e < 0 || int64_t(e) * 8 > Queda(f)) return false;
    for (int32_t i = 0; i < e; ++i) {
        int32_t id = 0, off = 0;
        if (!Lee_Campo(f, id) || !Lee_Campo(f, off)) return false;
        if (id != id_mapa) continue;
        if (off < 0 || off > f.FileSize64() || !f.Posicionate64(off)) return false;
        return Lee_Borde(f, borde, error);
    }
    return false;
}

// Reads from the count onwards, so the file must stand at pos_nombres. Up to version 25 a zone has
// one string; later it has k strings, each with a language index. Unnamed zones are dropped, so a
// position in nombres_zona is not the zone's position in the file.
bool TMapaVectorialFast::Lee_Nombres_Zonas(TFicheroKVX& f) {
    uint16_t m = 0;
    if (!Lee_Campo(f, m)) return false;
    for (int i = 0; i < m; ++i) {
        if (version <= 25) {
            DString s;
            if (!Lee_Str(f, s)) return false;
            if (!s.IsEmpty()) nombres_zona.Anyade(TNombreZonaMPVF{s, s});
            continue;
        }
        uint8_t k = 0;
        if (!Lee_Campo(f, k)) return false;
        TNombreZonaMPVF z;
        bool primero_vacio = true;
        for (int j = 0; j < k; ++j) {
            DString s;
            uint8_t idioma = 0;
            if (!Lee_Str(f, s) || !Lee_Campo(f, idioma)) return false;
            // The first string is the zone's key and its fallback text; a later one in the chosen
            // language replaces only visible. With indice_idioma 2, the entries ("España", 0),
            // ("Spain", 2) give nombre "España" and visible "Spain".
            if (j == 0) {
                primero_vacio = s.IsEmpty();
                z.nombre = s;
                z.visible = s;
            } else if (!s.IsEmpty() && idioma == indice_idioma && !primero_vacio) {
                z.visible = s;
            }
        }
        // With an empty first string, or none, the zone is left out, but its other strings have
        // been read so that the next zone starts at the right byte.
        if (!primero_vacio) nombres_zona.Anyade(z);
    }
    return true;
}

// The index is the position of the current language's short name in idiomas, the numbering the
// zone names use. Without a match it becomes 0 and the result is false; since 0 may also be a real
// match, only the result tells them apart.
bool TMapaVectorialFast::Selecciona_Idioma() {
    const char* c = Nom_Curt_Idioma_Actual();
    const DString corto = c ? c : "";
    for (int i = 0; i < idiomas.Num_Elem(); ++i) {
        if (idiomas[i] == corto) {
            indice_idioma = static_cast<uint8_t>(i);
            return true;
        }
    }
    indice_idioma = 0;
    return false;
}

// Rebuilds the names for the current indice_idioma. It does not choose the language itself, so
// Selecciona_Idioma has to run before it after a change.
void TMapaVectorialFast::Relee_Nombres_Zonas() {
    if (!con_nombres || pos_nombres < 0) return;
    // Carga_Celda moves the position of this same file object, so the lock covers the seek, the
    // reading and the return to the earlier position.
    TCriticalSectionKVXEntra cs(fichero_mapa.cerrojo);
    nombres_zona.Vacia();
    const int64_t antes = fichero_mapa.PosActual64();
    if (fichero_mapa.Posicionate64(pos_nombres)) Lee_Nombres_Zonas(fichero_mapa);
    fichero_mapa.Posicionate64(antes);
}

bool TMapaVectorialFast::Lee_Paquete_Iconos(TFicheroKVX& f, bool copiar, DString& error) {
    paquete_iconos = "poi_icons.cbmp";
    if (version >= 19 && !Lee_Str(f, paquete_iconos)) return Falla(error, kErrorTruncado);
    // Only the name's last component: a pack never lands outside the symbols folder.
    std::string nombre = paquete_iconos.c_str();
    // Both separators count on every platform: "a\b/iconos" becomes "iconos", and then
    // "iconos.zip" because it has no extension.
    const size_t barra = nombre.find_last_of("/\\");
    if (barra != std::string::npos) nombre = nombre.substr(barra + 1);
    // Decided before the extension is added: an empty name would otherwise become ".zip" and pass
    // for a real one.
    const bool nombre_valido = !nombre.empty() && nombre != "." && nombre != "..";
    if (nombre.find('.') == std::string::npos) nombre += ".zip";
    TStringNomFitx pack;
    pack.Set_Path_y_Fitx((plat::Carpeta_Programa() + "/symbols").c_str(), nombre.c_str());
    if (nombre_valido) path_iconos = pack;
    if (version < 20) return true;
    int32_t L = 0;
    if (!Lee_Campo(f, L) || L < 0 || L > Queda(f)) return Falla(error, kErrorTruncado);
    if (L == 0) return true;
    // Every successful way out must leave the file just after the L bytes, since the layer block
    // follows.
    if (!copiar || !nombre_valido) return Salta(f, L) || Falla(error, kErrorTruncado);
    {
        TFicheroKVX existente;
        // A pack already there that is at least as large is kept, so a map replaces it only with a
        // larger one.
        if (existente.Abre(pack.nom_total(), ABRE_LECTURA | ABRE_BINARIO, nullptr) &&
            existente.FileSize64() >= L)
            return Salta(f, L) || Falla(error, kErrorTruncado);
    }
    // Copied under a temporary name beside it and renamed, so no reader sees half a pack. The name is
    // this process's and this copy's own: two programs opening maps at once never share one.
    std::vector<char> b(static_cast<size_t>(L));
    if (!f.LeeTokenBin(b.data(), L)) return Falla(error, kErrorTruncado);
    static std::atomic<uint32_t> copias{0};
    const std::string temporal = std::string(pack.nom_total()) + "." + std::to_string(::getpid()) + "." +
                                 std::to_string(copias.fetch_add(1)) + ".tmp";
    // A pack that cannot be written does not stop the map from opening: its bytes have been read,
    // the position is right and the result is still true.
    if (std::FILE* out = std::fopen(temporal.c_str(), "wb")) {
        const bool ok = std::fwrite(b.data(), 1, b.size(), out) == b.size();
        // fclose comes first in the condition so that the file is closed in both cases. Its result
        // counts too, because buffered bytes may fail to reach the disk only then.
        if (std::fclose(out) == 0 && ok)
            std::rename(temporal.c_str(), pack.nom_total());
        else
            std::remove(temporal.c_str());
    }
    return true;
}

// The whole block is taken out of the file first, so the map's reading continues at the right
// place whatever the block contains.
bool TMapaVectorialFast::Lee_Bloque_Cabecera(TFicheroKVX& f, DString& error) {
    int32_t L = 0;
    if (!Lee_Campo(f, L) || L < 0 || L > Queda(f)) return Falla(error, kErrorTruncado);
    if (L == 0) return true;
    std::vector<char> b(static_cast<size_t>(L));
    if (!f.LeeTokenBin(b.data(), L)) return Falla(error, kErrorTruncado);
    // Our block: the icon record of the map's notice. Another producer's block is passed over.
    TFicheroKVXdatos m(ABRE_LECTURA | ABRE_BINARIO, b.data(), L);
    int32_t pantalla = 0, impresora = 0;
    DString texto;
    uint8_t con_bitmap = 0;
    // Fields are checked against the end of the block, not of the map file. If one is missing,
    // registro_icono stays as it was and the map still opens.
    if (!Lee_Campo(m, pantalla) || !Lee_Campo(m, impresora) || !Lee_Str(m, texto) || !Lee_Campo(m, con_bitmap)) return true;
    auto r = std::make_unique<TRegistroIcono>();
    r->flags_pantalla = static_cast<uint32_t>(pantalla);
    r->flags_impresora = static_cast<uint32_t>(impresora);
    r->texto = texto;
    if (con_bitmap) {
        auto bmp = std::make_unique<TDibIG>();
        DString e;
        // An unreadable picture costs only the picture: the record is kept with its flags and
        // text.
        if (bmp->Lee_CBMP(m, &e)) r->bitmap = std::move(bmp);
    }
    registro_icono = std::move(r);
    return true;
}

// Reads the file front to back. Fields have no tags, so each version test decides whether some
// bytes exist, and a wrong limit would misread everything after it. On false, members read so far
// stay filled. With solo_cabecera it ends at the map's id and neither layers nor levels are
// loaded.
bool TMapaVectorialFast::Lee_MPVF(const TStringNomFitx& nombre, DString& error, bool solo_cabecera,
                                  TPolilineaCoords& borde, TMonitorProc* monitor) {
    TFicheroThreaded& f = fichero_mapa;
    if (!f.Abre(nombre.nom_total(), ABRE_LECTURA | ABRE_BINARIO | ABRE_CACHE, &error)) return false;
    fichero = nombre;
    if (!Lee_Campo(f, version)) return Falla(error, kErrorTruncado);
    if (version <= 3) {
        error = "Old version mpvf file ";
        error << "(" << static_cast<int>(version) << ")";
        return false;
    }
    // Tested before the newer-version case, so that a senseless number is reported as corruption
    // and not as a map from a later format.
    if (version >= 1001) return Falla(error, "Wrong File Header, the file is corrupted. ");
    if (version > kVersionMaxMPVF) {
        error << Texto_Idioma("DuvidAZI", 49) << " (" << static_cast<int>(version) << "," << kVersionMaxMPVF << ")";
        return false;
    }
    DString nombre_datum;
    if (!Lee_Str(f, nombre_datum)) return Falla(error, kErrorTruncado);
    // Settled before the corners are read, since they are converted from this datum to the
    // configured one.
    datum = ListaDatums().Busca_Datum(nombre_datum.c_str());
    if (datum < 0) {
        error = Texto_Idioma("DuvidAZI", 56);
        error << nombre_datum;
        return false;
    }
    if (version >= 24) {
        DString t;
        if (!Lee_Str(f, t)) return Falla(error, kErrorTruncado);
        const std::string s = t.c_str();
        // The title lies between the first two bars: "x|Madrid|y" gives "Madrid". Without a second
        // bar it runs to the end, and without any it is left unchanged.
        const size_t a = s.find('|');
        if (a != std::string::npos) {
            const size_t b = s.find('|', a + 1);
            titulo = s.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1).c_str();
            descripcion = titulo;
        }
    }
    double lon1, lat1, lon2, lat2;
    if (!Lee_Punto(f, lon1, lat1) || !Lee_Punto(f, lon2, lat2)) return Falla(error, kErrorTruncado);
    {
        TPuntoCoord a, b;
        a.Grados_a_Coord(TPuntoGrados(lon1, lat1));
        b.Grados_a_Coord(TPuntoGrados(lon2, lat2));
        TPuntoCoord::Cambia_Datum(a, datum, Datum_Configurado());
        TPuntoCoord::Cambia_Datum(b, datum, Datum_Configurado());
        rect.Set_Esquinas(a, b);
        rect.valido = 1;
    }
    DString def;
    if (!Lee_Str(f, def)) return Falla(error, kErrorTruncado);
    {
        DString e;
        if (!proyeccion.String_a_Proyeccion(def.c_str(), e)) {
            error = e;
            return false;
        }
    }
    for (double& d : marco)
        if (!Lee_Campo(f, d)) return Falla(error, kErrorTruncado);
    if (!(marco[2] != marco[0]) || !(marco[3] != marco[1])) return Falla(error, "Map grid frame is flat");
    if (version >= 11 && !Lee_Campo(f, escala)) return Falla(error, kErrorTruncado);
    tipo_mapa = 1;
    if (version >= 14 && !Lee_Campo(f, tipo_mapa)) return Falla(error, kErrorTruncado);
    codepage = 0;
    // From version 19 a stored 0 means 1252. In older files codepage stays 0, which Busca_GeoCode
    // and GeoCode_En_Punto turn into 1252 for themselves.
    if (version >= 19) {
        if (!Lee_Campo(f, codepage)) return Falla(error, kErrorTruncado);
        if (codepage == 0) codepage = 1252;
        f.Codepage_Fitx = codepage;
        // The title was read before the code page was known, so it gets it here.
        titulo.SetCodepage(codepage);
    }
    if (version >= 26) {
        int32_t n = 0;
        // Each code takes at least its length and its zero.
        if (!Lee_Campo(f, n) || n < 0 || int64_t(n) * 3 > Queda(f)) return Falla(error, kErrorTruncado);
        for (int32_t i = 0; i < n; ++i) {
            DString s;
            if (!Lee_Str(f, s)) return Falla(error, kErrorTruncado);
            idiomas.Anyade(s);
        }
        // Must precede Lee_Nombres_Zonas below, which picks the visible names by indice_idioma.
        Selecciona_Idioma();
    }
    if (version >= 23) {
        uint8_t flag = 0;
        if (!Lee_Campo(f, conjunto_capas) || !Lee_Campo(f, revision_capas) || !Lee_Campo(f, flag)) return Falla(error, kErrorTruncado);
        if (conjunto_capas > 63) conjunto_capas = 1;
        con_nombres = flag != 0;
        if (con_nombres) {
            // Position of the count itself, so that Relee_Nombres_Zonas can start from the same
            // byte.
            pos_nombres = static_cast<int32_t>(f.PosActual64());
            if (!Lee_Nombres_Zonas(f)) return Falla(error, kErrorTruncado);
        }
    }
    if (version >= 26) {
        int32_t b = 0;
        if (!Lee_Campo(f, b)) return Falla(error, kErrorTruncado);
        if (b > 1 || b < 0) return Falla(error, "Map border inconsistent");
        if (b == 1 && !Lee_Borde(f, borde, error)) return Falla(error, kErrorTruncado);
    }

    if (solo_cabecera) {
        if (version < 9) return true;
        if (!Lee_Paquete_Iconos(f, false, error)) return false;
        // A throwaway object that only steps over the layer block; the map's own capas are not
        // touched.
        TCapasPolilineasMain salto;
        if (!salto.Salta_Bloque_Clayb(f)) return Falla(error, kErrorCapasCorrupto);
        uint8_t red = 0;
        if (!Lee_Campo(f, red)) return Falla(error, kErrorTruncado);
        if (red) {
            const int64_t p = f.PosActual64();
            int64_t S = 0;
            // S includes its own 8 bytes, hence the minimum, and is measured from p: with p 1000
            // and S 5000 the next field is at 6000.
            if (!Lee_Campo(f, S) || S < 8 || S > f.FileSize64() - p || !f.Posicionate64(p + S))
                return Falla(error, kErrorTruncado);
        }
        if (version >= 7 && !Lee_Campo(f, tipo_celdas)) return Falla(error, kErrorTruncado);
        if (!Lee_Campo(f, id_mapa) || !Lee_Str(f, texto_id)) return Falla(error, kErrorTruncado);
        // Files from version 26 carry their border inside, so just one of the two sources is used.
        if (version < 26 && id_mapa > 0) Borde_Borders_Dat(borde, error);
        return true;
    }

    if (version >= 6) {
        Texto_Monitor(monitor, 217, false);
        if (!Lee_Paquete_Iconos(f, true, error)) return false;
        const int cp = f.Codepage_Fitx;
        // Applies to the layer block alone. The earlier value is put back before ok is examined,
        // so a failed read restores it too.
        f.Codepage_Fitx = codepage ? codepage : -1;
        DString e;
        bool ok;
        VectorP<TCapasPolilineasMain>* registro = Registro_Capas();
        if (version >= 24 && conjunto_capas >= 1 && registro) {
            ok = TCapasPolilineasMain::Lee_Bloque_Compartido(*registro, f, fichero, capas, e, path_iconos.nom_total(),
                                                             monitor);
        } else {
            ok = capas->Lee_Bloque_Clayb(f, e, path_iconos.nom_total(), monitor);
        }
        f.Codepage_Fitx = cp;
        if (!ok) {
            error = e.IsEmpty() ? DString(kErrorCapasCorrupto) : e;
            return false;
        }
        uint8_t red = 0;
        if (!Lee_Campo(f, red)) return Falla(error, kErrorTruncado);
        if (red) {
            Texto_Monitor(monitor, 218, true);
            const int64_t p = f.PosActual64();
            int64_t S = 0;
            if (!Lee_Campo(f, S) || S < 8 || S > f.FileSize64() - p) return Falla(error, kErrorTruncado);
            redes.reset();
            // With no reader installed the section is passed over and the map opens without a
            // network.
            if (FuncionLeeRedes lee = Lector_Redes()) {
                DString e;
                redes.reset(lee(*this, fichero_mapa, e));
                // A network that reads past its stored length belongs to no sound section.
                if (!redes || f.PosActual64() > p + S) {
                    redes.reset();
                    error = e.IsEmpty() ? DString("Error reading routing info") : e;
                    return false;
                }
            }
            // Goes to the stored end even when the reader stopped short of it.
            if (!f.Posicionate64(p + S)) return Falla(error, kErrorTruncado);
        }
    }
    tipo_celdas = 0;
    if (version >= 7 && !Lee_Campo(f, tipo_celdas)) return Falla(error, kErrorTruncado);
    if (version >= 9) {
        if (!Lee_Campo(f, id_mapa) || !Lee_Str(f, texto_id)) return Falla(error, kErrorTruncado);
        if (id_mapa > 0 && version >= 21 && !Lee_Bloque_Cabecera(f, error)) return false;
    }
    if (version < 26 && id_mapa > 0) Borde_Borders_Dat(borde, error);
    if (version >= 10) {
        uint8_t flag = 0;
        if (!Lee_Campo(f, flag)) return Falla(error, kErrorTruncado);
        if (flag) {
            Texto_Monitor(monitor, 219, false);
            const int64_t P = f.PosActual64();
            int32_t S = 0;
            // As with the network, S counts from its own first byte, here a 4-byte length: P 2000
            // and S 300 put the end at 2300, the value given to the reader as fin.
            if (!Lee_Campo(f, S) || S < 4 || S > f.FileSize64() - P) {
                error = "Error Reading the geocodes index";
                return false;
            }
            int32_t parametro = -1;
            // The extra word exists only when flag is above 1. Otherwise parametro stays -1, which
            // tells the reader there is no POI section.
            if (version >= 24 && flag > 1 && !Lee_Campo(f, parametro)) {
                error = "Error Reading the geocodes index";
                return false;
            }
            indice.reset();
            if (FuncionLeeIndice lee = Lector_Indice()) {
                DString e;
                indice.reset(lee(*this, fichero_mapa, P + S, parametro, e));
                if (!indice) {
                    error = "Error Reading the geocodes index";
                    if (!e.IsEmpty()) {
                        error += " ";
                        error += e.c_str();
                    }
                    return false;
                }
            }
            // The map's own reading goes on after the section, whatever the reader left.
            if (!f.Posicionate64(P + S)) return Falla(error, kErrorTruncado);
        }
    }
    if (version >= 15) {
        int32_t y = 0, m = 0, d = 0;
        if (!Lee_Campo(f, y) || !Lee_Campo(f, m) || !Lee_Campo(f, d) || !Lee_Campo(f, valor_fecha) || !Lee_Str(f, texto_fecha))
            return Falla(error, kErrorTruncado);
        fecha = TTempsUTC(y, m, d, 0, 0, 0);
    }
    Texto_Monitor(monitor, 220, true);
    int32_t n = 0;
    if (!Lee_Campo(f, n)) return Falla(error, kErrorTruncado);
    // As unsigned, a negative count becomes huge (-1 is 4294967295), so one comparison refuses
    // both negative and excessive counts.
    if (static_cast<uint32_t>(n) > uint32_t(kMaxNivelesMPVF)) {
        error = "Too many levels in the map file";
        return false;
    }
    if (int64_t(n) * 8 > Queda(f)) return Falla(error, kErrorTruncado);
    std::vector<int64_t> offsets(static_cast<size_t>(n));
    for (int64_t& o : offsets)
        if (!Lee_Campo(f, o)) return Falla(error, kErrorTruncado);
    for (int32_t i = 0; i < n; ++i) {
        // An offset of 0 or less marks a level the file lacks. The others keep their number in the
        // file: offsets 900, 0, 1500 give two levels numbered 0 and 2.
        if (offsets[size_t(i)] <= 0) continue;
        niveles.Inserta(new TLevelVectorialFast(this, offsets[size_t(i)], i));
    }
    for (int i = 0; i < niveles.Num_Elem(); ++i)
        if (!niveles[i].Lee_Cabecera(f, version, error)) return false;
    // The cache served the long run of small reads in order; from here on cells are reached by
    // jumps.
    f.SetCache(false);

    // An optional file with the map's name and the extension rmapf. Failure to read it leaves the
    // map usable, and either of its two readers succeeding is enough for contenido_3d.
    TStringNomFitx companero(fichero);
    companero.Cambia_Ext("rmapf");
    if (TFitxUtils::Existe_Fichero(companero)) {
        auto r = std::make_unique<TDibIGformat>();
        DString e;
        if (r->Lee(companero.nom_total(), &e, nullptr)) raster = std::move(r);
        // Its tiles are read by a reader of its own, whichever picture sources are installed.
        auto t = std::make_unique<TTexturasRasterVect>(companero.nom_total());
        if (t->Abre()) texturas_raster = std::move(t);
        if (raster || texturas_raster) contenido_3d = true;
    }
    return true;
}

// Goes from the level's table to the cell's offset and from there to its content. True with celda
// untouched means an empty cell. fila and columna must lie within the level's grid: a columna
// equal to columnas would name the first cell of the next row.
bool TMapaVectorialFast::Carga_Celda(TDibVect& celda, const TLevelVectorialFast& nivel, int fila, int columna,
                                     bool solo_trazado) {
    TFicheroThreaded& f = fichero_mapa;
    // Entries are 8 bytes, row after row, and the product is made in 64 bits. With 10 columns, row
    // 2 and column 3 is entry 23, 184 bytes after tabla.
    const int64_t entrada = nivel.tabla + (int64_t(fila) * nivel.columnas + columna) * 8;
    const int vc = Version_Celdas();
    bool ok = false;
    try {
        int64_t off = 0;
        ok = entrada + 8 <= f.FileSize64() && f.Posicionate64(entrada) && Lee_Campo(f, off);
        // A table entry of 0 is a cell without content.
        if (ok && off == 0) return true;
        ok = ok && off > 0 && off < f.FileSize64() && f.Posicionate64(off) &&
             celda.Lee_Celda(f, tipo_celdas, capas, vc, nivel.rejilla, solo_trazado);
    } catch (...) {
        ok = false;
    }
    if (ok) return true;
    // A cell that failed halfway may hold part of its content, so it is emptied before returning.
    celda.Vacia();
    // fetch_add gives the value before the addition, so the first failure has n 1. The log takes
    // the first 99 and the global notice the first 9, which keeps a damaged map from flooding
    // either.
    const int n = g_fallos_celdas.fetch_add(1) + 1;
    char t[96];
    std::snprintf(t, sizeof t, "Error reading vmap cell version %d codifiks %d\n", vc, static_cast<int>(tipo_celdas));
    if (n < 100)
        if (TRegistra* log = TRegistra::Comun()) log->Escribe(t);
    if (n < 10) Avisa_Error_Global(100002, t, 0);
    return false;
}
