// Layer files: the text block of ".clay" files and of the "<Layers>" section of a calibration (only
// read), the binary block of ".clayb" files and of vector maps (read and written), and the sharing
// of one external binary layer file by several vector maps.
#include <cstring>

#include "base/files/fichero_kvx.h"
#include "base/files/fitx_utils.h"
#include "base/monitors/monitor_proc.h"
#include "base/numeric/numeros.h"
#include "base/services/servicios.h"
#include "elements/capas/capa_polilineas.h"
#include "graphics/icons/dib_cache.h"

namespace {

// Turns layer trees into text or binary streams and back, one list per recursion level. A text
// line becomes one layer through Lee_Linea_Capa, and a nested block fills the sub-layers of the
// layer before it. A binary block is a header handled by TCapasPolilineasMain around a list
// handled by Lee_Lista_Binaria and Escribe_Lista_Binaria, which must keep the same field order and
// version tests. The language index and icon path in force when a layer is read decide its name
// and icon, so both have to be known before the layers. Lee_Bloque_Compartido and Guarda_Capas
// work on the registry of shared lists under Cerrojo_Capas().
constexpr int kModoLecturaBinaria = ABRE_LECTURA | ABRE_BINARIO;
constexpr int kModoEscrituraBinaria = ABRE_ESCRITURA | ABRE_BINARIO | ABRE_SEGURO;
// Written in place of a layer id when no layer of the list is selected.
constexpr uint32_t kSinSeleccion = 0xFFFFFFFFu;
// The bytes of the shortest layer record: id, two colours, visible and the maximum scale.
constexpr int64_t kBytesMinRegistro = 21;

// The icon sheet beside the icon path: its name with the extension "cbmp", when it exists.
void Carga_Hoja(const char* path) {
    if (!path || !*path || !DibCache()) return;
    TStringNomFitx h(path);
    h.Cambia_Ext("cbmp");
    if (TFitxUtils::Existe_Fichero(h)) DibCache()->Carga_Hoja_CBMP(h.nom_total());
}

// The fields of a text between separators, empty ones (also a last one) kept.
void Separa_Campos(const DString& t, char sep, Vector<DString>& v) {
    // An empty text still gives one empty field, and "a,,b," gives four: "a", "", "b" and "". The
    // result therefore has at least one element, and a count below 2 means that the separator was
    // absent.
    const char* p = t.c_str();
    for (;;) {
        const char* q = std::strchr(p, sep);
        DString campo;
        if (q)
            campo.strncpy(p, static_cast<int>(q - p));
        else
            campo = p;
        v.Anyade(campo);
        if (!q) return;
        p = q + 1;
    }
}

// The language alternatives of the tree's top list, if it keeps them.
TIdiomasCapas* Idiomas_De(TCapasPolilineas& l) {
    // The codes live only in a TCapasPolilineasMain, so nested lists reach them through the root.
    // Callers must handle null, which comes back when the root is another kind of list.
    TCapasPolilineasMain* r = dynamic_cast<TCapasPolilineasMain*>(l.Lista_Raiz());
    return r ? &r->idiomas : nullptr;
}

// The name as read: the raw text keeps every alternative, the name the current language's one.
void Pon_Nombre(TCapaPolilineas& c, const DString& texto, int indice) {
    // The search starts at the second character, so a bar in first place alone does not make a
    // list of alternatives: "|abc" stays the whole name. An empty nombre_raw marks a name without
    // alternatives, and Escribe_Lista_Binaria relies on that.
    const int barra = texto.strlen() > 1 ? DString(texto.c_str() + 1).strstr("|") : -1;
    if (barra < 0) {
        c.nombre = texto;
        c.nombre_raw = "";
        return;
    }
    c.nombre_raw = texto;
    Vector<DString> v(4, 4);
    Separa_Campos(texto, '|', v);
    // "Road|Carretera|Route" with index 1 gives "Carretera". An index past the end, such as 5,
    // falls back to the first alternative, "Road".
    DString n = indice >= 0 && indice < v.Num_Elem() && v.Hay_Elem(indice) ? v[indice]
                                                                          : (v.Hay_Elem(0) ? v[0] : DString());
    n.Trim();
    c.nombre = n;
}

int64_t Entero(const DString& s) {
    // Parsing in 64 bits lets an unsigned 32-bit value such as 4294967295 reach the caller's cast
    // whole. The casts then keep the low bits, so -1 gives the same colour word.
    return s.atoi64();
}

// Reads exactly eight characters without looking for the end of the text, so the caller must check
// the length first. A character that is no hexadecimal digit counts as 0: "0000001F" gives 31.
uint32_t Hex8(const char* p) {
    uint32_t v = 0;
    for (int i = 0; i < 8; ++i) {
        const char c = p[i];
        const uint32_t d = c >= '0' && c <= '9'   ? static_cast<uint32_t>(c - '0')
                           : c >= 'a' && c <= 'f' ? static_cast<uint32_t>(c - 'a' + 10)
                           : c >= 'A' && c <= 'F' ? static_cast<uint32_t>(c - 'A' + 10)
                                                  : 0u;
        v = (v << 4) | d;
    }
    return v;
}

// One layer line of a text block: the fields after the first "=".
void Lee_Linea_Capa(TCapaPolilineas& c, const DString& valores, int indice_idioma, const char* path_iconos,
                    int& campos) {
    // The number of fields decides what is read, and a group counts only when it is complete. A
    // line with 11 fields sets nothing beyond the first ten, and members without a field keep the
    // values the layer was built with. The count goes back in campos, and below 2 the layer is
    // left untouched.
    Vector<DString> v(24, 8);
    Separa_Campos(valores, ',', v);
    const int n = v.Num_Elem();
    campos = n;
    if (n < 2) return;
    auto s = [&](int i) -> DString {
        DString t = v.Hay_Elem(i) ? v[i] : DString();
        t.Trim();
        return t;
    };
    if (!s(0).IsEmpty()) c.id = static_cast<int32_t>(Entero(s(0)));
    DString nombre = v.Hay_Elem(1) ? v[1] : DString();
    // A comma would end the field, so names carry "^" in its place: "Bar^ Grill" becomes "Bar,
    // Grill". The replacement has to follow the split into fields.
    nombre.Sustituye('^', ',');
    nombre.Trim();
    Pon_Nombre(c, nombre, indice_idioma);
    if (n >= 10) {
        c.dia.Color_Linea = TColorIG(static_cast<uint32_t>(Entero(s(2))));
        c.dia.Color_Relleno = TColorIG(static_cast<uint32_t>(Entero(s(3))));
        // Only the lowest bit tells visibility: 1 and 3 show the layer, 0 and 2 hide it.
        c.Set_Flag(bVisible, (Entero(s(4)) & 1) != 0);
        c.escala_max = static_cast<float>(s(5).atof());
        c.dia.Alpha_Relleno = Trunca_Int16(s(6).atof() * 255.0);
        c.dia.Estilo_Relleno = static_cast<int8_t>(Entero(s(7)));
        c.dia.Ancho_Pluma = Trunca_Int32(s(8).atof());
        c.dia.Ancho_Metros = static_cast<float>(s(9).atof());
    }
    if (n >= 12) {
        c.escala_min = static_cast<float>(s(10).atof());
        c.fichero_icono = s(11);
    }
    if (n >= 15) {
        c.dia.Estilo_Pluma = static_cast<int16_t>(Entero(s(12)));
        c.clase_ruta = static_cast<uint8_t>(Entero(s(13)));
        c.velocidad_ruta = static_cast<float>(s(14).atof());
    }
    if (n >= 16) c.atributo_1117 = static_cast<int32_t>(Entero(s(15)));
    if (n >= 17) c.atributo_1118 = static_cast<uint8_t>(Entero(s(16)));
    if (n >= 18) c.num_elementos = static_cast<uint32_t>(Entero(s(17)));
    if (n >= 19) c.mostrar_subcapas = Entero(s(18)) != 0;
    if (n >= 20) {
        const DString m = s(19);
        // The first eight digits go to mascara_b and the next eight to mascara_a:
        // "00000001FFFFFFFF" gives 1 and 0xFFFFFFFF. With a shorter text both masks keep all their
        // bits set.
        if (m.strlen() >= 16) {
            c.mascara_b = Hex8(m.c_str());
            c.mascara_a = Hex8(m.c_str() + 8);
        }
    }
    if (n >= 21) c.atributo_1120 = static_cast<int32_t>(Entero(s(20)));
    if (n >= 22) c.altura = static_cast<float>(s(21).atof());
    // The night style starts as a copy of the day style, so the copy must come after every day
    // field has been read. Only the two colours can differ afterwards, and only when the line has
    // at least 24 fields.
    c.noche = c.dia;
    c.icono_noche = c.icono_dia;
    if (n >= 24) {
        c.noche.Color_Linea = TColorIG(static_cast<uint32_t>(Entero(s(22))));
        c.noche.Color_Relleno = TColorIG(static_cast<uint32_t>(Entero(s(23))));
    }
    if (n >= 12) c.Carga_Icono(path_iconos);
    // Comes last because both scale limits must be in place before anything is derived from them.
    c.Recalcula_Escalas();
}

// The lines of a "<Style>" block, up to "</Style>" or the end.
void Lee_Estilo(TFicheroKVX& f, TCapasPolilineas& l) {
    // What this block sets applies to the layers read after it, since each layer line takes the
    // path and language index current at that moment. Lines without an assignment and unknown keys
    // are ignored.
    DString linea;
    while (f.get_linea(linea) >= 0) {
        linea.Trim();
        if (linea == "</Style>") return;
        DString clave, valor;
        if (!linea.Separa_Por_Asignacion(clave, valor)) continue;
        clave.Trim();
        valor.Trim();
        if (clave == "PoiImages") {
            // A path already given by the caller or taken from the enclosing list wins over the
            // one in the file.
            if (l.path_iconos.IsEmpty()) l.path_iconos = valor;
        } else if (clave == "Languages") {
            if (TIdiomasCapas* i = Idiomas_De(l)) {
                i->codigos = valor;
                i->Selecciona();
            }
        }
    }
}

// Consumes the lines of a nested block that is not read (too deep), up to its own "</Layers>".
void Salta_Bloque_Texto(TFicheroKVX& f) {
    // The caller has already consumed the opening tag, hence the start at 1. Counting inner tags
    // stops the skip at the matching "</Layers>"; stopping at the first one would let a deeper
    // block's end close the enclosing list.
    int nivel = 1;
    DString linea;
    while (nivel > 0 && f.get_linea(linea) >= 0) {
        linea.Trim();
        if (linea == "<Layers>")
            ++nivel;
        else if (linea == "</Layers>")
            --nivel;
    }
}

bool Falla(DString& error, const char* texto) {
    error << texto;
    return false;
}

}  // namespace

