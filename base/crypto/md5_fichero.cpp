/*
 * Feeds a text prefix and then a byte range of a file into one MD5 context, so both count as a
 * single stream. Reads use absolute offsets, which keeps them independent of the descriptor's
 * position, while the append mode writes through that position. The computed digest is handed back
 * even when a stored one does not match it.
 */
#include "base/crypto/md5_fichero.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/crypto/md5.h"
#include "platform/files.h"

namespace {

// Reads exactly n bytes at the offset; false on an error or a short file.
bool Lee_En(int fd, unsigned char* p, size_t n, int64_t pos) {
    // A single pread may return fewer bytes than asked or be interrupted by a signal, so the loop
    // goes on from where it stopped.
    while (n) {
        ssize_t r = pread(fd, p, n, static_cast<off_t>(pos));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= static_cast<size_t>(r);
        pos += r;
    }
    return true;
}

bool Escribe_Todo(int fd, const unsigned char* p, size_t n) {
    while (n) {
        ssize_t r = write(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
};

}  // namespace

bool FileMd5(const char* fichero, DString& digest, const DString& prefijo, int accion, int64_t inicio, int64_t fin) {
    TContextoMD5 ctx;
    MD5_Inicia(ctx);
    digest.Incre_A(22, false);

    if (!fichero) return false;
    // O_APPEND puts the digest at the end of the file even when the range ends earlier.
    Descriptor f{plat::Abre(fichero, accion == FILECHECK_ANYADE ? (O_RDWR | O_APPEND) : O_RDONLY)};
    if (f.fd < 0) return false;
    struct stat st;
    if (fstat(f.fd, &st) != 0) return false;
    if (fin < 0) fin = st.st_size;
    // With 116 bytes and no explicit end, fin becomes 100: bytes 0 to 99 are digested and the
    // stored digest is read at 100.
    if (accion == FILECHECK_VERIFICA) fin -= 16;
    if (inicio < 0 || fin < inicio) return false;

    const char* pre = prefijo.c_str();
    MD5_Anyade(ctx, pre, static_cast<unsigned>(std::strlen(pre)));

    bool ok = true;
    unsigned char bloque[4096];
    for (int64_t pos = inicio; pos < fin;) {
        size_t n = static_cast<size_t>(fin - pos < 4096 ? fin - pos : 4096);
        if (!Lee_En(f.fd, bloque, n, pos)) {
            ok = false;
            break;
        }
        MD5_Anyade(ctx, reinterpret_cast<const char*>(bloque), static_cast<unsigned>(n));
        pos += static_cast<int64_t>(n);
    }
    unsigned char d[16];
    MD5_Finaliza(d, ctx);
    std::memcpy(digest.buffer(), d, 16);
    digest.buffer()[16] = 0;

    if (accion == FILECHECK_VERIFICA) {
        unsigned char guardado[16];
        if (!ok || !Lee_En(f.fd, guardado, 16, fin)) return false;
        return std::memcmp(guardado, d, 16) == 0;
    }
    if (accion == FILECHECK_ANYADE && ok) ok = Escribe_Todo(f.fd, d, 16);
    return ok;
}
