/*
 * Turns the broadcast command into a running position source or a stopped one. When the source is
 * stopped, the channel list is downloaded and parsed into parallel name and identifier lists, and
 * the names go to the host's choice dialog. That dialog answers later with an index alone, so the
 * identifiers wait in the pending record as text. Continua receives both, and the identifier found
 * is given to the protocol before the source is toggled on. The free functions that read the list
 * and the record touch no viewer state.
 */
#include "viewer/online/canales_broadcast.h"

#include <cmath>

#include "base/dates/temps.h"
#include "base/monitors/reloj_tierra.h"
#include "base/services/servicios.h"
#include "comms/online/protocolo_jhw.h"
#include "comms/protocols/catalogo_protocolos.h"
#include "engine/datos/datos_quorvgps.h"
#include "engine/interfaz/callbacks_host.h"
#include "settings/config/config.h"
#include "settings/config/config_puertos.h"
#include "viewer/online/visor_online.h"

namespace {

// The catalogue's broadcast protocol, null without a catalogue.
TProtocolo_JHW* Protocolo_Broadcast() {
    TListaProtocolos* l = Protocolos();
    return l ? dynamic_cast<TProtocolo_JHW*>(l->broadcast) : nullptr;
}

// Returns false so that a parser check can set the error and leave in one statement.
bool Falla(DString& error, const char* detalle) {
    error = kErrorCanales;
    error << detalle;
    return false;
}

// The loaded configuration wins; the settings store is consulted only when there is none.
DString Host_Broadcast() {
    if (TConfig* c = Config()) return DString(c->Broadcast_Host);
    return Config_LeeString("GPRS", "Broadcast_Host", "");
}

}  // namespace

// The lists are emptied first and filled only after every header check, so a failure leaves both
// empty. An answer of "channel_list_version=2", "fecha=1700000000" and "7|Club" gives identifier
// "7" and name "Club". A valid header with no usable channel line still returns true.
bool Lee_Lista_Canales(const DString& respuesta, double ahora, Vector<DString>& nombres, Vector<DString>& ids,
                       DString& error) {
    nombres.Vacia();
    ids.Vacia();
    DString texto(respuesta);
    // Labels the received bytes as UTF-8 so that the conversion below starts from the right page;
    // without it accented names would be converted wrongly.
    texto.SetCodepage(65001);
    texto.ChangeCodepage(-1);
    Vector<DString> lineas;
    texto.Separa_En_Palabras("\r\n", lineas, -1, false);
    if (lineas.Num_Elem() < 1 || lineas[0] != "channel_list_version=2") return Falla(error, " wrong version");
    if (lineas.Num_Elem() == 1) return Falla(error, "");
    if (std::strncmp(lineas[1].c_str(), "fecha=", 6) != 0) return Falla(error, " wrong date");
    const double servidor = static_cast<double>(DString(lineas[1].c_str() + 6).atoi64());
    // Written as a negated "within" test so that a NaN clock value is refused too. With the server
    // at 1700000000, a device at 1700000600 passes and one at 1700000601 fails.
    if (!(std::fabs(servidor - ahora) <= kDesfaseCanales)) {
        TTempsUTC t;
        t.Set_Segundos1970(servidor);
        DString fecha;
        t.Fecha_Hora_Mes_Str(fecha);
        error = "This PDA seems to have an incorrect time/date. The server time is this: ";
        error << fecha;
        return false;
    }
    for (int i = 2; i < lineas.Num_Elem(); ++i) {
        Vector<DString> campos;
        lineas[i].Separa_En_Palabras("|", campos, -1, true);
        if (campos.Num_Elem() < 2 || campos[0].IsEmpty() || campos[0].strchr(',') >= 0) continue;
        // Both lists grow together: the dialog's index into the names must pick the same channel
        // among the identifiers.
        ids.Anyade(campos[0]);
        nombres.Anyade(campos[1]);
    }
    return true;
}

// Identifiers "7" and "12" give "2,-1,7,12,". Canal_Elegido depends on this layout, so change the
// two together.
DString Registro_Canales(const Vector<DString>& ids) {
    DString r;
    r << ids.Num_Elem() << ",-1,";
    for (int i = 0; i < ids.Num_Elem(); ++i) r << ids[i] << ",";
    return r;
}

// Skips the count and the -1: in "2,-1,7,12," index 1 reads word 3, "12". The stored count is not
// consulted; the words present set the limit, so an empty record makes n negative and refuses
// every index.
bool Canal_Elegido(const DString& registro, int indice, DString& id) {
    Vector<DString> palabras;
    registro.Separa_En_Palabras(",", palabras, -1, false);
    const int n = palabras.Num_Elem() - 2;
    if (indice < 0 || indice >= n) return false;
    id = palabras[indice + 2];
    return true;
}

void Set_Canal_Broadcast(const DString& id) {
    if (TProtocolo_JHW* p = Protocolo_Broadcast()) p->Pon_Canal(id.c_str());
}