// ---- the text form --------------------------------------------------------------------------------

bool TCapasPolilineas::Lee_Capas_Fichero(TFicheroKVX& f, const char* p) {
    int total = 0;
    Lee_Bloque_Texto(f, p, 0, false, total);
    return true;
}

// Replaces the list's content with the lines up to its closing tag and recurses for nested blocks.
// The counter total is shared by reference through the recursion, so the limit on layers holds for
// the whole tree and not for each list.
void TCapasPolilineas::Lee_Bloque_Texto(TFicheroKVX& f, const char* p, int profundidad, bool hereda_path,
                                        int& total) {
    Vacia();
    if (profundidad == 0) {
        if (p && *p) {
            path_iconos = p;
            Carga_Hoja(p);
        }
    } else if (hereda_path) {
        path_iconos = p;
        Carga_Hoja(p);
    }
    // The last layer accepted in this list, which owns any nested block that follows. Rejected
    // lines do not change it.
    TCapaPolilineas* ultima = nullptr;
    DString linea;
    while (f.get_linea(linea) >= 0) {
        linea.Trim();
        if (linea == "</Layers>") return;
        if (linea == "<Style>") {
            Lee_Estilo(f, *this);
            continue;
        }
        if (linea == "<Layers>") {
            // An opening tag before the first layer has no owner and is passed over, so reading
            // may begin at the block's own "<Layers>" line or just after it.
            if (!ultima) continue;
            if (profundidad + 1 >= kMaxProfundidadCapas) {
                Salta_Bloque_Texto(f);
                continue;
            }
            // Only below a top level without icon path does the nested list take the enclosing one's.
            const bool hereda = profundidad == 0 && !(p && *p);
            ultima->Crea_Subcapas().Lee_Bloque_Texto(f, path_iconos.c_str(), profundidad + 1, hereda, total);
            continue;
        }
        DString clave, valores;
        if (!linea.Separa_en_Dos_Por(clave, valores, '=')) continue;
        clave.Trim();
        // Only the first letter of the key is tested, so any key beginning with a capital L
        // introduces a layer.
        if (clave.IsEmpty() || clave[0] != 'L') continue;
        if (total >= kMaxCapasArbol) continue;
        // The parent is given at construction, but the list takes the layer only at Anyade_Capa.
        // Until then it must be deleted here when the line turns out to have fewer than two
        // fields.
        TCapaPolilineas* c = new TCapaPolilineas(this, 0);
        const TIdiomasCapas* idiomas = Idiomas_De(*this);
        int campos = 0;
        Lee_Linea_Capa(*c, valores, idiomas ? idiomas->indice : 0, path_iconos.c_str(), campos);
        if (campos < 2) {
            delete c;
            continue;
        }
        Anyade_Capa(c);
        ++total;
        ultima = c;
    }
}

