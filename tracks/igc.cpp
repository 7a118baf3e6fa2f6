// IGC flight logs: the A, H, I, B, C and G records of the flight-recorder format, the system's own L
// records (display attributes, segments, attachments), the security record and the two file-naming
// styles.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/crypto/crypt_kvx.h"
#include "base/files/fichero_kvx.h"
#include "base/files/fichero_kvx_datos.h"
#include "base/files/fitx_utils.h"
#include "base/monitors/monitor_proc.h"
#include "base/services/servicios.h"
#include "elements/campos/val_campo.h"
#include "elements/contenedor/contenedor.h"
#include "geodesy/coord_texto.h"
#include "tracks/firma_igc.h"

namespace {

// Null until Set_Tarea_IGC is called. Reader and writer each load it once and work with that
// value.
std::atomic<ITareaIGC*> tarea_igc{nullptr};
// Set by the first failed key lookup, so that the warning is logged once and not at every save.
std::atomic<bool> clave_avisada{false};

constexpr const char* kVersionPrograma = "7.1.8.r";

const char kHex[] = "0123456789ABCDEF";

// High half of each byte first, in upper case: 0x3A becomes "3A". Verifica compares this text
// exactly, so the case matters.
void Hex(const unsigned char* d, int n, DString& out) {
    for (int i = 0; i < n; ++i) {
        out << kHex[d[i] >> 4];
        out << kHex[d[i] & 15];
    }
}

// A line shorter than the prefix fails too, because the comparison stops at its terminating zero.
bool Empieza(const DString& l, const char* prefijo) {
    return std::strncmp(l.c_str(), prefijo, std::strlen(prefijo)) == 0;
}

// The text after the first ':' of a line, empty when it has none.
DString Tras_Dos_Puntos(const DString& l) {
    const char* c = std::strchr(l.c_str(), ':');
    return DString(c ? c + 1 : "");
}

// Day, month and two-digit year: 5 March 2024 gives "HFDTE050324". The remainders hold each part
// to its two columns.
void Fecha_HFDTE(double t, DString& out) {
    TTemps u;
    u.Set_Segundos1970(std::floor(t));
    char b[32];
    std::snprintf(b, sizeof b, "HFDTE%02d%02d%02d\r\n", u.dia % 100, u.mes % 100, u.anyo % 100);
    out << b;
}

// The writer: every byte goes to the file and through the connected security record.
bool Escribe(TFicheroKVX& f, TFirmaIGC* firma, const DString& s) {
    // Nothing to write counts as success and leaves both the file and the digest alone.
    if (s.IsEmpty()) return true;
    // Digest and file must receive the same bytes in the same order, or the finished log will not
    // verify.
    if (firma) firma->Actualiza(s.c_str(), s.strlen());
    return f.GuardaBytes(s.c_str(), s.strlen());
}

}  // namespace

void Set_Tarea_IGC(ITareaIGC* t) {
    tarea_igc.store(t);
}

// ---- the security record ------------------------------------------------------------------------

TFirmaIGC::TFirmaIGC() : contexto_(new TContextoMD5) {
    MD5_Inicia(*contexto_);
}

TFirmaIGC::~TFirmaIGC() {
    delete contexto_;
}

void TFirmaIGC::Reinicia() {
    MD5_Inicia(*contexto_);
}

// Null or empty input is ignored and the result is true in each case. How the bytes are split
// between calls does not change the digest; their order does.
bool TFirmaIGC::Actualiza(const char* datos, int longitud) {
    if (datos && longitud > 0) MD5_Anyade(*contexto_, datos, static_cast<unsigned>(longitud));
    return true;
}

bool TFirmaIGC::Clave(DString& clave) {
    clave = "";
    const DString guardada = Config_LeeString("Tracks", "IGC_Authenticity_Key", "");
    const DString llave = Config_LeeString("General", "Clave_Cifrado", "");
    bool ok = false;
    if (!guardada.IsEmpty() && !llave.IsEmpty()) {
        TCryptKVX c("TwoFish");
        c.Carga_Llave(llave.c_str());
        ok = c.Desencripta_Comprobado(guardada, clave);
    }
    // The length is checked before the loop, which can then index 18 characters.
    ok = ok && clave.strlen() == 18;
    for (int i = 0; ok && i < 18; ++i) ok = clave.c_str()[i] >= '0' && clave.c_str()[i] <= '9';
    if (!ok) {
        // A text that deciphered but failed the check is not handed to the caller.
        clave = "";
        // exchange returns the earlier value, so when several threads fail together one of them
        // logs the message.
        if (!clave_avisada.exchange(true))
            RegistraComun("The IGC authenticity key is not set to 18 digits enciphered under the settings key: "
                          "flight logs are not signed",
                          true);
    }
    return ok;
}

// Stores what it is given; the 18-digit rule is applied by Clave when the key is read back. A null
// pointer is stored as an enciphered empty text.
bool TFirmaIGC::Pon_Clave(const char* digitos) {
    const DString llave = Config_LeeString("General", "Clave_Cifrado", "");
    if (llave.IsEmpty()) return false;
    TCryptKVX c("TwoFish");
    c.Carga_Llave(llave.c_str());
    DString cifrada;
    c.Encripta(DString(digitos ? digitos : ""), cifrada);
    Config_EscribeString("Tracks", "IGC_Authenticity_Key", cifrada.c_str());
    return true;
}

DString TFirmaIGC::Escribe_Registro_G() const {
    DString clave;
    if (!Clave(clave)) return DString();
    // Finalising ends a digest, so it is done on a copy and the running one can take further
    // bytes.
    TContextoMD5 copia = *contexto_;
    MD5_Anyade(copia, clave.c_str(), 18);
    unsigned char d[16];
    MD5_Finaliza(d, copia);
    DString r(kFirmaIGCPropia);
    Hex(d, 16, r);
    return r;
}

