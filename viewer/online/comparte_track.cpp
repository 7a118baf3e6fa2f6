/*
 * Sends a track file to the web by two routes. Comparte_Track checks the file, uploads it to the
 * data server as a slow job and then opens the publishing page for it. Envia_Dropbox uploads
 * through a client that the viewer keeps between calls, logging in first when there is none. Both
 * read their options from a command text of "/key=value" parameters, and both send the file on
 * disk, not the points in memory.
 */
#include "viewer/online/comparte_track.h"

#include "base/files/fitx_utils.h"
#include "base/services/servicios.h"
#include "base/services/texto_formato.h"
#include "comms/online/proveedores.h"
#include "comms/web/cliente_http.h"
#include "comms/web/dropbox.h"
#include "comms/web/dropbox_config.h"
#include "engine/interfaz/callbacks_host.h"
#include "settings/config/config.h"
#include "tracks/vol_gps.h"
#include "viewer/online/visor_online.h"

namespace {

// Percent-encoded after conversion to UTF-8, non-ASCII bytes included: the text is tagged as a
// single-byte page once converted, so that the encoder takes its bytes one by one.
DString Codificado(const DString& t) {
    DString d(t);
    d.ChangeCodepage(65001);
    d.SetCodepage(1252);
    d.Codifica_String_url(true, true);
    return d;
}

// A secret setting: the store answers its plain text.
DString Password_Guardado() {
    return Config_LeeString("General", "DropBoxPass", "");
}

}  // namespace

// Works on the request alone, without the viewer, so it can run inside the slow job. The server's
// answer lands in p.respuesta; the client's own failure text is dropped for one fixed sentence.
bool Sube_Fichero_Web(TPeticionSubida& p, DString& error, TMonitorProc* monitor) {
    TClienteHTTP cliente(nullptr, nullptr, nullptr);
    DString fallo;
    if (cliente.Post_Multipart(p.url.c_str(), p.fichero.c_str(), p.campos.c_str(), p.campo_fichero.c_str(),
                               p.respuesta, &fallo, monitor))
        return true;
    error = "Error uploading the file.";
    return false;
}

TComparteTrack::TComparteTrack(TVisorOnline& visor)
    : Crea_Cliente_Dropbox([](DString* error) { return ::Crea_Cliente_Dropbox(Config(), error); }),
      visor_(visor) {}

TComparteTrack::~TComparteTrack() = default;

void TComparteTrack::Comparte_Track(TElementoGPS* elemento, const char* texto) {
    TVolGPS* track = dynamic_cast<TVolGPS*>(elemento);
    // A null element or one that is not a track ends here without a message.
    if (!track) return;
    const DString comando(texto ? texto : "");
    DString formatos("gpx|trk"), proveedor("gpx-view");
    // A non-empty command replaces both defaults, even when it carries only one of the parameters.
    // "/formats=gpx|trk /provider=abc" accepts the two extensions for provider "abc".
    if (!comando.IsEmpty()) {
        formatos = comando.GetParam("/formats=", " ");
        proveedor = comando.GetParam("/provider=", " ");
    }
    Vector<DString> tipos;
    formatos.Separa_En_Palabras("|", tipos, -1, false);
    const TStringNomFitx& fichero = track->nombre;
    bool aceptado = false;
    DString lista;
    // Runs to the end even after a match, since the refusal message needs the whole list:
    // "gpx|trk" becomes "gpx, trk".
    for (int i = 0; i < tipos.Num_Elem(); ++i) {
        if (fichero.es_extension(tipos[i].c_str())) aceptado = true;
        if (i > 0) lista << ", ";
        lista << tipos[i];
    }
    if (!aceptado) {
        visor_.Mensaje(Formatea_Texto(Texto_Idioma(SECCION_MENU, 426).c_str(), {proveedor, lista}).c_str());
        return;
    }
    if (!TFitxUtils::Verifica_Existencia_Archivo(fichero)) {
        visor_.Mensaje(
            Formatea_Texto(Texto_Idioma(SECCION_DUVIDAZI, 50).c_str(), {fichero.nom_fitx_ext()}).c_str());
        return;
    }
    DString base, error;
    if (!Base_Servidor(Host_Datos(), false, base, &error)) {
        visor_.Mensaje(error.c_str());
        return;
    }
    TPeticionSubida p;
    p.url = base;
    p.url << "/sharetrack/track_uploader.php";
    p.campos = comando;
    p.fichero = fichero.nom_total();
    track->Nom__Elemento(p.nombre);
    p.descripcion = track->Descripcion;
    const DString titulo = Texto_Idioma("TrackServer", 4);
    const DString mensaje = Texto_Idioma(SECCION_DUVIDAZI, 1);
    DString resultado;
    const bool ok = visor_.Ejecuta_Lento(
        [p](DString& r, TMonitorProc* m) mutable {
            DString fallo;
            const bool bien = Sube_Fichero_Web(p, fallo, m);
            r = fallo;
            return bien;
        },
        resultado, mensaje.c_str(), titulo.c_str());
    if (!ok) {
        visor_.Mensaje(resultado.c_str());
        return;
    }
    // Reached only after a successful upload: the page finds the track by file name. The free
    // texts are encoded one by one so that none can break the query apart.
    DString url(base);
    url << "/sharetrack/publishtrack.php?fname=" << Codificado(DString(fichero.nom_fitx_ext()))
        << "&name=" << Codificado(p.nombre) << "&description=" << Codificado(p.descripcion)
        << "&lang=" << Config_LeeInt("General", "num_idioma", -1) << "&provider=" << Codificado(proveedor);
    visor_.Abre_Fichero_Web(url.c_str());
}