// ---- the binary form -------------------------------------------------------------------------------

bool TCapasPolilineas::Lee_Lista_Binaria(TFicheroKVX& f, DString& error, const char* p, int profundidad, int& total) {
    // Reads one list that begins with its own version word, as each nested list does. On failure
    // it returns false with the message appended to error, and the layers read so far stay in the
    // list. The caller must treat such a list as incomplete.
    if (profundidad >= kMaxProfundidadCapas) return Falla(error, kErrorCapasCorrupto);
    if (p && *p) path_iconos = p;
    uint32_t version = 0, n = 0;
    f >> version;
    // The signed comparison rejects 0 and every value with the top bit set.
    if (f.Error_Lectura() || static_cast<int32_t>(version) <= 0) return Falla(error, kErrorCapasCorrupto);
    if (version >= 19) return Falla(error, Texto_Idioma(SECCION_DUVIDAZI, 49).c_str());
    f >> n;
    Vacia();
    // The count is checked before anything is allocated. A record takes at least 4 + 4 + 4 + 1 + 8
    // = 21 bytes, so a count of 1000 needs 21000 bytes left in the file. The products are computed
    // in 64 bits so that they cannot overflow.
    if (f.Error_Lectura() || n > static_cast<uint32_t>(kMaxCapasArbol) ||
        static_cast<int64_t>(n) > static_cast<int64_t>(kMaxCapasArbol - total) ||
        static_cast<int64_t>(n) * kBytesMinRegistro > f.FileSize64() - f.PosActual64())
        return Falla(error, kErrorCapasCorrupto);
    const TIdiomasCapas* idiomas = Idiomas_De(*this);
    const int indice = idiomas ? idiomas->indice : 0;
    const uint32_t v = version;
    for (uint32_t k = 0; k < n; ++k) {
        TCapaPolilineas* c = new TCapaPolilineas(this, poi);
        // The list takes the layer before its fields are read, so the early returns below need no
        // cleanup.
        Anyade_Capa(c);
        ++total;
        uint32_t id = 0, c1 = 0, c2 = 0;
        bool visible = false;
        double escala = 0;
        f >> id >> c1 >> c2 >> visible >> escala;
        c->id = static_cast<int32_t>(id);
        c->dia.Color_Linea = TColorIG(c1);
        c->dia.Color_Relleno = TColorIG(c2);
        c->Set_Flag(bVisible, visible);
        c->escala_max = static_cast<float>(escala);
        // Each test adds the fields that a later version brought, and they must stay in this order
        // because the record carries no tags. Version 10 adds the selected id after the records
        // and version 16 only the block header, so neither has a test here.
        if (v > 1) {
            DString nombre;
            f >> nombre;
            Pon_Nombre(*c, nombre, indice);
        }
        if (v > 2) {
            double opacidad = 0;
            f >> opacidad;
            c->dia.Alpha_Relleno = Trunca_Int16(opacidad * 255.0);
        }
        unsigned char b = 0;
        if (v > 3) {
            f >> b;
            c->dia.Estilo_Relleno = static_cast<int8_t>(b);
        }
        if (v > 4) {
            double metros = 0;
            f >> b >> metros;
            // The byte is taken as signed: 0xFF gives -1.
            c->dia.Ancho_Pluma = static_cast<int8_t>(b);
            c->dia.Ancho_Metros = static_cast<float>(metros);
        }
        if (v > 5) {
            uint16_t estilo = 0;
            f >> estilo;
            c->dia.Estilo_Pluma = static_cast<int16_t>(estilo);
        }
        if (v > 6) {
            double minima = 0;
            f >> minima >> c->fichero_icono;
            c->escala_min = static_cast<float>(minima);
        }
        if (v > 7) f >> c->clase_ruta;
        if (v > 8) f >> c->velocidad_ruta;
        if (v > 10) {
            uint32_t a = 0;
            f >> a;
            c->atributo_1117 = static_cast<int32_t>(a);
        }
        if (v > 11) {
            f >> b;
            // The flag is checked for a read error before it can start a nested list. Only the
            // value 1 means that a list follows.
            if (f.Error_Lectura()) return Falla(error, kErrorCapasCorrupto);
            // A sub-layer list takes its icons from the same place as its parent list.
            if (b == 1 && !c->Crea_Subcapas().Lee_Lista_Binaria(f, error, path_iconos.c_str(), profundidad + 1, total))
                return false;
        }
        if (v > 12) f >> c->atributo_1118;
        if (v > 13) {
            f >> b;
            c->mostrar_subcapas = b != 0;
        }
        if (v > 14) {
            f >> b;
            c->atributo_1120 = static_cast<int8_t>(b);
        }
        if (v > 16) f >> c->num_elementos;
        // Files before version 18 have no night colours, so night looks like day. From version 18
        // on only the height and the two night colours follow, and the rest of the night style
        // still comes from this copy.
        c->noche = c->dia;
        if (v > 17) {
            f >> c->altura >> c1 >> c2;
            c->noche.Color_Linea = TColorIG(c1);
            c->noche.Color_Relleno = TColorIG(c2);
        }
        if (f.Error_Lectura()) return Falla(error, kErrorCapasCorrupto);
        if (v > 6) c->Carga_Icono(path_iconos.c_str());
        c->Recalcula_Escalas();
    }
    if (v > 9) {
        uint32_t sel = 0;
        f >> sel;
        if (f.Error_Lectura()) return Falla(error, kErrorCapasCorrupto);
        // An id that no layer has is not an error; the selection is then left as it is.
        if (TCapaPolilineas* s = Busca_Capa_Id(static_cast<int32_t>(sel))) Selecciona_Capa(s);
    }
    return true;
}

