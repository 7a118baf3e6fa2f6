// HTTP and HTTPS requests over libcurl. Certificates and host names are always checked; only the
// http and https schemes are served, and a request that began on https never follows a redirect to
// http. Failures carry the error numbers the engine's Internet layer knows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {

// Error numbers of a failed request.
constexpr int HTTP_ERROR_TIMEOUT = 12002;
constexpr int HTTP_ERROR_INTERNO = 12004;
constexpr int HTTP_ERROR_URL_INVALIDA = 12005;
constexpr int HTTP_ERROR_ESQUEMA = 12006;  // a scheme other than http and https
constexpr int HTTP_ERROR_NOMBRE = 12007;   // the host name does not resolve
constexpr int HTTP_ERROR_CANCELADA = 12017;
constexpr int HTTP_ERROR_NO_CONECTA = 12029;
constexpr int HTTP_ERROR_CONEXION_ABORTADA = 12030;
constexpr int HTTP_ERROR_CONEXION_REINICIADA = 12031;
constexpr int HTTP_ERROR_CERT_NOMBRE = 12038;  // the certificate names another host
constexpr int HTTP_ERROR_CERT_CA = 12045;      // the certificate is not signed by a trusted authority
constexpr int HTTP_ERROR_RESPUESTA = 12152;    // the answer is not HTTP
constexpr int HTTP_ERROR_REDIRECCION = 12156;  // too many redirects, or one to a refused scheme
constexpr int HTTP_ERROR_CANAL_SEGURO = 12157;

// What HTTP authentication to answer a challenge with.
enum class EAutenticacionHttp { Ninguna, Servidor, Proxy };

struct TPeticionHttp {
    std::string url;
    std::string metodo = "GET";
    std::vector<std::string> cabeceras;  // whole lines without CR LF
    std::string agente;
    // Body of a POST: its length and a reader that fills up to n bytes and returns the count
    // (0 at the end, a value above n aborts).
    int64_t longitud_cuerpo = -1;
    std::function<size_t(char* destino, size_t n)> lee_cuerpo;
    // Credentials, sent only to the host of the URL; the method is the one the challenge names.
    EAutenticacionHttp autenticacion = EAutenticacionHttp::Ninguna;
    std::string usuario;
    std::string clave;
    std::string reto;  // the WWW-Authenticate or Proxy-Authenticate value of the last answer
    // Certificate authorities to trust instead of the system's; empty for the system's.
    std::string ca_bundle;
    int timeout_conexion_s = 30;
    int timeout_datos_s = 60;  // a stretch without a byte that ends the request
    // The whole request, from connecting to its last byte: a server that trickles its answer a few
    // bytes at a time passes the data time-out but not this. 0 or less: no bound.
    int timeout_total_s = 0;
    int max_redirecciones = 5;
    // Body bytes of the final answer with its status; false ends the request as cancelled.
    std::function<bool(int estado, const char* datos, size_t n)> al_datos;
    // Upload progress (bytes sent); polled with cancelado.
    std::function<void(int64_t enviados)> al_enviar;
    // Polled at least every 100 ms; true ends the request as cancelled.
    std::function<bool()> cancelado;
};

struct TRespuestaHttp {
    int error = 0;          // 0 or one of the numbers above
    int estado = 0;         // status code of the final answer, 0 when none came
    std::string cabeceras;  // header block of the final answer, CR LF lines
    bool cabeceras_recibidas = false;
    std::string detalle;  // the library's own text for a failure (for logs)
};

// Runs the request to its end; false with error set when it failed at the transport level.
bool Http_Ejecuta(const TPeticionHttp& p, TRespuestaHttp& r);

// Test seam: while a code is set every request fails with it at once, without going out; 0 clears.
void Http_Fuerza_Error(int codigo);

}  // namespace plat