// Recomputes the digest over the given bytes plus the key and compares it with the text after the
// nine-character prefix. Without a valid key nothing verifies.
bool TFirmaIGC::Verifica(const char* datos, int64_t longitud, const char* registro) {
    if (!registro || std::strncmp(registro, kFirmaIGCPropia, 9) != 0) return false;
    DString clave;
    if (!Clave(clave)) return false;
    DString resto(registro + 9);
    // The reader joins all G lines into one text, so a record split over several lines has a G
    // before each part. G is no hexadecimal digit, so removing every one cannot damage the digest.
    resto.Elimina_Caracteres_Todos("G\r\n\t ");
    TContextoMD5 c;
    MD5_Inicia(c);
    for (int64_t hecho = 0; hecho < longitud;) {
        // Works in pieces of 1 MiB, since the length is 64 bits wide and the digest call takes an
        // unsigned one.
        const int64_t m = std::min<int64_t>(longitud - hecho, 1 << 20);
        MD5_Anyade(c, datos + hecho, static_cast<unsigned>(m));
        hecho += m;
    }
    // The key goes in last, as in Escribe_Registro_G; any other order gives another digest.
    MD5_Anyade(c, clave.c_str(), 18);
    unsigned char d[16];
    MD5_Finaliza(d, c);
    DString esperado;
    Hex(d, 16, esperado);
    return std::strcmp(esperado.c_str(), resto.c_str()) == 0;
}

// Recognises both prefixes, while Verifica accepts the current one alone.
bool TFirmaIGC::Es_Linea_Firma(const char* t) {
    return t && (std::strncmp(t, kFirmaIGCAntigua, 9) == 0 || std::strncmp(t, kFirmaIGCPropia, 9) == 0);
}

// ---- security-record state of a track ---------------------------------------------------------------

TFirmaIGC* TVolGPS::Firma_IGC() const {
    // The cast holds as long as Firma is given a TFirmaIGC, as Inicia_Firma_IGC and Lee_IGC do.
    return static_cast<TFirmaIGC*>(Firma);
}

// Starts the system's own security record. It does nothing while the record is blocked, or when
// the log carries a foreign record, which a new one must not replace.
void TVolGPS::Inicia_Firma_IGC() {
    if (Firma_Bloqueada) return;
    if (Firma_Presente && !Firma_Propia) return;
    // With the kept text gone, Guarda_IGC builds the log from the points instead of writing the
    // old text back.
    Texto_IGC = "";
    Firma_Presente = 1;
    Firma_Propia = 1;
    // An empty A line makes the writer compose a new one from the recorder fields.
    Lineas_IGC[0] = "";
    // A placeholder that makes Tiene_Firma true before the first save; a signed save puts the real
    // record in its place.
    Registro_G = "G___";
    delete Firma;
    Firma = new TFirmaIGC();
}

bool TVolGPS::Tiene_Firma() const {
    return !Registro_G.IsEmpty() || (!Texto_IGC.IsEmpty() && Firma_Presente);
}

bool TVolGPS::Firma_Es_Propia() const {
    return TFirmaIGC::Es_Linea_Firma(Registro_G.c_str());
}

// 1 for the system's own record, 2 for a foreign one, 0 for none.
int TVolGPS::Tipo_Firma() const {
    if (Firma_Propia) return 1;
    return Tiene_Firma() ? 2 : 0;
}

// Mode 1 clears the record and starts a new one if it was the system's own; mode 2 just clears it;
// other modes change nothing. Firma_Propia is tested before the reset, while it still describes
// the old record.
bool TVolGPS::Cancela_Firma(int modo) {
    if (modo == 1) {
        if (Firma_Propia) {
            Reinicia_Firma();
            Inicia_Firma_IGC();
        } else {
            Reinicia_Firma();
        }
    } else if (modo == 2) {
        Reinicia_Firma();
    }
    return true;
}

// ---- file names ---------------------------------------------------------------------------------

void TVolGPS::Nombre_IGC(DString& texto, int vuelo) {
    // The date is the local one at the start of the flight: flight 1 on 5 March 2024 with the
    // default name gives "2024-03-05-QVR-xYYY-01".
    const TTempsLocal l = Hora_Inicio_Local();
    const DString n = Config_LeeString("Tracks", "Default_IGC_Name", "xYYY");
    char b[64];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d-QVR-", l.anyo, l.mes, l.dia);
    texto = b;
    texto << n;
    std::snprintf(b, sizeof b, "-%02d", vuelo);
    texto << b;
}

// Builds the eight-character style: year digit, month, day, four name characters and flight. With
// the default name, flight 1 on 5 March 2024 gives "435xYYY1".
void TVolGPS::Nombre_IGC_Corto(DString& texto, int vuelo) {
    const TTempsLocal l = Hora_Inicio_Local();
    // One character per number: 9 stays "9", 10 becomes "A" and 35 becomes "Z". October is
    // therefore "A", and the flight number is reduced modulo 36 to stay within the range.
    auto caracter = [](int v) { return static_cast<char>(v > 9 ? 'A' + (v - 10) : '0' + v); };
    texto = "";
    // The second remainder keeps the digit within 0 to 9 for a negative year as well.
    texto << static_cast<char>('0' + (l.anyo % 10 + 10) % 10);
    texto << caracter(l.mes < 0 ? 0 : l.mes);
    texto << caracter(l.dia < 0 ? 0 : l.dia);
    DString n = Config_LeeString("Tracks", "Default_IGC_Name", "xYYY");
    if (n.strlen() < 4) {
        DString x("x");
        x << n;
        n = x;
    }
    // Characters 4 to 7.
    if (n.strlen() > 4) n = n.SubString(0, 4);
    texto << n;
    texto << caracter(vuelo < 0 ? 0 : vuelo % 36);
}

// ---- writing ------------------------------------------------------------------------------------