// Mirrors Lee_Lista_Binaria field by field, so a change in one needs the same change in the other.
// The same version goes down to the nested lists, and each of them writes its own version word,
// count and selected id.
void TCapasPolilineas::Escribe_Lista_Binaria(TFicheroKVX& f, uint32_t v, int codepage) {
    f << v << static_cast<uint32_t>(Num_Capas());
    uint32_t sel = kSinSeleccion;
    for (int i = 0; i < Num_Capas(); ++i) {
        TCapaPolilineas* c = Capa(i);
        if (!c) continue;
        // The first selected layer of this list is the one recorded; later ones are ignored.
        if (c->seleccionada && sel == kSinSeleccion) sel = static_cast<uint32_t>(c->id);
        f << static_cast<uint32_t>(c->id) << c->dia.Color_Linea.Palabra() << c->dia.Color_Relleno.Palabra()
          << c->Flag(bVisible) << static_cast<double>(c->escala_max);
        if (v > 1) {
            // Works on a copy, so converting the codepage leaves the layer's own name unchanged. A
            // codepage of 0 or less writes the name as it is. Without alternatives, the name shown
            // is what gets stored, including a default name taken from the id.
            DString n = c->nombre_raw.IsEmpty() ? c->Nombre_Mostrado() : c->nombre_raw;
            if (codepage > 0 && codepage != n.GetCodepage()) n.SetCodepage(n.GetCodepage(), codepage);
            f << n;
        }
        if (v > 2) f << static_cast<double>(c->dia.Alpha_Relleno) / 255.0;
        if (v > 3) f << static_cast<unsigned char>(c->dia.Estilo_Relleno);
        if (v > 4) f << static_cast<unsigned char>(c->dia.Ancho_Pluma) << static_cast<double>(c->dia.Ancho_Metros);
        if (v > 5) f << static_cast<uint16_t>(c->dia.Estilo_Pluma);
        if (v > 6) f << static_cast<double>(c->escala_min) << c->fichero_icono;
        if (v > 7) f << static_cast<unsigned char>(c->clase_ruta);
        if (v > 8) f << c->velocidad_ruta;
        if (v > 10) f << static_cast<uint32_t>(c->atributo_1117);
        if (v > 11) {
            const bool sub = c->subcapas != nullptr;
            f << static_cast<unsigned char>(sub ? 1 : 0);
            if (sub) c->subcapas->Escribe_Lista_Binaria(f, v, codepage);
        }
        if (v > 12) f << static_cast<unsigned char>(c->atributo_1118);
        if (v > 13) f << static_cast<unsigned char>(c->mostrar_subcapas ? 1 : 0);
        if (v > 14) f << static_cast<unsigned char>(c->atributo_1120);
        if (v > 16) f << c->num_elementos;
        if (v > 17) f << c->altura << c->noche.Color_Linea.Palabra() << c->noche.Color_Relleno.Palabra();
        c->Recalcula_Escalas();
    }
    if (v > 9) f << sel;
}

