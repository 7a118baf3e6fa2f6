/*
 * Saves and loads a workspace as a text file with one value per line, where position alone tells
 * what a line means. Guarda writes the current layout through TEscritor, and Lee takes it back
 * through TLector, using the version number to skip what older files lack. The two must consume
 * the same lines in the same order, so a new field goes at the end with a higher version and its
 * own check in Lee. "VOID" stands for an empty value, and each list is preceded by its count. File
 * names are shortened against the workspace's folder when saved and completed again after loading.
 */
#include "engine/perfil/cjto_fitx_perfil.h"

#include <string>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "geodesy/punto_coord_e.h"

namespace {

constexpr const char* kVacio = "VOID";

// ---- writing ------------------------------------------------------------------------------------

class TEscritor {
  public:
    explicit TEscritor(TFicheroKVX& f) : f_(f) {}

    void Linea(const char* texto) {
        f_.GuardaBytes(texto, static_cast<int>(std::char_traits<char>::length(texto)));
        // The file is opened in binary mode, so both line-end characters are written explicitly.
        f_.GuardaBytes("\r\n", 2);
    }
    void Linea(const DString& texto) { Linea(texto.c_str()); }
    // An empty text still takes up a line; TLector::Texto recognises the mark and leaves its
    // target as it was.
    void Texto(const DString& texto) { Linea(texto.IsEmpty() ? kVacio : texto.c_str()); }
    void Numero(int64_t n) {
        DString s;
        s.Dsprintf("%lld", static_cast<long long>(n));
        Linea(s);
    }
    // Three decimals are kept, so 12.3456 is stored as 12.346.
    void Decimal(double v) {
        DString s;
        s.Dsprintf("%.3f", v);
        Linea(s);
    }
    // A position takes three lines: x, y and zone, the order in which TLector::UTM reads them.
    void UTM(const TPuntoUTM& u) {
        DString s;
        TPuntoUTM::X_a_String(u, s);
        Linea(s);
        TPuntoUTM::Y_a_String(u, s);
        Linea(s);
        Linea(u.Zona_a_String());
    }
    // A corner in the UTM zone of its own longitude; a corner that is no position writes zeros.
    void Esquina(const TPuntoCoordE& e) {
        TPuntoCoord c;
        TPuntoUTM u;
        if (!e.Rellenado() || !TPuntoCoordE::CoordE_a_Coord(e, c, -1) || !c.Rellenado() ||
            !TPuntoCoord::Coord_a_UTM(c, u, -1))
            u = TPuntoUTM();
        UTM(u);
    }
    // Writes no altitude; the caller must add it as a fourth line, because TLector::Posicion reads
    // all four.
    void Posicion(const TPuntoCoord& c) {
        TPuntoUTM u;
        if (!c.Rellenado() || !TPuntoCoord::Coord_a_UTM(c, u, -1)) u = TPuntoUTM();
        UTM(u);
    }
    template <class T, class F>
    void Lista(const VectorP<T>& v, F texto) {
        // The count must equal the lines that follow, as the reader relies on it to find the next
        // field.
        Numero(v.Num_Elem());
        for (int i = 0; i < v.Num_Elem(); ++i) Linea(texto(v[i]));
    }