namespace {

// The lines of one point (its date line when due, its B record, its segment and attachment lines).
bool Lineas_Punto_IGC(const TPuntVol& p, DString& out, const Vector<TCampoPuntVol>& campos, double& ultimo,
                      const TStringNomFitx& fichero) {
    {
        TTemps a, b;
        a.Set_Segundos1970(std::floor(ultimo));
        b.Set_Segundos1970(std::floor(p.tiempo));
        // A change of day needs a new date line even after a short step, as from 23:59:50 to
        // 00:00:10. The 12-hour test covers a long gap that lands on the same day number of
        // another month.
        if (p.tiempo - ultimo >= 43200.0 || a.dia != b.dia) Fecha_HFDTE(p.tiempo, out);
    }
    // Handed back to the caller, so the next point is compared with this one.
    ultimo = p.tiempo;
    TTemps u;
    u.Set_Segundos1970(std::floor(p.tiempo));
    char b[64];
    std::snprintf(b, sizeof b, "B%02d%02d%02d", u.hora, u.minuto, static_cast<int>(u.segundos));
    DString linea(b);
    // The datum is changed on a copy; Lee_Linea_IGC makes the opposite change when it reads the
    // position back.
    TPuntoCoord w = p.coord;
    TPuntoCoord::Cambia_Datum(w, -1, 0);
    TPuntoGrados g;
    // A position that cannot be expressed in degrees ends the save; the callers add the point's
    // index to the error.
    if (!w.Coord_a_Grados(g)) return false;
    DString pos;
    Grados_a_IGC(g, pos);
    linea << pos;
    linea << p.Letra_Validez_IGC(p.coord.altura);
    // The pressure altitude column is filled with zeros and the point's altitude goes into the
    // column after it, which the reader looks at first.
    linea << "00000";
    const double alt = p.coord.altura;
    if (alt < kSinAltitudLimite) {
        linea << "00000";
    } else {
        long a = std::lround(std::trunc(alt));
        // The field has five columns, and a minus sign uses one of them, hence the limits 99999
        // and -9999. An altitude of -120.7 is cut to -120 and written "-0120".
        if (a > 99999) a = 99999;
        if (a < -9999) a = -9999;
        if (a < 0)
            std::snprintf(b, sizeof b, "-%04ld", -a);
        else
            std::snprintf(b, sizeof b, "%05ld", a);
        linea << b;
    }
    for (int i = 0; i < campos.Num_Elem(); ++i) {
        if (!campos.Hay_Elem(i)) continue;
        const TCampoPuntVol& c = *campos.Elem(i);
        while (linea.strlen() < c.primera - 1) linea << '0';
        // The fixed part takes 35 columns, so a field whose first column is 36 needs no padding.
        // Padding can only add to the right, so the fields must come in ascending column order.
        TValCampo v;
        const_cast<TPuntVol&>(p).Retorna_Val_Campo(c.campo, v);
        c.Escribe_Valor(v.AsDouble(), linea);
    }
    out << linea << "\r\n";
    if (p.tramo) {
        const TDatosTramoTrack& t = *p.tramo;
        if (!t.nombre.IsEmpty()) {
            Vector<DString> partes(4, 4, true);
            // A line break inside the name would end the record, so each line gets its own TRC
            // record; the reader joins them again.
            t.nombre.Separa_En_Palabras("\r\n", partes, -1, false);
            for (int i = 0; i < partes.Num_Elem(); ++i) out << "LXQV     TRC" << partes[i] << "\r\n";
        }
        // Written when at least one display attribute is set. The order is continuation, colour,
        // width, style, width in metres, and the reader picks them by position. The colour goes
        // out as a signed number, so 0xFFFFFFFF appears as -1.
        if (t.color.Palabra() != 0xFFFFFFFFu || t.grosor > 0 || t.grosor_metros > 0 || t.estilo >= 0) {
            DString gm;
            gm.SetPrecision_Floats(1);
            gm << t.grosor_metros;
            out << "LXQV     TRX" << (p.Continua() ? 1 : 0) << "," << static_cast<int32_t>(t.color.Palabra())
                << "," << t.grosor << "," << t.estilo << "," << gm << "\r\n";
        }
        if (t.contenedor && t.contenedor->adjuntos.Num_Elem() > 0) {
            t.contenedor->Escribe_Lineas_L(out, true, fichero);
            out << "\r\n";
        }
    } else if (!p.Continua()) {
        // Points are read back as continuous by default, so for a point without segment data a
        // break is the one case that needs a line.
        out << "LXQV     TRX0\r\n";
    }
    if (p.contenedor && p.contenedor->adjuntos.Num_Elem() > 0) {
        p.contenedor->Escribe_Lineas_L(out, false, fichero);
        out << "\r\n";
    }
    return true;
}

}  // namespace

// Writes the log beside the old one under a ".tmp" name and swaps it in at the end. If writing
// fails, the temporary file is removed and the old log is still whole.
bool TVolGPS::Guarda_IGC_Temporal(DString& error, bool firma, TMonitorProc*) {
    if (!nombre.es_extension("IGC")) nombre.Cambia_Ext("IGC");
    const std::string final_(nombre.nom_total());
    const std::string temporal = final_ + ".tmp";
    {
        TFicheroKVX f;
        if (!f.Abre(temporal.c_str(), ABRE_ESCRITURA | ABRE_BINARIO, &error)) return false;
        const bool ok = Guarda_IGC(f, error, firma) && !f.Error_Escritura();
        // The file is closed here, before the rename, with the write result already taken into ok.
        f.CierraEx(true, nullptr);
        if (!ok) {
            std::remove(temporal.c_str());
            return false;
        }
    }
    bool bak = false;
    TStringNomFitx copia = nombre;
    copia.Cambia_Ext("bak");
    // For the active log the previous file is first set aside as ".bak". That copy is deleted once
    // the new log has its final name, so it remains on disk if the rename fails.
    if (Es_Active_Log) {
        std::remove(copia.nom_total());
        bak = std::rename(final_.c_str(), copia.nom_total()) == 0;
    }
    // rename() replaces the old log in one step: a reader sees either the old or the new file.
    if (std::rename(temporal.c_str(), final_.c_str()) != 0) {
        error = "Error renaming the tmp file to igc";
        RegistraComun(error.c_str(), true);
        return false;
    }
    if (bak) std::remove(copia.nom_total());
    return true;
}

