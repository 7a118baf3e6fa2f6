// The VRML 2.0 subset: world info, transforms with their translation and children, and shapes
// with a texture and one polygon of their coordinates.
#include <cstring>
#include <string>

#include "base/files/fichero_kvx.h"
#include "base/files/fichero_kvx_datos.h"
#include "graphics/scene3d/objeto_3d.h"

namespace {

// Result of reading one statement.
enum { kFin = 0, kSentencia = 1, kError = -1 };

// With comas false a comma stays inside the number it touches. The callers here pass true, because
// VRML treats commas as blanks.
bool Es_Separador_Numeros(char c, bool comas) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || (comas && c == ',');
}

// Blanks, tabs and line ends off both ends.
void Recorta_Todo(DString& t) {
    // Trimming one kind of character can uncover the other: in "\r\n \r\n[" the blank appears only
    // once the first line end has gone. The rounds repeat until one leaves the length unchanged.
    for (;;) {
        const int n = t.strlen();
        t.Saca_EspaciosTabs_AntesDespues();
        t.Saca_Returns_AntesDespues();
        if (t.strlen() == n) return;
    }
}

// The text cut at its first "]", CR, LF or double quote, trimmed.
DString Corta_Valor(const char* texto) {
    // Text with none of these characters is kept whole. The quote matters to Lee_WorldInfo, whose
    // value sits inside a quoted string.
    DString t(texto);
    const int p = t.strchrs(0, "]\r\n\"");
    if (p >= 0) t = t.SubString(0, p);
    t.Trim();
    return t;
}

// Numbers of a list; the count is known before any memory is reserved.
void Lee_Numeros(const DString& texto, bool comas, std::vector<double>& numeros) {
    const char* s = texto.c_str();
    const int n = texto.strlen();
    // One scan serves both passes, so the count reserved and the numbers stored cannot differ. uno
    // gets the range from i up to, not including, j; with commas as separators "1, 2,,3" gives
    // three calls, since a run of separators is skipped as one.
    auto recorre = [&](auto&& uno) {
        for (int i = 0; i < n;) {
            while (i < n && Es_Separador_Numeros(s[i], comas)) ++i;
            // Separators at the end of the text stop the scan here instead of producing an empty
            // number.
            if (i >= n) break;
            int j = i;
            while (j < n && !Es_Separador_Numeros(s[j], comas)) ++j;
            uno(i, j);
            i = j;
        }
    };
    size_t cuenta = 0;
    recorre([&](int, int) { ++cuenta; });
    numeros.clear();
    numeros.reserve(cuenta);
    recorre([&](int i, int j) {
        // The copy ends the token with a null; s + i on its own would run on into the rest of the
        // list.
        numeros.push_back(Datof(std::string(s + i, static_cast<size_t>(j - i)).c_str(), false));
    });
}

// "name [ list ]": the name and the list between the brackets.
bool Separa_Campo_VRML(const DString& cuerpo, DString& nombre, DString& contenido, DString& error) {
    // From "point [ 0 0 0, 1 0 0 ]" come the name "point" and the content "0 0 0, 1 0 0". An empty
    // list "[]" is accepted and gives empty content. When the second check fails, nombre has
    // already been changed.
    DString t(cuerpo);
    Recorta_Todo(t);
    const int b = t.strchr(' ');
    if (b < 0) {
        error << "syntax error 1 in data ["
              << "\r\n";
        return false;
    }
    nombre = t.SubString(0, b);
    DString resto(t.SubString(b + 1));
    Recorta_Todo(resto);
    if (resto[0] != '[' || resto.Ultimo_Caracter() != ']' || resto.strlen() < 2) {
        error << "syntax error 2 in data ["
              << "\r\n";
        return false;
    }
    // SubString's second argument is an end position that is not included: "[1 2]" has length 5,
    // so characters 1 to 3 remain.
    contenido = resto.SubString(1, resto.strlen() - 1);
    Recorta_Todo(contenido);
    return true;
}

// A "point" list whose numbers come in groups of the size.
bool Lee_Puntos_VRML(const DString& cuerpo, int grupo, bool comas, std::vector<double>& numeros,
                     DString& error) {
    DString nombre, contenido;
    if (!Separa_Campo_VRML(cuerpo, nombre, contenido, error)) return false;
    if (nombre != "point") {
        error << "Error 1 in Point [...]"
              << "\r\n";
        return false;
    }
    Lee_Numeros(contenido, comas, numeros);
    // With groups of 3, six numbers make two points and seven are refused. An empty list passes
    // and yields no points.
    if (numeros.size() % static_cast<size_t>(grupo) != 0) {
        error << "Error 2 in Point [...] "
              << "\r\n";
        return false;
    }
    return true;
}

}  // namespace

