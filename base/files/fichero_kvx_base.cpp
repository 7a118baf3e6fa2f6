#include "base/files/fichero_kvx_base.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/files/fichero_kvx.h"
#include "platform/files.h"

std::string Nombre_Sistema(const DString& nombre) {
    int cp = nombre.GetCodepage();
    if (cp == 65001) return std::string(nombre.c_str());
    bool ascii = true;
    for (const char* p = nombre.c_str(); *p; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80) ascii = false;
    if (ascii) return std::string(nombre.c_str());
    DString u(nombre);
    u.SetCodepage(cp, 65001);
    return std::string(u.c_str());
}

DString Nombre_De_Sistema(const std::string& nombre) {
    DString r(nombre.c_str());
    int cp = GetCodepageGlobal();
    if (!r.IsEmpty() && cp != 65001) r.SetCodepage(65001, cp);
    return r;
}

bool TFicheroKVX_Base::Calcula_Acces_y_Mode_win32(int flags, int& acceso) {
    int modo = flags & (ABRE_LECTURA | ABRE_ESCRITURA | ABRE_ANYADIR);
    if (modo == ABRE_LECTURA)
        acceso = O_RDONLY;
    else if (modo == ABRE_ESCRITURA)
        acceso = O_WRONLY | O_CREAT | O_TRUNC;
    else if (modo == ABRE_ANYADIR)
        acceso = O_RDWR | O_CREAT;
    else
        return false;
    if (flags & ABRE_ACTUALIZA) acceso = (acceso & ~(O_RDONLY | O_WRONLY)) | O_RDWR;
    return true;
}

void TFicheroKVX_Base::Marca_Fallo(const char* detalle) {
    if (fallo_) return;
    fallo_ = true;
    texto_fallo_ = detalle ? detalle : "read failure";
}

namespace {
// Size of an open descriptor; 0 when it cannot be told.
int64_t Tamano_Descriptor(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) return 0;
    return static_cast<int64_t>(st.st_size);
}
}  // namespace

// ---- stdio ------------------------------------------------------------------------------------

TFicheroKVX_stdio::~TFicheroKVX_stdio() {
    if (f_) std::fclose(f_);
}