// A log with a foreign record is written back from its kept text when firma is set, because
// rebuilding it would change bytes that its record covers. Otherwise the log is composed from the
// track and, where due, its G record is added.
bool TVolGPS::Guarda_IGC(TFicheroKVX& f, DString& error, bool firma) {
    f.Separador = 0;
    if (!Texto_IGC.IsEmpty() && firma) {
        f.GuardaBytes(Texto_IGC.c_str(), Texto_IGC.strlen());
        TeGuarde();
        return true;
    }
    // A new digest for each save, so that it covers this file's bytes and no earlier ones.
    std::unique_ptr<TFirmaIGC> registro(new TFirmaIGC());
    // Firma_Conectada points into this call's local record while writing. It is put back on both
    // the normal and the exception path; otherwise it would point to a deleted object after the
    // return.
    TFirmaIGC* anterior = Firma_Conectada;
    if (firma && Firma_Propia) Firma_Conectada = registro.get();
    bool ok = false;
    try {
        ok = Guarda_IGC_2(f, error);
    } catch (...) {
        Firma_Conectada = anterior;
        error = "Undef error in TVolGPS::Guarda_IGC";
        return false;
    }
    Firma_Conectada = anterior;
    if (!ok) return false;
    if (firma && Firma_Presente) {
        // Escribe_Registro_G returns an empty text without a valid key, and then no G record is
        // written.
        if (Firma_Propia) Registro_G = registro->Escribe_Registro_G();
        // Written straight to the file and not through Escribe, since the digest covers what comes
        // before the G record.
        if (!Registro_G.IsEmpty()) f.GuardaBytes(Registro_G.c_str(), Registro_G.strlen());
    }
    TeGuarde();
    return true;
}

bool TVolGPS::Guarda_IGC_2(TFicheroKVX& f, DString& error) {
    TFirmaIGC* firma = Firma_Conectada;
    DString l;
    // 1. The A record.
    if (Lineas_IGC[0].IsEmpty()) {
        // The bar separates the identifier from the extra text, and the reader splits there. The
        // line is kept in Lineas_IGC[0], so later saves repeat it, as they repeat the A line of a
        // log that was read.
        DString a("AXQV");
        a << Registrador_Fabricante << Registrador_Id;
        if (!Registrador_Extra.IsEmpty()) a << "|" << Registrador_Extra;
        a << "\r\n";
        Lineas_IGC[0] = a;
    }
    l << Lineas_IGC[0];
    // 2. The date.
    TTempsUTC inicio;
    Tiempo_Inicio(inicio);
    const double t0 = inicio.Segundos1970();
    Fecha_HFDTE(t0, l);
    // 3. The header records.
    l << "HFPLTPilot:" << Piloto << "\r\n";
    {
        double s = Get_Diferencia_Horaria().segundos;
        // The half second, taken away from zero, absorbs small rounding errors before the cut to
        // whole hours. The sign is inverted here and again by the reader: -7200 s is written as 2
        // and read back as -7200.
        s += s >= 0 ? 0.5 : -0.5;
        const int h = static_cast<int>(std::trunc(s / 3600.0));
        l << "HFTZOTimezone:" << -h << "\r\n";
    }
    l << "HFSITSite:" << Despegue << "\r\n";
    l << "HPGTYGliderType:" << Tipo_Planeador << "\r\n";
    l << "HPGIDGliderID:" << Id_Planeador << "\r\n";
    l << "HFDTM100DATUM:WGS-1984\r\n";
    l << "HFCIDCOMPETITIONID:" << Id_Concurso << "\r\n";
    l << "HFCCLCOMPETITIONCLASS:" << Clase_Concurso << "\r\n";
    if (!Copiloto.IsEmpty()) l << "HFSCMSecondCrewMember:" << Copiloto << "\r\n";
    if (!Sensor_Presion.IsEmpty()) l << "HFPRSPRESSALTSENSOR:" << Sensor_Presion << "\r\n";
    // Lineas_IGC[1] holds the H lines the reader did not recognise, which go back as they were.
    l << Lineas_IGC[1] << Lineas_IGC[2];
    // 4. The display records.
    if (!Icono.IsEmpty()) l << "LXQV     ICON:" << Icono.nom_total() << "\r\n";
    if (!Icono3D.IsEmpty()) l << "LXQV     3DICON:" << Icono3D.nom_total() << "\r\n";
    {
        char b[64];
        // Three digits for each component, because the reader cuts the text at fixed positions.
        std::snprintf(b, sizeof b, "LXQV     COLOR:%03d%03d%03d\r\n", Color.Red(), Color.Green(),
                      Color.Blue());
        l << b;
    }
    if (Grosor != 2) l << "LXQV     WIDTH:" << Grosor << "\r\n";
    if (Grosor_Metros > 0) {
        DString g;
        g.SetPrecision_Floats(2);
        g << Grosor_Metros;
        l << "LXQV     WIDT_M:" << g << "\r\n";
    }
    if (Tipo_Linea > 0) l << "LXQV     LINETYPE:" << Tipo_Linea << "\r\n";
    if (!Email.IsEmpty()) l << "LXQV     EMAIL:" << Email << "\r\n";
    if (!Id_Usuario.IsEmpty()) l << "LXQV     USERID:" << Id_Usuario << "\r\n";
    if (!Polar.IsEmpty()) l << "LXQV     POLAR:" << Polar << "\r\n";
    if (!Aterrizaje.IsEmpty()) l << "LXQV     LANDING:" << Aterrizaje << "\r\n";
    if (!Nombre_Corto.IsEmpty()) l << "LXQV     SHORTNAME:" << Nombre_Corto << "\r\n";
    // 5. The description.
    if (!Descripcion.IsEmpty()) {
        Vector<DString> lineas(8, 8, true);
        // Each line of the description becomes an L record. The reader puts L lines it does not
        // know back into the description, without the L.
        Descripcion.Separa_En_Palabras("\r\n", lineas, -1, false);
        for (int i = 0; i < lineas.Num_Elem(); ++i) l << "L" << lineas[i] << "\r\n";
    }
    // 6. The task: its route element when the task hook holds one, else the C lines as they were read.
    {
        ITareaIGC* t = tarea_igc.load();
        DString c;
        if (!(t && t->Escribe_C_IGC(*this, c))) c = Lineas_IGC[3];
        l << c;
    }
    // 7 and 8. The point count and the box.
    l << "LXQV POINTSCOUNT:" << Puntos.Num_Elem() << "\r\n";
    {
        // A header-only read ends at this box, so what such a read must deliver has to be written
        // before it. A track without a valid extent writes four zeros.
        TRectCoord r;
        r.Vacia();
        Incre_Extremos(r);
        double o = 0, s = 0, e = 0, n = 0;
        if (r.valido) r.Get_Grados_WGS84(o, s, e, n);
        char z[200];
        std::snprintf(z, sizeof z, "LXQV COORDBOX:%.6f,%.6f,%.6f,%.6f\r\n", o, s, e, n);
        l << z;
    }
    // 9. The extension declarations.
    if (!Lineas_IGC[5].IsEmpty()) {
        DString i = Lineas_IGC[5];
        const int corte = i.strchrs(0, "\r\n");
        if (corte >= 0 && corte < i.strlen()) i = i.SubString(0, corte);
        l << i << "\r\n";
    } else {
        for (int k = 0; k < Campos_IGC.Num_Elem(); ++k) {
            if (!Campos_IGC.Hay_Elem(k)) continue;
            const TEnumCampo id = Campos_IGC.Elem(k)->campo;
            if (!Nombre_Campo_Registrado(id)) continue;
            DString d;
            Linea_IGC_Campo(id, d);
            l << d << "\r\n";
        }
        char b[16];
        std::snprintf(b, sizeof b, "I%02d", Campos_IGC.Num_Elem() % 100);
        l << b;
        for (int k = 0; k < Campos_IGC.Num_Elem(); ++k) {
            if (!Campos_IGC.Hay_Elem(k)) continue;
            const TCampoPuntVol& c = *Campos_IGC.Elem(k);
            DString codigo;
            Codigo_IGC_De_Campo(c.campo, codigo);
            // A field whose code is "XXX" gets its index in the list instead, so index 2 is
            // written as ">02".
            char s[8];
            std::snprintf(s, sizeof s, ">%02d", k % 100);
            c.Escribe(l, codigo == "XXX" ? s : nullptr);
        }
        l << "\r\n";
    }
    // The header is flushed with the first byte of the log in it, so the digest starts at the
    // beginning of the file.
    if (!Escribe(f, firma, l)) {
        error = "Undef Error in TVolGPS::Guarda_IGC_2 tr=8";
        return false;
    }
    // 10. The points.
    double ultimo = t0;
    const TStringNomFitx referencia = f.NomOriginal();
    l = "";
    for (int i = 0; i < Puntos.Num_Elem(); ++i) {
        if (!Puntos.Existe(i)) continue;
        // On failure the lines composed so far, those of earlier points included, are still
        // written before the error is returned.
        if (!Lineas_Punto_IGC(Puntos[i], l, Campos_IGC, ultimo, referencia)) {
            Escribe(f, firma, l);
            error << " >>np=" << i;
            return false;
        }
        // Flushing about every 60000 characters bounds the memory used by a long track. It happens
        // between points and has no effect on the digest.
        if (l.strlen() > 60000) {
            Escribe(f, firma, l);
            l = "";
        }
    }
    // 11. The version.
    l << "LXQV     VERSION:" << kVersionPrograma << "\r\n";
    Escribe(f, firma, l);
    // The results of the batch writes are not tested one by one; a write error among them shows up
    // here.
    return !f.Error_Escritura();
}

