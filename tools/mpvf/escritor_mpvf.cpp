/*
 * Builds vector map files in memory, byte by byte. Escribe_Celda encodes one cell and Escribe_Mapa
 * joins the header, the ready-made blocks and the encoded cells, patching lengths and absolute
 * offsets once they are known; Guarda_Bytes puts the result on disk. Within a cell, bytes gather
 * in F and, from cell version 14, flags, counts and most sizes gather as bits in H, which goes in
 * front of F. The version decides which fields exist and how wide they are, so the order of the
 * writes is the format itself. Falla throws when the input asks for something the chosen version
 * has no room for.
 */
#include "tools/mpvf/escritor_mpvf.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "base/files/fichero_kvx_datos.h"
#include "elements/capas/capa_polilineas.h"
#include "maps/vector/dib_vect.h"
#include "maps/vector/mapa_vectorial_fast.h"
#include "tools/bitpack/escritor_bits.h"

namespace {

// Little-endian byte sink.
struct TBytes {
    std::vector<uint8_t> b;
    void U8(uint32_t v) { b.push_back(static_cast<uint8_t>(v)); }
    void I16(int32_t v) {
        // The shift works on the unsigned value, so negative numbers go out in two's complement:
        // -2 becomes FE FF.
        for (int k = 0; k < 2; ++k) b.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * k)));
    }
    void I32(int32_t v) {
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * k)));
    }
    void I64(int64_t v) {
        for (int k = 0; k < 8; ++k) b.push_back(static_cast<uint8_t>(uint64_t(v) >> (8 * k)));
    }
    void F32(float f) {
        uint32_t u;
        // Copies the bit pattern instead of converting the number: 1.0f goes out as 00 00 80 3F.
        std::memcpy(&u, &f, 4);
        I32(static_cast<int32_t>(u));
    }
    void F64(double d) {
        uint64_t u;
        std::memcpy(&u, &d, 8);
        I64(static_cast<int64_t>(u));
    }
    // The typed file's binary string: uint16 length, the bytes, a zero.
    void Str(const std::string& s) {
        // The length has 16 bits and does not count the closing zero: "abc" becomes 03 00 61 62 63
        // 00.
        if (s.size() > 0xFFFF) throw std::invalid_argument("text longer than 65535 bytes");
        I16(static_cast<int32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
    }
    void Add(const std::vector<uint8_t>& o) { b.insert(b.end(), o.begin(), o.end()); }
    // Overwrites bytes already written and never grows the buffer, so the caller must have
    // reserved the place with a dummy value first.
    void Set_I32(size_t pos, int32_t v) {
        for (int k = 0; k < 4; ++k) b[pos + size_t(k)] = static_cast<uint8_t>(uint32_t(v) >> (8 * k));
    }
    void Set_I64(size_t pos, int64_t v) {
        for (int k = 0; k < 8; ++k) b[pos + size_t(k)] = static_cast<uint8_t>(uint64_t(v) >> (8 * k));
    }
};

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& in) {
    // compressBound is the largest size the output can take, so compress2 has room for it; n comes
    // back as the real length, to which the vector is then cut.
    uLongf n = compressBound(static_cast<uLong>(in.size()));
    std::vector<uint8_t> out(n);
    if (compress2(out.data(), &n, in.data(), static_cast<uLong>(in.size()), 9) != Z_OK)
        throw std::runtime_error("deflate failed");
    out.resize(n);
    return out;
}

void Falla(const char* t) { throw std::invalid_argument(t); }

// Widths of a run of deltas on one axis: 0 for none, n for absolute values, else the signed width
// (never 1, which readers refuse).
int Ancho_Deltas(const std::vector<int32_t>& d, int n) {
    bool todo_cero = true;
    int w = 0;
    for (int32_t v : d) {
        if (v != 0) todo_cero = false;
        w = std::max(w, TEscritorBits::Ancho_Con_Signo(v));
    }
    if (todo_cero) return 0;
    if (w < 2) w = 2;
    // A delta as wide as the coordinate saves nothing, so the axis goes over to absolute values.
    // With n = 12, deltas that need 5 bits give 5, and deltas that need 13 give 12.
    return w >= n ? n : w;
}

// Tells whether a delta can be written with widths already sent. An absolute axis takes any value,
// and an axis of width 0 takes no movement at all.
bool Cabe(int32_t d, int w, int n) {
    if (w == n) return true;
    if (w == 0) return d == 0;
    return TEscritorBits::Ancho_Con_Signo(d) <= w;
}

// The decoded form of a record's link fields, as the reader will copy them from it.
struct TEnlaceDecodificado {
    uint8_t directo = 0, inverso = 0, flag = 0, velocidad = 0, n = 0;
    bool operator==(const TEnlaceDecodificado&) const = default;
};

// A record without links yields all zeros, the same value the comparison starts from. The link id
// is left out because it is coded apart, as a delta.
TEnlaceDecodificado Campos_Enlace(const TRegistroEscritura& r) {
    TEnlaceDecodificado e;
    if (!r.con_enlace) return e;
    e.directo = r.sentido_directo;
    e.inverso = r.sentido_inverso;
    e.flag = r.flag_enlace;
    e.velocidad = r.velocidad;
    e.n = static_cast<uint8_t>(r.enlaces.size());
    return e;
}

}  // namespace

