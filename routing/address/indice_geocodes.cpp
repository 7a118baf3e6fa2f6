// The index object: opening, on-demand loading, the block run cache, areas, postcodes, reverse
// geocoding and the keyboard. The searches are in busquedas_geocodes.cpp.
#include "routing/address/indice_geocodes.h"

#include "base/services/servicios.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/bits/lector_bits.h"
#include "base/files/fichero_kvx.h"
#include "base/files/zip_utils.h"
#include "elements/geocode/geocode.h"
#include "routing/network/red_mapa.h"
#include "settings/lang/idioma_def.h"

namespace {

// Sequential reads bounded by the section's end; a read past it fails and sets ok false.
struct TCursor {
    // The cursor keeps no position of its own: every read or skip moves the file's shared
    // position, so a sequence of reads must not be mixed with other use of the same file.
    TFicheroKVX& f;
    int64_t fin;
    bool ok = true;
    int64_t Pos() { return f.PosActual64(); }
    int64_t Queda() { return fin - Pos(); }
    // Failure is sticky: once ok is false, later reads and skips fail without touching the file.
    // Callers can therefore read several fields in a row and test ok once at the end.
    bool Bytes(void* p, int64_t n) {
        if (!ok || n < 0 || n > Queda() || !f.LeeBytes(p, int(n))) ok = false;
        return ok;
    }
    // A failed read gives zero, not garbage, so a field compared with a nonzero constant also
    // fails on a cut section, and ok tells the two cases apart.
    template <class T>
    T Lee() {
        uint8_t b[sizeof(T)] = {};
        T v{};
        if (Bytes(b, sizeof(T))) std::memcpy(&v, b, sizeof(T));
        return v;
    }
    // A negative step is refused, so a corrupt size cannot send the cursor back over data already
    // read.
    bool Salta(int64_t n) {
        if (!ok || n < 0 || n > Queda() || !f.Posicionate64(Pos() + n)) ok = false;
        return ok;
    }
};

// Reads the two bytes as a signed value: house numbers, prefix and suffix indexes and old area
// types can be below zero.
int16_t I16(const uint8_t* p) {
    return int16_t(Lee16(p));
}

constexpr const char* kErrTruncado = "cut section";

}  // namespace

// Opens nothing; Lee does the reading. A null file name is kept as an empty string, and red may be
// null, which the methods that use the network test for.
TIndiceGeoCodesMPVF::TIndiceGeoCodesMPVF(TRedMapa* red, int codepage, const char* fichero_mapa,
                                         TElementoGPS* mapa)
    : red_(red), codepage_(codepage), fichero_mapa_(fichero_mapa ? fichero_mapa : ""), mapa_(mapa) {}

TIndiceGeoCodesMPVF::~TIndiceGeoCodesMPVF() = default;

DString TIndiceGeoCodesMPVF::Texto(const char* t) const {
    DString s(t);
    s.SetCodepage(codepage_);
    return s;
}

// Names and queries go through this same form before they are compared. Capitals are applied a
// second time so that the letters the accent step yields come out in capitals too.
DString TIndiceGeoCodesMPVF::Normaliza(const DString& t) const {
    DString s(t.c_str());
    s.SetCodepage(codepage_);
    s.A_Mayusculas();
    s.SimplificaAcentosEnyesEtc();
    s.A_Mayusculas();
    return s;
}

const TAbreviaturas& TIndiceGeoCodesMPVF::Abreviaturas() {
    // The language's list in the map's code page, read again when the language changes it.
    DString lista = Texto_Idioma("MovingMap", 8360);
    // This marker counts as no list at all, so its characters are not parsed as an abbreviation.
    if (lista == "_???_") lista = "";
    lista.SetCodepage(lista.GetCodepage(), codepage_);
    // The flag is needed besides the comparison: an empty list on the first call would equal the
    // still empty stored text and would never be parsed.
    if (!abreviaturas_leidas_ || lista_abreviaturas_ != lista.c_str()) {
        lista_abreviaturas_ = lista.c_str();
        // Each abbreviation is normalised like the street and area names, so the two can be
        // compared byte by byte.
        abreviaturas_.Lee(lista_abreviaturas_, [this](const std::string& t) {
            return std::string(Normaliza(Texto(t.c_str())).c_str());
        });
        abreviaturas_leidas_ = true;
    }
    return abreviaturas_;
}

TZonaArbol TIndiceGeoCodesMPVF::Zona() const {
    TZonaArbol z;
    z.f = f_;
    z.inicio = inicio_;
    z.fin = fin_;
    return z;
}