// Composes only the lines of the points from desde on, without header, version or G record. The
// previous point's time decides whether a date line is due; with no previous point the time is 0,
// so a present-day point gets one.
bool TVolGPS::Lineas_Append_IGC(int desde, DString& out, DString& error) {
    double ultimo = desde > 0 && Puntos.Existe(desde - 1) ? Puntos[desde - 1].tiempo : 0;
    const TStringNomFitx referencia = nombre;
    for (int i = desde; i < Puntos.Num_Elem(); ++i) {
        if (!Puntos.Existe(i)) continue;
        if (!Lineas_Punto_IGC(Puntos[i], out, Campos_IGC, ultimo, referencia)) {
            error << " >>np=" << i;
            return false;
        }
    }
    return true;
}

// ---- reading ------------------------------------------------------------------------------------

bool TVolGPS::Abre_IGC(const TStringNomFitx& fichero, DString& error, TMonitorProc* monitor,
                       bool solo_cabecera) {
    nombre = fichero;
    TFicheroKVX f;
    if (!f.Abre(fichero.nom_total(), ABRE_LECTURA | ABRE_TEXTO, &error)) return false;
    const bool ok = Lee_IGC(f, error, monitor, solo_cabecera);
    f.Cierra();
    return ok;
}

bool TVolGPS::Lee_IGC_Texto(const DString& texto, DString& error, TMonitorProc* monitor) {
    // Reads straight from the text's buffer with the same parser as a file.
    TFicheroKVXdatos f(ABRE_LECTURA | ABRE_TEXTO, texto.c_str(), texto.strlen());
    if (!Lee_IGC(f, error, monitor, false)) return false;
    // Set after the read, because Lee_IGC empties Texto_IGC at its start. A later save with firma
    // then writes this text back.
    Texto_IGC = texto;
    return true;
}