  private:
    TFicheroKVX& f_;
};

// A name as the file keeps it: the application folder as its macro, relative to the workspace's
// folder when it lies inside it.
DString Nombre_Guardado(const DString& nombre, const TStringNomFitx& perfil) {
    TStringNomFitx n(nombre);
    n.CodificaNomFitx();
    n.Quita_Path_ifposible(perfil);
    return n.d_str().IsEmpty() ? DString(kVacio) : n.d_str();
}

bool Es_Mapa_Remoto(const DString& nombre) {
    return nombre.strncmp("http://", 7) == 0 || nombre.strncmp("ecwp://", 7) == 0;
}

void Quita_Inexistentes(VectorP<TStringNomFitx>& v) {
    // Goes backwards so that removing an entry does not shift those still to be checked.
    for (int i = v.Num_Elem() - 1; i >= 0; --i)
        if (!TFitxUtils::Verifica_Existencia_Archivo(v[i])) v.Elimina(i);
}

// ---- reading ------------------------------------------------------------------------------------

// The file's lines, each cut at its line feed (a carriage return before it goes too). Past the end
// every line reads empty.
class TLector {
  public:
    explicit TLector(const DString& todo) {
        const char* s = todo.c_str();
        const int n = todo.strlen();
        int inicio = 0;
        // Runs one step past the last character to pick up a final line without a line feed.
        // "a\r\nb" gives "a" and "b", and "a\n\n" gives "a" and an empty line.
        for (int i = 0; i <= n; ++i) {
            if (i < n && s[i] != '\n') continue;
            if (i == n && inicio == n) break;  // nothing after the last line feed
            int fin = i;
            if (fin > inicio && s[fin - 1] == '\r') --fin;
            lineas_.emplace_back(s + inicio, static_cast<size_t>(fin - inicio));
            inicio = i + 1;
        }
    }

    bool Fin() const { return siguiente_ >= lineas_.size(); }
    int Quedan() const { return static_cast<int>(lineas_.size() - siguiente_); }
    int Numero_Linea() const { return static_cast<int>(siguiente_); }
    DString Linea() {
        if (Fin()) return DString("");
        return DString(lineas_[siguiente_++].c_str());
    }
    // A count line: false for a count that is negative or larger than the lines left.
    bool Cuenta(int& n, const TStringNomFitx& fichero, DString& error) {
        // Taken before the line is read, so the message gives the count's own line number,
        // starting at 1.
        const int linea = Numero_Linea() + 1;
        const int64_t v = Linea().atoi64();
        // Checked against the lines after the count, so a damaged number cannot start a huge loop:
        // a count of 5 with 3 lines left is an error. It also ensures that v fits in an int.
        if (v < 0 || v > Quedan()) {
            DString t;
            t.Dsprintf("Wrong list size %lld in line %d of the workspace ", static_cast<long long>(v), linea);
            error << t << fichero.nom_total();
            return false;
        }
        n = static_cast<int>(v);
        return true;
    }
    // A list of names; salta_vacias drops empty entries (and "VOID") instead of keeping them.
    bool Nombres(VectorP<TStringNomFitx>& v, bool salta_vacias, const TStringNomFitx& fichero,
                 DString& error) {
        int n;
        if (!Cuenta(n, fichero, error)) return false;
        for (int i = 0; i < n; ++i) {
            // The line is consumed before deciding whether to skip it, which keeps the reader in
            // step with the count.
            DString s = Linea();
            if (salta_vacias && (s.IsEmpty() || s == kVacio)) continue;
            v.Inserta(new TStringNomFitx(s));
        }
        return true;
    }
    bool Textos(VectorP<DString>& v, const TStringNomFitx& fichero, DString& error) {
        int n;
        if (!Cuenta(n, fichero, error)) return false;
        for (int i = 0; i < n; ++i) {
            DString s = Linea();
            if (!s.IsEmpty()) v.Inserta(new DString(s));
        }
        return true;
    }
    void Texto(DString& t) {
        DString s = Linea();
        if (s != kVacio) t = s;
    }
    bool UTM(TPuntoUTM& u) {
        // The initialisers run from left to right, so the three lines are taken in file order, and
        // all three are used up even when the position turns out to be invalid.
        DString x = Linea(), y = Linea(), zona = Linea(), error;
        return TPuntoUTM::Lee_Texto(u, x.c_str(), y.c_str(), zona.c_str(), error);
    }
    bool Esquina(TPuntoCoordE& e) {
        TPuntoUTM u;
        if (!UTM(u)) return false;
        e.UTM_a_CoordE(u);
        return true;
    }
    bool Posicion(TPuntoCoord& c) {
        TPuntoUTM u;
        const bool ok = UTM(u);
        if (ok) c.UTM_a_Coord(u);
        // Read even after a bad position, so that the next field starts on the right line.
        c.altura = static_cast<float>(Linea().atof());
        return ok && c.Rellenado();
    }