// Walks the whole section once, checks sizes and notes where each part starts. Only the keyboard
// text and the block descriptors are kept in memory; areas, lists, postcodes and streets are read
// on demand from the noted positions. The lock is stored here but not taken, so the caller must
// keep other users off the file during this call. On failure error holds the reason.
bool TIndiceGeoCodesMPVF::Lee(TFicheroKVX& f, const TCriticalSectionKVX* cerrojo, int64_t fin,
                              DString& error) {
    // The section's end is cut to the file's real size, so later bounds checks hold even when the
    // stated length runs past the file.
    TCursor c{f, std::min<int64_t>(fin, f.FileSize64())};
    inicio_ = c.Pos();
    auto falla = [&](const char* t) {
        error = t;
        return false;
    };
    version_ = c.Lee<int32_t>();
    if (!c.ok) return falla(kErrTruncado);
    if (version_ > 8 || version_ < 1) {
        error.Dsprintf("err2 %d,8", int(version_));
        return false;
    }
    // Version 1 has no compression field and takes type 1; Inflate hands this value to the
    // decoder.
    compresion_ = version_ >= 2 ? c.Lee<int32_t>() : 1;
    c.Lee<int32_t>();
    // A cut section reads as 0 and fails this test as well, so ok chooses which of the two
    // messages is given.
    if (c.Lee<int32_t>() != 36) return falla(c.ok ? "err3" : kErrTruncado);
    tam_area_ = c.Lee<int32_t>();
    if (c.Lee<int8_t>() != 4) return falla(c.ok ? "err5" : kErrTruncado);
    c.Salta(4);
    // Carga_Areas uses fixed offsets that depend on this size. The old record is 80 bytes of name,
    // 2 of type, 2 of parent and four 4-byte box values, 100 in all; the new one is a 4-byte name
    // offset, type, a byte with high parent bits, a 2-byte parent and four 2-byte box values, 16
    // in all.
    if (tam_area_ != (version_ < 4 ? 100 : 16)) return falla(c.ok ? "bad area record size" : kErrTruncado);
    num_prefijos_ = c.Lee<int32_t>();
    num_sufijos_ = version_ >= 3 ? c.Lee<int32_t>() : 0;
    num_areas_ = c.Lee<int32_t>();
    c.Lee<int32_t>();
    const int32_t bloques = c.Lee<int32_t>();
    datos_calles_tam_ = c.Lee<int32_t>();
    if (!c.ok) return falla(kErrTruncado);
    // The area limit keeps the highest index at 0x7FFFD, below 0x7FFFF, which marks an area
    // without parent in large tables.
    if (num_prefijos_ < 0 || num_sufijos_ < 0 || num_areas_ < 0 || bloques < 0 || datos_calles_tam_ < 0 ||
        num_areas_ > 0x7FFFE)
        return falla("bad counts");
    // Tested in 64 bits and before the descriptors are allocated, so a corrupt count cannot ask
    // for more memory than the section has bytes.
    if (int64_t(bloques) * 36 > c.Queda()) return falla("bad street block count");
    // The lists: from version 6 two sizes and a zlib block, before it texts of 3 bytes at least.
    auto pasa_lista = [&](int32_t n) {
        // From version 6 the count n plays no part here: the decoded size is only checked for sign
        // and the compressed size says how far to skip.
        if (version_ >= 6) {
            const int32_t d = c.Lee<int32_t>(), z = c.Lee<int32_t>();
            return c.ok && d >= 0 && z >= 0 && c.Salta(z);
        }
        if (int64_t(n) * 3 > c.Queda()) return false;
        // Each text is a 2-byte length, its bytes and one closing byte: a length of 5 moves 2 + 6
        // = 8 bytes.
        for (int32_t i = 0; i < n && c.ok; ++i) c.Salta(uint16_t(c.Lee<uint16_t>()) + 1);
        return c.ok;
    };
    pos_prefijos_ = c.Pos();
    if (!pasa_lista(num_prefijos_)) return falla("bad prefix list");
    pos_sufijos_ = c.Pos();
    if (version_ >= 3 && !pasa_lista(num_sufijos_)) return falla("bad suffix list");
    if (version_ >= 4) {
        tam_nombres_ = c.Lee<int32_t>();
        for (float& v : caja_mapa_) v = c.Lee<float>();
        // The names may be compressed, so their decoded size can exceed the bytes left. Deflate
        // expands at most about 1032 times, so a larger claim is refused before Carga_Areas
        // reserves memory for it.
        if (!c.ok || tam_nombres_ < 0 || tam_nombres_ > c.Queda() * 1100 + 64)
            return falla("bad area names size");
    }
    // Noted before the compressed size is read, so from version 6 Carga_Areas must read that size
    // again as its first field.
    pos_areas_ = c.Pos();
    if (version_ >= 6) {
        tam_nombres_z_ = c.Lee<int32_t>();
        if (!c.ok || tam_nombres_z_ < 0) return falla("bad area names size");
    }
    if (int64_t(num_areas_) * tam_area_ > c.Queda()) return falla("bad area count");
    // The names follow the area records: compressed from version 6, plain in versions 4 and 5, and
    // inside the records themselves before that.
    c.Salta(int64_t(num_areas_) * tam_area_ + (version_ >= 6   ? tam_nombres_z_
                                               : version_ >= 4 ? tam_nombres_
                                                               : 0));
    if (!c.ok) return falla("bad area table");
    if (version_ >= 5) {
        // The tree's end is an absolute file position, not a length. The tree is jumped over here
        // and read by Id_Ciudad from pos_arbol_.
        const int32_t fin_arbol = c.Lee<int32_t>();
        pos_arbol_ = c.Pos();
        if (!c.ok || fin_arbol < pos_arbol_ || fin_arbol > c.fin || !f.Posicionate64(fin_arbol))
            return falla("bad area tree");
    }
    if (version_ >= 4) {
        num_postales_ = c.Lee<int32_t>();
        ancho_postal_ = c.Lee<int32_t>();
        pos_postales_ = c.Pos();
        // The count is held to the bytes left and the width to 256, which bounds the memory
        // Carga_Codigos_Postales asks for when the tables are compressed.
        if (!c.ok || num_postales_ < 0 || ancho_postal_ < 0 || ancho_postal_ > 256 ||
            int64_t(num_postales_) > c.Queda())
            return falla("bad postcode table");
        // From version 6 there are two sized blocks, the compressed texts and then the packed area
        // numbers. Before it the plain texts are followed by one 2-byte area each, so 1000 codes
        // of width 8 take 10000 bytes.
        if (version_ >= 6) {
            const int32_t z = c.Lee<int32_t>();
            if (!c.ok || z < 0 || !c.Salta(z)) return falla("bad postcode table");
            const int32_t s = c.Lee<int32_t>();
            if (!c.ok || s < 0 || !c.Salta(s)) return falla("bad postcode table");
        } else if (!c.Salta(int64_t(num_postales_) * (ancho_postal_ + 2))) {
            return falla("bad postcode table");
        }
        // The keyboard length counts 16-bit units, so the bytes needed are twice n.
        const int16_t n = c.Lee<int16_t>();
        if (!c.ok || n < 0 || int64_t(n) * 2 > c.Queda()) return falla("bad keyboard text");
        teclado_.assign(size_t(n), u'\0');
        for (int16_t i = 0; i < n; ++i) teclado_[size_t(i)] = char16_t(c.Lee<uint16_t>());
    }
    descriptores_.assign(size_t(bloques) * 36, 0);
    if (!c.Bytes(descriptores_.data(), int64_t(descriptores_.size()))) return falla(kErrTruncado);
    // Trailing empty descriptors are dropped.
    size_t n = size_t(bloques);
    // A descriptor is empty when its first nine bytes are zero, which includes its four key words.
    // Only the tail is cut: an empty one between others stays, because block numbers are positions
    // in this table.
    while (n > 0 &&
           std::all_of(descriptores_.begin() + long((n - 1) * 36),
                       descriptores_.begin() + long((n - 1) * 36 + 9), [](uint8_t b) { return b == 0; }))
        --n;
    descriptores_.resize(n * 36);
    // Street block offsets count from here, after the complete descriptor table, including the
    // empty entries just dropped.
    pos_calles_ = c.Pos();
    claves_.resize(n);
    // The keys are kept apart so that Bloques_De can search them by halves; the order test decides
    // whether it may.
    for (size_t i = 0; i < n; ++i) claves_[i] = Clave_Descriptor(int32_t(i));
    claves_en_orden_ = std::is_sorted(claves_.begin(), claves_.end());
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* d = descriptores_.data() + i * 36;
        // Widened to 64 bits, so an offset and size near the 32-bit limit cannot wrap round to a
        // small sum and pass the test.
        const int64_t off = Lee32(d + 20), tam = Lee32(d + 24), z = Lee32(d + 28);
        if (off + z > c.fin - pos_calles_ || tam > kMaxBloqueCalles)
            return falla("a street block lies outside the data");
    }
    // The file and the section's end are set only after every check has passed; the loaders test
    // f_ before they read.
    f_ = &f;
    cerrojo_fichero_ = cerrojo;
    fin_ = c.fin;
    // The street data size counts decoded bytes: the blocks end the section, and the map moves
    // past it by the section's length.
    return true;
}

// The decoded size must be known beforehand and match exactly: a block that yields fewer bytes
// than stated is a failure, not a short result. Size 0 succeeds with an empty output without
// calling the decoder.
bool TIndiceGeoCodesMPVF::Inflate(const std::vector<uint8_t>& z, std::vector<uint8_t>& out, int64_t tamano) {
    if (tamano < 0 || tamano > kMaxBloqueCalles) return false;
    out.assign(size_t(tamano), 0);
    if (tamano == 0) return true;
    int32_t n = int32_t(tamano);
    return Desenzipa_MEM_MEM_Tipo(compresion_, z.data(), int32_t(z.size()), out.data(), n) && n == tamano;
}

// The areas are built in a local vector and moved to areas_ last, so a filled areas_ means a
// complete load. Each name is a bare pointer into nombres_, or into tabla_areas_ before version 4,
// so neither buffer may be changed or freed while areas_ is in use.
bool TIndiceGeoCodesMPVF::Carga_Areas() {
    if (!areas_.empty()) return true;
    if (!f_ || num_areas_ <= 0) return false;
    std::vector<uint8_t> tabla(size_t(num_areas_) * size_t(tam_area_));
    {
        // The file lock covers only this block; turning the records into areas afterwards needs no
        // file.
        TCriticalSectionKVXEntra e(cerrojo_fichero_);
        TCursor c{*f_, fin_};
        if (!f_->Posicionate64(pos_areas_)) return false;
        int32_t z = 0;
        if (version_ >= 6) z = c.Lee<int32_t>();
        if (!c.Bytes(tabla.data(), int64_t(tabla.size()))) return false;
        if (version_ >= 6) {
            std::vector<uint8_t> comprimidos(size_t(std::max(0, z)));
            nombres_.reserve(size_t(std::max(0, tam_nombres_)) + 1);  // the end mark below adds no copy
            if (!c.Bytes(comprimidos.data(), z) || !Inflate(comprimidos, nombres_, tam_nombres_))
                return false;
        } else if (version_ >= 4) {
            nombres_.assign(size_t(tam_nombres_), 0);
            if (!c.Bytes(nombres_.data(), tam_nombres_)) return false;
        }
    }
    nombres_.push_back(0);  // every name ends inside the block
    // Moved to the member before the loop, because the names of old records point into this table
    // and must outlive the call.
    tabla_areas_ = std::move(tabla);
    std::vector<TAreaGeo> a(static_cast<size_t>(num_areas_));
    // With 65535 areas or more, 16 bits cannot hold every index and still leave 0xFFFF free as the
    // mark for no parent, so the parent grows to 19 bits.
    const bool grande = num_areas_ >= 65535;
    // Box edges are stored as 16-bit steps across the map's own box. If the map spans 8 degrees of
    // longitude, a stored 16384 is 16384 * 8 / 65536 = 2 degrees from its west edge.
    const double sx = (double(caja_mapa_[2]) - caja_mapa_[0]) / 65536.0,
                 sy = (double(caja_mapa_[3]) - caja_mapa_[1]) / 65536.0;
    for (int32_t i = 0; i < num_areas_; ++i) {
        const uint8_t* r = tabla_areas_.data() + size_t(i) * size_t(tam_area_);
        TAreaGeo& g = a[size_t(i)];
        uint32_t padre;
        if (version_ >= 4) {
            const uint32_t off = Lee32(r);
            // An offset past the block gives an empty name instead of a pointer outside it.
            g.nombre = off < nombres_.size() ? reinterpret_cast<const char*>(nombres_.data()) + off : "";
            g.tipo = int8_t(r[4]);
            padre = Lee16(r + 6);
            // The top three bits of byte 5 become bits 16 to 18 of the parent: byte 0x20 with a
            // low word of 5 gives 65536 + 5 = 65541.
            if (grande) padre |= uint32_t(r[5] >> 5) << 16;
            g.caja[0] = caja_mapa_[0] + Lee16(r + 8) * sx;
            g.caja[1] = caja_mapa_[1] + Lee16(r + 10) * sy;
            g.caja[2] = caja_mapa_[0] + Lee16(r + 12) * sx;
            g.caja[3] = caja_mapa_[1] + Lee16(r + 14) * sy;
        } else {
            // The name is cut to its 80 bytes.
            uint8_t* nombre = const_cast<uint8_t*>(r);
            nombre[79] = 0;
            g.nombre = reinterpret_cast<const char*>(nombre);
            g.tipo = I16(r + 80);
            padre = Lee16(r + 82);
            for (int k = 0; k < 4; ++k) {
                float v;
                std::memcpy(&v, r + 84 + 4 * k, 4);
                g.caja[k] = v;
            }
        }
        // Both the mark for no parent and an index outside the table become -1, so the walks
        // upwards can use any other value as an index.
        g.padre =
            (padre == (grande ? 0x7FFFFu : 0xFFFFu) || int64_t(padre) >= num_areas_) ? -1 : int32_t(padre);
    }
    // A second pass, since a parent may come after its child in the table. Tipo_Area uses the mark
    // to tell areas with children from those that can stand as cities.
    for (int32_t i = 0; i < num_areas_; ++i)
        if (a[size_t(i)].padre > 0) a[size_t(a[size_t(i)].padre)].es_padre = true;
    areas_ = std::move(a);
    return true;
}