// ---- binary layer files ------------------------------------------------------------------------------

bool TCapasPolilineasMain::Nombre_Externo_Seguro(const DString& n) {
    // The name is later put beside the map file, so it must not lead to another folder.
    // "roads.clayb" passes, while "../roads.clayb" and "C:roads.clayb" fail. Both slashes and the
    // colon are refused on every platform.
    if (n.IsEmpty() || n == "." || n == "..") return false;
    for (const char* p = n.c_str(); *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':') return false;
    return true;
}

// Reads the block header and then the list. Version 18 has version, size, external name and
// language codes; 16 and 17 have only version and codes. The external name is checked but not
// followed here, since Lee_Bloque_Compartido does that.
bool TCapasPolilineasMain::Lee_Bloque_Clayb(TFicheroKVX& f, DString& error, const char* p, TMonitorProc*) {
    Carga_Hoja(p);
    const int64_t inicio = f.PosActual64();
    uint32_t version = 0;
    f >> version;
    if (f.Error_Lectura()) return Falla(error, kErrorCapasCorrupto);
    if (version >= 18 && version < 19) {
        uint32_t tam = 0;
        DString externo;
        f >> tam >> externo;
        if (f.Error_Lectura()) return Falla(error, kErrorCapasCorrupto);
        if (!externo.IsEmpty() && !Nombre_Externo_Seguro(externo)) {
            error << kErrorCapasCorrupto << ": " << externo;
            return false;
        }
    }
    if (version < 16) {
        // Before version 16 there is no header and the word just read is the list's own version.
        // Going back lets Lee_Lista_Binaria read it again.
        f.Posicionate64(inicio);
    } else if (version < 19) {
        f >> idiomas.codigos;
        if (f.Error_Lectura()) return Falla(error, kErrorCapasCorrupto);
        // Must run before the list is read, because the index picks each layer's name.
        idiomas.Selecciona();
    }
    // The cached answer belonged to the previous layers, so it returns to unknown.
    transparencias = 255;
    int total = 0;
    return Lee_Lista_Binaria(f, error, p, 0, total);
}