// Reads one statement and, if it opens a bracket, everything up to the matching close. The body is
// returned without its outer brackets, so a caller can wrap it in a TFicheroKVXdatos and call this
// again for the next level down. error is written only with kError; kFin means there was no
// further line.
int TObjeto3D::Lee_Sentencia_VRML(TFicheroKVX& f, DString& linea, DString& tipo, DString& nombre,
                                  DString& cuerpo, bool& con_cuerpo, DString& error) {
    tipo = "";
    nombre = "";
    cuerpo = "";
    con_cuerpo = false;
    if (f.get_linea(linea) <= 0) return kFin;
    linea.Trim();
    // The search starts at position 1, so a line that begins with a bracket is not taken as an
    // opening.
    const int b = linea.strchrs(1, "{[");
    char abre = 0;
    if (b >= 0) {
        abre = linea[b];
        // What follows the bracket is read again as a line of its own.
        f.Unget("\n");
        // The rest of the line is pushed back after the line end, so that it is read before it.
        // For "coord Coordinate { point [" the line kept is "coord Coordinate" and the next one
        // read is "point [".
        f.Unget(linea.SubString(b + 1).c_str());
        linea = linea.SubString(0, b);
        linea.Trim();
    }
    Vector<DString> w(4, 4);
    linea.Separa_En_Palabras(" \t", w, 3);
    if (w.Num_Elem() > 0) tipo = w[0];
    if (w.Num_Elem() > 1) nombre = w[1];
    // A statement without brackets is complete in its line. Callers that need its values, as
    // Lee_Transform does for "translation 1 2 3", take them from linea.
    if (b < 0) return kSentencia;
    con_cuerpo = true;
    // The opening bracket has been cut off the line, so it is counted here; its partner then
    // brings the count back to zero.
    int llaves = abre == '{' ? 1 : 0, corchetes = abre == '[' ? 1 : 0;
    DString l;
    // Collected apart: appending to a string without a stored length would rescan it each time.
    std::string texto;
    while (llaves != 0 || corchetes != 0) {
        if (f.get_linea(l) <= 0) {
            error << "Syntax error VRML 5"
                  << "\r\n";
            return kError;
        }
        l.Trim();
        if (l.IsEmpty()) continue;
        for (const char* p = l.c_str(); *p; ++p) {
            if (*p == '{')
                ++llaves;
            else if (*p == '}')
                --llaves;
            else if (*p == '[')
                ++corchetes;
            else if (*p == ']')
                --corchetes;
        }
        // Line ends are put back between the lines because the nested readers go through the body
        // line by line.
        if (!texto.empty()) texto += "\r\n";
        texto += l.c_str();
        // The limit is tested after each added line, so memory use stays bounded even when a
        // closing bracket never comes.
        if (texto.size() > static_cast<size_t>(kMaxCuerpoVRML)) {
            error << "VRML statement body longer than " << kMaxCuerpoVRML << " bytes"
                  << "\r\n";
            return kError;
        }
    }
    // The last character has to be the bracket that closed the body, because it is about to be
    // removed. Anything after it on the same line, as in "} x", is a syntax error.
    const char u = texto.empty() ? 0 : texto.back();
    if (u != '}' && u != ']') {
        error << "Syntax error VRML 4"
              << "\r\n";
        return kError;
    }
    texto.pop_back();
    cuerpo = texto.c_str();
    // A statement with nothing between its brackets, such as "Shape { }", is refused here.
    if (cuerpo.IsEmpty()) {
        error << "Syntax error VRML 3"
              << "\r\n";
        return kError;
    }
    return kSentencia;
}