// Moves the file position and takes no lock: Carga_Prefijos holds the lock and puts the position
// back.
bool TIndiceGeoCodesMPVF::Lee_Lista(int64_t pos, int32_t n, std::vector<std::string>& l) {
    l.clear();
    TCursor c{*f_, fin_};
    if (!f_->Posicionate64(pos)) return false;
    if (version_ >= 6) {
        const int32_t d = c.Lee<int32_t>(), z = c.Lee<int32_t>();
        if (!c.ok || z < 0 || z > c.Queda()) return false;
        std::vector<uint8_t> comprimidos(static_cast<size_t>(z)), plano;
        if (!c.Bytes(comprimidos.data(), z) || !Inflate(comprimidos, plano, d)) return false;
        // The decoded block is a run of texts, each closed by a zero: for AB, zero, C, zero the
        // first text ends at 2 and the next starts at 3. Reading stops at n texts or at the end of
        // the block, so fewer than n is not an error.
        for (size_t i = 0; i < plano.size() && int32_t(l.size()) < n;) {
            const size_t fin = std::find(plano.begin() + long(i), plano.end(), uint8_t(0)) - plano.begin();
            l.emplace_back(reinterpret_cast<const char*>(plano.data()) + i, fin - i);
            i = fin + 1;
        }
        return true;
    }
    for (int32_t i = 0; i < n; ++i) {
        const uint16_t largo = c.Lee<uint16_t>();
        // One byte more than the length is read, since the closing byte is stored too; the text is
        // then cut at its first zero, if one comes earlier.
        std::string s(size_t(largo) + 1, '\0');
        if (!c.Bytes(s.data(), largo + 1)) return false;
        s.resize(strnlen(s.data(), largo));
        l.push_back(std::move(s));
    }
    return true;
}

// The lists count as loaded after one try, even a failed one, which leaves both empty, so a bad
// list is not read again at each search. Libera_Memoria clears the mark and allows a new try.
bool TIndiceGeoCodesMPVF::Carga_Prefijos() {
    if (listas_ || !f_) return listas_;
    TCriticalSectionKVXEntra e(cerrojo_fichero_);
    // The position is put back afterwards because the file is shared with code that may be reading
    // it in sequence.
    const int64_t antes = f_->PosActual64();
    const bool ok = Lee_Lista(pos_prefijos_, num_prefijos_, prefijos_) &&
                    (version_ < 3 || Lee_Lista(pos_sufijos_, num_sufijos_, sufijos_));
    f_->Posicionate64(antes);
    listas_ = true;
    if (!ok) prefijos_.clear(), sufijos_.clear();
    return ok;
}

// Texts and areas are parallel tables: entry i has its text at i times the width and its area at
// index i. Both are read into locals and moved to the members together, so a failed read leaves no
// half-loaded table.
bool TIndiceGeoCodesMPVF::Carga_Codigos_Postales() {
    if (postales_cargadas_) return true;
    if (!f_ || version_ < 4 || num_postales_ <= 0) return false;
    std::vector<uint8_t> textos;
    std::vector<int32_t> areas(static_cast<size_t>(num_postales_));
    {
        TCriticalSectionKVXEntra e(cerrojo_fichero_);
        TCursor c{*f_, fin_};
        if (!f_->Posicionate64(pos_postales_)) return false;
        const int64_t tam = int64_t(num_postales_) * ancho_postal_;
        if (version_ < 6) {
            textos.assign(size_t(tam), 0);
            if (!c.Bytes(textos.data(), tam)) return false;
            // Before version 6 the area numbers are plain 2-byte values after all the texts.
            for (int32_t& a : areas) a = c.Lee<int16_t>();
            if (!c.ok) return false;
        } else {
            const int32_t z = c.Lee<int32_t>();
            if (!c.ok || z < 0 || z > c.Queda()) return false;
            std::vector<uint8_t> comprimidos(static_cast<size_t>(z));
            if (!c.Bytes(comprimidos.data(), z) || !Inflate(comprimidos, textos, tam)) return false;
            const int32_t s = c.Lee<int32_t>();
            if (!c.ok || s < 0 || s > c.Queda()) return false;
            // The bit reader works on 32-bit words, so the byte count is rounded up and one zero
            // word is added behind it: 5 bytes make 2 words for the reader in a buffer of 3.
            std::vector<uint32_t> w(size_t(s + 3) / 4 + 1, 0);
            if (!c.Bytes(w.data(), s)) return false;
            TLectorBits l(w.data(), int((s + 3) / 4));
            TSerieEnteros serie;
            serie.valores = areas.data();
            serie.count = num_postales_;
            // The bit reader can throw on data it cannot follow; that counts as an unreadable
            // table, like any other failed read.
            try {
                l.Lee_Serie(serie);
            } catch (...) {
                return false;
            }
        }
    }
    // Area numbers outside the table become -1, which Id_Ciudad skips.
    for (int32_t& a : areas)
        if (a < 0 || a >= num_areas_) a = -1;
    textos.resize(textos.size() + 2, 0);
    postales_ = std::move(textos);
    postales_area_ = std::move(areas);
    postales_cargadas_ = true;
    return true;
}

// A block's key is the last of its four leading 16-bit words that is not zero: words 3, 17, 0, 0
// give 17. Street records hold their area by the same rule, so the two can be compared. All zeros
// give 0.
uint16_t TIndiceGeoCodesMPVF::Clave_Descriptor(int32_t i) const {
    const uint8_t* d = descriptores_.data() + size_t(i) * 36;
    for (int k = 3; k >= 0; --k)
        if (uint16_t v = Lee16(d + 2 * k)) return v;
    return 0;
}

// Gives the half-open range of blocks that may hold area a. It starts one block before the first
// key not below a, so callers still filter it with Es_Bloque_De. With keys 3, 5, 5, 9 and a = 5
// the range is 0 to 3, which is blocks 0, 1 and 2. Keys out of order cannot be searched by halves,
// so then every block is in range.
void TIndiceGeoCodesMPVF::Bloques_De(uint16_t a, int32_t& desde, int32_t& hasta) const {
    desde = 0;
    hasta = int32_t(claves_.size());
    if (!claves_en_orden_) return;
    const auto primero = std::lower_bound(claves_.begin(), claves_.end(), a);
    desde = std::max(0, int32_t(primero - claves_.begin()) - 1);
    hasta = int32_t(std::upper_bound(primero, claves_.end(), a) - claves_.begin());
}