  private:
    std::vector<std::string> lineas_;
    size_t siguiente_ = 0;
};

// The application folder back in place of its macro; a relative name that names a file of the
// workspace's folder becomes that file's full name.
void Completa(TStringNomFitx& n, const TStringNomFitx& perfil) {
    // Decoding comes first because a name with the folder macro may become absolute. A relative
    // name with no matching file beside the workspace is kept as it is.
    n.DescodificaNomFitx();
    if (n.Path_Absoluto()) return;
    TStringNomFitx junto(n);
    junto.Set_Path_del_Fitx(perfil);
    if (TFitxUtils::Verifica_Existencia_Archivo(junto)) n = junto;
}

bool Extension_Conocida(const TStringNomFitx& fichero, DString& error) {
    if (TCjtoFitxPerfil::Es_Fichero_Perfil(fichero)) return true;
    error << "Unknown file format: " << fichero.nom_total();
    return false;
}

}  // namespace

bool TCjtoFitxPerfil::Es_Fichero_Perfil(const TStringNomFitx& fichero) {
    return fichero.es_extension("CJT") || fichero.es_extension("PRF");
}

bool TCjtoFitxPerfil::Guarda(const TStringNomFitx& fichero, DString& error) {
    // Saving also changes the object in memory: entries whose file is gone are removed, even if
    // the save then fails. Remote maps are exempt because there is no local file to look for.
    for (int i = mapas.Num_Elem() - 1; i >= 0; --i) {
        const DString& n = mapas[i].nombre;
        if (!Es_Mapa_Remoto(n) && !TFitxUtils::Verifica_Existencia_Archivo(TStringNomFitx(n)))
            mapas.Elimina(i);
    }
    Quita_Inexistentes(tracks);
    Quita_Inexistentes(balizas);
    Quita_Inexistentes(relieves);
    Quita_Inexistentes(rutas);
    if (!Extension_Conocida(fichero, error)) return false;

    path = fichero;
    TFicheroKVX f;
    if (!f.Abre(fichero.nom_total(), ABRE_ESCRITURA | ABRE_BINARIO | ABRE_SEGURO, &error)) return false;
    TEscritor w(f);
    auto nombre = [&](const TStringNomFitx& n) { return Nombre_Guardado(n.d_str(), fichero); };
    auto texto = [](const DString& t) { return t.IsEmpty() ? DString(kVacio) : t; };

    // Lee takes a name on this first line as a map. The maps have their own list further down, so
    // the line is just filled.
    w.Linea(kVacio);
    w.Lista(tracks, nombre);
    w.Lista(relieves, nombre);
    w.Numero(kVersion);
    w.Esquina(rect_vista.minimo);
    w.Esquina(rect_vista.maximo);
    w.Lista(rutas, nombre);
    w.Lista(mapas, [&](const TFitxPerfil& m) { return Nombre_Guardado(m.nombre, fichero); });
    w.Texto(texto_a);
    w.Texto(texto_b);
    w.Lista(balizas, nombre);
    // A filler line that Lee reads and drops from version 5 on.
    w.Linea(kVacio);
    w.Lista(lista_e, texto);
    w.Texto(texto_c);
    w.Numero(modo_vista);
    // These lines exist only for a non-zero mode, and Lee makes the same test on the mode it has
    // just read.
    if (modo_vista != 0) {
        w.Decimal(valor_vista1);
        w.Decimal(valor_vista2);
        w.Posicion(pos_vista1);
        w.Decimal(pos_vista1.altura);
        w.Posicion(pos_vista2);
        w.Decimal(pos_vista2.altura);
    }
    w.Lista(lista_f, texto);
    // Write errors are checked once here, after all the lines, rather than at each call.
    if (f.Error_Escritura()) {
        f.CierraEx(false);
        TFicheroKVX::ComposeStringError(&error, true, fichero.nom_total(), nullptr);
        return false;
    }
    return f.CierraEx(true, &error);
}

