#include "engine/canal/canal_api.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/services/servicios.h"
#include "platform/caja_mensaje.h"
#include "platform/files.h"

namespace {

constexpr const char* kFicheroPeticion = "PACKETTX.DAT";
constexpr const char* kFicheroRespuesta = "PACKETRX.DAT";
constexpr const char* kEventoRespuesta = "EventQuorvAPI";
// The message box's style: an error.
constexpr int kMbError = 16;

std::string En_Carpeta_Programa(const char* nombre) {
    return plat::Carpeta_Programa() + "/" + nombre;
}

// The queue names of pair n.
std::string Nombre_Cola(int n, const char* lado) {
    return "QuorvApiMsgQ" + std::to_string(n) + lado;
}

bool Carpeta_Transporte_Fichero() {
    if (TCanalAPI::Carpeta_Segura()) return true;
    const std::string linea = "API channel: file transports refused, the program folder " +
                              plat::Carpeta_Programa() + " is not the user's own or others may write to it";
    RegistraComun(linea.c_str(), true);
    return false;
}

}  // namespace

TCanalAPI& CanalAPI() {
    static TCanalAPI canal;
    return canal;
}

bool TCanalAPI::Carpeta_Segura() {
    struct stat st {};
    return ::stat(plat::Carpeta_Programa().c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool TCanalAPI::Abre_Colas(int n, DString& error) {
    if (readQueue.Abierta()) return true;
    int codigo = 0;
    bool ok = readQueue.Abre(Nombre_Cola(n, "_tx").c_str(), false, codigo);
    if (ok && !writeQueue.Abierta()) ok = writeQueue.Abre(Nombre_Cola(n, "_rx").c_str(), true, codigo);
    if (!ok) {
        error = "Error CreateMsgQueue ";
        error << codigo;
    }
    return ok;
}

void TCanalAPI::Cierra_Colas() {
    readQueue.Cierra();
    writeQueue.Cierra();
}

bool TCanalAPI::Separa_Peticion(const char* datos, size_t n, DString& comando, DString& parametros,
                                DString& error) {
    DString texto;
    texto.strncpy(datos, static_cast<int>(n));
    // Bytes from a line feed on are not part of the request.
    for (int i = 0; i < texto.strlen(); ++i)
        if (texto[i] == '\n') {
            texto = texto.Mid(0, i);
            break;
        }
    // Split at the first "|" only: the parameters keep every further "|", also when they are
    // nothing but bars ("F||" has the parameters "|").
    const char* t = texto.c_str();
    const char* barra = std::strchr(t, '|');
    if (!barra || !barra[1]) {
        error = "Error in TX format";
        return false;
    }
    comando = texto.Mid(0, static_cast<int>(barra - t));
    parametros = barra + 1;
    return true;
}

bool TCanalAPI::Lee_Peticion(int transporte, DString& comando, DString& parametros, DString& error) {
    char buf[kMaxPeticionCanal + 2] = {};
    size_t n = 0;
    if (transporte < 0) {
        error = "Unknown API transport ";
        error << transporte;
        return false;
    }
    if (transporte <= 2) {
        if (!Carpeta_Transporte_Fichero()) return false;
        // Only a regular file of that name: a link or a device planted there is not followed.
        const int fd =
            ::open(En_Carpeta_Programa(kFicheroPeticion).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return false;
        }
        ssize_t r;
        while ((r = ::read(fd, buf, kMaxPeticionCanal)) < 0 && errno == EINTR) {
        }
        ::close(fd);
        if (r < 0) {
            error = "Cannot read file tx API ";
            error << "lp=" << transporte;
            return false;
        }
        n = static_cast<size_t>(r);
    } else {
        if (transporte > 3) {
            Cierra_Colas();
            if (!Abre_Colas(transporte - 3, error)) return false;
        }
        std::string m;
        int codigo = 0;
        bool ok = readQueue.Lee(m, kMaxPeticionCanal, kEsperaColaCanalMs, codigo);
        if (!ok && codigo == plat::kErrorColaCerrada && transporte > 6) {
            Cierra_Colas();
            if (Abre_Colas(transporte - 3, error))
                ok = readQueue.Lee(m, kMaxPeticionCanal, kEsperaColaCanalMs, codigo);
        }
        if (!ok) {
            error = "Err ReadMsgQueue ";
            error << codigo;
            RegistraComun(error.c_str(), true);
            return false;
        }
        n = m.size();
        m.copy(buf, n);
    }
    return Separa_Peticion(buf, n, comando, parametros, error);
}

bool TCanalAPI::Envia_Respuesta(const DString& texto, int transporte) {
    const size_t b = static_cast<size_t>(texto.strlen());
    if (transporte >= 3) {
        int codigo = 0;
        return writeQueue.Escribe(texto.c_str(), b, kEsperaColaCanalMs, codigo);
    }
    if (transporte < 0 || !Carpeta_Transporte_Fichero()) return false;
    // Written beside the reply, owner-only, then renamed over it: the requester never reads half a
    // reply, and a link planted under the reply's name is replaced, not written through.
    const std::string destino = En_Carpeta_Programa(kFicheroRespuesta);
    std::string temporal;
    bool ok = plat::Crea_Temporal(plat::Carpeta_Programa().c_str(), "PACKETRX.", ".tmp", temporal);
    if (ok) {
        const int fd = ::open(temporal.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        size_t hecho = 0;
        while (fd >= 0 && hecho < b) {
            const ssize_t r = ::write(fd, texto.c_str() + hecho, b - hecho);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            hecho += static_cast<size_t>(r);
        }
        ok = fd >= 0 && hecho == b;
        if (fd >= 0 && ::close(fd) != 0) ok = false;
        ok = ok && plat::Reemplaza(temporal.c_str(), destino.c_str());
        if (!ok) plat::Borra(temporal.c_str());
    }
    if (!ok) {
        plat::Caja_Mensaje_Sistema(destino.c_str(), "Falla abriendo...", kMbError);
        return false;
    }
    plat::Senyala_Evento(kEventoRespuesta);
    return true;
}

bool TCanalAPI::Responde_OK(int transporte) {
    return Envia_Respuesta(DString("A|"), transporte);
}

bool TCanalAPI::Responde_Error(int codigo, int transporte) {
    DString r("B|");
    r << codigo;
    return Envia_Respuesta(r, transporte);
}

bool TCanalAPI::Responde_Datos(const DString& texto, int transporte) {
    DString r("G|");
    r << texto;
    return Envia_Respuesta(r, transporte);
}
