#include "elements/ficheros/visitas_geocache.h"

#include <cstring>

#include "base/dates/temps.h"
#include "base/files/fichero_kvx.h"
#include "base/files/nom_fitx.h"
#include "base/services/servicios.h"
#include "base/strings/dustring.h"
#include "base/strings/palabras.h"
#include "base/strings/unicode.h"
#include "elements/campos/val_campo.h"
#include "elements/ficheros/registro_formatos.h"
#include "platform/files.h"

namespace {

TVisitasGeocache* g_visitas = nullptr;

// A notes file beyond this is not read: nobody logs that many visits by hand.
constexpr int64_t kMaxFichero = 64 * 1024 * 1024;

// The first line of the state names among the waypoint texts.
constexpr int kLineaEstados = 738;

void Sin_Saltos(DString& t) {
    t.Sustituye('\r', ' ');
    t.Sustituye('\n', ' ');
}

// The text as UTF-16 little-endian bytes.
std::string A_UTF16LE(const DString& t) {
    DUString u(t.c_str());
    std::string b;
    b.reserve(static_cast<size_t>(u.strlen()) * 2);
    for (int i = 0; i < u.strlen(); ++i) {
        const char16_t c = u.c_str()[i];
        b.push_back(static_cast<char>(c & 0xFF));
        b.push_back(static_cast<char>(c >> 8));
    }
    return b;
}

void Anyade_Linea(std::u16string& u, std::vector<std::string>& lineas) {
    if (u.empty()) return;
    DString t;
    Convierte_UTF16_a_Codepage(u.c_str(), GetCodepageGlobal(), t);
    lineas.emplace_back(t.c_str());
    u.clear();
}

}  // namespace

const char* const TVisitasGeocache::kEstados[kNumEstados] = {"Found it", "Didn't find it", "Unattempted",
                                                             "Needs maintenance"};

TVisitasGeocache* VisitasGeocache() {
    return g_visitas;
}

void Crea_Visitas_Geocache() {
    if (!g_visitas) g_visitas = new TVisitasGeocache;
}

void Libera_Visitas_Geocache() {
    delete g_visitas;
    g_visitas = nullptr;
}

DString TVisitasGeocache::Nombre_Fichero() {
    TStringNomFitx n;
    n.Set_Path_y_Fitx(Carpetas_Datos(false).c_str(), "geocache_visits.txt");
    return n.d_str();
}

DString TVisitasGeocache::Nombre_Estado(int estado) {
    if (estado < 0 || estado >= kNumEstados) estado = kEstadoDefecto;
    // idioma-lineas: Balizas 738-741
    return Texto_Idioma("Balizas", kLineaEstados + estado);
}

bool TVisitasGeocache::Lineas_Fichero(const std::vector<std::string>*& lineas) {
    const DString nombre = Nombre_Fichero();
    plat::TAtributos a;
    if (!plat::Atributos(nombre.c_str(), a) || a.carpeta) {
        lineas_validas_ = false;
        return false;
    }
    if (lineas_validas_ && nombre_lineas_ == nombre.c_str() && tamano_lineas_ == a.tamano &&
        fecha_lineas_ == a.modificado) {
        lineas = &lineas_;
        return true;
    }
    lineas_validas_ = false;
    lineas_.clear();
    TFicheroKVX f;
    if (!f.Abre(nombre.c_str(), ABRE_LECTURA | ABRE_BINARIO)) return false;
    const int64_t n = f.FileSize64();
    if (n < 0 || n > kMaxFichero) return false;
    std::string b(static_cast<size_t>(n), '\0');
    if (n > 0 && !f.LeeBytes(b.data(), static_cast<int>(n))) return false;
    f.Cierra();

    size_t i = 0;
    if (b.size() >= 2 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xFE)
        i = 2;
    std::u16string u;
    for (; i + 1 < b.size(); i += 2) {
        const char16_t c = static_cast<char16_t>(static_cast<unsigned char>(b[i]) |
                                                 (static_cast<unsigned char>(b[i + 1]) << 8));
        if (c == u'\r' || c == u'\n')
            Anyade_Linea(u, lineas_);
        else if (c != 0)
            u.push_back(c);
    }
    Anyade_Linea(u, lineas_);
    nombre_lineas_ = nombre.c_str();
    tamano_lineas_ = a.tamano;
    fecha_lineas_ = a.modificado;
    lineas_validas_ = true;
    lineas = &lineas_;
    return true;
}

bool TVisitasGeocache::Carga(const char* codigo) {
    if (!codigo) codigo = "";
    if (codigo_ == codigo) return true;
    codigo_ = codigo;
    tiempo_ = estado_ = comentario_ = "";
    const std::vector<std::string>* lineas = nullptr;
    if (!Lineas_Fichero(lineas)) return false;
    const size_t n = std::strlen(codigo);
    for (const std::string& l : *lineas) {
        DString t(l.c_str());
        t.Saca_EspaciosTabs_AntesDespues();
        if (t.strncmp(codigo, static_cast<int>(n)) != 0 || t[static_cast<int>(n)] != ',') continue;
        TPalabrasStr p(t, ",", 4, false);
        if (p.Numero() != 4) continue;
        tiempo_ = p[1];
        estado_ = p[2];
        comentario_ = p[3];
        comentario_.Saca_Comillas();
    }
    return true;
}