// Nothing is cleared first, so names are added to those the object already holds. A false return
// can leave it partly filled, with names not yet completed.
bool TCjtoFitxPerfil::Lee(const TStringNomFitx& fichero, DString& error) {
    if (!Extension_Conocida(fichero, error)) return false;
    DString todo;
    {
        TFicheroKVX f;
        if (!f.Abre(fichero.nom_total(), ABRE_LECTURA | ABRE_BINARIO, &error)) return false;
        path = fichero;
        f.Lee_Todo_Str(todo);
        f.Cierra();
    }
    TLector r(todo);

    const DString primera = r.Linea();
    // A name here becomes the first map, ahead of those in the list of version 3 and later.
    if (!primera.IsEmpty() && primera != kVacio) {
        auto* m = new TFitxPerfil;
        m->nombre = primera;
        mapas.Inserta(m);
    }
    if (!r.Nombres(tracks, false, fichero, error) || !r.Nombres(relieves, false, fichero, error))
        return false;
    const DString linea_version = r.Linea();
    // A file that ends after the two lists has no version line and is accepted as it stands.
    if (!linea_version.IsEmpty()) {
        const int64_t version = linea_version.atoi64();
        // A higher number may mean lines unknown to this reader, so the file is refused.
        if (version > kVersion) {
            error << Texto_Idioma(SECCION_DUVIDAZI, 49);
            return false;
        }
        rect_vista_valido = r.Esquina(rect_vista.minimo);
        // The corner is read on the left of the && so that its three lines are consumed even when
        // the first corner failed.
        rect_vista_valido = r.Esquina(rect_vista.maximo) && rect_vista_valido;
        rect_vista.valido = rect_vista_valido ? 1 : 0;
        if (version >= 2 && !r.Nombres(rutas, false, fichero, error)) return false;
        if (version >= 3) {
            // A temporary list, because a map is kept as a TFitxPerfil and not as a bare file
            // name.
            VectorP<TStringNomFitx> nombres(10, 10, true);
            if (!r.Nombres(nombres, true, fichero, error)) return false;
            for (int i = 0; i < nombres.Num_Elem(); ++i) {
                auto* m = new TFitxPerfil;
                m->nombre = nombres[i].d_str();
                mapas.Inserta(m);
            }
        }
        if (version >= 4) {
            r.Texto(texto_a);
            r.Texto(texto_b);
            if (version >= 7) {
                if (!r.Nombres(balizas, true, fichero, error)) return false;
            } else {
                // Versions 4 to 6 hold one name on a single line here, without a count.
                const DString b = r.Linea();
                if (!b.IsEmpty() && b != kVacio) balizas.Inserta(new TStringNomFitx(b));
            }
        }
        if (version >= 5) r.Linea();
        if (version >= 6 && !r.Textos(lista_e, fichero, error)) return false;
        if (version >= 8) r.Texto(texto_c);
        if (version >= 9) {
            modo_vista = r.Linea().atoi();
            if (modo_vista != 0) {
                valor_vista1 = static_cast<float>(r.Linea().atof());
                valor_vista2 = static_cast<float>(r.Linea().atof());
                // Both positions are read before either result is tested; stopping at the first
                // failure would leave lista_f starting on the wrong line. One bad position
                // switches the saved view off.
                const bool p1 = r.Posicion(pos_vista1);
                const bool p2 = r.Posicion(pos_vista2);
                if (!p1 || !p2) modo_vista = 0;
            }
        }
        if (version >= 10 && !r.Textos(lista_f, fichero, error)) return false;
    }

    // Names are completed last, once every list has been read, so the maps from the first line and
    // from the list are treated alike.
    for (int i = 0; i < mapas.Num_Elem(); ++i) {
        TStringNomFitx n(mapas[i].nombre);
        Completa(n, fichero);
        mapas[i].nombre = n.d_str();
    }
    for (VectorP<TStringNomFitx>* v : {&tracks, &balizas, &relieves, &rutas})
        for (int i = 0; i < v->Num_Elem(); ++i) Completa((*v)[i], fichero);
    return true;
}