// Reads one B record into the point. dia is the start of the current date in seconds and anterior
// the time of the last accepted point. A rejected line returns false before the point or anterior
// is changed.
bool TPuntVol::Lee_Linea_IGC(const DString& l, double dia, double& anterior,
                             const Vector<TCampoPuntVol>& campos) {
    const char* s = l.c_str();
    // The fixed part has 35 columns; this test must come first, because the code below indexes
    // them directly.
    if (l.strlen() < 35) return false;
    if (s[23] != 'E' && s[23] != 'W') return false;
    if (s[14] != 'N' && s[14] != 'S') return false;
    auto num = [&](int a, int b) {  // 1-based inclusive columns
        int v = 0;
        for (int i = a - 1; i < b; ++i) {
            // -1 marks a non-digit, which no column of digits can produce.
            if (s[i] < '0' || s[i] > '9') return -1;
            v = v * 10 + (s[i] - '0');
        }
        return v;
    };
    const int h = num(2, 3), mi = num(4, 5), se = num(6, 7);
    if (h < 0 || mi < 0 || se < 0) return false;
    double t = dia + h * 3600.0 + mi * 60.0 + se;
    // A time more than 23 hours behind the previous one means midnight was passed without a new
    // date line: 00:00:03 after 23:59:58 gets 86400 s added. A smaller step back is kept as it
    // stands.
    if (anterior >= 1.0 && t < anterior - 82800.0) t += 86400.0;
    TPuntoGrados g;
    if (!IGC_a_Grados(g, s + 7)) return false;
    // The digits of latitude and longitude are checked as well, so stray characters in those
    // columns reject the line.
    if (num(8, 14) < 0 || num(16, 23) < 0) return false;
    TPuntoCoord c;
    c.Grados_a_Coord(g);
    if (!c.Rellenado()) return false;
    TPuntoCoord::Cambia_Datum(c, 0, -1);
    anterior = t;
    tiempo = t;
    coord = c;
    auto alt = [&](int a) {
        // The five columns are copied out because atoi would run on into the next field:
        // "0012300456" must give 123, not 12300456.
        char b[6];
        std::memcpy(b, s + a - 1, 5);
        b[5] = 0;
        return static_cast<float>(std::atoi(b));
    };
    const float gps = alt(31), presion = alt(26);
    // The second altitude column is preferred; the pressure altitude is used when that column is
    // at or below the no-altitude limit.
    Set_Altitud(gps > kSinAltitudLimite ? gps : presion, kSinAltitud);
    if (s[24] == 'A') {
        flags |= 0x1F;
    } else {
        flags &= static_cast<uint8_t>(~(kPuntoValido | kPuntoAltitud1 | kPuntoAltitud2));
        flags |= kPuntoFix1 | kPuntoFix2;
    }
    // Set for each point read; a TRX record after the point can clear it.
    flags |= kPuntoContinua;
    for (int i = 0; i < campos.Num_Elem(); ++i) {
        if (!campos.Hay_Elem(i)) continue;
        const TCampoPuntVol& k = *campos.Elem(i);
        // A negative field number marks columns with no field to store them in.
        if (k.campo < 0) continue;
        TValCampo v;
        v.SetDouble(k.Lee_Valor(s));
        v.texto = "";
        Modifica_Campo(k.campo, v);
    }
    return true;
}