// Returns the decoded bytes of block i and sets fin to their end, or null when the block cannot be
// had. A block not in memory is read together with the following ones of the same area, as one
// run, because a search goes through them all. The pointers last until Libera_Bloques, which this
// method itself calls when the area changes or the runs grow too large, so a pointer from an
// earlier call must not be kept across a call for another area.
const uint8_t* TIndiceGeoCodesMPVF::Bloques_Area(int32_t i, int32_t area, const uint8_t*& fin) {
    const int32_t n = Num_Bloques();
    if (i < 0 || i >= n) return nullptr;
    auto tam = [&](int32_t k) { return int64_t(Lee32(descriptores_.data() + size_t(k) * 36 + 24)); };
    // A block already in a kept run is served from it, whichever area asks.
    for (const auto& r : runs_)
        if (i >= r->primero && i <= r->ultimo) {
            const int64_t a = r->inicios[size_t(i - r->primero)];
            fin = r->datos.data() + a + tam(i);
            return r->datos.data() + a;
        }
    int32_t ultimo = i;
    int64_t total = tam(i), mayor = Lee32(descriptores_.data() + size_t(i) * 36 + 28);
    // Block i joins whatever its key is; only those after it must carry the area's key. The size
    // is tested before a block is added, so a run can pass kRunBloques by its last block.
    while (ultimo + 1 < n && Clave_Descriptor(ultimo + 1) == uint16_t(area) && total < kRunBloques) {
        ++ultimo;
        total += tam(ultimo);
        mayor = std::max<int64_t>(mayor, Lee32(descriptores_.data() + size_t(ultimo) * 36 + 28));
    }
    // Another area's runs, or more than the kept runs may hold, go before this one is read.
    int64_t guardado = 0;
    for (const auto& r : runs_) guardado += int64_t(r->datos.size());
    if (uint16_t(area) != clave_runs_ || guardado + total > kMaxRunsArea) Libera_Bloques();
    if (total > kMaxBloqueCalles || mayor > kMaxBloqueCalles) return nullptr;
    // The run is filled apart and joins runs_ only when every block has been decoded, so a failure
    // leaves no partial run to be found later.
    auto run = std::make_unique<TRunBloques>();
    run->datos.resize(static_cast<size_t>(total));
    {
        TCriticalSectionKVXEntra e(cerrojo_fichero_);
        int64_t a = 0;
        for (int32_t k = i; k <= ultimo; ++k) {
            const uint8_t* d = descriptores_.data() + size_t(k) * 36;
            std::vector<uint8_t> z(Lee32(d + 28)), plano;
            if (!f_ || !f_->LeeBytesPos(pos_calles_ + Lee32(d + 20), z.data(), int(z.size())) ||
                !Inflate(z, plano, tam(k)))
                return nullptr;
            std::copy(plano.begin(), plano.end(), run->datos.begin() + long(a));
            // The start of each block inside the joined bytes, so that a later call can find block
            // i without decoding again.
            run->inicios.push_back(a);
            a += tam(k);
        }
    }
    ++lecturas_bloques_;
    run->primero = i;
    run->ultimo = ultimo;
    // Sized once for all the run's blocks and not resized here afterwards, because
    // nombres_bloques_ keeps pointers to these elements.
    run->nombres.resize(size_t(ultimo - i + 1));
    clave_runs_ = uint16_t(area);
    // The runs are held by pointer, so growing runs_ moves only the pointers and the bytes handed
    // out before stay in place.
    runs_.push_back(std::move(run));
    fin = runs_.back()->datos.data() + tam(i);
    return runs_.back()->datos.data();
}

// Gathers the normalised names of the area's streets in block i into one text, with parallel lists
// for record, prefix, suffix and start. The result belongs to the block's run and ends with it.
TIndiceGeoCodesMPVF::TNombresBloque* TIndiceGeoCodesMPVF::Nombres_Bloque(int32_t i, int32_t area) {
    // Each key of a street goes through every block of its city: the built ones are found at once.
    if (size_t(i) < nombres_bloques_.size() && nombres_bloques_[size_t(i)] &&
        nombres_bloques_[size_t(i)]->area == area)
        return nombres_bloques_[size_t(i)];
    const uint8_t* fin = nullptr;
    // Must come before the run is looked up: it may free every run and the table of built names
    // before reading the block.
    const uint8_t* reg = Bloques_Area(i, area, fin);
    if (!reg) return nullptr;
    TRunBloques* run = nullptr;
    for (const auto& r : runs_)
        if (i >= r->primero && i <= r->ultimo) run = r.get();
    TNombresBloque& b = run->nombres[size_t(i - run->primero)];
    if (b.area == area) return &b;
    b = TNombresBloque();
    b.area = area;
    const int ts = Tam_Segmento();
    // A record's first word is its own length, which leads to the next one. The walk ends at the
    // first record that does not hold together, which is also how the end of the block is met.
    for (; Registro_Valido(reg, fin); reg += Lee16(reg)) {
        uint16_t k = 0;
        for (int j = 3; j >= 0 && !k; --j) k = Lee16(reg + 4 + 2 * j);
        // A block can hold streets of more than one area, so each record is checked by its own
        // key.
        if (k != uint16_t(area)) continue;
        // A record is a 16-byte head, its segments and then the name. With 3 segments of 16 bytes
        // the name starts at byte 64.
        DString n(reinterpret_cast<const char*>(reg + 16 + Lee16(reg + 2) * ts));
        n.SetCodepage(codepage_);
        n.SimplificaAcentosEnyesEtc();
        n.A_Mayusculas();
        b.registros.push_back(reg);
        b.prefijos.push_back(I16(reg + 12));
        b.sufijos.push_back(I16(reg + 14));
        b.inicios.push_back(uint32_t(b.texto.size()));
        b.texto.append(n.c_str(), size_t(n.strlen()));
        b.texto.push_back('\0');
    }
    // One start more than there are names, so name j ends just before start j + 1, the last one
    // too. The names AB and C give the starts 0, 3 and 5, each with its closing zero counted.
    b.inicios.push_back(uint32_t(b.texto.size()));
    if (nombres_bloques_.size() != size_t(Num_Bloques())) nombres_bloques_.assign(size_t(Num_Bloques()), nullptr);
    nombres_bloques_[size_t(i)] = &b;
    return &b;
}

// Ends every pointer into street records and built names, so callers must have copied what they
// need. It does not lock cerrojo_: callers here already hold it, and a standard mutex cannot be
// locked twice by one thread.
void TIndiceGeoCodesMPVF::Libera_Bloques() {
    nombres_bloques_.clear();
    nombres_bloques_.shrink_to_fit();
    runs_.clear();
    runs_.shrink_to_fit();
    cruces_.reset();
}

// Must be true before a record is read or stepped over. The length has to exceed the head and
// segments, so a zero length fails and a walk moves forward at each step. Two segments of 16 bytes
// make a body of 48, so the record needs at least 49 bytes, with a zero among those after the
// body.
bool TIndiceGeoCodesMPVF::Registro_Valido(const uint8_t* r, const uint8_t* fin) const {
    if (fin - r < 16) return false;
    const int64_t largo = Lee16(r), s = Lee16(r + 2);
    const int64_t cuerpo = 16 + s * Tam_Segmento();
    // The name ends inside the record.
    return largo > cuerpo && largo <= fin - r &&
           std::memchr(r + cuerpo, 0, size_t(largo - cuerpo)) != nullptr;
}

// Adds to whatever r already holds and returns how many were added. Tipo_Area is used, so
// childless areas of a lower type are listed as cities too.
int TIndiceGeoCodesMPVF::Lista_Ciudades(VectorP<TGeoCode>& r) {
    std::lock_guard<std::mutex> l(cerrojo_);
    if (!Carga_Areas()) return 0;
    int n = 0;
    for (int32_t a = 0; a < Num_Areas(); ++a) {
        if (Tipo_Area(a) != 8) continue;
        auto* g = new TGeoCode();
        g->pais = Pais_Area(a);
        g->ciudad = Nombre_Area(a);
        g->id_area = a;
        r.Inserta(g);
        ++n;
    }
    return n;
}