void TVisitasGeocache::Graba() {
    if (codigo_.IsEmpty() || tiempo_.IsEmpty()) return;
    const DString nombre = Nombre_Fichero();
    TFicheroKVX f;
    if (!f.Abre(nombre.c_str(), ABRE_LECTURA | ABRE_ACTUALIZA | ABRE_BINARIO | ABRE_SISTEMA)) {
        // Only a missing file is created: an existing one that cannot be opened is left alone.
        if (plat::Existe(nombre.c_str()) ||
            !f.Abre(nombre.c_str(), ABRE_ESCRITURA | ABRE_BINARIO | ABRE_SISTEMA))
            return;
    }
    DString codigo(codigo_), estado(estado_.IsEmpty() ? DString(kEstados[kEstadoDefecto]) : estado_),
        comentario(comentario_), tiempo(tiempo_);
    Sin_Saltos(codigo);
    Sin_Saltos(estado);
    Sin_Saltos(tiempo);
    Sin_Saltos(comentario);
    comentario.Sustituye('"', '\'');
    DString linea(codigo);
    linea << "," << tiempo << "," << estado << ",\"" << comentario << "\"\r\n";
    const std::string bytes = A_UTF16LE(linea);

    const int64_t tamano = f.FileSize64();
    int64_t pos = tamano;
    bool reemplaza = false;
    if (ultimo_codigo_ == codigo_ && ultimo_offset_ >= 0 && ultimo_offset_ < tamano && tamano == ultimo_fin_) {
        // Our last line is rewritten only while it is still there and still the last one: the file
        // may have been changed, and cutting after our line would drop what was added behind it.
        DString cabeza(codigo);
        cabeza << ",";
        const std::string esperado = A_UTF16LE(cabeza);
        std::string leido(esperado.size(), '\0');
        if (ultimo_offset_ + static_cast<int64_t>(esperado.size()) <= tamano &&
            f.LeeBytesPos(ultimo_offset_, leido.data(), static_cast<int>(leido.size())) &&
            leido == esperado) {
            pos = ultimo_offset_;
            reemplaza = true;
        }
    }
    if (!reemplaza && tamano >= 2) {
        // A last line without its end would swallow the new record.
        char fin[2] = {0, 0};
        if (f.LeeBytesPos(tamano - 2, fin, 2) && !(fin[0] == '\n' && fin[1] == 0)) {
            f.Posicionate64(tamano);
            f.GuardaBytes("\r\0\n\0", 4);
            pos = tamano + 4;
        }
    }
    f.Posicionate64(pos);
    if (!f.GuardaBytes(bytes.data(), static_cast<int>(bytes.size()))) {
        f.Cierra();
        return;
    }
    if (reemplaza) f.SetEndOfFile();
    f.Cierra();
    ultimo_codigo_ = codigo_;
    ultimo_offset_ = pos;
    ultimo_fin_ = pos + static_cast<int64_t>(bytes.size());
    lineas_validas_ = false;
}

bool TVisitasGeocache::Get_Campo(const char* codigo, TEnumCampo campo, TValCampo& valor) {
    Carga(codigo);
    switch (campo) {
        case kCampoEstadoVisita: {
            int estado = kEstadoDefecto;
            for (int i = 0; i < kNumEstados; ++i)
                if (estado_ == kEstados[i]) estado = i;
            valor.SetInteger(estado);
            valor.texto = Nombre_Estado(estado);
            return true;
        }
        case kCampoTiempoVisita:
            valor.SetString(tiempo_.c_str());
            return true;
        case kCampoComentarioVisita:
            valor.SetString(comentario_.c_str());
            return true;
        default:
            return false;
    }
}

void TVisitasGeocache::Set_Campo(const char* codigo, TEnumCampo campo, const TValCampo& valor) {
    Carga(codigo);
    if (campo == kCampoEstadoVisita) {
        // A state chosen from the list carries its shown name: the file keeps the fixed one.
        estado_ = valor.texto;
        int elegido = -1;
        for (int i = 0; i < kNumEstados; ++i)
            if (valor.texto == Nombre_Estado(i).c_str()) elegido = i;
        if (valor.texto.IsEmpty() && valor.tipo != kValTexto) elegido = valor.AsInteger();
        if (elegido >= 0 && elegido < kNumEstados) estado_ = kEstados[elegido];
    } else if (campo == kCampoComentarioVisita) {
        comentario_ = valor.texto;
    }
    TTempsUTC ahora;
    ahora.Set_Ahora();
    Fecha_Hora_XML(ahora, tiempo_);
    Graba();
}

void TVisitasGeocache::Lista_Estados(VectorP<TValCampo>& lista) {
    for (int i = 0; i < kNumEstados; ++i) {
        auto* v = new TValCampo;
        v->SetInteger(i);
        v->texto = Nombre_Estado(i);
        lista.Inserta(v);
    }
}

bool TVisitasGeocache::Encontrado(const char* codigo) {
    TValCampo v;
    Get_Campo(codigo, kCampoEstadoVisita, v);
    return v.AsInteger() == 0;
}
