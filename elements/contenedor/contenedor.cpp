/*
 * Holds what a GPS element carries besides its own data (attached files, proximity warnings and
 * GPX extension elements) and moves it between memory, text lines and a binary stream. The readers
 * add attachments through Anyade_Fichero, and the kind of one may stay undetermined until Tipo
 * looks at the file. Extension elements from a persistent file are kept as byte ranges and read
 * back by Carga_Extensiones while that file is unchanged; that load can fail, so code that needs
 * the tree calls it first and still tests elemento. The line and stream writers mirror the
 * readers, so field order and separators must change on both sides together.
 */
#include "elements/contenedor/contenedor.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/files/fichero_kvx.h"
#include "base/files/fitx_utils.h"
#include "base/xml/item_xml.h"
#include "base/xml/parser_xml.h"
#include "elements/campos/texto_rico.h"
#include "elements/campos/val_campo.h"
#include "elements/model/fichero_stream_elemento.h"
#include "elements/model/servicios_elementos.h"
#include "elements/model/vector_comandas.h"
#include "graphics/icons/dib_cache.h"
#include "graphics/icons/dib_ig_mask.h"
#include "graphics/pictures/dib_format.h"
#include "platform/files.h"
#include "settings/config/config.h"

namespace {

constexpr const char* kErrorCorrupto = "Error, corrupted file, TContenedor::LeeStream";
constexpr int kAvisoExtensionDiferida = 16002;
// The smallest attachment of a binary stream: two empty strings (length and zero) and two bytes.
constexpr int64_t kMinBytesAdjunto = 8;
// A delayed extension element larger than this is not read back.
constexpr int64_t kMaxBytesExtension = 64 * 1024 * 1024;

bool Extension_En(const TStringNomFitx& n, std::initializer_list<const char*> lista) {
    for (const char* e : lista)
        if (n.es_extension(e)) return true;
    return false;
}

// Splits at every comma, keeping empty words; the last word keeps the rest beyond the maximum.
std::vector<std::string> Separa_Comas(const char* t, size_t maximo) {
    // Starts with one empty word, so the result has at least one element and callers may use w[0]
    // even for an empty text. With maximo 2, "a,b,c" gives "a" and "b,c".
    std::vector<std::string> w(1);
    for (const char* p = t; *p; ++p) {
        if (*p == ',' && w.size() < maximo)
            w.emplace_back();
        else
            w.back() += *p;
    }
    return w;
}

// Accepts an optional sign and decimal digits with spaces around them; an empty text or a lone
// sign is refused. It checks the form and not the range.
bool Es_Numero(const std::string& s) {
    DString t(s.c_str());
    t.Saca_Espacios_AntesDespues();
    if (t.IsEmpty()) return false;
    const char* p = t.c_str();
    if (*p == '-' || *p == '+') ++p;
    if (!*p) return false;
    for (; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

// The searches below an element for the words from an index that found nothing. The answer
// depends on those two alone, so each is tried once: a deep chain of like-named elements is not
// searched again for every way its ancestors can take the words.
using TBusquedasFallidas = std::set<std::pair<const TItemXML*, size_t>>;

// The element found by following the words from index i: a word matches an element's name, and
// the rest are looked for among its descendants, depth first.
const TItemXML* Sigue_Ruta(const TItemXML& nodo, const std::vector<std::string>& w, size_t i,
                           TBusquedasFallidas& fallidas) {
    if (fallidas.count({&nodo, i})) return nullptr;
    for (int k = 0; k < nodo.Num_Hijos(); ++k) {
        const TItemXML* h = nodo.Hijo(k);
        if (!h) continue;
        // Levels may be skipped between two matches: for the words EXT, a, b, c the b can lie at
        // any depth below a, and c at any depth below b. When h matches word i but the rest is not
        // found under it, the search goes on inside h for the same word i, so a b nested in
        // another b gets its turn.
        if (h->nombre == w[i].c_str()) {
            if (i + 1 == w.size()) return h;
            if (const TItemXML* r = Sigue_Ruta(*h, w, i + 1, fallidas)) return r;
        }
        if (const TItemXML* r = Sigue_Ruta(*h, w, i, fallidas)) return r;
    }
    // Reached after the whole subtree has failed, so a pair in the set is a final no for this tree
    // and these words.
    fallidas.insert({&nodo, i});
    return nullptr;
}

const TItemXML* Busca_Ruta(const TItemXML& raiz, const std::vector<std::string>& w) {
    // w[0] is "EXT"; w[1] names the record's element itself.
    if (w.size() < 2 || !(raiz.nombre == w[1].c_str())) return nullptr;
    if (w.size() == 2) return &raiz;
    // The set keeps bare node addresses and word indexes, so it is valid for one tree and one word
    // list and lives just for this search.
    TBusquedasFallidas fallidas;
    return Sigue_Ruta(raiz, w, 2, fallidas);
}

// Collects the values depth first, a parent before its children, one per line. A node with two or
// more children adds a blank line after them, which sets groups apart.
void Texto_Todo(const TItemXML& n, DString& out) {
    if (!n.valor.IsEmpty()) out << n.valor << "\r\n";
    for (int k = 0; k < n.Num_Hijos(); ++k)
        if (const TItemXML* h = n.Hijo(k)) Texto_Todo(*h, out);
    if (n.Num_Hijos() > 1) out << "\r\n";
}

// Takes the words by value because a final "ALL" is cut off before the search: EXT, a, ALL looks
// for EXT, a and returns the text of that whole subtree. With just two words, as in EXT, ALL, the
// last one is still taken as an element name. When nothing is found, out keeps its former content.
bool Valor_En(const TItemXML& raiz, std::vector<std::string> w, DString& out) {
    bool todo = false;
    if (w.size() > 2 && w.back() == "ALL") {
        w.pop_back();
        todo = true;
    }
    const TItemXML* n = Busca_Ruta(raiz, w);
    if (!n) return false;
    if (todo) {
        out = "";
        Texto_Todo(*n, out);
    } else {
        Texto_A_RichText(out, n->valor.c_str());
    }
    return true;
}

// The registered extension path of a field, as words; empty when the field has none.
std::vector<std::string> Ruta_Campo(TEnumCampo campo) {
    std::vector<std::string> w;
    const char* nombre = Nombre_Campo_Registrado(campo);
    if (!nombre || !*nombre) return w;
    std::string actual;
    for (const char* p = nombre; *p; ++p) {
        if (*p == '/') {
            w.push_back(actual);
            actual.clear();
        } else {
            actual += *p;
        }
    }
    w.push_back(actual);
    // A name counts as an extension path when it starts with EXT and has at least one more word:
    // "EXT/a/b" gives EXT, a, b, while "EXT" alone gives an empty list. Callers take the empty
    // list as "not an extension field".
    if (w.size() < 2 || w[0] != "EXT") w.clear();
    return w;
}

// Reads a binary stream string in the code page of its version, checked against the bytes left.
bool Lee_String(TFicheroKVX& f, DString& s) {
    f >> s;
    return !f.Error_Lectura();
}

// The first attachment whose kind is already the one given; none when there is none.
TFitxCont* Primero_De_Tipo(VectorP<TFitxCont>& adjuntos, int tipo) {
    for (int i = 0; i < adjuntos.Num_Elem(); ++i)
        if (adjuntos.Hay_Elem(i) && adjuntos.Elem(i)->tipo_adjunto == tipo) return adjuntos.Elem(i);
    return nullptr;
}

// Bytes between the read position and the end of the file. The stream reader holds counts and
// lengths against it before it allocates memory for them.
int64_t Quedan(TFicheroKVX& f) {
    return f.FileSize64() - f.PosActual64();
}

}  // namespace

// ---- TFitxCont --------------------------------------------------------------------------------

TFitxCont::TFitxCont(TContenedor* contenedor, TElementoGPS* padre)
    : TElementoGPS(-1, padre), propietario(contenedor) {}

TFitxCont::~TFitxCont() = default;

// Judges by the name alone and opens nothing, so it also works for a file that is absent. Whatever
// matches no list is a document.
int TFitxCont::Tipo_Por_Extension() const {
    if (Extension_En(nombre, {"wav", "mp3", "cwav", "ogg"})) return kAdjuntoSonido;
    if (Extension_En(nombre, {"jpg", "png", "tif", "gif", "svg"})) return kAdjuntoImagen;
    if (nombre.es_extension("exe")) return kAdjuntoPrograma;
    if (Extension_En(nombre, {"3di", "3ds"})) return kAdjuntoModelo3D;
    if (Extension_En(nombre, {"avi", "wmv", "mpg", "mpeg", "asf", "vob"})) return kAdjuntoVideo;
    if (nombre.es_extension("txt")) return kAdjuntoTexto;
    return kAdjuntoDocumento;
}

void TFitxCont::Determina_Tipo() {
    // A kind that is already set is final, whether it was read from a line, given by a caller or
    // found here earlier, so the file is examined at most once per attachment.
    if (tipo_adjunto != kAdjuntoIndeterminado) return;
    int w = 0, h = 0, bits = 0;
    // Only a regular file is opened to read its header: a FIFO or a device would block or be read.
    struct stat st {};
    const bool regular = ::stat(nombre.Nombre_Sistema().c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (regular && TDibIGformat::Lee_Cabecera_File(nombre.nom_total(), w, h, bits)) {
        // Pictures are sorted by width plus height: 32x32 gives 64 and is an icon, 100x100 gives
        // 200 and is a small picture, 200x100 gives 300 and is a full picture. The height goes
        // through abs because a bitmap stored top-down has a negative one.
        const int s = w + std::abs(h);
        tipo_adjunto = s < 65 ? kAdjuntoIcono : (s < 300 ? kAdjuntoImagenPequenya : kAdjuntoImagen);
        return;
    }
    const int t = Tipo_Por_Extension();
    // The header could not be read at this point, so a picture extension cannot be taken at its
    // word and the attachment is marked as an unreadable picture. Other extensions keep the kind
    // their name gives.
    tipo_adjunto = t == kAdjuntoImagen ? kAdjuntoImagenIlegible : t;
}

int TFitxCont::Tipo() {
    Determina_Tipo();
    return tipo_adjunto;
}

// Writes the form that Lee_Linea_Adjunto reads: name, a 1, kind, attribute and description, as in
// "foto.jpg,1,2,0,Casa", or just "foto.jpg,0" when there is neither a kind nor a description. In
// that short form the attribute is not written. The folder is dropped when it equals that of
// referencia, ignoring case, so the two files can be moved together.
void TFitxCont::Texto(DString& out, const TStringNomFitx& referencia) const {
    const bool misma_carpeta = !referencia.IsEmpty() && !nombre.npath().IsEmpty() &&
                               Dstrcmpi(nombre.npath().c_str(), referencia.npath().c_str()) == 0;
    out << (misma_carpeta ? nombre.nom_fitx_ext() : nombre.nom_total());
    if (!descripcion.IsEmpty() || tipo_adjunto != 0) {
        DString d(descripcion);
        // The reader splits at every comma and takes the description from one word, so commas and
        // line ends inside it must be encoded first; DescodificaComasRet undoes it.
        d.CodificaComasRet();
        out << ",1," << static_cast<int>(tipo_adjunto) << "," << static_cast<int>(atributo) << "," << d;
    } else {
        out << ",0";
    }
}

// Tries the places in order: the name as it stands, then the same file name in the folder of the
// persistent element, then the icon cache. The first one that works replaces the name; if none
// does, the name stays as it was read.
void TFitxCont::Localiza() {
    if (nombre.IsEmpty() || TFitxUtils::Verifica_Existencia_Archivo(nombre)) return;
    TElementoGPS* p = padre ? padre->GetPersistentElem() : nullptr;
    // A relative element name gives no fixed folder to look in, so this step is left out for it.
    if (p && p->nombre.Path_Absoluto()) {
        TStringNomFitx junto;
        junto.Set_Path_y_Fitx(p->nombre.npath().c_str(), nombre.nom_fitx_ext());
        if (TFitxUtils::Verifica_Existencia_Archivo(junto)) {
            nombre = junto;
            return;
        }
    }
    if (TDibCache* c = DibCache()) {
        if (TDibIGyMask* i = c->Busca_Icono(DString(nombre.nom_total())))
            if (!i->nombre.IsEmpty()) nombre = i->nombre;
    }
}

bool TFitxCont::Retorna_Val_Campo_Global2(TEnumCampo campo, TValCampo& valor, TParamsRetValCampo& p) {
    switch (campo) {
        case kCampoNombre:
            return TElementoGPS::Retorna_Val_Campo_Global2(campo, valor, p);
        case kCampoDescripcionAdjunto:
            valor.SetString(descripcion.c_str());
            return true;
        case kCampoTextoAdjunto:
            valor.SetString("_!!!!!!");
            return true;
        case kCampoTipoAdjunto:
            valor.SetInteger(tipo_adjunto);
            return true;
        default:
            return false;
    }
}

TDibIGyMask* TFitxCont::GetIcon(int& indice, TStringNomFitx& fichero) {
    indice = -1;
    fichero = nombre;
    // Uses the extension for an attachment without a kind and does not call Tipo, so asking for an
    // icon neither opens the file nor changes tipo_adjunto.
    const int t = tipo_adjunto != 0 ? tipo_adjunto : Tipo_Por_Extension();
    // The stock icons of the sound, picture and 3D attachments, by their number.
    switch (t) {
        case kAdjuntoSonido:
            indice = 22;
            return nullptr;
        case kAdjuntoImagen:
            indice = 8;
            return nullptr;
        case kAdjuntoModelo3D:
            indice = 21;
            return nullptr;
        // An icon attachment is its own picture and comes back as a pointer with indice left at
        // -1. The stock kinds do the reverse: a number in indice and a null pointer. With -1 and
        // null there is no icon to show, but fichero is filled in all the same.
        case kAdjuntoIcono:
            return DibCache() ? DibCache()->Busca_Icono(DString(nombre.nom_total())) : nullptr;
        default:
            return nullptr;
    }
}

void TFitxCont::Obten_Campos_Props(TCampos& campos) {
    campos.Anyade(kCampoNombre);
    campos.Anyade(kCampoDescripcionAdjunto);
}

// The kind can be changed although Obten_Campos_Props does not list it, and the name is listed but
// cannot be changed. This set must agree with the fields that Modifica_Campo_Global2 handles.
bool TFitxCont::Campo_Global_Editable(TEnumCampo campo) const {
    return campo == kCampoDescripcionAdjunto || campo == kCampoTipoAdjunto;
}

bool TFitxCont::Modifica_Campo_Global2(TEnumCampo campo, TValCampo& valor, DString&) {
    if (campo == kCampoDescripcionAdjunto)
        descripcion = valor.texto;
    else if (campo == kCampoTipoAdjunto)
        tipo_adjunto = valor.AsInteger();
    else
        return false;
    // Reached after a real assignment; an unknown field returns earlier and does not mark the
    // element as modified.
    TeModifique(nullptr);
    return true;
}

bool TFitxCont::Get_Lista_Campo(IDCcoord*, TEnumCampo, VectorP<TValCampo>&) {
    return false;
}

bool TFitxCont::SetMenuPopup(TVectorComandas& menu, EFlagsContextMenuElemGPS flags, int) {
    // With this flag the menu gets a single entry, and it is tested before the read-only check, so
    // read-only elements get that entry too.
    if (flags & 0x40) {
        menu.Anyade_Comanda(2000);
        return true;
    }
    if (EsSoloLectura()) return false;
    menu.Anyade_Comanda(151);
    menu.Anyade_Comanda(2000, false, nullptr, "1");
    menu.Anyade_Comanda(2001);
    return true;
}

unsigned int TFitxCont::MemoriaUsada() {
    return 44u + static_cast<unsigned>(descripcion.strlen()) +
           static_cast<unsigned>(CDString(nombre.nom_total()).strlen());
}

// ---- TExtensionGPXcont -----------------------------------------------------------------------------

TExtensionGPXcont::TExtensionGPXcont(const TItemXML* e, const char* n, int64_t ini, int64_t f)
    : nombre(n ? n : ""), inicio(ini), fin(f) {
    // A negative start means the tree is supplied now: it is copied, so the caller keeps its own
    // element, and fin is set to -1 as well. A start of zero or more marks a delayed record, which
    // has a name and a byte range and gets its tree from Carga_Extensiones. With a null e and a
    // negative start the record holds an empty element and counts as loaded.
    if (inicio < 0) {
        elemento = new TItemXML();
        if (e) {
            e->Copia(*elemento);
            if (nombre.IsEmpty()) nombre = e->nombre;
        }
        fin = -1;
    }
}

TExtensionGPXcont::~TExtensionGPXcont() {
    delete elemento;
}

// ---- TContenedor ----------------------------------------------------------------------------------

TContenedor::TContenedor(TElementoGPS* padre)
    : TElementoGPS(TOG_Contenedor, padre), adjuntos(10, 10, true), avisos(10, 10, true) {}

TContenedor::~TContenedor() {
    delete extensiones;
    extensiones = nullptr;
    avisos.Vacia();
    adjuntos.Vacia();
}

// The vector is created on first use, so a null extensiones stands for no extensions. Code that
// goes through the pointer directly must first test it or Num_Extensiones.
VectorP<TExtensionGPXcont>& TContenedor::Extensiones() {
    if (!extensiones) extensiones = new VectorP<TExtensionGPXcont>(1, 3, true);
    return *extensiones;
}

// The new attachment hangs from the same parent as this container, not from the container itself,
// which is recorded in propietario. The returned pointer is for filling in further fields; the
// attachment is already in adjuntos. A null fichero gives an empty name.
TFitxCont* TContenedor::Anyade_Fichero(const char* fichero, const char* descripcion, int tipo) {
    auto* a = new TFitxCont(this, padre);
    a->nombre.Set_nom_total(fichero ? fichero : "");
    if (descripcion) a->descripcion = descripcion;
    a->tipo_adjunto = tipo;
    adjuntos.Inserta(a);
    return a;
}

void TContenedor::Copia(TContenedor& otro) {
    // Without this test the next line would empty the source before it was read.
    if (&otro == this) return;
    adjuntos.Vacia();
    for (int i = 0; i < otro.adjuntos.Num_Elem(); ++i) {
        if (!otro.adjuntos.Hay_Elem(i)) continue;
        auto* a = new TFitxCont(*otro.adjuntos.Elem(i));
        // The copy still points at the parent and container of the original, so both links are set
        // to this side before it is inserted.
        a->SetPadre(padre);
        a->propietario = this;
        adjuntos.Inserta(a);
    }
    avisos.Vacia();
    for (int i = 0; i < otro.avisos.Num_Elem(); ++i)
        if (otro.avisos.Hay_Elem(i)) avisos.Anyade(*otro.avisos.Elem(i));
    delete extensiones;
    extensiones = nullptr;
    if (otro.Num_Extensiones() > 0) {
        // The byte ranges refer to the file known to otro, and fuente_ is not copied, so the trees
        // are loaded on the source side first and then copied whole. This is why otro cannot be
        // const.
        otro.Carga_Extensiones();
        for (int i = 0; i < otro.extensiones->Num_Elem(); ++i) {
            TExtensionGPXcont* e = otro.extensiones->Elem(i);
            // A record that could not be loaded is copied with its name only.
            Extensiones().Inserta(new TExtensionGPXcont(e->elemento, e->nombre.c_str(), -1, -1));
        }
    }
    texto_campo_principal = otro.texto_campo_principal;
}

// ---- look-ups ----------------------------------------------------------------------------------------

TFitxCont* TContenedor::GetFitxCont_Tipo(int tipo, bool filtro) {
    // Looks twice: first for an attachment whose stored kind is the one asked for, then by
    // extension for those that do not carry it. Neither pass opens a file or settles a kind. With
    // filtro set, both passes also apply the test in pasa.
    if (filtro && flag) return nullptr;
    DString sin_preguntar;
    if (filtro) {
        if (TConfig* c = Config())
            c->AlarmWithoutAsk.GetValorStr(sin_preguntar);
        else
            sin_preguntar = "ruc.wav";
    }
    auto pasa = [&](TFitxCont* a) {
        return !filtro || Dstrcmpi(sin_preguntar.c_str(), a->nombre.nom_fitx_ext()) > 0;
    };
    for (int i = 0; i < adjuntos.Num_Elem(); ++i) {
        TFitxCont* a = adjuntos.Hay_Elem(i) ? adjuntos.Elem(i) : nullptr;
        if (a && a->tipo_adjunto == tipo && pasa(a)) return a;
    }
    auto por_extension = [&](std::initializer_list<const char*> ext) -> TFitxCont* {
        for (int i = 0; i < adjuntos.Num_Elem(); ++i) {
            TFitxCont* a = adjuntos.Hay_Elem(i) ? adjuntos.Elem(i) : nullptr;
            if (a && Extension_En(a->nombre, ext) && pasa(a)) return a;
        }
        return nullptr;
    };
    switch (tipo) {
        case kAdjuntoSonido:
            return por_extension({"wav", "ogg", "cwav"});
        case kAdjuntoImagen:
            return por_extension({"jpg", "bmp", "gif", "png"});
        case kAdjuntoPrograma:
            return por_extension({"exe"});
        case kAdjuntoModelo3D:
            return por_extension({"3di", "3ds"});
        case kAdjuntoVideo:
            return por_extension({"avi", "wmv", "mpg", "mpeg", "asf", "vob"});
        case kAdjuntoImagenPequenya:
            for (int i = 0; i < adjuntos.Num_Elem(); ++i) {
                TFitxCont* a = adjuntos.Hay_Elem(i) ? adjuntos.Elem(i) : nullptr;
                // A bitmap stands in for a small picture unless it is already marked as an icon.
                if (a && a->nombre.es_extension("bmp") && a->tipo_adjunto != kAdjuntoIcono && pasa(a))
                    return a;
            }
            return nullptr;
        default:
            return nullptr;
    }
}

TFitxCont* TContenedor::Busca_Extension(const char* lista) {
    std::string actual;
    std::vector<std::string> ext;
    for (const char* p = lista ? lista : "";; ++p) {
        if (*p == ';' || !*p) {
            if (!actual.empty()) ext.push_back(actual);
            actual.clear();
            if (!*p) break;
        } else {
            actual += *p;
        }
    }
    // The order of the list comes before the order of the attachments: for "wav;ogg" and the
    // attachments a.ogg, b.wav the result is b.wav. Put the preferred extension first.
    for (const std::string& e : ext)
        for (int i = 0; i < adjuntos.Num_Elem(); ++i)
            if (adjuntos.Hay_Elem(i) && adjuntos.Elem(i)->nombre.es_extension(e.c_str()))
                return adjuntos.Elem(i);
    return nullptr;
}

DString TContenedor::Fichero_Categoria(int categoria) {
    TFitxCont* a = nullptr;
    switch (categoria) {
        case 1:
            a = Busca_Extension("wav;ogg;cwav");
            break;
        case 2:
            a = Busca_Imagen();
            break;
        case 4:
            a = Busca_Extension("exe");
            break;
        case 5:
            a = Busca_Extension("3di;3ds");
            break;
        // Documents to open: programs are left out, they are never started.
        case 6:
            // An mp3 is found here and not under category 1, although Tipo_Por_Extension classes
            // it as sound.
            a = Busca_Extension("htm;html;doc;psw;pxl;mp3;pdf");
            break;
        case 7:
            a = Busca_Extension("avi;wmv;mpg;mpeg;asf;vob;mp4");
            break;
        case 8:
            // Compares stored kinds without settling them, so a small picture whose kind is still
            // undetermined is not found. Category 2 differs: Busca_Imagen may open files to find
            // out.
            a = Primero_De_Tipo(adjuntos, kAdjuntoImagenPequenya);
            break;
        case 10:
            a = Busca_Extension("txt");
            break;
        default:
            break;
    }
    return a ? DString(a->nombre.nom_total()) : DString("");
}

DString TContenedor::GetFichero_Tipo(int uso) {
    TFitxCont* a = nullptr;
    switch (uso) {
        case 3:
            for (int i = 0; i < adjuntos.Num_Elem() && !a; ++i)
                if (adjuntos.Hay_Elem(i) && Extension_En(adjuntos.Elem(i)->nombre, {"wav", "ogg"}))
                    a = adjuntos.Elem(i);
            break;
        case 4:
            a = Primero_De_Tipo(adjuntos, kAdjuntoImagenPequenya);
            break;
        case 5:
            for (int i = 0; i < adjuntos.Num_Elem() && !a; ++i)
                if (adjuntos.Hay_Elem(i)) a = adjuntos.Elem(i);
            break;
        case 10:
            for (int i = 0; i < adjuntos.Num_Elem() && !a; ++i)
                if (adjuntos.Hay_Elem(i) && Extension_En(adjuntos.Elem(i)->nombre, {"bmp", "png"}))
                    a = adjuntos.Elem(i);
            break;
        default:
            break;
    }
    return a ? DString(a->nombre.nom_total()) : DString("");
}

TFitxCont* TContenedor::Busca_Imagen() {
    // A jpg is accepted by its name, which saves opening files. Otherwise Tipo is asked of one
    // attachment after another until a picture turns up, and each kind found on the way is stored.
    if (TFitxCont* a = Busca_Extension("jpg")) return a;
    for (int i = 0; i < adjuntos.Num_Elem(); ++i)
        if (adjuntos.Hay_Elem(i) && adjuntos.Elem(i)->Tipo() == kAdjuntoImagen) return adjuntos.Elem(i);
    return nullptr;
}

// Icons and small pictures are passed over, so one document with an icon beside it still counts as
// single. Two or more remaining attachments give null, the same as none.
TFitxCont* TContenedor::Adjunto_Unico() {
    TFitxCont* unico = nullptr;
    int n = 0;
    for (int i = 0; i < adjuntos.Num_Elem(); ++i) {
        if (!adjuntos.Hay_Elem(i)) continue;
        const int t = adjuntos.Elem(i)->Tipo();
        if (t != kAdjuntoIcono && t != kAdjuntoImagenPequenya) {
            unico = adjuntos.Elem(i);
            ++n;
        }
    }
    return n == 1 ? unico : nullptr;
}

bool TContenedor::Hay_Otros_Adjuntos(int tipo) {
    for (int i = 0; i < adjuntos.Num_Elem(); ++i) {
        if (!adjuntos.Hay_Elem(i)) continue;
        const int t = adjuntos.Elem(i)->Tipo();
        if (t != kAdjuntoIcono && t != tipo) return true;
    }
    return false;
}

TFitxCont* TContenedor::Busca_Fichero(const char* fichero) {
    for (int i = 0; i < adjuntos.Num_Elem(); ++i)
        if (adjuntos.Hay_Elem(i) &&
            CDString(adjuntos.Elem(i)->nombre.nom_total()) == (fichero ? fichero : ""))
            return adjuntos.Elem(i);
    return nullptr;
}

DString TContenedor::Nombres_Adjuntos() const {
    DString s;
    for (int i = 0; i < adjuntos.Num_Elem(); ++i) {
        if (!adjuntos.Hay_Elem(i)) continue;
        if (!s.IsEmpty()) s << ", ";
        s << adjuntos.Elem(i)->nombre.nom_fitx_ext();
    }
    return s;
}

DString TContenedor::Descripcion_Adjuntos() const {
    for (int i = 0; i < adjuntos.Num_Elem(); ++i)
        if (adjuntos.Hay_Elem(i) && !adjuntos.Elem(i)->descripcion.IsEmpty())
            return adjuntos.Elem(i)->descripcion;
    return DString("");
}

// The first description that is not empty wins over the file names, which are joined with commas.
DString TContenedor::Texto_Adjuntos() const {
    DString d = Descripcion_Adjuntos();
    return d.IsEmpty() ? Nombres_Adjuntos() : d;
}

bool TContenedor::Nota_Garmin_Track(int& numero, DString& texto) {
    for (int i = 0; i < adjuntos.Num_Elem(); ++i) {
        TFitxCont* a = adjuntos.Hay_Elem(i) ? adjuntos.Elem(i) : nullptr;
        if (!a || a->tipo_adjunto != kAdjuntoIcono) continue;
        // The path must contain the word, and the file name without its extension is the number: a
        // path ending in garmintrack/12.bmp gives 12. The strstr used here returns a position,
        // negative when there is no match.
        if (CDString(a->nombre.nom_total()).strstr("garmintrack") < 0) continue;
        numero = a->nombre.nom_fitx_sinext().atoi();
        texto = a->descripcion;
        return true;
    }
    return false;
}

// ---- proximity warnings ------------------------------------------------------------------------

bool TContenedor::Procesa_Avisos(float& r, int& codigo, float v) {
    // Works on the front of avisos alone, so the list must run from the largest distancia to the
    // smallest. Warnings are consumed as they are handled and do not come up twice. Note that
    // codigo may be changed even when the result is false.
    if (avisos.Num_Elem() == 0) return false;
    if (v < 0) {
        bool quitado = false;
        // With a negative v there is no lead: every warning at the front whose distancia is above
        // r is dropped. The code of the last one dropped is returned, and r is left alone.
        while (avisos.Num_Elem() > 0 && avisos.Elem(0)->distancia > r) {
            codigo = avisos.Elem(0)->codigo & 0xFF;
            avisos.Elimina(0);
            quitado = true;
        }
        return quitado;
    }
    // Half of v, but at least 5, is the tolerance around a warning, so it does not shrink to
    // nothing when v is close to zero.
    const float adelanto = std::max(v * 0.5f, 5.0f);
    float anticipacion = v;
    // While several warnings wait, the lead is v times the configured seconds (4 without a
    // configuration); a single one uses v itself. With r 100 and v 10, several warnings are
    // measured from 60 and a single one from 90.
    if (avisos.Num_Elem() > 1) {
        const float segundos = Config() ? static_cast<float>(Config()->Avanzar_Avisos_Maniobras) : 4.0f;
        anticipacion = v * segundos;
    }
    float r2 = r - anticipacion;
    bool quitado = false;
    float ultima = 0;
    while (avisos.Num_Elem() > 0 && avisos.Elem(0)->distancia + adelanto > r2) {
        ultima = avisos.Elem(0)->distancia;
        codigo = avisos.Elem(0)->codigo & 0xFF;
        avisos.Elimina(0);
        quitado = true;
        // Just one warning is left, so the shorter lead applies from here on, both to the next
        // turn of the loop and to the test after it.
        if (avisos.Num_Elem() == 1) r2 = r - v;
    }
    // A warning that lies too far behind is removed without being announced. With r 100, v 10 and
    // one warning, r2 is 90 and the tolerance 5: at 88 it is reported, since 83 is within 90, and
    // r becomes 88; at 100 it is dropped silently, since 95 is beyond 90.
    if (quitado && ultima - adelanto <= r2) {
        r = ultima;
        return true;
    }
    return false;
}

// ---- text lines --------------------------------------------------------------------------------

bool TContenedor::Lee_Linea_Adjunto(const char* linea) {
    // Expects name, flag, kind, attribute, description, where everything after the name may be
    // absent. A flag above zero says that the other fields count; with "foto.jpg,0" the kind stays
    // undetermined and Tipo settles it later.
    const std::vector<std::string> w = Separa_Comas(linea ? linea : "", 20);
    DString fichero(w[0].c_str());
    fichero.Saca_Espacios_AntesDespues();
    // A line without a file name attaches nothing.
    if (fichero.IsEmpty()) return true;
    TFitxCont* a = Anyade_Fichero(fichero.c_str(), nullptr, kAdjuntoIndeterminado);
    a->Localiza();
    if (w.size() > 1 && Es_Numero(w[1]) && std::atoi(w[1].c_str()) > 0) {
        if (w.size() > 2) a->tipo_adjunto = CDString(w[2].c_str()).atoi();
        if (w.size() > 3) a->atributo = CDString(w[3].c_str()).atoi();
        if (w.size() > 4) {
            a->descripcion = w[4].c_str();
            a->descripcion.DescodificaComasRet();
        }
    }
    return true;
}

// Returns false when the line is not an attachment line, and the container is then unchanged. The
// long prefixes are 12 characters and the short ones 2; both kinds that Escribe_Lineas_L writes
// are among them.
bool TContenedor::Lee_Linea_L(const char* linea) {
    const CDString l(linea);
    const char* resto = nullptr;
    if (l.strncmp("LQUORVGPSTRA", 12) == 0 || l.strncmp("LXQV     TRA", 12) == 0 ||
        l.strncmp("LXQV     TTA", 12) == 0)
        resto = linea + 12;
    else if (l.strncmp("A ", 2) == 0 || l.strncmp("a ", 2) == 0)
        resto = linea + 2;
    if (!resto) return false;
    DString t(resto);
    t.Elimina_Caracter_Todos('\r');
    t.Elimina_Caracter_Todos('\n');
    return Lee_Linea_Adjunto(t.c_str());
}

bool TContenedor::Lee_Linea_Texto(const char* linea) {
    if (!linea || linea[0] != 'a') return false;
    // Skips the letter and the separator after it. A line with just the letter must not be read
    // past its end, so it passes an empty text, which attaches nothing and still counts as
    // handled.
    return Lee_Linea_Adjunto(linea[1] ? linea + 2 : linea + 1);
}

void TContenedor::Escribe_Lineas_TRK(DString& out, bool segmento, const TStringNomFitx& referencia) const {
    for (int i = 0; i < adjuntos.Num_Elem(); ++i) {
        if (!adjuntos.Hay_Elem(i)) continue;
        out << (segmento ? "A " : "a ");
        adjuntos.Elem(i)->Texto(out, referencia);
        out << "\r\n";
    }
}

void TContenedor::Escribe_Lineas_L(DString& out, bool segmento, const TStringNomFitx& referencia) const {
    bool primera = true;
    for (int i = 0; i < adjuntos.Num_Elem(); ++i) {
        if (!adjuntos.Hay_Elem(i)) continue;
        // The line break goes between lines and not after the last one, so the caller ends the
        // block. Escribe_Lineas_TRK, in contrast, closes every line itself.
        if (!primera) out << "\r\n";
        primera = false;
        out << (segmento ? "LXQV     TTA" : "LXQV     TRA");
        adjuntos.Elem(i)->Texto(out, referencia);
    }
}

void TContenedor::Escribe_Texto(TFicheroKVX& f) {
    const TStringNomFitx referencia = f.NomOriginal();
    for (int i = 0; i < adjuntos.Num_Elem(); ++i) {
        if (!adjuntos.Hay_Elem(i)) continue;
        // The whole attachment text: the readers take the kind and the description back.
        DString l("a ");
        adjuntos.Elem(i)->Texto(l, referencia);
        l << "\r\n";
        f.GuardaBytes(l.c_str(), l.strlen());
    }
    if (Num_Extensiones() == 0) return;
    // Delayed records have no tree yet and would be left out below, so they are loaded first.
    // Those that could not be read are still skipped by the test on elemento.
    Carga_Extensiones();
    for (int i = 0; i < extensiones->Num_Elem(); ++i) {
        TExtensionGPXcont* e = extensiones->Elem(i);
        if (!e->elemento) continue;
        DString xml;
        TParserXML p;
        // The element is placed inside a larger text, between the lines "e" and "ee", so it must
        // not bring an XML header of its own.
        p.Set_Cabecera(false);
        p.Guarda_Str(*e->elemento, xml);
        DString l("e\r\n");
        l << xml;
        // The closing "ee" has to start a line of its own, so a line end is added when the parser
        // did not leave one.
        if (xml.Ultimo_Caracter() != '\n') l << "\r\n";
        l << "ee\r\n";
        f.GuardaBytes(l.c_str(), l.strlen());
    }
}

bool TContenedor::Lee_Campos_Ozi(const VectorI<DString>& campos) {
    auto campo = [&](int i) -> DString {
        if (!campos.Hay_Elem(i)) return DString("");
        DString t(*campos.Elem(i));
        t.Saca_Espacios_AntesDespues();
        return t;
    };
    // Columns that are missing or hold just spaces give an empty text and attach nothing. The
    // result says whether the container has attachments at all, including those it had before the
    // call.
    const DString c23 = campo(23), c22 = campo(22), c21 = campo(21);
    if (!c23.IsEmpty()) Anyade_Fichero(c23.c_str(), nullptr, 0)->Localiza();
    if (!c22.IsEmpty()) Anyade_Fichero(c22.c_str(), nullptr, 0);
    if (!c21.IsEmpty()) Anyade_Fichero(c21.c_str(), nullptr, 0)->atributo = 5;
    return adjuntos.Num_Elem() > 0;
}

// ---- the element stream ------------------------------------------------------------------------

bool TContenedor::LeeStream(TFicheroStreamElementoGPS& s) {
    TFicheroKVX& f = *s.fichero;
    // In the text form the rest of the file is one block of attachment lines. The size limit comes
    // before the buffer is allocated and also keeps the length within an int.
    if (s.tipo != kStreamBinario) {
        const int64_t n = Quedan(f);
        if (n <= 0) return true;
        if (n > kMaxBytesExtension) {
            s.error = kErrorCorrupto;
            return false;
        }
        std::string b(static_cast<size_t>(n), '\0');
        if (!f.LeeBytes(b.data(), static_cast<int>(n))) {
            s.error = kErrorCorrupto;
            return false;
        }
        size_t ini = 0;
        while (ini < b.size()) {
            size_t fin = b.find("\r\n", ini);
            if (fin == std::string::npos) fin = b.size();
            const std::string linea = b.substr(ini, fin - ini);
            // Drops the two-character prefix of the line; a line with nothing after it is passed
            // over.
            if (linea.size() > 2) Lee_Linea_Adjunto(linea.c_str() + 2);
            ini = fin + 2;
        }
        return true;
    }

    const int32_t cp_antes = f.Codepage_Fitx;
    // The destructor puts the code page back on every way out, the early error returns included,
    // so the caller goes on reading the file with its own setting.
    struct Restaura {
        TFicheroKVX& f;
        int32_t cp;
        ~Restaura() { f.Codepage_Fitx = cp; }
    } restaura{f, cp_antes};
    // 65001 is the UTF-8 code page. The choice must be made before the first string is read, and
    // GravaStream makes its own by the same version limit.
    f.Codepage_Fitx = s.version >= 5 ? 65001 : 1;

    int32_t n = 0;
    f >> n;
    // The count is checked against the bytes left before anything is reserved.
    if (f.Error_Lectura() || static_cast<uint32_t>(n) > kMaxAdjuntosStream ||
        static_cast<int64_t>(n) * kMinBytesAdjunto > Quedan(f)) {
        s.error = kErrorCorrupto;
        return false;
    }
    for (int32_t i = 0; i < n; ++i) {
        DString descripcion, fichero;
        char tipo = 0, atributo = 0;
        if (!Lee_String(f, descripcion) || !Lee_String(f, fichero)) {
            s.error = kErrorCorrupto;
            return false;
        }
        f >> tipo >> atributo;
        if (f.Error_Lectura()) {
            s.error = kErrorCorrupto;
            return false;
        }
        // Whether plain char is signed depends on the platform; the cast makes a stored -1 come
        // back as -1 everywhere. Attachments added before a later read fails stay in the
        // container.
        TFitxCont* a = Anyade_Fichero(fichero.c_str(), descripcion.c_str(), static_cast<signed char>(tipo));
        a->atributo = static_cast<signed char>(atributo);
        // Undoes the shortening done by GravaStream, and comes before Anota_Fichero so that the
        // name noted is the resolved one.
        if (!s.nombre_fichero.IsEmpty()) a->nombre.Set_Path_del_Fitx(s.nombre_fichero);
        s.Anota_Fichero(a->nombre.nom_total());
    }
    if (s.version >= 8) {
        unsigned char m = 0;
        f >> m;
        if (f.Error_Lectura()) {
            s.error = kErrorCorrupto;
            return false;
        }
        for (int i = 0; i < m; ++i) {
            int32_t l = 0;
            f >> l;
            // The length is held against the bytes left before the buffer is created, so a damaged
            // value cannot ask for more memory than the file could fill.
            if (f.Error_Lectura() || l < 0 || l > Quedan(f)) {
                s.error = kErrorCorrupto;
                return false;
            }
            std::string b(static_cast<size_t>(l), '\0');
            if (l > 0 && !f.LeeBytes(b.data(), l)) {
                s.error = kErrorCorrupto;
                return false;
            }
            TItemXML raiz;
            TParserXML p;
            DString error;
            if (!p.Lee_Str(DString(b.c_str()), raiz, &error)) {
                s.error = "Error reading gpx extension:";
                s.error << error;
                return false;
            }
            raiz.HTML_A_Texto();
            // The start of -1 makes the record own a copy of the tree, because raiz goes away at
            // the end of this turn of the loop.
            Extensiones().Inserta(new TExtensionGPXcont(&raiz, raiz.nombre.c_str(), -1, -1));
        }
    }
    return true;
}

bool TContenedor::GravaStream(TFicheroStreamElementoGPS& s) {
    if (s.tipo != kStreamBinario || !s.fichero) return false;
    TFicheroKVX& f = *s.fichero;
    // Texts go in the code page of the record's version.
    const int global = GetCodepageGlobal();
    const int destino = s.version >= 5 ? 65001 : 1252;
    auto texto = [global, destino](const char* t) {
        DString r(t ? t : "");
        // Converts when the program's code page is not that of the stream; empty texts have
        // nothing to convert.
        if (global != destino && !r.IsEmpty()) r.SetCodepage(global, destino);
        return r;
    };
    // The count goes first in the stream and the loop below skips empty slots, so the slots in use
    // are counted instead of taking Num_Elem. Otherwise the reader would expect more attachments
    // than were written.
    int32_t n = 0;
    for (int i = 0; i < adjuntos.Num_Elem(); ++i)
        if (adjuntos.Hay_Elem(i)) ++n;
    if (static_cast<uint32_t>(n) > kMaxAdjuntosStream) {
        s.error = "Too many attachments";
        return false;
    }
    f << n;
    for (int i = 0; i < adjuntos.Num_Elem(); ++i) {
        if (!adjuntos.Hay_Elem(i)) continue;
        TFitxCont& a = *adjuntos.Elem(i);
        TStringNomFitx nombre_adjunto = a.nombre;
        if (!s.nombre_fichero.IsEmpty()) nombre_adjunto.Quita_Path_ifposible(s.nombre_fichero);
        // LeeStream reads in this same order: description, name, kind, attribute. The last two
        // take one byte each, so values outside -128 to 127 would not come back the same.
        f << texto(a.descripcion.c_str()) << texto(nombre_adjunto.nom_total())
          << static_cast<char>(a.tipo_adjunto) << static_cast<char>(a.atributo);
        s.Anota_Fichero(a.nombre.nom_total());
    }
    if (s.version >= 8) {
        Carga_Extensiones();
        // The texts are gathered before anything is written because records without a tree are
        // skipped and the count must match what follows. The count is one byte, hence the limit of
        // 255.
        std::vector<DString> textos;
        for (int i = 0; i < Num_Extensiones() && textos.size() < 255; ++i) {
            TExtensionGPXcont* x = Extension(i);
            if (!x || !x->elemento) continue;
            DString t;
            TParserXML().Guarda_Str(*x->elemento, t);
            textos.push_back(t);
        }
        f << static_cast<unsigned char>(textos.size());
        for (const DString& t : textos) {
            f << static_cast<int32_t>(t.strlen());
            f.GuardaBytes(t.c_str(), t.strlen());
        }
    }
    return !f.Error_Escritura();
}

// ---- GPX extensions ----------------------------------------------------------------------------

bool TContenedor::Lee_Extension_GPX(TFicheroKVX& f, DString& error, DString& texto_icono) {
    // The position is taken before and after parsing, which gives the byte range that a later
    // delayed load reads again.
    const int64_t inicio = f.PosActual64();
    TItemXML raiz;
    TParserXML p;
    DString e;
    if (!p.Lee(f, raiz, &e)) {
        error = "Error reading gpx extension:";
        error << e;
        return false;
    }
    const int64_t fin = f.PosActual64();
    // A file that will not stay has nothing to go back to, so the record keeps its own copy of the
    // tree.
    if (!f.IsFilePersistent()) {
        Extensiones().Inserta(new TExtensionGPXcont(&raiz, raiz.nombre.c_str(), -1, -1));
        return true;
    }
    Extensiones().Inserta(new TExtensionGPXcont(nullptr, raiz.nombre.c_str(), inicio, fin));
    // The file as it is now: a later delayed load reads it only while it is unchanged.
    const TStringNomFitx fuente = f.NomOriginal();
    // The size and date are taken once per source name, not for every element read. The container
    // has a single fuente_, so all its delayed ranges have to come from the same file.
    if (fuente_.IsEmpty() || !(fuente_ == fuente)) {
        fuente_ = fuente;
        plat::TAtributos at;
        if (plat::Atributos(fuente.nom_total(), at)) {
            fuente_tamano_ = static_cast<int64_t>(at.tamano);
            fuente_fecha_ = at.modificado;
        } else {
            // A size of -1 marks a source whose attributes could not be read; Fuente_Sin_Cambios
            // then refuses it and the ranges are not used.
            fuente_tamano_ = -1;
            fuente_fecha_ = 0;
        }
    }
    auto evalua = [&](int campo, DString& out) {
        if (campo < 0) return;
        const std::vector<std::string> w = Ruta_Campo(campo);
        if (!w.empty()) Valor_En(raiz, w, out);
    };
    // The tree is still in memory here and is dropped on return, so the main text and the icon
    // text are taken now; asking for them later would need a delayed load. A negative field means
    // that none is configured.
    evalua(CamposXML().Campo_Principal(TOG_Baliza, raiz.nombre.c_str()), texto_campo_principal);
    evalua(CamposXML().Campo_Icono(TOG_Baliza, raiz.nombre.c_str()), texto_icono);
    return true;
}

TStringNomFitx TContenedor::Fichero_Extensiones() {
    // The byte ranges belong to the file they were taken in, whatever the data element is called
    // now (waypoints split out of a file that held several kinds carry a name of their own).
    if (!fuente_.IsEmpty()) return fuente_;
    TElementoGPS* p = GetPersistentElem();
    if (p && !p->nombre.IsEmpty()) return p->nombre;
    return fuente_;
}

// Both size and modification date must equal those noted when the ranges were taken. A file that
// is gone counts as changed.
bool TContenedor::Fuente_Sin_Cambios(const TStringNomFitx& f) const {
    plat::TAtributos at;
    if (!plat::Atributos(f.nom_total(), at)) return false;
    return fuente_tamano_ >= 0 && static_cast<int64_t>(at.tamano) == fuente_tamano_ &&
           at.modificado == fuente_fecha_;
}

void TContenedor::Carga_Extensiones() {
    if (!extensiones) return;
    bool faltan = false;
    for (int i = 0; i < extensiones->Num_Elem() && !faltan; ++i) faltan = !extensiones->Elem(i)->elemento;
    // With every tree in place the disk is not touched, so callers may call this before each use.
    // Records that failed are tried again on the next call, and the warning is given again.
    if (!faltan) return;
    auto avisa = [](const char* texto) {
        DString t("Error in reading gpx extension in delay ");
        t << texto;
        Avisa_Error_Elementos(kAvisoExtensionDiferida, t.c_str(), 0);
    };
    const TStringNomFitx nombre_fuente = Fichero_Extensiones();
    if (!Fuente_Sin_Cambios(nombre_fuente)) {
        // Another file now stands under the name: its bytes would be misread as this element's.
        avisa("file changed");
        return;
    }
    TFicheroKVX f;
    DString error;
    if (!f.Abre(nombre_fuente.nom_total(), ABRE_LECTURA | ABRE_BINARIO, &error)) {
        avisa("file not open");
        return;
    }
    const int64_t tamano = f.FileSize64();
    for (int i = 0; i < extensiones->Num_Elem(); ++i) {
        TExtensionGPXcont* e = extensiones->Elem(i);
        if (e->elemento || e->inicio <= 0) continue;
        const int64_t n = e->fin - e->inicio;
        // The range is checked against the real size of the file and the limit before the buffer
        // is allocated; the limit also keeps n within an int for LeeBytes.
        if (n <= 0 || e->fin > tamano || n > kMaxBytesExtension) {
            avisa("bad offsets");
            break;
        }
        std::string b(static_cast<size_t>(n), '\0');
        if (!f.Posicionate64(e->inicio) || !f.LeeBytes(b.data(), static_cast<int>(n))) {
            avisa("read error");
            break;
        }
        auto* raiz = new TItemXML();
        TParserXML p;
        DString err;
        // The root name must equal the one stored with the record: bytes that parse well but
        // belong to another element are refused. An empty err therefore means that the names
        // differ.
        if (!p.Lee_Str(DString(b.c_str()), *raiz, &err) || !(raiz->nombre == e->nombre)) {
            delete raiz;
            avisa(err.IsEmpty() ? "not the stored element" : err.c_str());
            // One failure ends the loop, so later records stay without a tree, while those already
            // loaded keep theirs. Leaving by break and not by return lets the file be closed
            // below.
            break;
        }
        // Ownership passes to the record, whose destructor deletes the tree; on the failure path
        // above it is deleted on the spot.
        e->elemento = raiz;
    }
    f.Cierra();
}

bool TContenedor::Valor_Extension(TEnumCampo campo, TValCampo& valor, const char*,
                                  TExtensionGPXcont* elemento) {
    if (Num_Extensiones() == 0) return false;
    const std::vector<std::string> w = Ruta_Campo(campo);
    if (w.empty()) return false;
    DString out;
    // A given record is the only one consulted and is not loaded from here, so without a tree the
    // answer is false. Without a given record all are loaded, and the first one that contains the
    // path supplies the value. On false, valor is not touched.
    if (elemento) {
        if (!elemento->elemento || !Valor_En(*elemento->elemento, w, out)) return false;
        valor.SetString(out.c_str());
        return true;
    }
    Carga_Extensiones();
    for (int i = 0; i < extensiones->Num_Elem(); ++i) {
        TExtensionGPXcont* e = extensiones->Elem(i);
        if (e->elemento && Valor_En(*e->elemento, w, out)) {
            valor.SetString(out.c_str());
            return true;
        }
    }
    return false;
}

// Compares the stored name, which delayed records have too, so nothing is loaded. A null name is
// looked up as an empty one.
TExtensionGPXcont* TContenedor::Busca_Extension_Nombre(const char* nombre) {
    for (int i = 0; i < Num_Extensiones(); ++i)
        if (extensiones->Elem(i)->nombre == (nombre ? nombre : "")) return extensiones->Elem(i);
    return nullptr;
}

// Returns a reference to a member that each call rebuilds, so a caller that needs the text beyond
// the next call must copy it. Two records a and b give "a;b;".
const DString& TContenedor::Texto_Extensiones() {
    texto_extensiones_ = "";
    for (int i = 0; i < Num_Extensiones(); ++i) texto_extensiones_ << extensiones->Elem(i)->nombre << ";";
    return texto_extensiones_;
}

// ---- element operations ----------------------------------------------------------------------------

bool TContenedor::Retorna_Val_Campo_Global2(TEnumCampo, TValCampo&, TParamsRetValCampo&) {
    return false;
}

TDibIGyMask* TContenedor::GetIcon(int& indice, TStringNomFitx& fichero) {
    // An attachment already marked as an icon takes precedence over the element's own icon; kinds
    // that are still undetermined are not settled here.
    if (TFitxCont* a = Primero_De_Tipo(adjuntos, kAdjuntoIcono)) return a->GetIcon(indice, fichero);
    return TElementoGPS::GetIcon(indice, fichero);
}

unsigned int TContenedor::MemoriaUsada() {
    unsigned int m = 92;
    for (int i = 0; i < adjuntos.Num_Elem(); ++i)
        if (adjuntos.Hay_Elem(i)) m += adjuntos.Elem(i)->MemoriaUsada();
    m += static_cast<unsigned>(texto_campo_principal.memsize());
    m += 8u * static_cast<unsigned>(avisos.Num_Elem());
    for (int i = 0; i < Num_Extensiones(); ++i) {
        TExtensionGPXcont* e = extensiones->Elem(i);
        // Counts the trees that are in memory and does not load the delayed ones, so the figure
        // grows after Carga_Extensiones.
        m += 24u + (e->elemento ? static_cast<unsigned>(e->elemento->MemoriaUsada()) : 0u) +
             static_cast<unsigned>(e->nombre.memsize());
    }
    return m;
}