// Frees what can be read again. The empty areas_ and the two cleared marks are what the loaders
// test, so the next use loads afresh. Descriptors, keys, positions and keyboard stay, since only
// Lee fills them.
void TIndiceGeoCodesMPVF::Libera_Memoria() {
    std::lock_guard<std::mutex> l(cerrojo_);
    Libera_Bloques();
    areas_.clear();
    areas_.shrink_to_fit();
    tabla_areas_.clear();
    tabla_areas_.shrink_to_fit();
    nombres_.clear();
    nombres_.shrink_to_fit();
    prefijos_.clear();
    sufijos_.clear();
    listas_ = false;
    postales_.clear();
    postales_area_.clear();
    postales_cargadas_ = false;
}

// An estimate: it counts the large buffers by their capacity, while the areas go in by record size
// and the kept crossings by the bare size of their elements.
int64_t TIndiceGeoCodesMPVF::Memoria_Usada() {
    std::lock_guard<std::mutex> l(cerrojo_);
    int64_t m = int64_t(descriptores_.capacity()) + int64_t(nombres_.capacity());
    for (const std::string& s : prefijos_) m += int64_t(s.capacity()) + 4;
    for (const std::string& s : sufijos_) m += int64_t(s.capacity()) + 4;
    if (!areas_.empty()) m += int64_t(num_areas_) * tam_area_;
    if (cruces_) m += int64_t(cruces_->Num_Elem()) * int64_t(sizeof(TGeoCode));
    for (const auto& r : runs_) {
        m += int64_t(r->datos.capacity()) + int64_t(r->inicios.capacity() * sizeof(int64_t));
        for (const TNombresBloque& b : r->nombres)
            m += int64_t(b.texto.capacity() + b.registros.capacity() * sizeof(const uint8_t*) +
                         (b.prefijos.capacity() + b.sufijos.capacity()) * sizeof(int16_t) +
                         b.inicios.capacity() * sizeof(uint32_t));
    }
    return m;
}

// ---- areas ----------------------------------------------------------------------------------------

DString TIndiceGeoCodesMPVF::Nombre_Area(int32_t a) const {
    const TAreaGeo* g = Area(a);
    return Texto(g ? g->nombre : "");
}

// The type as the file gives it; Tipo_Area adjusts it, so the two can differ for the same area.
int32_t TIndiceGeoCodesMPVF::Tipo_Crudo(int32_t a) const {
    const TAreaGeo* g = Area(a);
    return g ? g->tipo : -1;
}

// From version 4 an area of a type under 8 with no children counts as a city: a childless type 6
// answers 8, while one marked as a parent stays 6.
int32_t TIndiceGeoCodesMPVF::Tipo_Area(int32_t a) const {
    const TAreaGeo* g = Area(a);
    if (!g) return -1;
    return version_ >= 4 && g->tipo < 8 && !g->es_padre ? 8 : g->tipo;
}

int32_t TIndiceGeoCodesMPVF::Padre_Area(int32_t a) const {
    const TAreaGeo* g = Area(a);
    return g ? g->padre : -1;
}

// Climbs from the area itself to the first one of type 0. The step count stops the climb if
// corrupt parents form a ring; the other upward walks are bounded the same way.
DString TIndiceGeoCodesMPVF::Pais_Area(int32_t a) const {
    for (int32_t k = 0; Area(a) && k <= num_areas_; ++k, a = Padre_Area(a))
        if (Tipo_Crudo(a) == 0) return Nombre_Area(a);
    return DString();
}

// Joins the ancestors from the top down, without the area itself and without area 0, where the
// climb stops. An area with parents 9, 4 and 0 gives the name of 4, then that of 9.
DString TIndiceGeoCodesMPVF::Ruta_Regiones(int32_t a) const {
    std::vector<int32_t> arriba;
    int32_t p = Padre_Area(a);
    for (int32_t k = 0; p > 0 && k <= num_areas_; ++k, p = Padre_Area(p)) arriba.push_back(p);
    DString r;
    r.SetCodepage(codepage_);
    for (auto it = arriba.rbegin(); it != arriba.rend(); ++it) {
        if (!r.IsEmpty()) r += " > ";
        r += Area(*it)->nombre;
    }
    return r;
}

// The last ancestor before area 0: with parents 9, 4 and 0 the answer is 4. An area directly under
// 0, or with no parent, gives an empty text.
DString TIndiceGeoCodesMPVF::Area_Superior(int32_t a) const {
    int32_t p = Padre_Area(a), alto = -1;
    for (int32_t k = 0; p > 0 && k <= num_areas_; ++k, p = Padre_Area(p)) alto = p;
    return alto > 0 ? Nombre_Area(alto) : Texto("");
}

// Returns the area's first postcode and tells through varios whether it has more. Empty when the
// map has no postcodes or the area has none.
DString TIndiceGeoCodesMPVF::Codigo_Postal(int32_t a, bool& varios) {
    varios = false;
    if (!Carga_Codigos_Postales()) return DString();
    for (int32_t i = 0; i < num_postales_; ++i) {
        // Before version 6 the file stores the areas in 16 bits, so both sides are compared in
        // that width.
        const int32_t v = version_ < 6 ? int16_t(postales_area_[size_t(i)]) : postales_area_[size_t(i)];
        const int32_t b = version_ < 6 ? int16_t(a) : a;
        if (v != b) continue;
        // Looking at the next entry is enough as long as the codes of one area stand together in
        // the table.
        varios = i + 1 < num_postales_ && postales_area_[size_t(i) + 1] == postales_area_[size_t(i)];
        // A code that fills the whole width has no closing zero, so its length is bounded by the
        // width.
        const char* t = reinterpret_cast<const char*>(postales_.data()) + size_t(i) * size_t(ancho_postal_);
        return Texto(std::string(t, strnlen(t, size_t(ancho_postal_))).c_str());
    }
    return DString();
}

void TIndiceGeoCodesMPVF::Rellena_GeoCode(TGeoCode& g, int32_t a, bool con_posicion) {
    g.ciudad = Nombre_Area(a);
    g.region = Ruta_Regiones(a);
    g.id_area = a;
    g.calle = Texto("");
    g.pais = Pais_Area(a);
    g.pais.SetCodepage(codepage_);
    bool varios = false;
    DString cp = Codigo_Postal(a, varios);
    // An area without a code of its own takes that of its nearest ancestor that has one; varios
    // then speaks of that ancestor.
    for (int32_t p = Padre_Area(a), k = 0; cp.IsEmpty() && p > 0 && k <= num_areas_; p = Padre_Area(p), ++k)
        cp = Codigo_Postal(p, varios);
    // A city with several codes gets none, since the first would be wrong for much of it.
    // Districts keep the code found.
    if (Tipo_Crudo(a) == 8 && varios) cp = DString();
    g.codigo_postal = cp;
    g.codigo_postal.SetCodepage(codepage_);
    // Types over 8 lie inside a city: the area's own name becomes the district and the climb
    // overwrites the city until it reaches a type of 8 or less. From type 10 through 9 to 8, the
    // name of the type 8 area is the one that stays.
    if (Tipo_Crudo(a) > 8) {
        g.distrito = Nombre_Area(a);
        int32_t ultimo = a;
        for (int32_t p = Padre_Area(a), k = 0; Tipo_Crudo(ultimo) > 8 && p > 0 && k <= num_areas_;
             ultimo = p, p = Padre_Area(p), ++k)
            g.ciudad = Nombre_Area(p);
    }
    if (!con_posicion) return;
    const TAreaGeo* ar = Area(a);
    if (!ar) return;
    // The callback gets the box in internal units and may place the city itself; when it returns
    // false, the centre of the box is used.
    if (posicion_ciudad_) {
        int32_t caja[4] = {0, 0, 0, 0};
        for (int k = 0; k < 4; ++k) Grados_a_Interno(ar->caja[k], caja[k]);
        if (posicion_ciudad_(contexto_, caja, ar->nombre, g.posicion)) return;
    }
    g.posicion.Grados_a_Coord(TPuntoGrados((ar->caja[0] + ar->caja[2]) / 2, (ar->caja[1] + ar->caja[3]) / 2));
}