void TCapasPolilineasMain::Escribe_Bloque_Clayb(TFicheroKVX& f, int version, const char* externo, int codepage) {
    // A version of 0 or less asks for the current one. Below 16 no header is written and the block
    // is the bare list.
    const uint32_t v = version <= 0 ? kVersionClayb : static_cast<uint32_t>(version);
    int64_t pos_tam = -1;
    if (v >= 16) f << v;
    if (v >= 18) {
        pos_tam = f.PosActual64();
        // The size is not known until the list is written, so a zero holds its place and pos_tam
        // remembers where.
        f << uint32_t{0} << (externo ? externo : "");
    }
    if (v >= 16) f << idiomas.codigos;
    Escribe_Lista_Binaria(f, v, codepage);
    if (pos_tam >= 0) {
        const int64_t fin = f.PosActual64();
        f.Posicionate64(pos_tam);
        // Counts the bytes after the size field itself: with the field at 100 and the end at 600
        // it stores 496, and skipping 496 bytes from 104 lands on 600. The position then returns
        // to the end so that the caller can go on writing.
        f << static_cast<uint32_t>(fin - pos_tam - 4);
        f.Posicionate64(fin);
    }
}

// Moves the file past a block. From version 18 on it jumps by the stored size and leaves this list
// alone. Older blocks carry no size, so the block is read into this list to find its end and the
// list is then emptied, which loses any layers it held.
bool TCapasPolilineasMain::Salta_Bloque_Clayb(TFicheroKVX& f) {
    uint32_t version = 0;
    f >> version;
    if (f.Error_Lectura()) return false;
    if (version > 17) {
        uint32_t tam = 0;
        f >> tam;
        if (f.Error_Lectura() || static_cast<int64_t>(tam) > f.FileSize64() - f.PosActual64()) return false;
        f.Skip(static_cast<int64_t>(tam));
        return true;
    }
    // Steps back over the four bytes of the version word, since Lee_Bloque_Clayb reads it again.
    f.Posicionate64(f.PosActual64() - 4);
    DString error;
    TMonitorProc monitor;
    const bool ok = Lee_Bloque_Clayb(f, error, nullptr, &monitor);
    Vacia();
    return ok;
}