// Reads the log in one pass, switching on the first letter of each line. An L line belongs to the
// header or to the last point, depending on whether a point exists yet. After the last line the
// security record is judged: the system's own is verified against the file's bytes, a foreign one
// makes the whole text be kept. A header-only read returns earlier, at the coordinate box.
bool TVolGPS::Lee_IGC(TFicheroKVX& f, DString& error, TMonitorProc* monitor, bool solo_cabecera) {
    Texto_IGC = "";
    Registro_G = "";
    Tiene_Diferencia_Horaria = 0;
    Firma_Presente = 0;
    Firma_Propia = 0;
    for (DString& k : Lineas_IGC) k = "";
    Tiene_Puntos_Validos = 1;
    // A B record holds only the time of day, so one that comes before a valid date ends the read
    // with an error.
    double dia = -1;  // no date yet
    double anterior = 0;
    int corto = -1, largo = -1;
    // Becomes the offset where the signed part ends; -1 means that no line came before the G
    // record.
    int64_t firmado = -1;
    bool primera_c = true;
    Vector<TEnumCampo> declarados(8, 8, true);
    ITareaIGC* tarea = tarea_igc.load();
    const int64_t tamano = f.FileSize64();
    if (monitor) monitor->Start(static_cast<int>(tamano));
    int64_t pos_anterior = 0;

    DString linea;
    bool hay = f.get_linea_CR(linea);
    if (!hay || linea.IsEmpty()) hay = false;
    while (hay) {
        const char k = linea.c_str()[0];
        // The lines kept for writing back get their line ending again here.
        DString l2 = linea;
        l2 << "\r\n";
        switch (k) {
            case 'A': {
                // With these two prefixes the maker's code is cut off as well; for any other
                // recorder just the A goes and the code stays in the identifier.
                DString t = linea.SubString(Empieza(linea, "AXXX") || Empieza(linea, "AXQV") ? 4 : 1);
                t.Trim();
                const int barra = t.strchr('|');
                if (barra >= 0 && barra < t.strlen()) {
                    Registrador_Id = t.SubString(0, barra);
                    Registrador_Extra = t.SubString(barra + 1);
                } else {
                    Registrador_Id = t;
                }
                Lineas_IGC[0] = l2;
                break;
            }
            case 'I':
                Lineas_IGC[5] = l2;
                // Must run before the first B record, whose extra columns are read with
                // Campos_IGC.
                Lee_Campos_IGC(Campos_IGC, linea.c_str(), &declarados);
                break;
            case 'B': {
                if (dia < 0) {
                    error = "Record HFDTE is necesary in the file to select a date";
                    return false;
                }
                const int n = linea.strlen();
                // Shortest and longest B line, compared at the end to see whether they all have
                // one length.
                if (corto < 0 || n < corto) corto = n;
                if (n > largo) largo = n;
                TPuntVol* p = Puntos.Anyade_Nuevo();
                // A line that does not read loses its point and sets error, but the reading goes
                // on with the next line.
                if (!p->Lee_Linea_IGC(linea, dia, anterior, Campos_IGC)) {
                    Puntos.Elimina_Pos(Puntos.Num_Elem() - 1, true);
                    error = "Error reading IGC points";
                }
                break;
            }
            case 'G':
                Firma_Presente = 1;
                // Several G lines are joined without line breaks; Verifica allows for the repeated
                // G.
                Registro_G << linea;
                break;
            case 'C':
                // The task hook has the first say. A line it does not take, or that arrives with
                // no hook installed, is kept for the next save.
                if (!(tarea && tarea->Lee_C_IGC(*this, linea.c_str(), primera_c))) Lineas_IGC[3] << l2;
                primera_c = false;
                Recalcular = 1;
                break;
            case 'L': {
                // Null before the first point. This is what sends an L line to the track's
                // attributes or to the point just read.
                TPuntVol* u = Puntos.Num_Elem() > 0 && Puntos.Existe(Puntos.Num_Elem() - 1)
                                  ? &Puntos[Puntos.Num_Elem() - 1]
                                  : nullptr;
                const DString tras = Tras_Dos_Puntos(linea);
                if (!u) {
                    // The empty branch keeps the version line out of the description.
                    if (Empieza(linea, "LQUORVGPSVERSION") || Empieza(linea, "LXQV     VERSION")) {
                    } else if (Empieza(linea, "LQUORVGPSICON") || Empieza(linea, "LXQV     ICON")) {
                        Icono.Set_nom_total(tras.c_str());
                    } else if (Empieza(linea, "LQUORVGPS3DICON") || Empieza(linea, "LXQV     3DICON")) {
                        Icono3D.Set_nom_total(tras.c_str());
                    } else if (Empieza(linea, "LQUORVGPSEMAIL") || Empieza(linea, "LXQV     EMAIL")) {
                        Email = tras;
                    } else if (Empieza(linea, "LXQV     POLAR")) {
                        Polar = tras;
                    } else if (Empieza(linea, "LXQV     LANDING:")) {
                        Aterrizaje = tras;
                    } else if (Empieza(linea, "LXQV     SHORTNAME:")) {
                        Nombre_Corto = tras;
                    } else if (Empieza(linea, "LQUORVGPSUSERID") || Empieza(linea, "LXQV     USERID")) {
                        Id_Usuario = tras;
                    } else if (Empieza(linea, "LQUORVGPSCOLOR") || Empieza(linea, "LXQV     COLOR")) {
                        auto parte = [&](int a) {
                            // Each component has three digits: "255128000" gives 255, 128 and 0. A
                            // text that ends too early gives 0 for the part it lacks.
                            if (tras.strlen() < a + 3) return 0;
                            return tras.SubString(a, a + 3).atoi() & 0xFF;
                        };
                        Color = TColorIG(parte(0), parte(3), parte(6), 0);
                    } else if (Empieza(linea, "LQUORVGPSWIDTH") || Empieza(linea, "LXQV     WIDTH")) {
                        Grosor = tras.atoi();
                    } else if (Empieza(linea, "LXQV     WIDT_M")) {
                        Grosor_Metros = static_cast<float>(tras.atof());
                    } else if (Empieza(linea, "LXQV     LINETYPE")) {
                        Tipo_Linea = tras.atoi();
                    } else if (Empieza(linea, "LXQV FIELD")) {
                        declarados.Anyade(Lee_Linea_IGC_Campo(linea.c_str()));
                    } else if (Empieza(linea, "LXQV POINTSCOUNT")) {
                        // Never more than the rest of the file can hold (a B record takes 35 bytes).
                        int64_t n = linea.strlen() > 17 ? CDString(linea.c_str() + 17).atoi64() : 0;
                        const int64_t caben = (tamano - f.PosActual64()) / 35 + 1;
                        if (n > caben) n = caben;
                        if (n > 0 && n < 10000000 && Puntos.Num_Elem() == 0)
                            Puntos.Reserva(static_cast<int>(n), true);
                    } else if (Empieza(linea, "LXQV COORDBOX")) {
                        // Enough for a header-only read, which returns here without points,
                        // security check or recalculation. If the box does not have four parts,
                        // the read goes on through the points.
                        if (solo_cabecera) {
                            DString t = linea.strlen() > 14 ? linea.SubString(14) : DString();
                            t.Trim();
                            Vector<DString> c(4, 4, true);
                            t.Separa_En_Palabras(",", c, -1, true);
                            if (c.Num_Elem() == 4) {
                                Rectangulo.Set_Grados_WGS84(c[0].atof(), c[1].atof(), c[2].atof(),
                                                            c[3].atof());
                                return true;
                            }
                        }
                    } else {
                        Descripcion << linea.SubString(1) << "\r\n";
                    }
                } else {
                    if (Empieza(linea, "LQUORVGPSVERSION") || Empieza(linea, "LXQV     VERSION")) {
                    } else if (Empieza(linea, "LQUORVGPSTRX") || Empieza(linea, "LXQV     TRX")) {
                        Vector<DString> v(6, 6, true);
                        // Both spellings of the prefix are 12 characters long, so one cut serves
                        // for either.
                        DString resto = linea.SubString(12);
                        resto.Separa_En_Palabras(",", v, -1, true);
                        // The list may be short: each further value is taken only if it is there,
                        // and segment data is created from the second value on.
                        if (v.Num_Elem() >= 1) u->Set_Continua(v[0].atoi() == 1);
                        if (v.Num_Elem() >= 2) {
                            if (!u->tramo) u->CreateTramo();
                            u->tramo->color = TColorIG(static_cast<uint32_t>(v[1].atoi()));
                            if (v.Num_Elem() >= 3) u->tramo->grosor = static_cast<int16_t>(v[2].atoi());
                            if (v.Num_Elem() >= 4) u->tramo->estilo = static_cast<int16_t>(v[3].atoi());
                            if (v.Num_Elem() >= 5) u->tramo->grosor_metros = static_cast<float>(v[4].atof());
                        }
                    } else if (Empieza(linea, "LQUORVGPSTRC") || Empieza(linea, "LXQV     TRC")) {
                        if (!u->tramo) u->CreateTramo();
                        if (!u->tramo->nombre.IsEmpty()) u->tramo->nombre << "\r\n";
                        u->tramo->nombre << linea.SubString(12);
                    } else if (Empieza(linea, "LQUORVGPSTRA") || Empieza(linea, "LXQV     TRA")) {
                        const bool nuevo = !u->contenedor;
                        if (nuevo) u->CreateContenedor(this);
                        // A container made just for this line is removed again if the line does
                        // not read; one that existed before is kept.
                        if (!u->contenedor->Lee_Linea_L(linea.c_str()) && nuevo) u->Borra_Contenedor();
                    } else if (Empieza(linea, "LXQV     TTA")) {
                        if (u->tramo) {
                            if (!u->tramo->contenedor) u->tramo->contenedor = new TContenedor(this);
                            u->tramo->contenedor->Lee_Linea_L(linea.c_str());
                        }
                    } else {
                        // Other L lines after a point are added to the name of its segment,
                        // without the leading L.
                        if (!u->tramo) u->CreateTramo();
                        if (!u->tramo->nombre.IsEmpty()) u->tramo->nombre << "\r\n";
                        u->tramo->nombre << linea.SubString(1);
                    }
                }
                break;
            }
            case 'H': {
                // The three letters after the source letter select the field, so the source itself
                // plays no part. A line under five characters gets an empty code and is kept with
                // the unknown ones.
                const DString codigo = linea.strlen() >= 5 ? linea.SubString(2, 5) : DString();
                DString tras = Tras_Dos_Puntos(linea);
                tras.Trim();
                if (codigo == "DTE") {
                    // "HFDTEDDMMYY" or "HFDTEDATE:DDMMYY,NN".
                    const char* d = std::strchr(linea.c_str(), ':');
                    d = d ? d + 1 : linea.c_str() + 5;
                    while (*d == ' ') ++d;
                    // Checks the length before looking at the digits and returns -1 for anything
                    // else, so a cut date is rejected.
                    auto dos = [&](int i) {
                        if (std::strlen(d) < static_cast<size_t>(i + 2)) return -1;
                        if (d[i] < '0' || d[i] > '9' || d[i + 1] < '0' || d[i + 1] > '9') return -1;
                        return (d[i] - '0') * 10 + (d[i + 1] - '0');
                    };
                    const int dd = dos(0), mm = dos(2), aa = dos(4);
                    if (dd > 0 && mm > 0 && aa >= 0) {
                        TTemps fecha(aa, mm, dd, 0, 0, 0);
                        // An invalid date leaves the earlier one in force. A later valid date line
                        // changes the day for the B records after it.
                        if (fecha.Es_Valida()) dia = fecha.Segundos1970();
                    }
                } else if (codigo == "PLT") {
                    Piloto = tras;
                } else if (codigo == "TZO") {
                    Tiene_Diferencia_Horaria = 1;
                    Diferencia_Horaria = TDifTemps(-static_cast<double>(tras.atoi()) * 3600.0);
                } else if (codigo == "SIT") {
                    Despegue = tras;
                } else if (codigo == "GTY") {
                    Tipo_Planeador = tras;
                } else if (codigo == "GID") {
                    Id_Planeador = tras;
                } else if (codigo == "CID") {
                    Id_Concurso = tras;
                } else if (codigo == "CCL") {
                    Clase_Concurso = tras;
                } else if (codigo == "SCM") {
                    Copiloto = tras;
                } else if (codigo == "DTM") {
                } else if (codigo == "PRS") {
                    Sensor_Presion = tras;
                } else {
                    // Unknown header lines are collected and written back by the next composed
                    // save.
                    Lineas_IGC[1] << l2;
                }
                break;
            }
            default:
                break;
        }
        // Moves on with each line until the first G record has set Firma_Presente, so it stops at
        // the end of the last line before that record.
        if (!Firma_Presente) firmado = f.PosActual64();
        if (monitor) {
            const int64_t pos = f.PosActual64();
            // The monitor was started with the file size, so progress is counted in bytes and not
            // in lines.
            monitor->Incre(static_cast<int>(pos - pos_anterior));
            pos_anterior = pos;
            if (monitor->HayStop()) {
                error = Texto_Idioma("DuvidAZI", 81);
                return false;
            }
        }
        hay = f.get_linea_CR(linea);
        // A single empty line is skipped; two in a row end the read.
        if (hay && linea.IsEmpty()) hay = f.get_linea_CR(linea);
        if (hay && linea.IsEmpty()) hay = false;
    }
    // Also 1 when the log has no B record, since both lengths are then still -1.
    B_Longitud_Uniforme = corto == largo ? 1 : 0;
    // A log that starts with a G record has nothing signed before it. Dropping the record here
    // also keeps the negative value from being used as a size below.
    if (firmado < 0) Firma_Presente = 0;
    if (Firma_Presente) {
        Firma_Propia = TFirmaIGC::Es_Linea_Firma(Registro_G.c_str()) ? 1 : 0;
        if (Firma_Propia) {
            // The signed part is read again as raw bytes, because the digest covers the line
            // endings too.
            std::string datos(static_cast<size_t>(firmado), '\0');
            bool ok = f.LeeBytesPos(0, datos.data(), static_cast<int>(firmado)) &&
                      TFirmaIGC::Verifica(datos.data(), firmado, Registro_G.c_str());
            if (ok) {
                // The record goes on: a later save signs the log again.
                delete Firma;
                Firma = new TFirmaIGC();
            } else {
                // The points read are kept, but the log loses its record and counts as unsigned
                // from here on; the mismatch is logged with the file name.
                DString m("Detected modified QuorvGPS IGC file ");
                m << nombre.nom_total() << " " << Registro_G;
                RegistraComun(m.c_str(), true);
                Firma_Presente = 0;
                Firma_Propia = 0;
                Registro_G = "";
            }
        } else {
            // The log is kept byte for byte, to be written back unchanged.
            std::string todo(static_cast<size_t>(tamano), '\0');
            if (tamano > 0 && f.LeeBytesPos(0, todo.data(), static_cast<int>(tamano)))
                Texto_IGC.strncpy(todo.data(), static_cast<int>(tamano));
        }
    }
    Recalcular = 1;
    // Runs after the last line, when all points and header data are in place.
    Recalculate(0, false);
    TeGuarde();
    return true;
}