// Asks the engine's own TDibVect for the grid's width and limits, so that the writer cannot drift
// from what the engine uses.
void Rango_Rejilla(int g, int& bits, int& minimo, int& maximo) {
    TDibVect d;
    d.Pon_Rejilla(g);
    bits = d.bits_rejilla;
    minimo = d.minimo;
    maximo = d.maximo;
}

// Lets the engine's layer classes write the block instead of copying their format here. Each layer
// gets its id and a name made from it, 7 giving "layer7"; the rest stays as the constructor leaves
// it.
std::vector<uint8_t> Seccion_Capas(const std::vector<int32_t>& ids) {
    TCapasPolilineasMain l;
    for (int32_t id : ids) {
        auto* c = new TCapaPolilineas(&l, 0);
        c->id = id;
        c->nombre_raw = ("layer" + std::to_string(id)).c_str();
        l.Anyade_Capa(c);
    }
    TFicheroKVXdatos f(ABRE_ESCRITURA | ABRE_BINARIO, 1000);
    l.Escribe_Bloque_Clayb(f, 0, nullptr, 65001);
    int n = 0;
    char* p = f.Vacia_Retornando_Ptr(n);
    return std::vector<uint8_t>(p, p + n);
}

// Escribe_Celda takes this cell version, not the map's version; the mapping is the engine's.
int Version_Celdas_De(int v) { return TMapaVectorialFast::Version_Celdas(v); }