bool TCapasPolilineasMain::Lee_Fichero_Clayb(const TStringNomFitx& fichero, DString& error, const char* p,
                                             TMonitorProc* monitor) {
    if (!fichero.es_extension("clayb")) {
        error << Texto_Idioma("Mapas", 24) << " " << fichero.nom_total();
        return false;
    }
    TFicheroKVX f;
    if (!f.Abre(fichero.nom_total(), kModoLecturaBinaria, nullptr)) {
        DString t = Texto_Idioma(SECCION_DUVIDAZI, 50);
        // The text depends on the language and may lack the "%s" mark; the path is then appended
        // so that the message still names the file.
        if (t.strstr("%s") >= 0)
            t.Sustituye("%s", fichero.nom_total(), false);
        else
            t << " " << fichero.nom_total();
        error << t;
        return false;
    }
    return Lee_Bloque_Clayb(f, error, p, monitor);
}

bool TCapasPolilineasMain::Lee(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor) {
    if (!Lee_Fichero_Clayb(fichero, error, nullptr, monitor)) return false;
    // Set only after a successful read, so a failure keeps the earlier name. Guarda_Capas later
    // saves to this name.
    nombre = fichero;
    return true;
}

bool TCapasPolilineasMain::GravateComo(const TStringNomFitx& fichero, DString& error, TMonitorProc*, const char*) {
    if (!fichero.es_extension("clayb")) {
        error << Texto_Idioma("Mapas", 24) << " " << fichero.nom_total();
        return false;
    }
    TFicheroKVX f;
    DString e;
    if (!f.Abre(fichero.nom_total(), kModoEscrituraBinaria, &e)) {
        error << e;
        return false;
    }
    // The external name is empty because this file holds the layers itself, and -1 keeps every
    // name in its own codepage.
    Escribe_Bloque_Clayb(f, static_cast<int>(kVersionClayb), "", -1);
    // A write that failed is no saved file: the safe save is abandoned and the old file stays.
    const bool escrito = !f.Error_Escritura();
    // CierraEx comes first in the condition so that the file is closed even when writing has
    // already failed.
    if (!f.CierraEx(escrito, &e) || !escrito) {
        error << (e.IsEmpty() ? DString("Error writing ") << fichero.nom_total() : e);
        return false;
    }
    return true;
}