// A postcode match decides at once and the city name is not looked at. Otherwise the name is
// searched in the tree from version 5, or through all the areas before it. Gives -1 when nothing
// matches.
int32_t TIndiceGeoCodesMPVF::Id_Ciudad(const DString& pais, const DString& ciudad, const DString& postal) {
    if (!postal.IsEmpty() && Carga_Codigos_Postales()) {
        for (int32_t i = 0; i < num_postales_; ++i) {
            const char* t =
                reinterpret_cast<const char*>(postales_.data()) + size_t(i) * size_t(ancho_postal_);
            // Postcodes are compared byte by byte, without normalising, and an entry whose area
            // was out of range does not count.
            if (std::string(t, strnlen(t, size_t(ancho_postal_))) == postal.c_str() &&
                postales_area_[size_t(i)] >= 0)
                return postales_area_[size_t(i)];
        }
    }
    const DString q = Normaliza(ciudad);
    if (version_ >= 5 && pos_arbol_ >= 0) {
        const DString c = Normaliza(pais);
        AreaIdx clase;
        TstTree arbol(clase);
        TstSearch s;
        s.limite = 10;
        s.utf8 = codepage_ == 65001;
        {
            TCriticalSectionKVXEntra e(cerrojo_fichero_);
            const int64_t antes = f_->PosActual64();
            // The tree's keys join country and city with a # between them, both normalised, as in
            // SPAIN#MADRID.
            arbol.Busca(Zona(), pos_arbol_, std::string(c.c_str()) + "#" + q.c_str(), s, version_ >= 7);
            f_->Posicionate64(antes);
        }
        for (const TstItem& it : s.exactas)
            for (uint32_t v : it.valores) {
                const int32_t a = int32_t(v);
                // The first exact match that is a city or lies inside one decides; an area inside
                // a city answers with its parent. Regions and countries are passed over.
                if (Tipo_Area(a) > 7) return Tipo_Area(a) == 8 ? a : Padre_Area(a);
            }
        return -1;
    }
    int32_t r = -1;
    for (int32_t a = 0; a < Num_Areas(); ++a) {
        if (Tipo_Area(a) <= 7) continue;
        const DString n = Nombre_Area(a);
        // The lengths compare in the normalised form, which may hold fewer bytes than the name.
        if (n.strstrpos(q.c_str(), 0, false, true, true) == 0 && Normaliza(n).strlen() == q.strlen())
            r = Tipo_Area(a) == 8 ? a : Padre_Area(a);
    }
    return r;
}

// Steps through the areas whose box holds the point: start with -1, then pass the last result,
// until -1 comes back. It compares the stored type, not that of Tipo_Area, and the edges count as
// inside. Boxes overlap, so several cities can come out for one point. The areas must already be
// loaded.
int32_t TIndiceGeoCodesMPVF::Siguiente_Area_En(int32_t despues, const TPuntoCoord& p, int32_t tipo_min,
                                               int32_t tipo_max) const {
    const double lon = p.Lon_Grados(), lat = p.Lat_Grados();
    for (int32_t a = std::max(0, despues + 1); a < Num_Areas(); ++a) {
        const TAreaGeo& g = areas_[size_t(a)];
        if (g.tipo < tipo_min || g.tipo > tipo_max) continue;
        if (lon >= g.caja[0] && lon <= g.caja[2] && lat >= g.caja[1] && lat <= g.caja[3]) return a;
    }
    return -1;
}

// A segment starts with its arc in the low 24 bits of the first word and the arc's starting node
// in the second. This follows the arc to its other end, and gives -1 when there is no network, the
// node cannot be read or the link leads nowhere.
int32_t TIndiceGeoCodesMPVF::Fin_Segmento(const uint8_t* seg) {
    if (!red_ || !red_->HayRed()) return -1;
    try {
        TNodoRed n;
        if (!red_->Lee_Nodo(int32_t(Lee32(seg + 4)), n)) return -1;
        const int32_t b = n.Enlace(int32_t(Lee32(seg) & 0xFFFFFF));
        return b > 0 ? b : -1;
    } catch (...) {
        return -1;  // a network block that cannot be read
    }
}

// Calls f for each valid record in the area's blocks until f returns true, and returns whether it
// did. The records may be of other areas in the same block. They point into the run cache, so f
// must not call anything that frees it.
template <class F>
bool TIndiceGeoCodesMPVF::Recorre_Calles(int32_t area, F&& f) {
    const uint16_t clave = uint16_t(area);
    int32_t desde = 0, hasta = 0;
    Bloques_De(clave, desde, hasta);
    for (int32_t i = desde; i < hasta; ++i) {
        if (!Es_Bloque_De(i, clave)) continue;
        const uint8_t* fin = nullptr;
        for (const uint8_t* r = Bloques_Area(i, clave, fin); r && Registro_Valido(r, fin); r += Lee16(r))
            if (f(r)) return true;
    }
    return false;
}

// Looks for the arc in the cities whose box holds p. Both the result and registro point into the
// run cache, so they must be used before Libera_Bloques. When nothing is found, ciudad stays at
// the last city tried, and callers still fill the city from it.
const uint8_t* TIndiceGeoCodesMPVF::Busca_Segmento(const TPuntoCoord& p, int32_t arco, int32_t nodo,
                                                   int32_t otro, int32_t& ciudad, const uint8_t*& registro,
                                                   bool& desde_otro, bool* exacto) {
    const int ts = Tam_Segmento();
    if (exacto) *exacto = false;
    ciudad = -1;
    if (arco < 0) return nullptr;
    // With the arc's nodes: its own segment first, then any of the link's at either node.
    const bool con_red = nodo >= 0 && red_ && red_->HayRed();
    for (int pasada = con_red ? 0 : 1; pasada < 2; ++pasada) {
        for (int32_t a = Siguiente_Area_En(-1, p, 8, 8); a >= 0; a = Siguiente_Area_En(a, p, 8, 8)) {
            ciudad = a;
            const uint8_t* hallado = nullptr;
            const bool visto = Recorre_Calles(a, [&](const uint8_t* r) {
                const int s = Lee16(r + 2);
                for (int k = 0; k < s; ++k) {
                    const uint8_t* seg = r + 16 + k * ts;
                    if ((Lee32(seg) & 0xFFFFFF) != (uint32_t(arco) & 0xFFFFFF)) continue;
                    const int32_t n = int32_t(Lee32(seg + 4));
                    // An arc number is only a link number at its node and repeats over the map, so
                    // given a node the segment must start at one of the arc's two ends.
                    if (nodo >= 0 && n != nodo && n != otro) continue;
                    // The first pass also asks that the segment end at the arc's other node, which
                    // rules out another road leaving the same node.
                    if (pasada == 0 && Fin_Segmento(seg) != (n == nodo ? otro : nodo)) continue;
                    // The segment runs against the caller's direction, so a fraction t counted
                    // from nodo is 1 - t along it.
                    desde_otro = nodo >= 0 && n == otro && n != nodo;
                    registro = r;
                    if (exacto) *exacto = pasada == 0 || !con_red;
                    hallado = seg;
                    return true;
                }
                return false;
            });
            if (visto) return hallado;
        }
    }
    return nullptr;
}

// Unlike Rellena_GeoCode this does not climb for a postcode, and it takes the highest area below 0
// as the country. Street, number and position are left alone.
void TIndiceGeoCodesMPVF::Rellena_Ciudad(TGeoCode& g, int32_t ciudad) {
    g.ciudad = Nombre_Area(ciudad);
    g.region = Ruta_Regiones(ciudad);
    bool varios = false;
    g.codigo_postal = Codigo_Postal(ciudad, varios);
    g.pais = Area_Superior(ciudad);
    g.id_area = ciudad;
}

// The number at a fraction of a segment: side 1, or side 2 when side 1 holds none.
static int32_t Numero_En(const uint8_t* seg, float t, bool dos_lados) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The first side's range is at bytes 8 and 10 and the second's at 12 and 14. Old segments have
    // no second side, so their callers must pass false or those bytes would belong to something
    // else.
    const int k = dos_lados && I16(seg + 8) <= 0 && I16(seg + 12) > 0 ? 12 : 8;
    const int32_t a = I16(seg + k), b = I16(seg + k + 2);
    // A range of 10 to 20 at a quarter of the way gives 12.5, cut to 12. A range of -5 to 9 at one
    // tenth gives -3, below 1, so the answer is 9.
    const int32_t n = int32_t((1 - t) * a + t * b);
    // A range running below 0 places a low number at its fraction: past the number, its positive
    // end, not none.
    if (n < 1 && std::min(a, b) < 0) return std::max(a, b);
    return n;
}