bool TComparteTrack::Conectado_Dropbox() const {
    // Connected means that the viewer holds a client; no request is made to check it.
    return visor_.Cliente_Dropbox() != nullptr;
}

void TComparteTrack::Envia_Dropbox(TElementoGPS* elemento, const char* texto) {
    const DString comando(texto ? texto : "");
    DString fichero;
    bool desde_ui = false;
    if (elemento) {
        fichero = elemento->nombre.nom_total();
    } else {
        // The value ends at "!@" and not at a space, so a path such as "/tracks/my day.gpx"
        // arrives whole.
        fichero = comando.GetParam("/fitx=", "!@");
        desde_ui = true;
    }
    if (fichero.IsEmpty()) return;
    if (!visor_.Cliente_Dropbox()) {
        const DString usuario = Config_LeeString("General", "DropBoxUser", "");
        // A password in the command takes precedence over the saved one, and also marks the call
        // as coming from the user.
        DString password = Decodifica_Pwd(comando.GetParam("/pwd=", " "));
        if (password.IsEmpty())
            password = Password_Guardado();
        else
            desde_ui = true;
        DString error;
        std::unique_ptr<TClienteDropbox> cliente(Crea_Cliente_Dropbox ? Crea_Cliente_Dropbox(&error) : nullptr);
        if (!cliente || !cliente->Obten_Token(usuario.c_str(), password.c_str(), &error)) {
            // Asks for a login and hands over the command and file, in the same "/fitx=...!@" form
            // read above, so the upload can be issued again without the element. The failed client
            // is freed on return.
            DString orden("/service=Dropbox");
            orden << " /command=" << kComandaEnviaDropbox << " /fitx=" << fichero << "!@";
            // The message goes along only after a typed password or a call without an element; a
            // first try with the saved password leads to the login without it.
            if (desde_ui)
                orden << " /msg="
                      << "{H548}"
                      << "!@";
            visor_.Avisa_EjecutaComanda(kComandaLoginServicio, orden.c_str());
            return;
        }
        // Ownership passes to the viewer only once the token is obtained, so later uploads find a
        // logged-in client and skip this block.
        visor_.Pon_Cliente_Dropbox(cliente.release());
    }
    DString error;
    // A failed upload is reported but leaves the client in place for the next one.
    if (!visor_.Cliente_Dropbox()->Sube_Fichero(fichero.c_str(), &error)) visor_.Mensaje(error.c_str(), 0);
}