DString Parametro_Canal_Broadcast() {
    TProtocolo_JHW* p = Protocolo_Broadcast();
    return p ? p->Canal() : DString();
}

// ---- the commands ---------------------------------------------------------------------------------

TCanalesBroadcast::TCanalesBroadcast(TVisorOnline& visor)
    : Reloj([] {
          TTempsUTC t;
          t.Set_Ahora();
          return t.Segundos1970();
      }),
      visor_(visor) {
    visor_.Host.Pon_Continuacion(kDialogoCanales, &Continua, this);
}

TCanalesBroadcast::~TCanalesBroadcast() {
    // The host holds this object as the callback's context, so it must be unregistered before the
    // object goes; the viewer has to outlive it.
    visor_.Host.Pon_Continuacion(kDialogoCanales, nullptr, nullptr);
}

void TCanalesBroadcast::Continua(void* contexto, const TDialogoPendiente& p, const TRespuestaDialogo& r) {
    // Only the choice dialog answers the choice: a stray answer of another page starts nothing.
    if (r.tipo != RESPUESTA_ASKRADIO) return;
    static_cast<TCanalesBroadcast*>(contexto)->Elige_Canal_Broadcast(r.indice, p.texto);
}

bool TCanalesBroadcast::Descarga_Canales_Broadcast(Vector<DString>& nombres, Vector<DString>& ids,
                                                   DString& error) {
    // A secret setting: the store answers its plain text.
    DString password = Config_LeeString("GPRS", "Password_Private_Channel", "");
    DString base;
    if (!Base_Servidor(Host_Broadcast(), !password.IsEmpty(), base, &error)) return false;
    // Encoded because it becomes a query value, where a raw "&" would begin another parameter. The
    // emptiness test above uses the plain text.
    password.Codifica_String_url(true, true);
    DString url(base);
    url << "/broadcast/channel_embedded.php?ver=2&lang=" << Config_LeeInt("General", "num_idioma", -1)
        << "&pw=" << password;
    DString respuesta;
    if (!visor_.Descarga_URL_Texto(url, respuesta, "Descargando lista de Canales", &error)) return false;
    return Lee_Lista_Canales(respuesta, Reloj(), nombres, ids, error);
}

void TCanalesBroadcast::Comanda_Broadcast() {
    if (!visor_.Host.Hay_Ask_Radio()) return;
    // A running source is stopped straight away, with no download and no dialog.
    if (visor_.Datos && visor_.Datos->fleet.Fuente_Activa(kFuenteBroadcast)) {
        Conmuta_Broadcast();
        visor_.Host.Actu_Checks();
        return;
    }
    Vector<DString> nombres, ids;
    DString error;
    if (!Descarga_Canales_Broadcast(nombres, ids, error)) {
        visor_.Mensaje(error.c_str());
        return;
    }
    if (ids.Num_Elem() == 0) return;
    // Stored before the dialog opens, because the answer is resolved against this record and not
    // against the local lists, which are gone by then.
    visor_.Espera_Eleccion(kDialogoCanales, Registro_Canales(ids).c_str());
    const DString titulo = Texto_Idioma(SECCION_DUVIDAZI, 1);
    visor_.Host.Ask_Radio(titulo.c_str(), "Seleccione Canal:", nombres, -1);
}

void TCanalesBroadcast::Elige_Canal_Broadcast(int indice, const DString& registro) {
    DString id;
    if (!Canal_Elegido(registro, indice, id)) return;
    if (TConfig* c = Config()) {
        c->CambioMapa_MovingMap = 0;
        c->Usar_Linea_Proa2 = 0;
    }
    // The channel goes in before the source starts. The call after it is a toggle, so this path
    // expects a stopped source; a running one would be stopped instead.
    Set_Canal_Broadcast(id);
    Conmuta_Broadcast();
    visor_.Host.Actu_Checks();
}

void TCanalesBroadcast::Conmuta_Broadcast() {
    TDatos_QuorvGPS* d = visor_.Datos;
    if (!d) return;
    if (d->fleet.Fuente_Activa(kFuenteBroadcast)) {
        TRelojTierra reloj(true);
        d->fleet.Para_Moving_Map(kFuenteBroadcast);
        // Stopping also switches this setting off; starting does not switch it back on.
        Config_EscribeBool("GPRS", "GPRS_Sending_Enabled", false);
        visor_.Solicita_Repintado();
        return;
    }
    // The port entry is rewritten and saved at each start, whatever it held, and before the source
    // is activated on it. Without a configuration this is skipped and activation is still
    // requested.
    if (TConfig* c = Config()) {
        TConfigPuerto& p = c->Puertos.Puerto(kFuenteBroadcast);
        p.nombre_protocolo = kProtocoloBroadcast;
        p.puerto = kPuertoInternet;
        c->Puertos.Guarda();
    }
    d->fleet.Activa_Fuente(kFuenteBroadcast, d->eventPoster.get());
    visor_.Solicita_Repintado();
    visor_.Host.Actu_Checks();
}