bool TFicheroKVX_stdio::Abre(const DString& nombre, const int* pflags, DString* error) {
    int flags = pflags ? *pflags : 0;
    char modo[4] = {0, 0, 0, 0};
    int m = flags & (ABRE_LECTURA | ABRE_ESCRITURA | ABRE_ANYADIR);
    if (m == ABRE_LECTURA)
        modo[0] = 'r';
    else if (m == ABRE_ESCRITURA)
        modo[0] = 'w';
    else if (m == ABRE_ANYADIR)
        modo[0] = 'a';
    else
        throw "Error en TFicheroKVX::Abre";
    int k = 1;
    if (flags & ABRE_ACTUALIZA) modo[k++] = '+';
    modo[k] = 'b';
    f_ = plat::Abre_Stream(Nombre_Sistema(nombre).c_str(), modo);
    if (!f_) {
        TFicheroKVX::ComposeStringError(error, (flags & ABRE_ESCRITURA) != 0, nombre.c_str(), nullptr);
        return false;
    }
    struct stat st;
    if (fstat(fileno(f_), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(f_);
        f_ = nullptr;
        TFicheroKVX::ComposeStringError(error, (flags & ABRE_ESCRITURA) != 0, nombre.c_str(), nullptr);
        return false;
    }
    tam_ = Tamano_Descriptor(fileno(f_));
    pos_ = 0;
    anyadir_ = m == ABRE_ANYADIR;
    sentido_ = 0;
    return true;
}

bool TFicheroKVX_stdio::Cierra(DString*) {
    if (!f_) return true;
    bool ok = std::fclose(f_) == 0;
    f_ = nullptr;
    return ok;
}

void TFicheroKVX_stdio::Cambia_Sentido(int sentido) {
    if (sentido_ != 0 && sentido_ != sentido) fseeko(f_, static_cast<off_t>(pos_), SEEK_SET);
    sentido_ = sentido;
    lec_n_ = 0;
}

bool TFicheroKVX_stdio::Llena() {
    if (!lec_) lec_ = std::make_unique<char[]>(kAnticipo);
    size_t r = std::fread(lec_.get(), 1, kAnticipo, f_);
    lec_base_ = pos_;
    lec_n_ = static_cast<int64_t>(r);
    if (r == 0 && std::ferror(f_)) Marca_Fallo(std::strerror(errno));
    return r > 0;
}

bool TFicheroKVX_stdio::Lee(void* buffer, int64_t n) {
    if (!f_ || n < 0 || Fallo()) return false;
    if (n == 0) return true;
    if (sentido_ != 1) Cambia_Sentido(1);
    char* p = static_cast<char*>(buffer);
    for (int64_t hecho = 0; hecho < n;) {
        int64_t d = Disponibles();
        if (d == 0) {
            if (n - hecho >= kAnticipo) {
                // A large block goes straight into the caller's buffer.
                size_t r = std::fread(p + hecho, 1, static_cast<size_t>(n - hecho), f_);
                pos_ += static_cast<int64_t>(r);
                lec_base_ = pos_;
                lec_n_ = 0;
                if (static_cast<int64_t>(r) != n - hecho && std::ferror(f_))
                    Marca_Fallo(std::strerror(errno));
                return static_cast<int64_t>(r) == n - hecho;
            }
            if (!Llena()) return false;
            continue;
        }
        int64_t m = std::min(d, n - hecho);
        std::memcpy(p + hecho, lec_.get() + (pos_ - lec_base_), static_cast<size_t>(m));
        pos_ += m;
        hecho += m;
    }
    return true;
}

int64_t TFicheroKVX_stdio::Anticipados(const char*& datos) {
    datos = nullptr;
    if (!f_ || Fallo()) return 0;
    if (sentido_ != 1) Cambia_Sentido(1);
    if (Disponibles() == 0 && !Llena()) return 0;
    datos = lec_.get() + (pos_ - lec_base_);
    return Disponibles();
}

bool TFicheroKVX_stdio::Escribe(const void* datos, int64_t n) {
    if (!f_ || n < 0) return false;
    if (n == 0) return true;
    Cambia_Sentido(2);
    size_t w = std::fwrite(datos, 1, static_cast<size_t>(n), f_);
    if (anyadir_) {
        tam_ += static_cast<int64_t>(w);
        pos_ = tam_;
    } else {
        pos_ += static_cast<int64_t>(w);
        if (pos_ > tam_) tam_ = pos_;
    }
    return static_cast<int64_t>(w) == n;
}

bool TFicheroKVX_stdio::Posiciona(int64_t pos) {
    if (!f_ || pos < 0) return false;
    // Within the read-ahead (a byte-order mark tested, a step back): no seek.
    if (sentido_ == 1 && lec_n_ > 0 && pos >= lec_base_ && pos <= lec_base_ + lec_n_) {
        pos_ = pos;
        return true;
    }
    lec_n_ = 0;
    if (fseeko(f_, static_cast<off_t>(pos), SEEK_SET) != 0) return false;
    pos_ = pos;
    sentido_ = 0;
    return true;
}

void TFicheroKVX_stdio::Flush() {
    if (f_) std::fflush(f_);
}

bool TFicheroKVX_stdio::Sincroniza() {
    if (!f_) return false;
    if (std::fflush(f_) != 0) return false;
    return plat::Sincroniza(fileno(f_));
}

// ---- system calls -----------------------------------------------------------------------------

TFicheroKVX_win64::~TFicheroKVX_win64() {
    if (fd_ >= 0) ::close(fd_);
}

bool TFicheroKVX_win64::Abre(const DString& nombre, const int* pflags, DString* error) {
    int flags = pflags ? *pflags : 0;
    int acceso = 0;
    if (!Calcula_Acces_y_Mode_win32(flags, acceso)) return false;
    fd_ = plat::Abre(Nombre_Sistema(nombre).c_str(), acceso);
    if (fd_ < 0) {
        TFicheroKVX::ComposeStringError(error, (flags & ABRE_ESCRITURA) != 0, nombre.c_str(), nullptr);
        return false;
    }
    struct stat st;
    if (fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        TFicheroKVX::ComposeStringError(error, (flags & ABRE_ESCRITURA) != 0, nombre.c_str(), nullptr);
        return false;
    }
    tam_ = Tamano_Descriptor(fd_);
    pos_ = 0;
    return true;
}

bool TFicheroKVX_win64::Cierra(DString*) {
    if (fd_ < 0) return true;
    bool ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
}

bool TFicheroKVX_win64::Lee(void* buffer, int64_t n) {
    if (fd_ < 0 || n < 0 || Fallo()) return false;
    char* p = static_cast<char*>(buffer);
    int64_t hecho = 0;
    while (hecho < n) {
        ssize_t r = ::read(fd_, p + hecho, static_cast<size_t>(n - hecho));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) Marca_Fallo(std::strerror(errno));
        if (r <= 0) break;
        hecho += r;
    }
    pos_ += hecho;
    return hecho == n;
}

bool TFicheroKVX_win64::Escribe(const void* datos, int64_t n) {
    if (fd_ < 0 || n < 0) return false;
    const char* p = static_cast<const char*>(datos);
    int64_t hecho = 0;
    while (hecho < n) {
        ssize_t w = ::write(fd_, p + hecho, static_cast<size_t>(n - hecho));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        hecho += w;
    }
    pos_ += hecho;
    if (pos_ > tam_) tam_ = pos_;
    return hecho == n;
}

bool TFicheroKVX_win64::Posiciona(int64_t pos) {
    if (fd_ < 0 || pos < 0) return false;
    if (::lseek(fd_, static_cast<off_t>(pos), SEEK_SET) < 0) return false;
    pos_ = pos;
    return true;
}

void TFicheroKVX_win64::SetEndOfFile() {
    if (fd_ < 0) return;
    if (::ftruncate(fd_, static_cast<off_t>(pos_)) == 0) tam_ = pos_;
}

bool TFicheroKVX_win64::Sincroniza() {
    return fd_ >= 0 && plat::Sincroniza(fd_);
}