// Encodes one cell in two stages: first the payload P, then its storage. v is the cell version, k
// the storage (0 plain, 1 deflated, 2 undeflated but with its length) and g the grid, which sets
// the width n of coded coordinates. Throws std::invalid_argument on input it refuses.
std::vector<uint8_t> Escribe_Celda(const TCeldaEscritura& c, int v, int k, int g) {
    if (v < 9 || v > 15) Falla("cell version outside 9 to 15");
    if (k < 0 || k > 2) Falla("cell storage kind outside 0 to 2");
    int n, lo, hi;
    Rango_Rejilla(g, n, lo, hi);
    // solo_fondo implies a background even when con_fondo is not set.
    const bool fondo = c.con_fondo || c.solo_fondo;
    if (fondo && v < 14) Falla("backgrounds need cell version 14");
    if (c.columnas && v < 14) Falla("column coding needs cell version 14");
    if (c.puntos_codificados && v < 11) Falla("coded points need cell version 11");

    TBytes P;  // payload
    TEscritorBits H;
    if (c.vacia) {
        P.U8(0);
    } else {
        // Everything after the header byte and H; H is put in front at the end.
        TBytes F;
        for (double e : c.esquinas) F.F32(static_cast<float>(e));
        if (v >= 14) {
            H.Pon(fondo ? 1 : 0, 1);
            if (fondo) {
                H.Pon(c.solo_fondo ? 0 : 1, 1);
                H.Pon(static_cast<uint32_t>(c.capa_fondo), 14);
            }
        }
        if (!c.solo_fondo) {
            const std::vector<TRegistroEscritura>& R = c.registros;
            // The background counts as four points and one record although neither is written out.
            // A cell with a background and one line of 10 points states 14 points and 2 records.
            const int base = fondo ? 4 : 0;
            int64_t N = base;
            for (const TRegistroEscritura& r : R) {
                if (r.puntos.size() > 2047) Falla("a record holds at most 2047 points");
                if (r.tipo == 1 && r.puntos.size() != 1) Falla("a point record holds one point");
                if (r.tipo != 0 && r.tipo != 1 && r.tipo != 3) Falla("record kind is 0, 1 or 3");
                if (r.capa < 0 || r.capa > 16383) Falla("layer ids have 14 bits");
                N += int64_t(r.puntos.size());
            }
            // From version 14 the limits are the largest values of the fields N goes into below,
            // 16 bits and then 18.
            const int64_t maxN = v < 14 ? (int64_t(1) << 20) : v == 14 ? 0xFFFF : 0x3FFFF;
            if (N > maxN) Falla("too many points for the cell version");
            if (v >= 11 && v <= 13) F.U8(c.puntos_codificados ? 1 : 0);
            if (v >= 14) H.Pon(c.puntos_codificados ? 1 : 0, 1);
            if (v < 14)
                F.I32(static_cast<int32_t>(N));
            else
                H.Pon(static_cast<uint32_t>(N), v == 14 ? 16 : 18);

            if (!c.puntos_codificados) {
                for (const TRegistroEscritura& r : R)
                    for (auto [x, y] : r.puntos) {
                        // Two 12-bit coordinates share three bytes, low bits first: x = 0x123 and
                        // y = 0x456 become 23 61 45. Higher bits are dropped.
                        F.U8(uint32_t(x) & 0xFF);
                        F.U8(((uint32_t(x) >> 8) & 0x0F) | ((uint32_t(y) & 0x0F) << 4));
                        F.U8((uint32_t(y) >> 4) & 0xFF);
                    }
            } else {
                // The reader's coder state, mirrored.
                TEscritorBits S;
                // The last point and the two widths live on from one record to the next. anchos
                // means that widths must be sent before the next delta; it is set at the start and
                // by each absolute point.
                int32_t x = 0, y = 0;
                int wx = 0, wy = 0;
                bool anchos = true, primero = true;
                for (const TRegistroEscritura& r : R) {
                    if (r.puntos.empty()) continue;
                    // Before version 12 every record opens with an absolute point. From 12 on a
                    // record may go on from the last point of the one before, and a flag bit tells
                    // which; the first record with points has nothing to go on from.
                    bool absoluto = v < 12 || primero;
                    if (!absoluto && !anchos) {
                        int32_t px = x, py = y;
                        for (auto [qx, qy] : r.puntos) {
                            // Widths already in use change only after an absolute point, so a
                            // single delta that does not fit makes the whole record absolute.
                            if (!Cabe(qx - px, wx, n) || !Cabe(qy - py, wy, n)) absoluto = true;
                            px = qx, py = qy;
                        }
                    }
                    primero = false;
                    if (v >= 12) S.Pon(absoluto ? 1 : 0, 1);
                    size_t desde = 0;
                    if (absoluto) {
                        x = r.puntos[0].first, y = r.puntos[0].second;
                        S.Pon(uint32_t(x), n);
                        S.Pon(uint32_t(y), n);
                        // A record of one absolute point ends with this still set. The next record
                        // may then start relative and send the widths before its first delta.
                        anchos = true;
                        desde = 1;
                    }
                    if (desde < r.puntos.size() && anchos) {
                        std::vector<int32_t> dx, dy;
                        int32_t px = x, py = y;
                        for (size_t i = desde; i < r.puntos.size(); ++i) {
                            dx.push_back(r.puntos[i].first - px);
                            dy.push_back(r.puntos[i].second - py);
                            px = r.puntos[i].first, py = r.puntos[i].second;
                        }
                        // Taken over all the remaining points of the record. For (10,5), (13,5),
                        // (11,5) the x deltas are 3 and -2 and the y deltas 0 and 0, so wy is 0
                        // and y costs no more bits after the first point.
                        wx = Ancho_Deltas(dx, n);
                        wy = Ancho_Deltas(dy, n);
                        S.Pon(uint32_t(wx), 4);
                        S.Pon(uint32_t(wy), 4);
                        anchos = false;
                    }
                    for (size_t i = desde; i < r.puntos.size(); ++i) {
                        const int32_t qx = r.puntos[i].first, qy = r.puntos[i].second;
                        // Each axis goes its own way: the coordinate itself at width n, nothing at
                        // width 0, otherwise the signed step from the previous point.
                        if (wx == n) S.Pon(uint32_t(qx), n);
                        else if (wx > 0) S.Pon_Con_Signo(qx - x, wx);
                        if (wy == n) S.Pon(uint32_t(qy), n);
                        else if (wy > 0) S.Pon_Con_Signo(qy - y, wy);
                        x = qx, y = qy;
                    }
                }
                const std::vector<uint8_t> z = S.Bytes();
                if (v < 14)
                    F.I32(static_cast<int32_t>(z.size()));
                else
                    H.Pon(static_cast<uint32_t>(z.size()), v == 14 ? 18 : 20);
                F.Add(z);
            }

            // Texts: kind 2 starts a new text of the pool, kind 1 repeats the current one.
            std::vector<uint8_t> tipos_texto(R.size(), 0);
            std::vector<uint8_t> pool;
            std::string actual;
            bool hay = false;
            for (size_t i = 0; i < R.size(); ++i) {
                if (R[i].texto.empty()) continue;
                // Zero bytes end the texts in the pool, so one inside a text would cut it in two.
                if (R[i].texto.find('\0') != std::string::npos) Falla("texts hold no zero byte");
                // Compares with the last text written, not with the whole pool; records without
                // text in between do not matter. Texts A, A, none, A, B, A give kinds 2, 1, 0, 1,
                // 2, 2 and the pool A, B, A.
                if (hay && R[i].texto == actual) {
                    tipos_texto[i] = 1;
                } else {
                    tipos_texto[i] = 2;
                    pool.insert(pool.end(), R[i].texto.begin(), R[i].texto.end());
                    pool.push_back(0);
                    pool.push_back(0);
                    actual = R[i].texto;
                    hay = true;
                }
            }

            // Records.
            const int32_t num_reg = static_cast<int32_t>(R.size()) + (fondo ? 1 : 0);
            // The count has 15 bits in H, and the background uses up one of the records.
            if (v >= 14 && num_reg > 0x7FFF) Falla("too many records for the cell version");
            if (v < 14)
                F.I32(num_reg);
            else
                H.Pon(static_cast<uint32_t>(num_reg), 15);
            if (v < 12) {
                for (size_t i = 0; i < R.size(); ++i) {
                    const TRegistroEscritura& r = R[i];
                    if (r.sentido_inverso || r.tunel || r.valor_a || r.valor_b)
                        Falla("cells below version 12 carry no backward one-way nor word 3");
                    // From the low bit: layer 14 bits, point count 11, forward one-way 1, kind 2,
                    // text kind 2, link flag 1. A line on layer 5 with 2 points and a new text
                    // gives 0x20008005.
                    const uint32_t w0 = (uint32_t(r.capa) & 0x3FFF) | ((uint32_t(r.puntos.size()) & 0x7FF) << 14) |
                                        (uint32_t(r.sentido_directo & 1) << 25) | (uint32_t(r.tipo & 3) << 26) |
                                        (uint32_t(tipos_texto[i]) << 28) | (uint32_t(r.flag_enlace & 1) << 30);
                    // All 24 bits set stands for no link, so a real id must not have that value.
                    const uint32_t id = r.con_enlace ? r.id_enlace & 0xFFFFFF : 0xFFFFFF;
                    uint32_t w1 = id;
                    // Version 9 has neither speed nor entry count and leaves the top byte out: its
                    // records take 7 bytes, those of versions 10 and 11 take 8.
                    if (v > 9) w1 |= (uint32_t(r.velocidad & 0x1F) << 24) | (uint32_t(r.enlaces.size() & 7) << 29);
                    F.I32(static_cast<int32_t>(w0));
                    F.U8(w1 & 0xFF), F.U8((w1 >> 8) & 0xFF), F.U8((w1 >> 16) & 0xFF);
                    if (v > 9) F.U8(w1 >> 24);
                }
            } else {
                TEscritorBits B;
                if (v >= 14) B.Pon(c.columnas ? 1 : 0, 1);
                if (!c.columnas) {
                    // State carried from record to record: link mode, last link id, last layer and
                    // last link fields. A background counts as the record before the first, so a
                    // first record on its layer need not repeat the layer.
                    bool Fl = false;
                    int32_t id_ant = 0;
                    int32_t capa_ant = fondo ? c.capa_fondo : 0;
                    TEnlaceDecodificado prev;  // the background's, or zeros
                    for (size_t i = 0; i < R.size(); ++i) {
                        const TRegistroEscritura& r = R[i];
                        const bool linea_enlace = r.tipo == 0 && r.con_enlace;
                        // These values are written in the link branch alone; without this check
                        // they would vanish silently from a plain line.
                        if (r.tipo == 0 && !r.con_enlace && (r.tunel || r.valor_a || r.valor_b))
                            Falla("word 3 needs link attributes");
                        // The long form is needed for a first record without background, for a
                        // change of layer, and to switch link mode on, which the short form cannot
                        // do. Plain records on layers 7, 7, 9 take 16, 1 and 16 bits here.
                        const bool explicito = (i == 0 && !fondo) || r.capa != capa_ant || (linea_enlace && !Fl);
                        if (explicito) {
                            B.Pon(1, 1);
                            B.Pon(uint32_t(r.capa), 14);
                            Fl = linea_enlace ? true : Fl;
                            B.Pon(Fl ? 1 : 0, 1);
                        } else {
                            B.Pon(0, 1);
                        }
                        capa_ant = r.capa;
                        // Lines without links take code 0 (the kind kept), so F never needs resetting.
                        const uint32_t codigo = r.tipo == 1 ? 2 : r.tipo == 3 ? 3 : linea_enlace ? 1 : 0;
                        if (codigo == 0 && Fl && r.con_enlace) Falla("internal: link state");
                        B.Pon(codigo, 2);
                        // A point record always has one point, so its count is not written.
                        if (codigo != 2) B.Pon_Entero_Corto(static_cast<uint32_t>(r.puntos.size()));
                        B.Pon(tipos_texto[i], 2);
                        if (codigo == 1 && Fl) {
                            // The difference is taken from the last record that had a link,
                            // however many plain records lie between. Ids keep their low 24 bits.
                            B.Pon_Delta(id_ant, static_cast<int32_t>(r.id_enlace & 0xFFFFFF));
                            id_ant = static_cast<int32_t>(r.id_enlace & 0xFFFFFF);
                            const TEnlaceDecodificado e = Campos_Enlace(r);
                            if (e.n > 7) Falla("a record has at most 7 link entries");
                            if (v < 13 && e.inverso) Falla("backward one-way needs cell version 13");
                            // One bit repeats all the link fields of the record before, entry
                            // count and backward direction included.
                            if (e == prev) {
                                B.Pon(1, 1);
                            } else {
                                B.Pon(0, 1);
                                B.Pon(e.directo & 1, 1);
                                B.Pon(e.flag & 1, 1);
                                B.Pon(0, 1);
                                // D set means the speed is that of the record before and is not
                                // written; E clear means there are no entries and no count
                                // follows.
                                const bool D = e.velocidad == prev.velocidad, E = e.n > 0;
                                B.Pon(D ? 1 : 0, 1);
                                B.Pon(E ? 1 : 0, 1);
                                if (!D) {
                                    if (v < 15) {
                                        // Below version 15 the speed is halved into 4 bits, so
                                        // even values up to 30 are all that fits: 26 is written as
                                        // 13. Version 15 writes the value itself in 5 bits.
                                        if (e.velocidad % 2 || e.velocidad > 30) Falla("speed needs cell version 15");
                                        B.Pon(e.velocidad / 2, 4);
                                    } else {
                                        B.Pon(e.velocidad, 5);
                                    }
                                }
                                if (E) B.Pon(e.n, 4);
                                if (v >= 13) B.Pon(e.inverso & 1, 1);
                            }
                            if (v >= 13) {
                                const bool w3 = r.valor_a || r.valor_b || r.tunel;
                                B.Pon(w3 ? 1 : 0, 1);
                                if (w3) {
                                    B.Pon_Con_Signo(r.valor_a, 2);
                                    B.Pon_Con_Signo(r.valor_b, 2);
                                    B.Pon(r.tunel & 1, 1);
                                }
                            } else if (r.valor_a || r.valor_b || r.tunel) {
                                Falla("word 3 needs cell version 13");
                            }
                            prev = e;
                        } else {
                            // After a record without links the next link record is compared with
                            // zeros, while id_ant keeps its value.
                            prev = TEnlaceDecodificado();
                        }
                    }
                } else {
                    // One series per field instead of one record after another. The first five
                    // have an entry for every record, the next five one for each line with links,
                    // and the last three one for each of those with word 3. Entries are matched by
                    // position, so a push added under the wrong condition shifts all that follow.
                    std::vector<int32_t> capas, flags, codigos, cuentas, tt;
                    std::vector<int32_t> ids, dirs, vels, nenl, w3, va, vb, vt;
                    for (size_t i = 0; i < R.size(); ++i) {
                        const TRegistroEscritura& r = R[i];
                        const bool linea_enlace = r.tipo == 0 && r.con_enlace;
                        capas.push_back(r.capa);
                        flags.push_back(linea_enlace ? 1 : 0);
                        // These codes are not those of the record-by-record form: here a point is
                        // 0 and a line is 1, linked or not.
                        codigos.push_back(r.tipo == 1 ? 0 : r.tipo == 3 ? 3 : 1);
                        cuentas.push_back(static_cast<int32_t>(r.puntos.size()));
                        tt.push_back(tipos_texto[i]);
                        if (!linea_enlace) continue;
                        if (r.flag_enlace) Falla("the column coding carries no link flag");
                        if (r.sentido_directo && r.sentido_inverso) Falla("the column coding has one direction");
                        if (r.enlaces.size() > 7) Falla("a record has at most 7 link entries");
                        ids.push_back(static_cast<int32_t>(r.id_enlace & 0xFFFFFF));
                        // One signed value holds the direction: 1 forward, -1 backward, 0 with
                        // neither flag. Both flags at once have no value, hence the check above.
                        dirs.push_back(r.sentido_directo ? 1 : r.sentido_inverso ? -1 : 0);
                        if (v < 15 && (r.velocidad % 2 || r.velocidad > 30)) Falla("speed needs cell version 15");
                        vels.push_back(v < 15 ? r.velocidad / 2 : r.velocidad);
                        nenl.push_back(static_cast<int32_t>(r.enlaces.size()));
                        const bool tiene = r.valor_a || r.valor_b || r.tunel;
                        w3.push_back(tiene ? 1 : 0);
                        if (tiene) {
                            va.push_back(r.valor_a);
                            vb.push_back(r.valor_b);
                            vt.push_back(r.tunel & 1);
                        }
                    }
                    // The count goes out in 14 bits; the word 3 count below has the same width and
                    // cannot be larger.
                    if (ids.size() > 16383) Falla("too many link sets");
                    for (auto* s : {&capas, &flags, &codigos, &cuentas, &tt}) B.Pon_Serie(*s, false);
                    B.Pon(static_cast<uint32_t>(ids.size()), 14);
                    // When the count is zero no link column follows, and the word 3 columns
                    // likewise depend on their own count.
                    if (!ids.empty()) {
                        B.Pon_Serie(ids, v < 15);
                        B.Pon_Serie(dirs, true);
                        B.Pon_Serie(vels, false);
                        B.Pon_Serie(nenl, false);
                        B.Pon_Serie(w3, false);
                        B.Pon(static_cast<uint32_t>(va.size()), 14);
                        if (!va.empty()) {
                            B.Pon_Serie(va, true);
                            B.Pon_Serie(vb, true);
                            B.Pon_Serie(vt, false);
                        }
                    }
                }
                const std::vector<uint8_t> b = B.Bytes();
                // Checked before writing because the size field in H has 15 bits.
                if (v >= 14 && b.size() > 0x7FFF) Falla("record block too large for the cell version");
                if (v < 14)
                    F.I32(static_cast<int32_t>(b.size()));
                else
                    H.Pon(static_cast<uint32_t>(b.size()), 15);
                F.Add(b);
            }

            // The text pool.
            const int32_t T = static_cast<int32_t>(pool.size());
            if (v >= 14 && T > 0x3FFFF) Falla("text pool too large for the cell version");
            if (v < 14)
                F.I32(T);
            else
                H.Pon(static_cast<uint32_t>(T), 18);
            // An empty pool is just its zero length, with no packed size behind it. Otherwise T is
            // the unpacked size, and from version 12 the size of the deflated bytes is written as
            // well.
            if (T > 0) {
                if (v < 12) {
                    F.Add(pool);
                } else {
                    const std::vector<uint8_t> z = Deflate(pool);
                    if (v < 14)
                        F.I32(static_cast<int32_t>(z.size()));
                    else
                        H.Pon(static_cast<uint32_t>(z.size()), 18);
                    F.Add(z);
                }
            }

            if (v < 14) {
                F.I32(static_cast<int32_t>(c.etiquetas.size()));
                for (const TEtiquetaEscritura& e : c.etiquetas) {
                    F.F32(e.x);
                    F.F32(e.y);
                    F.Str(e.texto);
                    F.I32(e.capa);
                }
            } else if (!c.etiquetas.empty()) {
                Falla("labels need a cell version below 14");
            }

            bool con_enlaces = false, con_3d = false;
            for (const TRegistroEscritura& r : R) {
                // Must select the same records as the loop that writes the entries below, or the
                // flag would announce a block without entries.
                con_enlaces = con_enlaces || (!r.enlaces.empty() && r.con_enlace && r.tipo == 0);
                con_3d = con_3d || r.con_3d;
            }
            if (v < 13 && (con_3d || !c.nota.empty())) Falla("3D blocks and notes need cell version 13");
            if (v < 14 && con_enlaces) Falla("link entries need cell version 14");
            if (v >= 13) {
                const bool nota = !c.nota.empty();
                if (v == 13) {
                    // The same flags as the five bits of the other branch, in the same places: 3D
                    // second, note fifth. A cell with both gives 0x12.
                    F.U8((con_3d ? 0x02 : 0) | (nota ? 0x10 : 0));
                } else {
                    H.Pon(con_enlaces ? 1 : 0, 1);
                    H.Pon(con_3d ? 1 : 0, 1);
                    H.Pon(0, 1);
                    H.Pon(0, 1);  // no picture
                    H.Pon(nota ? 1 : 0, 1);
                }
                if (con_enlaces) {
                    TEscritorBits L;
                    std::vector<int32_t> fl, e[5];
                    for (const TRegistroEscritura& r : R) {
                        // Entries of all records run on without a break; how many belong to each
                        // record is stated in the record block, so the record order must be the
                        // same there and here.
                        if (!(r.con_enlace && r.tipo == 0) || r.enlaces.empty()) continue;
                        fl.push_back(1);
                        for (uint32_t en : r.enlaces) {
                            // The low 16 bits of an entry are split into fields of 9, 4, 1, 1 and
                            // 1 bits, one column each: 0x2605 gives 5, 3, 1, 0, 0.
                            e[0].push_back(en & 0x1FF);
                            e[1].push_back((en >> 9) & 0xF);
                            e[2].push_back((en >> 13) & 1);
                            e[3].push_back((en >> 14) & 1);
                            e[4].push_back((en >> 15) & 1);
                        }
                    }
                    L.Pon(static_cast<uint32_t>(fl.size()), 14);
                    L.Pon(static_cast<uint32_t>(e[0].size()), 17);
                    L.Pon_Serie(fl, false);
                    for (auto& s : e) L.Pon_Serie(s, false);
                    const std::vector<uint8_t> b = L.Bytes();
                    H.Pon(static_cast<uint32_t>(b.size()), 18);
                    F.Add(b);
                }
                if (con_3d) {
                    // J is the 3D block's own version, separate from v; each step up adds fields,
                    // and fields above J are left out even when the record has them.
                    const int J = c.version_3d;
                    TEscritorBits D;
                    D.Pon(static_cast<uint32_t>(J), 3);
                    int pares = 0, zs = 0;
                    bool formas = false;
                    // The totals and the shape flag stand ahead of the records, so they are
                    // gathered in a pass of their own.
                    for (const TRegistroEscritura& r : R) {
                        if (!r.con_3d) continue;
                        pares += static_cast<int>(r.a3d.techo.size());
                        zs += static_cast<int>(r.a3d.z.size());
                        formas = formas || r.a3d.forma != 0;
                    }
                    if (J >= 3) {
                        D.Pon(static_cast<uint32_t>(c.bits_techo[0]), 4);
                        D.Pon(static_cast<uint32_t>(c.bits_techo[1]), 4);
                        D.Pon(static_cast<uint32_t>(pares), 16);
                        D.Pon(c.alturas_absolutas ? 1 : 0, 1);
                    }
                    if (J >= 4) D.Pon(formas ? 1 : 0, 1);
                    if (J >= 5) D.Pon(static_cast<uint32_t>(zs), 16);
                    // The background is a record too and needs its bit, which says it has no 3D
                    // data.
                    if (fondo) D.Pon(0, 1);
                    for (const TRegistroEscritura& r : R) {
                        // Every record gets this bit, also those without 3D data; it is what keeps
                        // the block in step with the record block.
                        D.Pon(r.con_3d ? 1 : 0, 1);
                        if (!r.con_3d) continue;
                        const TAtributos3DEscritura& a = r.a3d;
                        D.Pon(a.altura, 16);
                        D.Pon(a.color, 16);
                        if (J >= 2) {
                            // Zero stands for no value: it costs one bit, and any other height
                            // costs 17.
                            D.Pon(a.altura_base ? 1 : 0, 1);
                            if (a.altura_base) D.Pon(a.altura_base, 16);
                            D.Pon(a.altura_2 ? 1 : 0, 1);
                            if (a.altura_2) D.Pon(a.altura_2, 16);
                        }
                        if (J >= 4 && formas) D.Pon(a.forma, 2);
                        if (J >= 3) {
                            if (a.techo.size() > 255) Falla("at most 255 roof pairs");
                            D.Pon(static_cast<uint32_t>(a.techo.size()), 8);
                            for (auto [p, q] : a.techo) {
                                // The widths are the caller's and must be large enough for every
                                // pair of the cell; they were written once at the head of the
                                // block.
                                D.Pon(uint32_t(p), c.bits_techo[0]);
                                D.Pon(uint32_t(q), c.bits_techo[1]);
                            }
                            // Textures are written only in a cell that carries a note; without one
                            // not even the presence bit is there.
                            if (nota) {
                                D.Pon(a.con_texturas ? 1 : 0, 1);
                                if (a.con_texturas) {
                                    D.Pon(a.textura[0], 16);
                                    D.Pon(a.textura[1], 16);
                                }
                            }
                        }
                        if (J >= 5) {
                            D.Pon(a.z.empty() ? 0 : 1, 1);
                            if (!a.z.empty()) {
                                // No count is written for these, so it must follow from the
                                // others: 5 points and 3 roof pairs need 5 values.
                                if (a.z.size() != std::max(r.puntos.size(), a.techo.size()))
                                    Falla("z values: one per point or roof pair");
                                for (int16_t z : a.z) D.Pon(static_cast<uint16_t>(z), 16);
                            }
                        }
                    }
                    const std::vector<uint8_t> b = D.Bytes();
                    // This size stays a 32-bit number among the bytes in every version, unlike the
                    // other block sizes, which move to H from version 14.
                    F.I32(static_cast<int32_t>(b.size()));
                    F.Add(b);
                }
                if (nota) F.Str(c.nota);
            }
        }
        // The payload: its first byte (H's length from version 14), H, then the rest.
        const std::vector<uint8_t> h = H.Bytes();
        if (v >= 14) {
            // The length of H has one byte, and it is never 0 because the background flag is
            // always there. A first byte of 0 thus remains free for the empty payload; below
            // version 14 H stays unused and the byte is 1.
            if (h.empty() || h.size() > 255) Falla("internal: header bits");
            P.U8(static_cast<uint32_t>(h.size()));
            P.Add(h);
        } else {
            P.U8(1);
        }
        P.Add(F.b);
    }

    // The stored block.
    TBytes S;
    // From version 14 an empty cell is a single zero byte whatever k says.
    if (v >= 14 && c.vacia) {
        S.U8(0);
        return S.b;
    }
    // Lengths are stored as a constant minus twice their value: 100 becomes kClaveLongitudCelda -
    // 200. Subtracting from the constant and halving gives the length back.
    auto disfraza = [](int64_t L) { return static_cast<int32_t>(int64_t(kClaveLongitudCelda) - 2 * L); };
    if (k == 0) {
        if (v >= 14) S.U8(1);
        S.Add(P.b);
        return S.b;
    }
    std::vector<uint8_t> guardado = k == 1 ? Deflate(P.b) : P.b;
    // The 21-bit fields have 2097152 values and lengths are doubled, so no more than the 1048576
    // lengths from 0 to 1048575 can be told apart.
    if (v >= 14 && (P.b.size() > 1048575 || guardado.size() > 1048575))
        Falla("cells of version 14 on stay below 1 MiB");
    if (v < 14) {
        // The deflated length comes first and only when there is one; the length of the plain
        // payload follows in both kinds.
        if (k == 1) S.I32(disfraza(int64_t(guardado.size())));
        S.I32(disfraza(int64_t(P.b.size())));
    } else {
        TEscritorBits W;
        if (k == 1) W.Pon_Con_Signo(disfraza(int64_t(guardado.size())), 21);
        W.Pon_Con_Signo(disfraza(int64_t(P.b.size())), 21);
        const std::vector<uint8_t> w = W.Bytes();
        // One length of 21 bits takes 3 bytes, two take 6. The first byte of a stored cell is
        // therefore 0 for empty, 1 for plain, 3 for kind 2 and 6 for kind 1.
        const size_t h = (size_t(W.Bits()) + 7) / 8;
        S.U8(static_cast<uint32_t>(h));
        // Copies just h bytes, so that the count in front is right even if the bit writer returns
        // more.
        S.b.insert(S.b.end(), w.begin(), w.begin() + static_cast<long>(h));
    }
    S.Add(guardado);
    return S.b;
}

