#include "comms/web/correo_mapi.h"

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "base/files/fitx_utils.h"
#include "base/files/nom_fitx.h"
#include "platform/correo.h"

// The "MAPI32.DLL" of this system: a pseudo-module whose three calls hand the message to the
// desktop's mail program. Its records hold what the message carries.
namespace {

constexpr int SUCCESS_SUCCESS = 0;
constexpr int MAPI_USER_ABORT = 1;
constexpr int MAPI_E_FAILURE = 2;
constexpr int MAPI_E_ATTACHMENT_NOT_FOUND = 11;

struct TMensajeMapi {
    const char* asunto = nullptr;
    const char* texto = nullptr;
    const char* destinatario = nullptr;  // one recipient or none
    const char* adjunto = nullptr;       // one attachment or none
};

using FuncLogon = int (*)(intptr_t* sesion);
using FuncSendMail = int (*)(intptr_t sesion, const TMensajeMapi& m);
using FuncLogoff = int (*)(intptr_t sesion);

int Logon(intptr_t* sesion) {
    *sesion = 1;
    return SUCCESS_SUCCESS;
}
int Logoff(intptr_t) {
    return SUCCESS_SUCCESS;
}

// The address as a "mailto:" URI: everything but unreserved characters and "@" percent-encoded, so
// that neither a leading "-" nor "?", "&" or "," can change what the mail program is asked.
std::string Mailto(const char* d) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string r = "mailto:";
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(d); *c; ++c) {
        if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
            std::strchr("-._~@", *c)) {
            r += static_cast<char>(*c);
        } else {
            r += '%';
            r += kHex[*c >> 4];
            r += kHex[*c & 0xF];
        }
    }
    return r;
}

int SendMail(intptr_t, const TMensajeMapi& m) {
    std::vector<std::string> a;
    a.push_back("--utf8");
    if (m.asunto && *m.asunto) {
        a.push_back("--subject");
        a.push_back(m.asunto);
    }
    if (m.texto && *m.texto) {
        a.push_back("--body");
        a.push_back(m.texto);
    }
    if (m.adjunto && *m.adjunto) {
        a.push_back("--attach");
        a.push_back(m.adjunto);
    }
    if (m.destinatario && *m.destinatario) a.push_back(Mailto(m.destinatario));
    int r = plat::Correo_Ejecuta(a);
    if (r == 0) return SUCCESS_SUCCESS;
    if (r == 2) return MAPI_E_ATTACHMENT_NOT_FOUND;
    return MAPI_E_FAILURE;
}

struct TEnlaceMapi {
    std::mutex lock;
    bool cargado = false;
    FuncSendMail send = nullptr;
    FuncLogon logon = nullptr;
    FuncLogoff logoff = nullptr;
};
TEnlaceMapi& Enlace() {
    static TEnlaceMapi e;
    return e;
}

}  // namespace

bool Carga_MAPI(DString* error) {
    TEnlaceMapi& e = Enlace();
    std::lock_guard<std::mutex> g(e.lock);
    if (e.cargado) return true;
    if (!plat::Correo_Disponible()) {
        if (error) *error = "Error: File MAPI32.DLL not found";
        return false;
    }
    e.send = &SendMail;
    e.logon = &Logon;
    e.logoff = &Logoff;
    e.cargado = true;
    return true;
}

void Libera_MAPI() {
    TEnlaceMapi& e = Enlace();
    std::lock_guard<std::mutex> g(e.lock);
    e.cargado = false;
    e.send = nullptr;
    e.logon = nullptr;
    e.logoff = nullptr;
}

bool Envia_Correo_MAPI(const char* remitente, const char*, const char* destinatario, const char* asunto,
                       const char* cuerpo, const char* adjunto, DString* error) {
    DString error_local;
    if (!error) error = &error_local;
    // The mail program has no sender of its own to set: the user's account sends.
    (void)remitente;
    TMensajeMapi m;
    m.asunto = asunto;
    m.texto = cuerpo;
    m.destinatario = destinatario && *destinatario ? destinatario : nullptr;
    if (adjunto && *adjunto) {
        TStringNomFitx n(adjunto);
        if (!n.Path_Absoluto() || !TFitxUtils::Existe_Fichero(n)) {
            *error = "Error: the attachment must be an existing file named by its absolute path";
            return false;
        }
        m.adjunto = adjunto;
    }
    if (!Carga_MAPI(error)) return false;
    TEnlaceMapi& e = Enlace();
    intptr_t sesion = 0;
    int r = e.logon(&sesion);
    if (r != 0) {
        *error = "Error in MAPILogon ";
        *error << r;
        return false;
    }
    r = e.send(sesion, m);
    e.logoff(sesion);
    if (r == SUCCESS_SUCCESS || r == MAPI_USER_ABORT) return true;
    *error = "Error in MAPISendMail ";
    if (r == MAPI_E_FAILURE) {
        *error << "MAPI_E_FAILURE";
    } else {
        *error << r;
    }
    return false;
}