bool TObjeto3D::Lee_VRML(const TStringNomFitx& nombre, DString& error) {
    error = "";
    TFicheroKVX f;
    if (!f.Abre(nombre.nom_total(), ABRE_LECTURA | ABRE_TEXTO, &error)) return false;
    fichero = nombre;
    TEstadoLectura estado;
    Reinicia_Lectura(estado);
    // Reinicia_Lectura does not touch this offset, and Lee_Geometry adds it to each vertex, so a
    // value from an earlier file would shift this one.
    traslacion_vrml = vector3D(0, 0, 0);
    DString linea;
    f.get_linea(linea);  // the header
    try {
        // VRML's y axis points up; the model's z does.
        auto giro = std::make_unique<TElementoPushTurn>();
        giro->modelo = this;
        giro->Construye(vector3D(1, 0, 0), 90);
        Inserta(giro.release());
        DString tipo, nom, cuerpo;
        bool con_cuerpo;
        int r;
        // Statements of other types need no handling: their bodies have already been consumed by
        // the reader. A break leaves its message in error, and that text, not r, decides the
        // result at the end.
        while ((r = Lee_Sentencia_VRML(f, linea, tipo, nom, cuerpo, con_cuerpo, error)) == kSentencia) {
            if (tipo == "WorldInfo") {
                Lee_WorldInfo(cuerpo);
            } else if (tipo == "Transform") {
                if (!Lee_Transform(cuerpo, error)) break;
            } else if (tipo == "Shape") {
                if (!Lee_Shape(cuerpo, error)) break;
            }
        }
        // Closes the turn inserted at the start. It is reached after a failed statement too, so
        // the elements read so far still form a balanced list.
        auto pop = std::make_unique<TElementoPop>();
        pop->modelo = this;
        Inserta(pop.release());
    } catch (const TXErrorObjeto3D& x) {
        error << x.Texto() << "\r\n";
        return false;
    } catch (const std::bad_alloc&) {
        error << "out of memory\r\n";
        return false;
    }
    return error.IsEmpty();
}

// Looks for text such as "entrypoint(WGS84): 41.5 deg 2.1 deg", which gives latitude 41.5 and
// longitude 2.1. If the mark is missing or the value is not exactly four words with "deg" second
// and fourth, the stored entry point stays as it was. Lee_VRML ignores the result, so a file
// without the mark is still valid.
bool TObjeto3D::Lee_WorldInfo(const DString& cuerpo) {
    static const char kMarca[] = "entrypoint(WGS84):";
    const int p = cuerpo.strstr(kMarca);
    if (p < 0) return false;
    DString valor = Corta_Valor(cuerpo.c_str() + p + std::strlen(kMarca));
    Vector<DString> w(5, 4);
    valor.Separa_En_Palabras(" \t", w);
    if (w.Num_Elem() != 4 || w[1] != "deg" || w[3] != "deg") return false;
    entrada_lat = w[0].atof_formula();
    entrada_lon = w[2].atof_formula();
    return true;
}

// The translation is added to vertices as they are read, so it affects only the children that come
// after it in the body.
bool TObjeto3D::Lee_Transform(const DString& cuerpo, DString& error) {
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_TEXTO, cuerpo.c_str(), cuerpo.strlen());
    DString linea, tipo, nombre, sub;
    bool con_cuerpo;
    int r;
    while ((r = Lee_Sentencia_VRML(f, linea, tipo, nombre, sub, con_cuerpo, error)) == kSentencia) {
        if (tipo == "translation") {
            DString valor = Corta_Valor(linea.c_str() + std::strlen("translation"));
            Vector<DString> w(4, 4);
            valor.Separa_En_Palabras(" \t", w);
            // A value that does not have exactly three words leaves the current translation
            // unchanged.
            if (w.Num_Elem() == 3)
                traslacion_vrml = vector3D(w[0].atof_formula(), w[1].atof_formula(), w[2].atof_formula());
        } else if (tipo == "children" && con_cuerpo) {
            if (!Lee_Children(sub, error)) return false;
        }
    }
    return r != kError;
}

// Statements other than Shape are read past without an error.
bool TObjeto3D::Lee_Children(const DString& cuerpo, DString& error) {
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_TEXTO, cuerpo.c_str(), cuerpo.strlen());
    DString linea, tipo, nombre, sub;
    bool con_cuerpo;
    int r;
    while ((r = Lee_Sentencia_VRML(f, linea, tipo, nombre, sub, con_cuerpo, error)) == kSentencia)
        if (tipo == "Shape" && !Lee_Shape(sub, error)) return false;
    return r != kError;
}