// The length in front counts the bytes behind it and not itself: the text "abc" gives 15, which is
// 8 for the flags, 6 for the string and 1 for the bitmap mark.
std::vector<uint8_t> Bloque_Cabecera_Aviso(const std::string& texto) {
    TBytes r;
    r.I32(0x4);  // screen flags: the text
    r.I32(0);    // printer flags
    r.Str(texto);
    r.U8(0);     // no bitmap
    TBytes b;
    b.I32(static_cast<int32_t>(r.b.size()));
    b.Add(r.b);
    return b.b;
}

std::vector<uint8_t> Escribe_Mapa(const TMapaEscritura& m) {
    return Escribe_Mapa(m, nullptr);
}

// Writes the fields in file order, each from the version that has it. Either pointer may be null;
// one whose section is not written keeps the value it had. Offsets count from the start of the
// file.
std::vector<uint8_t> Escribe_Mapa(const TMapaEscritura& m, int64_t* offset_red, int64_t* offset_indice) {
    const int v = m.version;
    TBytes f;
    f.I32(v);
    f.Str(m.datum);
    if (v >= 24) f.Str(m.titulo);
    for (double d : m.esquina1) f.F64(d);
    for (double d : m.esquina2) f.F64(d);
    f.Str(m.proyeccion);
    for (double d : m.marco) f.F64(d);
    if (v >= 11) f.F64(m.escala);
    if (v >= 14) f.I32(m.tipo_mapa);
    if (v >= 19) f.I32(m.codepage);
    if (v >= 26) {
        f.I32(static_cast<int32_t>(m.idiomas.size()));
        for (const std::string& s : m.idiomas) f.Str(s);
    }
    if (v >= 23) {
        f.I32(m.conjunto_capas);
        f.I32(m.revision_capas);
        f.U8(m.con_nombres ? 1 : 0);
        if (m.con_nombres) {
            f.I16(static_cast<int32_t>(m.nombres.size()));
            for (const TNombreZona& z : m.nombres) {
                if (v <= 25) {
                    // Up to version 25 a zone has a single name, so the first variant is taken and
                    // the others are dropped. A zone without variants still writes an empty text,
                    // because the count above includes it.
                    f.Str(z.variantes.empty() ? std::string() : z.variantes[0].first);
                } else {
                    f.U8(static_cast<uint32_t>(z.variantes.size()));
                    for (const auto& [t, i] : z.variantes) {
                        f.Str(t);
                        f.U8(i);
                    }
                }
            }
        }
    }
    if (v >= 26) {
        f.I32(m.num_bordes);
        // Every border is the same outline, written out num_bordes times, with 0 as the third
        // number of each point.
        for (int32_t b = 0; b < m.num_bordes; ++b) {
            f.I32(0);
            f.I32(static_cast<int32_t>(m.borde.size()));
            for (auto [lon, lat] : m.borde) {
                f.F64(lon);
                f.F64(lat);
                f.F64(0);
            }
        }
    }
    if (v >= 6) {
        if (v >= 19) f.Str(m.paquete_iconos);
        if (v >= 20) {
            f.I32(static_cast<int32_t>(m.iconos.size()));
            f.Add(m.iconos);
        }
        // No length goes in front, so the block must show by itself where it ends.
        f.Add(m.capas);
        f.U8(m.red.empty() ? 0 : 1);
        if (!m.red.empty()) {
            // The length includes its own 8 bytes: a network of 100 bytes states 108. The offset
            // returned is that of the first byte after it.
            f.I64(int64_t(m.red.size()) + 8);
            if (offset_red) *offset_red = int64_t(f.b.size());
            f.Add(m.red);
        }
    }
    if (v >= 7) f.I32(m.tipo_celdas);
    if (v >= 9) {
        f.I32(m.id_mapa);
        f.Str(m.texto_id);
        if (m.id_mapa > 0 && v >= 21) {
            // A block given here must start with its own length, as Bloque_Cabecera_Aviso builds
            // it; a bare zero length stands for none.
            if (m.bloque_cabecera.empty())
                f.I32(0);
            else
                f.Add(m.bloque_cabecera);
        }
    }
    if (v >= 10) {
        f.U8(m.flag_indice);
        if (m.flag_indice) {
            // The length is not known yet, so its place is kept and filled in below. It counts
            // itself and the parameter: an index of 20 bytes gives 28 with the parameter and 24
            // without. The offset returned lies past both.
            const size_t p = f.b.size();
            f.I32(0);
            if (v >= 24 && m.flag_indice > 1) f.I32(m.parametro_indice);
            if (offset_indice) *offset_indice = int64_t(f.b.size());
            f.Add(m.indice);
            f.Set_I32(p, static_cast<int32_t>(f.b.size() - p));
        }
    }
    if (v >= 15) {
        for (int32_t d : m.fecha) f.I32(d);
        f.F64(m.valor_fecha);
        f.Str(m.texto_fecha);
    }
    // A num_niveles of 0 or more replaces the count written, but the table below still has one
    // entry for each element of niveles.
    const int32_t n = m.num_niveles >= 0 ? m.num_niveles : static_cast<int32_t>(m.niveles.size());
    f.I32(n);
    const size_t tabla = f.b.size();
    // Offsets of the levels, reserved as zeros and patched as each level is written. An absent
    // level keeps its 0.
    for (size_t i = 0; i < m.niveles.size(); ++i) f.I64(0);
    for (size_t i = 0; i < m.niveles.size(); ++i) {
        const TNivelEscritura& l = m.niveles[i];
        if (l.ausente) continue;
        f.Set_I64(tabla + 8 * i, static_cast<int64_t>(f.b.size()));
        f.I32(l.columnas);
        f.I32(l.filas);
        f.F64(l.umbral);
        if (v >= 20) f.U8(static_cast<uint8_t>(l.rejilla));
        const size_t celdas = f.b.size();
        // Negative sizes are written as given but count as zero here; otherwise the conversion to
        // size_t would turn them into huge numbers.
        const size_t total = size_t(std::max(l.columnas, 0)) * size_t(std::max(l.filas, 0));
        for (size_t k = 0; k < total; ++k) f.I64(0);
        // Cells past columns times rows are ignored. A grid position with no cell, or with an
        // empty one, keeps offset 0.
        for (size_t k = 0; k < total && k < l.celdas.size(); ++k) {
            if (l.celdas[k].empty()) continue;
            f.Set_I64(celdas + 8 * k, static_cast<int64_t>(f.b.size()));
            // The bytes go in as they are, so they must already be encoded for this map's cell
            // version.
            f.Add(l.celdas[k]);
        }
    }
    return f.b;
}

bool Guarda_Bytes(const std::string& fichero, const std::vector<uint8_t>& b, std::string& error) {
    std::FILE* f = std::fopen(fichero.c_str(), "wb");
    if (!f) {
        error = "cannot create " + fichero;
        return false;
    }
    // An empty vector's data() may be null, which fwrite may not be given.
    const bool ok = b.empty() || std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // as well, since buffered bytes may reach the disk, and fail, only then.
    if (std::fclose(f) != 0 || !ok) {
        error = "cannot write " + fichero;
        return false;
    }
    return true;
}
