/*
 * Carries out one HTTP or HTTPS request per call and blocks the caller until the transfer ends.
 * Http_Ejecuta sets up a fresh easy handle from the request, drives it through a private multi
 * handle and turns the outcome into an error number, a status and a text. While curl_multi_perform
 * runs, libcurl calls back into the functions above it, which share one TEstado on the caller's
 * stack: they gather headers, move body bytes and note who ended the transfer. Calls share only
 * the forced error and the one-time library initialisation.
 */
#include "platform/http_curl.h"

#include <curl/curl.h>
#include "platform/carga_tardia.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <strings.h>

namespace plat {

namespace {

// Zero means no forced failure. It is read once at the start of a request, so a change does not
// touch one already running.
std::atomic<int> g_error_forzado{0};

// Concurrent first requests wait in call_once until one of them has finished the global
// initialisation, which has to come before the first easy handle.
void Inicia_Curl() {
    static std::once_flag una;
    std::call_once(una, [] { plat::Curl().curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Context of one request, handed to the callbacks as their user pointer. It borrows the request
// and the response, so it has to outlive the last curl_multi_perform.
struct TEstado {
    const TPeticionHttp* p = nullptr;
    TRespuestaHttp* r = nullptr;
    std::string bloque;  // header block being received
    // Stays 0 when the status line carries no number; it reaches the response only when the block
    // ends.
    int estado_bloque = 0;
    bool abortado = false;  // ended by a callback
    bool cabecera_larga = false;
};

// libcurl calls this once per header line, without a final zero, so every access is bounded by k.
// A status line starts a new block and an empty line closes it. A return other than k makes the
// transfer fail.
size_t Cabecera(char* datos, size_t tam, size_t n, void* u) {
    TEstado* e = static_cast<TEstado*>(u);
    size_t k = tam * n;
    if (k >= 5 && std::memcmp(datos, "HTTP/", 5) == 0) {
        e->bloque.clear();
        e->estado_bloque = 0;
        // In "HTTP/1.1 404 Not Found" the first space precedes the code, and v grows 4, 40, 404.
        // The bound on v ends the loop once it has four digits, so a long run of digits cannot
        // overflow the int.
        const char* b = static_cast<const char*>(std::memchr(datos, ' ', k));
        if (b) {
            int v = 0;
            for (const char* c = b + 1; c < datos + k && *c >= '0' && *c <= '9' && v < 1000; ++c)
                v = v * 10 + (*c - '0');
            e->estado_bloque = v;
        }
    }
    // A header block beyond 64 KiB is no answer worth holding.
    if (e->bloque.size() + k > 64 * 1024) {
        e->cabecera_larga = true;
        return 0;
    }
    e->bloque.append(datos, k);
    // The blank line may be CR LF or a bare LF. Each later block overwrites the response, so after
    // a redirect the headers and status of the last one remain.
    if ((k == 2 && datos[0] == '\r') || (k == 1 && datos[0] == '\n')) {
        // An interim answer (100 Continue) is not the answer.
        if (e->estado_bloque >= 200 || e->estado_bloque == 0) {
            e->r->cabeceras = e->bloque;
            e->r->estado = e->estado_bloque;
            e->r->cabeceras_recibidas = true;
        }
    }
    return k;
}

// Cabecera has stored the status by the time the first body byte arrives. Without an al_datos
// function the bytes are dropped but counted as taken, so the transfer goes on.
size_t Datos(char* datos, size_t tam, size_t n, void* u) {
    TEstado* e = static_cast<TEstado*>(u);
    size_t k = tam * n;
    if (e->p->al_datos && !e->p->al_datos(e->r->estado, datos, k)) {
        e->abortado = true;
        return 0;
    }
    return k;
}

size_t Lee(char* destino, size_t tam, size_t n, void* u) {
    TEstado* e = static_cast<TEstado*>(u);
    size_t k = e->p->lee_cuerpo ? e->p->lee_cuerpo(destino, tam * n) : 0;
    // A count above the buffer size is the reader's way to give up. It must not reach libcurl as a
    // length, so it becomes the abort code.
    if (k > tam * n) {
        e->abortado = true;
        return CURL_READFUNC_ABORT;
    }
    return k;
}

// A non-zero return ends the transfer with CURLE_ABORTED_BY_CALLBACK. The value enviado is the
// running total, not the bytes since the last call. The cancel test here works inside a long
// perform, the one in Http_Ejecuta between two performs.
int Progreso(void* u, curl_off_t, curl_off_t, curl_off_t, curl_off_t enviado) {
    TEstado* e = static_cast<TEstado*>(u);
    if (e->p->al_enviar) e->p->al_enviar(static_cast<int64_t>(enviado));
    if (e->p->cancelado && e->p->cancelado()) {
        e->abortado = true;
        return 1;
    }
    return 0;
}

int Traduce(CURLcode c, const char* texto, const TRespuestaHttp& r) {
    switch (c) {
        case CURLE_OK:
            return 0;
        // A 3xx status already in the response means the refused scheme came from a redirect and
        // not from the URL. A 302 from https to http therefore gives HTTP_ERROR_REDIRECCION.
        case CURLE_UNSUPPORTED_PROTOCOL:
            return (r.estado >= 300 && r.estado < 400) ? HTTP_ERROR_REDIRECCION : HTTP_ERROR_ESQUEMA;
        case CURLE_URL_MALFORMAT:
            return HTTP_ERROR_URL_INVALIDA;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HTTP_ERROR_NOMBRE;
        case CURLE_COULDNT_CONNECT:
            return HTTP_ERROR_NO_CONECTA;
        case CURLE_OPERATION_TIMEDOUT:
            return HTTP_ERROR_TIMEOUT;
        case CURLE_ABORTED_BY_CALLBACK:
        case CURLE_WRITE_ERROR:
        case CURLE_READ_ERROR:
            return HTTP_ERROR_CANCELADA;
        case CURLE_TOO_MANY_REDIRECTS:
            return HTTP_ERROR_REDIRECCION;
        // One library code covers both a wrong host and an untrusted chain, so the message text
        // decides: "name" or "host" in it counts as a host mismatch, anything else as an authority
        // problem.
        case CURLE_PEER_FAILED_VERIFICATION:
            return (std::strstr(texto, "name") || std::strstr(texto, "host")) ? HTTP_ERROR_CERT_NOMBRE
                                                                              : HTTP_ERROR_CERT_CA;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
            return HTTP_ERROR_CANAL_SEGURO;
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
            return HTTP_ERROR_CONEXION_ABORTADA;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return HTTP_ERROR_RESPUESTA;
        // Also takes the CURLE_OUT_OF_MEMORY that Http_Ejecuta assigns itself when the multi
        // interface fails.
        default:
            return HTTP_ERROR_INTERNO;
    }
}

}  // namespace

void Http_Fuerza_Error(int codigo) {
    g_error_forzado.store(codigo);
}

bool Http_Ejecuta(const TPeticionHttp& p, TRespuestaHttp& r) {
    r = TRespuestaHttp();
    if (int f = g_error_forzado.load()) {
        r.error = f;
        r.detalle = "forced";
        return false;
    }
    // Only the two web schemes, named in full: the library would take others, and "file" ones.
    if (p.url.rfind("http://", 0) != 0 && p.url.rfind("https://", 0) != 0) {
        r.error = HTTP_ERROR_ESQUEMA;
        r.detalle = "scheme not served";
        return false;
    }
    Inicia_Curl();
    CURL* c = plat::Curl().curl_easy_init();
    if (!c) {
        r.error = HTTP_ERROR_INTERNO;
        return false;
    }
    bool segura = p.url.rfind("https://", 0) == 0;
    TEstado e;
    e.p = &p;
    e.r = &r;
    // libcurl writes here during the transfer, so the buffer has to live as long as the handle.
    // When it stays empty, curl_easy_strerror supplies the detail.
    char texto_error[CURL_ERROR_SIZE] = "";
    plat::Curl().curl_easy_setopt(c, CURLOPT_ERRORBUFFER, texto_error);
    plat::Curl().curl_easy_setopt(c, CURLOPT_URL, p.url.c_str());
    // Keeps libcurl from using SIGALRM for name-lookup time-outs, which does not work well in a
    // program with several threads.
    plat::Curl().curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    plat::Curl().curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    plat::Curl().curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, segura ? "https" : "http,https");
    // With 0 redirects allowed, following is switched off and a 3xx answer comes back as a success
    // for the caller to handle. Following with a limit of 0 would make it an error instead.
    plat::Curl().curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, p.max_redirecciones > 0 ? 1L : 0L);
    plat::Curl().curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(p.max_redirecciones));
    plat::Curl().curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    plat::Curl().curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!p.ca_bundle.empty()) plat::Curl().curl_easy_setopt(c, CURLOPT_CAINFO, p.ca_bundle.c_str());
    plat::Curl().curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT,
                     static_cast<long>(p.timeout_conexion_s > 0 ? p.timeout_conexion_s : 30));
    // Staying below 1 byte per second for the time set next ends the transfer as timed out, which
    // makes the pair a no-data time-out.
    plat::Curl().curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    plat::Curl().curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME,
                     static_cast<long>(p.timeout_datos_s > 0 ? p.timeout_datos_s : 60));
    if (p.timeout_total_s > 0)
        plat::Curl().curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(p.timeout_total_s));
    // Announces and decodes every content coding the library knows (gzip, deflate).
    plat::Curl().curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    if (!p.agente.empty()) plat::Curl().curl_easy_setopt(c, CURLOPT_USERAGENT, p.agente.c_str());
    plat::Curl().curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Cabecera);
    plat::Curl().curl_easy_setopt(c, CURLOPT_HEADERDATA, &e);
    plat::Curl().curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Datos);
    plat::Curl().curl_easy_setopt(c, CURLOPT_WRITEDATA, &e);
    // The library leaves progress calls off by default; without this line Progreso would not run
    // and al_enviar would stay silent.
    plat::Curl().curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    plat::Curl().curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Progreso);
    plat::Curl().curl_easy_setopt(c, CURLOPT_XFERINFODATA, &e);
    if (p.autenticacion != EAutenticacionHttp::Ninguna) {
        // The challenge's first word picks the method, whatever its case: "digest realm=..." gives
        // Digest, while an empty challenge gives Basic.
        bool digest = p.reto.size() >= 6 && strncasecmp(p.reto.c_str(), "Digest", 6) == 0;
        long metodo = digest ? CURLAUTH_DIGEST : CURLAUTH_BASIC;
        if (p.autenticacion == EAutenticacionHttp::Servidor) {
            plat::Curl().curl_easy_setopt(c, CURLOPT_HTTPAUTH, metodo);
            plat::Curl().curl_easy_setopt(c, CURLOPT_USERNAME, p.usuario.c_str());
            plat::Curl().curl_easy_setopt(c, CURLOPT_PASSWORD, p.clave.c_str());
        } else {
            plat::Curl().curl_easy_setopt(c, CURLOPT_PROXYAUTH, metodo);
            plat::Curl().curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, p.usuario.c_str());
            plat::Curl().curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, p.clave.c_str());
        }
        // Credentials never follow a redirect to another host.
        plat::Curl().curl_easy_setopt(c, CURLOPT_UNRESTRICTED_AUTH, 0L);
    }
    // libcurl keeps the pointer and not a copy of the list, so it is freed only after the transfer
    // is over.
    curl_slist* lista = nullptr;
    for (const std::string& h : p.cabeceras) lista = plat::Curl().curl_slist_append(lista, h.c_str());
    if (p.metodo == "POST") {
        plat::Curl().curl_easy_setopt(c, CURLOPT_POST, 1L);
        plat::Curl().curl_easy_setopt(c, CURLOPT_READFUNCTION, &Lee);
        plat::Curl().curl_easy_setopt(c, CURLOPT_READDATA, &e);
        // An unset length, -1, becomes 0, so such a POST carries an empty body.
        plat::Curl().curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(p.longitud_cuerpo < 0 ? 0 : p.longitud_cuerpo));
        // A header name with nothing after the colon removes that header: libcurl then sends the
        // body without first waiting for a 100 Continue.
        lista = plat::Curl().curl_slist_append(lista, "Expect:");
    } else if (p.metodo != "GET") {
        plat::Curl().curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, p.metodo.c_str());
    }
    if (lista) plat::Curl().curl_easy_setopt(c, CURLOPT_HTTPHEADER, lista);

    // Through the multi interface, so that a cancel is seen within 100 ms even while nothing moves.
    CURLcode resultado = CURLE_OK;
    CURLM* m = plat::Curl().curl_multi_init();
    if (!m) {
        resultado = CURLE_OUT_OF_MEMORY;
    } else {
        plat::Curl().curl_multi_add_handle(m, c);
        int activos = 1;
        while (activos > 0) {
            CURLMcode mc = plat::Curl().curl_multi_perform(m, &activos);
            if (mc != CURLM_OK) {
                resultado = CURLE_OUT_OF_MEMORY;
                break;
            }
            if (activos == 0) break;
            if (p.cancelado && p.cancelado()) {
                e.abortado = true;
                // The transfer is unfinished here, so the message loop below finds nothing and
                // this result stands.
                resultado = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            plat::Curl().curl_multi_poll(m, nullptr, 0, 100, nullptr);
        }
        int quedan = 0;
        // The transfer's own result comes only through this queue; CURLM_OK from
        // curl_multi_perform says nothing about it. It has to be read before
        // curl_multi_remove_handle, which discards the handle's messages.
        while (CURLMsg* msg = plat::Curl().curl_multi_info_read(m, &quedan)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == c) resultado = msg->data.result;
        }
        plat::Curl().curl_multi_remove_handle(m, c);
        plat::Curl().curl_multi_cleanup(m);
    }
    if (resultado != CURLE_OK) {
        // The flags go first because an oversized header and a refusal by al_datos both arrive as
        // CURLE_WRITE_ERROR, which Traduce could not tell apart.
        r.error = e.cabecera_larga ? HTTP_ERROR_RESPUESTA
                  : e.abortado     ? HTTP_ERROR_CANCELADA
                                   : Traduce(resultado, texto_error, r);
        r.detalle = texto_error[0] ? texto_error : plat::Curl().curl_easy_strerror(resultado);
    } else {
        long estado = 0;
        plat::Curl().curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &estado);
        // A 404 is still a success here, with error 0 and estado 404: only transport failures make
        // the function return false.
        if (estado > 0) r.estado = static_cast<int>(estado);
    }
    plat::Curl().curl_slist_free_all(lista);
    plat::Curl().curl_easy_cleanup(c);
    return r.error == 0;
}

}  // namespace plat