// ---- sharing ------------------------------------------------------------------------------------------

bool TCapasPolilineasMain::Lee_Bloque_Compartido(VectorP<TCapasPolilineasMain>& registro, TFicheroKVX& f,
                                                 const TStringNomFitx& fichero, TCapasPolilineasMain*& lista,
                                                 DString& error, const char* p, TMonitorProc* monitor) {
    // Held for the whole call, so that the search, the reference count and the insertion happen as
    // one step for maps loading on several threads.
    std::lock_guard<std::recursive_mutex> l(Cerrojo_Capas());
    const int64_t inicio = f.PosActual64();
    uint32_t version = 0;
    DString externo;
    f >> version;
    if (version > 17 && version < 19) {
        uint32_t tam = 0;
        f >> tam >> externo;
    }
    // The header was only looked at. Both Salta_Bloque_Clayb and Lee_Bloque_Clayb expect to start
    // at the version word.
    f.Posicionate64(inicio);
    if (!externo.IsEmpty() && !Nombre_Externo_Seguro(externo)) {
        error << kErrorCapasCorrupto << ": " << externo;
        return false;
    }
    TStringNomFitx completo(fichero);
    if (!externo.IsEmpty()) completo.Set_nom_fitx_ext(externo.c_str());
    if (!externo.IsEmpty()) {
        for (int i = 0; i < registro.Num_Elem(); ++i) {
            if (!registro.Hay_Elem(i)) continue;
            TCapasPolilineasMain* r = registro.Elem(i);
            if (r->fichero_externo != externo) continue;
            // The block is skipped before the caller's list is deleted, so a failure leaves that
            // list in place. On success lista points to the shared one, and the caller must keep
            // no other pointer to the old list.
            if (!lista->Salta_Bloque_Clayb(f)) return Falla(error, kErrorCapasCorrupto);
            delete lista;
            lista = r;
            ++r->referencias;
            return true;
        }
        DString e;
        if (lista->Lee_Fichero_Clayb(completo, e, p, monitor)) {
            // An external name exists only in version 18, so this skip uses the stored size and
            // does not empty the layers just loaded.
            if (!lista->Salta_Bloque_Clayb(f)) return Falla(error, kErrorCapasCorrupto);
            lista->fichero_externo = externo;
            registro.Inserta(lista);
            lista->referencias = 1;
            lista->nombre = completo;
            Purga_Registro(registro);
            return true;
        }
    }
    // Reached without an external name or when the external file could not be read. That failure
    // is not reported, because the embedded block serves instead, and its read empties whatever
    // the failed attempt left in the list.
    const bool ok = lista->Lee_Bloque_Clayb(f, error, p, monitor);
    // Keeps the full path without registering the list, so that Guarda_Capas can create the
    // external file there later.
    if (ok && !externo.IsEmpty()) lista->fichero_externo = completo.d_str();
    return ok;
}

bool TCapasPolilineasMain::Guarda_Capas(VectorP<TCapasPolilineasMain>& registro, TCapasPolilineasMain& lista,
                                        DString& error) {
    std::lock_guard<std::recursive_mutex> l(Cerrojo_Capas());
    // A list that already has a layer file as its name is written back to it, with no change to
    // the registry or the reference count.
    if (lista.nombre.es_extension("clayb")) return lista.GravateComo(lista.nombre, error, nullptr, nullptr);
    if (lista.fichero_externo.IsEmpty()) return true;
    const TStringNomFitx externo(lista.fichero_externo);
    if (!lista.GravateComo(externo, error, nullptr, nullptr)) return false;
    // The personal POI file is written but never registered here, and its list gets no name, so
    // each save comes through this branch again. Other lists take the file's name below, and their
    // next save ends at the first test without counting another reference.
    if (DString(externo.nom_fitx_ext()) != kNombrePersonalPOIs) {
        bool registrada = false;
        for (int i = 0; i < registro.Num_Elem() && !registrada; ++i)
            registrada = registro.Hay_Elem(i) && registro.Elem(i) == &lista;
        if (!registrada) registro.Inserta(&lista);
        ++lista.referencias;
        lista.nombre = externo;
        Purga_Registro(registro);
    }
    return true;
}