// Without nodes, the first segment with this arc number in a city around the point is taken. The
// city can be filled in even when the result is false, and only the first side of the street gives
// the number.
bool TIndiceGeoCodesMPVF::Calle_En_Posicion(const TPuntoCoord& p, int32_t arco, float fraccion, TGeoCode& g) {
    std::lock_guard<std::mutex> l(cerrojo_);
    if (!Carga_Areas()) return false;
    int32_t ciudad = -1;
    const uint8_t* registro = nullptr;
    bool otro = false;
    const uint8_t* seg = Busca_Segmento(p, arco, -1, -1, ciudad, registro, otro);
    if (ciudad >= 0) Rellena_Ciudad(g, ciudad);
    if (seg) g.numero = Numero_En(seg, fraccion, false);
    Libera_Bloques();
    return seg != nullptr;
}

// Gives 0 when no number of the street has its place on this arc.
int32_t TIndiceGeoCodesMPVF::Numero_En_Arco(const uint8_t* registro, int32_t arco, int32_t nodo, int32_t otro,
                                            float t) {
    // The segments of a street are ordered for the number search, which takes the first range
    // holding a number; a later range on the arc may read a number an earlier one places
    // elsewhere. So each number read here is checked against where the search puts it.
    const int s = Lee16(registro + 2), ts = Tam_Segmento();
    constexpr float kNodo = 0.05f;  // a point this near an arc's end stands at its node too
    // The point's fraction along a segment's arc from the segment's node: on the arc itself, or
    // at an end of an arc that meets it at the node it stands at; -1 otherwise.
    auto en_segmento = [&](const uint8_t* seg) {
        // On the arc itself, a segment that starts at the other node is measured backwards: a
        // point at 0.3 of the arc is at 0.7 of the segment.
        const int32_t n = int32_t(Lee32(seg + 4)), fin = Fin_Segmento(seg);
        if ((Lee32(seg) & 0xFFFFFF) == (uint32_t(arco) & 0xFFFFFF) && (n == nodo || n == otro) &&
            fin == (n == nodo ? otro : nodo))
            return n == nodo ? t : 1.0f - t;
        const int32_t junto = t <= kNodo ? nodo : t >= 1 - kNodo ? otro : -1;
        if (junto < 0) return -1.0f;
        return n == junto ? 0.0f : fin == junto ? 1.0f : -1.0f;
    };
    int32_t numero = 0;
    // Two fractions differ by at most 1, so the first candidate is accepted whatever its distance.
    float cerca = 2.0f;
    for (int i = 0; i < s; ++i) {
        const uint8_t* seg = registro + 16 + i * ts;
        const float u = en_segmento(seg);
        if (u < 0) continue;
        for (int l = 0; l < (version_ >= 4 ? 2 : 1); ++l) {
            const int32_t a = I16(seg + 8 + 4 * l), b = I16(seg + 10 + 4 * l);
            if (a < 1) continue;
            // For a range of 2 to 20 at the middle this reads 11; the loop below then tries 8, 10,
            // 12 and 14, the even ones within 3 of it.
            const int32_t leido = int32_t(std::lround((1 - u) * a + u * b));
            // The numbers of the range's parity about the one read.
            for (int32_t n = leido - 3; n <= leido + 3; ++n) {
                if (n < 1 || (n & 1) != (a & 1) || n < std::min(a, b) || n > std::max(a, b)) continue;
                float f = 0;
                int lado = 0;
                // The search may put n on another segment. If the point does not stand on that
                // one, n is dropped; otherwise the number whose place is nearest the point's is
                // kept.
                const uint8_t* suyo = Segmento_Por_Numero(registro, n, f, lado);
                const float v = suyo ? en_segmento(suyo) : -1.0f;
                if (v < 0) continue;
                const float d = std::fabs(f - v);
                if (d < cerca) cerca = d, numero = n;
            }
        }
    }
    return numero;
}

void TIndiceGeoCodesMPVF::Numero_Texto_En(const uint8_t* registro, int32_t arco, const TPuntoCoord& p, int32_t ciudad,
                                          TGeoCode& g) {
    const std::vector<TNumeroTexto> textos = Numeros_Texto(registro);
    const TAreaGeo* a = Area(ciudad);
    if (textos.empty() || !a || !red_ || !red_->HayRed()) return;
    // Ranges read a number at any point along them, a text is one house's own place: the number
    // whose place lies nearer wins, and within a metre (the same place) the text.
    constexpr double kMismoSitio = 1.0;
    // With no number from the ranges this stays huge, so any text number with a valid place on the
    // arc is nearer.
    double plano = 1e300;
    float f = 0;
    int lado = 0;
    if (g.numero > 0)
        if (const uint8_t* seg = Segmento_Por_Numero(registro, g.numero, f, lado)) {
            TPuntoCoord q;
            Posicion_Numero(seg, f, q, a->caja);
            if (q.Es_Valido()) plano = TPuntoCoord::Distancia(q, p, 0);
        }
    // The margin favours texts over the range number only: if that lies 4 m away, a text must be
    // under 5 m. Between texts the nearest wins.
    double mejor = plano + kMismoSitio;
    for (const TNumeroTexto& x : textos) {
        const uint8_t* seg = registro + 16 + x.segmento * Tam_Segmento();
        if ((Lee32(seg) & 0xFFFFFF) != (uint32_t(arco) & 0xFFFFFF)) continue;
        TPuntoCoord q;
        Posicion_Numero(seg, x.fraccion, q, a->caja);
        if (!q.Es_Valido()) continue;
        const double d = TPuntoCoord::Distancia(q, p, 0);
        if (d >= mejor) continue;
        mejor = d;
        // Only the leading digits go into the number, so 12B gives 12, and the full text is kept
        // beside it.
        g.numero = std::atoi(x.texto);
        g.texto_numero = x.texto;
    }
}

// Gives 0 when no numbered arc of the street passes within 100 metres of the point.
int32_t TIndiceGeoCodesMPVF::Numero_Cercano(const uint8_t* registro, const TPuntoCoord& p) {
    const int s = Lee16(registro + 2), ts = Tam_Segmento();
    double mejor = 100.0;  // metres
    int32_t numero = 0;
    for (int i = 0; i < s; ++i) {
        const uint8_t* seg = registro + 16 + i * ts;
        // Segments with no number on either side are passed over; the second side is read only
        // where the segment is long enough to have one.
        if (I16(seg + 8) <= 0 && (ts < 16 || I16(seg + 12) <= 0)) continue;
        const int32_t b = Fin_Segmento(seg);
        // This also covers the lack of a network, so red_ can be used below.
        if (b <= 0) continue;
        try {
            const int32_t arco = int32_t(Lee32(seg) & 0xFFFFFF);
            const TPuntoCoord a = red_->PuntoCoord_Nodo(int32_t(Lee32(seg + 4)));
            const TPuntoCoord c = red_->PuntoCoord_Nodo(b);
            // The point's foot on the arc's road, measured along it as the writer placed the
            // numbers; a straight arc where the map gives no geometry.
            std::vector<TPuntoCoord> puntos;
            if (!red_->Geometria_Carretera(arco, a, c, puntos) || puntos.size() < 2) puntos = {a, c};
            double d = 1e300;
            const double t = TRedMapa::Fraccion_En_Puntos(puntos, p, nullptr, &d);
            if (d < mejor) {
                mejor = d;
                numero = Numero_En(seg, float(t), version_ >= 4);
            }
        } catch (...) {
            // A network block that cannot be read: that arc is not a candidate.
        }
    }
    return numero;
}

// Fills the city, street and number for a known arc with both its nodes. The result tells whether
// the arc belongs to a street; the city may be filled even when it does not.
bool TIndiceGeoCodesMPVF::Calle_En_Arco(const TPuntoCoord& p, int32_t arco, int32_t nodo, int32_t otro,
                                        float fraccion, TGeoCode& g) {
    std::lock_guard<std::mutex> l(cerrojo_);
    if (!Carga_Areas()) return false;
    int32_t ciudad = -1;
    const uint8_t* registro = nullptr;
    bool desde_otro = false, exacto = false;
    const uint8_t* seg = Busca_Segmento(p, arco, nodo, otro, ciudad, registro, desde_otro, &exacto);
    if (ciudad >= 0) Rellena_Ciudad(g, ciudad);
    if (seg) {
        // Only the arc's own segment places a number at the snap's fraction.
        g.numero = exacto ? Numero_En_Arco(registro, arco, nodo, otro, fraccion) : 0;
        g.texto_numero = "";
        // Comes after the range number, since it compares the house texts against the place of
        // that number.
        if (exacto && ciudad >= 0) Numero_Texto_En(registro, arco, p, ciudad, g);
        // An arc of the street without numbers: the number of the street's nearest numbered arc.
        if (g.numero <= 0 && red_) g.numero = Numero_Cercano(registro, p);
        // The name lies in the run cache, so it has to be taken before the blocks are freed below.
        g.calle = reinterpret_cast<const char*>(registro + 16 + Lee16(registro + 2) * Tam_Segmento());
        g.calle.SetCodepage(codepage_);
        g.id_arco = arco;
    }
    Libera_Bloques();
    return seg != nullptr;
}