bool TObjeto3D::Lee_Shape(const DString& cuerpo, DString& error) {
    auto poligono = std::make_unique<TElementoPolygon3D>();
    poligono->modelo = this;
    // Lee_Appearance skips the material, so the polygon needs a colour from here.
    poligono->color = TColoresIG::F_LtGray();
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_TEXTO, cuerpo.c_str(), cuerpo.strlen());
    DString linea, tipo, nombre, sub;
    bool con_cuerpo;
    bool bien = true;
    int r;
    while ((r = Lee_Sentencia_VRML(f, linea, tipo, nombre, sub, con_cuerpo, error)) == kSentencia) {
        if (tipo == "appearance") {
            if (con_cuerpo && !Lee_Appearance(sub, *poligono, error)) {
                bien = false;
                break;
            }
        } else if (tipo == "geometry") {
            if (con_cuerpo && !Lee_Geometry(sub, *poligono, error)) {
                bien = false;
                break;
            }
        } else {
            // Unlike a failure inside appearance or geometry, an unknown statement discards the
            // polygon: the return comes before Inserta and the unique_ptr frees it.
            error << "unknown shape " << tipo << "\r\n";
            return false;
        }
    }
    // A shape whose body was read is kept even when a statement inside it failed.
    Inserta(poligono.release());
    return bien && r != kError;
}

bool TObjeto3D::Lee_Appearance(const DString& cuerpo, TElementoPolygon3D& poligono, DString& error) {
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_TEXTO, cuerpo.c_str(), cuerpo.strlen());
    DString linea, tipo, nombre, sub;
    bool con_cuerpo;
    int r;
    while ((r = Lee_Sentencia_VRML(f, linea, tipo, nombre, sub, con_cuerpo, error)) == kSentencia) {
        if (tipo == "material") continue;
        if (tipo != "texture") {
            error << "unknown appearance " << tipo << "\r\n";
            return false;
        }
        const int p = sub.strstr("url \"");
        // The search pattern is 5 characters long, so the name starts at p + 5. In url "a.png" p
        // is 0, the closing quote is at 10, and SubString(5, 10) gives a.png.
        const int q = p < 0 ? -1 : sub.strchr(p + 5, '"');
        if (q < 0) {
            error << "Texture string not found"
                  << "\r\n";
            return false;
        }
        DString fichero_textura(sub.SubString(p + 5, q));
        DString mensaje;
        if (!texturas.Anyade(fichero_textura.c_str(), fichero, false, 0, 0, mensaje, carga_texturas_vrml)) {
            error << mensaje << "\r\n";
            return false;
        }
        // Anyade has just succeeded, so the current texture is the one this polygon named.
        poligono.textura = texturas.Actual();
    }
    return r != kError;
}

bool TObjeto3D::Lee_Geometry(const DString& cuerpo, TElementoPolygon3D& poligono, DString& error) {
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_TEXTO, cuerpo.c_str(), cuerpo.strlen());
    DString linea, tipo, nombre, sub;
    bool con_cuerpo;
    int r;
    // Shared by the three kinds of list; Lee_Numeros clears it before filling it.
    std::vector<double> n;
    while ((r = Lee_Sentencia_VRML(f, linea, tipo, nombre, sub, con_cuerpo, error)) == kSentencia) {
        if (tipo == "coord") {
            if (!Lee_Puntos_VRML(sub, 3, true, n, error)) return false;
            for (size_t i = 0; i + 2 < n.size(); i += 3)
                poligono.Anyade_Vertice(vector3D(n[i], n[i + 1], n[i + 2]) + traslacion_vrml);
        } else if (tipo == "normal") {
            DString campo, contenido, ignorado;
            // A normal that cannot be split is not an error: its message goes to ignorado and the
            // polygon keeps the normal it had.
            if (Separa_Campo_VRML(sub, campo, contenido, ignorado) && campo == "vector") {
                Lee_Numeros(contenido, true, n);
                // One normal serves the whole polygon, so a list with several vectors is not used.
                if (n.size() == 3) poligono.normal = vector3D(n[0], n[1], n[2]);
            }
        } else if (tipo == "texCoord") {
            if (!Lee_Puntos_VRML(sub, 2, true, n, error)) return false;
            poligono.coord_textura.clear();
            for (size_t i = 0; i + 1 < n.size(); i += 2) poligono.coord_textura.push_back({n[i], n[i + 1]});
        } else if (tipo == "convex" || tipo == "normalPerVertex" || tipo == "normalIndex" ||
                   tipo == "coordIndex" || tipo == "texCoordIndex") {
            // The vertices form the polygon in the order of the coord list, so the index lists are
            // passed over.
            continue;
        } else {
            error << "unknown geometry " << tipo << "\r\n";
            return false;
        }
    }
    return r != kError;
}