// City boxes overlap, so the city with a street node nearest the point is chosen. With fewer than
// two candidates, or no network, the first one is returned without reading streets, or -1 if there
// is none.
int32_t TIndiceGeoCodesMPVF::Ciudad_Por_Calles(const TPuntoCoord& p) {
    std::vector<int32_t> ciudades;
    for (int32_t a = Siguiente_Area_En(-1, p, 8, 8); a >= 0; a = Siguiente_Area_En(a, p, 8, 8)) ciudades.push_back(a);
    if (ciudades.size() < 2 || !red_ || !red_->HayRed()) return ciudades.empty() ? -1 : ciudades[0];
    const int ts = Tam_Segmento();
    int32_t elegida = ciudades[0];
    double mejor = 1e300;
    for (int32_t c : ciudades)
        Recorre_Calles(c, [&](const uint8_t* r) {
            for (int k = 0; k < Lee16(r + 2); ++k) {
                // Each segment by its arc's first node: a street's nodes follow its roads.
                try {
                    const TPuntoCoord q = red_->PuntoCoord_Nodo(int32_t(Lee32(r + 16 + k * ts + 4)));
                    const double d = TPuntoCoord::Distancia(p, q, 1);
                    // Strictly nearer, so at equal distance the earlier city stays.
                    if (d < mejor) mejor = d, elegida = c;
                } catch (...) {
                    // A network block that cannot be read: that segment tells nothing.
                }
            }
            // Returning false keeps the walk going through all the streets, since a nearer one may
            // still come.
            return false;
        });
    Libera_Bloques();
    return elegida;
}

// Finds the most detailed area whose box holds the point, without needing a street. A city sets
// the city, region and postcode; anything larger only adds to the region text.
bool TIndiceGeoCodesMPVF::Ciudad_En_Posicion(const TPuntoCoord& p, TGeoCode& g) {
    std::lock_guard<std::mutex> l(cerrojo_);
    if (!Carga_Areas()) return false;
    int32_t mejor = Siguiente_Area_En(-1, p, 1, 8);
    if (mejor < 0) return false;
    // Keeps the highest type seen and stops at the first city: types 3, 5 and 2 leave the area of
    // type 5.
    for (int32_t a = mejor; Tipo_Crudo(mejor) < 8;) {
        a = Siguiente_Area_En(a, p, 1, 8);
        if (a < 0) break;
        if (Tipo_Crudo(a) > Tipo_Crudo(mejor)) mejor = a;
    }
    // The first city box may not be the right one, so the streets decide between those that
    // overlap. One city is known to hold the point here, so the answer is a valid area.
    if (Tipo_Crudo(mejor) == 8) mejor = Ciudad_Por_Calles(p);
    if (Tipo_Crudo(mejor) == 8) {
        g.ciudad = Nombre_Area(mejor);
        g.region = Ruta_Regiones(mejor);
        bool varios = false;
        g.codigo_postal = Codigo_Postal(mejor, varios);
    } else {
        // Region text the caller already put in g is kept, and the path and the area's own name
        // are added after it.
        if (g.region.IsEmpty()) g.region.SetCodepage(codepage_);
        const DString ruta = Ruta_Regiones(mejor);
        if (!ruta.IsEmpty()) {
            if (!g.region.IsEmpty()) g.region += " > ";
            g.region += ruta.c_str();
        }
        if (!g.region.IsEmpty()) g.region += " > ";
        g.region += Area(mejor)->nombre;
    }
    g.id_area = mejor;
    return true;
}

// ---- keyboard -------------------------------------------------------------------------------------

const char16_t* TIndiceGeoCodesMPVF::Teclado() {
    if (teclado_.empty() || teclado_[0] == 0) return TIdiomaDef::GetStaticCountryKeyboard();
    // Two asterisks and two letters are a reference to a built-in keyboard, not key text. An
    // unknown pair falls back to the language's keyboard, as an empty text does.
    if (teclado_.size() >= 4 && teclado_[0] == u'*' && teclado_[1] == u'*') {
        static const struct {
            char16_t a, b;
            const char16_t* t;
        } kTeclados[] = {
            {u'A', u'R',
             u"@ABCDEFGHIJKLMNOPQRSTUVWXYZ|#7894561230+-|!0123456789-.,\\;=?¿!()\\/"
             u"%$#@_+|@ﺃﺏﺝﺩﻫﻭﺡﻁﻱﻙﻝﻡﻥﺹﻉﻑﺽﻕﺭﺱﺕﺙﺓﺥﺫﻅﻍ|@QWERTYUIOP ASDFGHJKL ZXCVBNM|@AZERTYUIOP QSDFGHJKLM "
             u"WXCVBN"},
            {u'E', u'S',
             u"#7894561230+-|!0123456789-·'.,\\;=?¿!()\\/%$#@_+|@ABCDEFGHIJKLMNÑOPQRSTUVWXYZ|@QWERTYUIOP "
             u"ASDFGHJKL ZXCVBNM|@AZERTYUIOP QSDFGHJKLM WXCVBN"},
            {u'F', u'R',
             u"#7894561230+-|!0123456789-.,'\\;=?!()\\/%$#@_+|@ABCÇDEFGHIJKLMNOPQRSTUVWXYZ|@QWERTYUIOP "
             u"ASDFGHJKL ZXCVBNM|@AZERTYUIOP QSDFGHJKLM WXCVBN"},
            {u'G', u'R',
             u"@ABCDEFGHIJKLMNOPQRSTUVWXYZ|#7894561230+-|!0123456789-.,;=?¿!()\\/"
             u"%$#@_|@ΑΒΓΔΕϜΖΗΘΙΚΛΜΝΞΟΠϺϘΡΣΤΥΦΧΨΩϠϡ|@QWERTYUIOP ASDFGHJKL ZXCVBNM|@AZERTYUIOP QSDFGHJKLM "
             u"WXCVBN"},
            {u'G', u'E',
             u"#7894561230+-|!0123456789-.,\\;=?¿!()\\/%$#@_+|@ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜß||@QWERTYUIOP "
             u"ASDFGHJKL ZXCVBNM|@AZERTYUIOP QSDFGHJKLM WXCVBN"},
            {u'H', u'E',
             u"@ABCDEFGHIJKLMNOPQRSTUVWXYZ|#7894561230+-|!0123456789-.,\\;=?¿!()\\/"
             u"%$#@_+|@אבגדהוזחטיכךלמםנןסעפףצץקרשת|@QWERTYUIOP ASDFGHJKL ZXCVBNM|@AZERTYUIOP QSDFGHJKLM "
             u"WXCVBN"},
            {u'T', u'U',
             u"@ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ|#7894561230+-|!0123456789-.,\\;=?¿!()\\/%$#@_+|@QWERTYUIOP "
             u"ASDFGHJKL ZXCVBNM|@AZERTYUIOP QSDFGHJKLM WXCVBN"},
        };
        for (const auto& k : kTeclados)
            if (teclado_[2] == k.a && teclado_[3] == k.b) return k.t;
        return TIdiomaDef::GetStaticCountryKeyboard();
    }
    return teclado_.c_str();
}

// Sorts by picking the nearest of the rest for each place, with empty elements last, and then cuts
// the list to 50. The cut has to follow the sort, or near candidates could be lost.
void Ordena_Candidatos_Distancia(VectorP<TGeoCode>& v) {
    const int n = v.Num_Elem();
    for (int i = 0; i < n; ++i) {
        int m = i;
        for (int j = i + 1; j < n; ++j)
            if (v.Hay_Elem(j) && (!v.Hay_Elem(m) || v[j].distancia < v[m].distancia)) m = j;
        if (m != i) {
            // The two moves exchange the elements. With 30, 20, 10, moving place 2 to 0 gives 10,
            // 30, 20, and moving the old first, now at 1, to 2 gives 10, 20, 30.
            v.Mueve(m, i);
            v.Mueve(i + 1, m);
        }
    }
    while (v.Num_Elem() > 50) v.Elimina(v.Num_Elem() - 1);
}
