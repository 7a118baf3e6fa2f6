/*
 * Turns a key into 40 subkeys and four lookup tables, then enciphers and deciphers 16-byte blocks
 * with them. Inicia does the costly work once, through the q permutations, the MDS matrix and the
 * Reed-Solomon code, so that each round needs just table lookups, additions, XORs and rotations.
 * Both block methods use the same tables and change no member. Inicia must come first, because
 * zeroed tables carry no key.
 */
#include "base/crypto/twofish.h"

#include <cstring>

namespace {

// The count must lie in 1..31, since a shift by 32 is undefined; the calls here pass the constants
// 1, 8 and 9.
inline uint32_t Rol(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}
inline uint32_t Ror(uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}
inline uint8_t Byte(uint32_t x, int i) {
    return static_cast<uint8_t>(x >> (8 * i));
}

// The fixed permutations q0 and q1, built from their 4-bit tables.
struct TablasQ {
    uint8_t q[2][256];
    TablasQ() {
        static const uint8_t t[2][4][16] = {
            {{0x8, 0x1, 0x7, 0xD, 0x6, 0xF, 0x3, 0x2, 0x0, 0xB, 0x5, 0x9, 0xE, 0xC, 0xA, 0x4},
             {0xE, 0xC, 0xB, 0x8, 0x1, 0x2, 0x3, 0x5, 0xF, 0x4, 0xA, 0x6, 0x7, 0x0, 0x9, 0xD},
             {0xB, 0xA, 0x5, 0xE, 0x6, 0xD, 0x9, 0x0, 0xC, 0x8, 0xF, 0x3, 0x2, 0x4, 0x7, 0x1},
             {0xD, 0x7, 0xF, 0x4, 0x1, 0x2, 0x6, 0xE, 0x9, 0xB, 0x3, 0x0, 0x8, 0x5, 0xC, 0xA}},
            {{0x2, 0x8, 0xB, 0xD, 0xF, 0x7, 0x6, 0xE, 0x3, 0x1, 0x9, 0x4, 0x0, 0xA, 0xC, 0x5},
             {0x1, 0xE, 0x2, 0xB, 0x4, 0xC, 0x3, 0x7, 0x6, 0xD, 0xA, 0x5, 0xF, 0x9, 0x0, 0x8},
             {0x4, 0xC, 0x7, 0x5, 0x1, 0x6, 0x9, 0xA, 0x0, 0xE, 0xD, 0x8, 0x2, 0xB, 0x3, 0xF},
             {0xB, 0x9, 0x5, 0x1, 0xC, 0x3, 0xD, 0xE, 0x6, 0x4, 0x7, 0xF, 0x2, 0x0, 0x8, 0xA}}};
        // Rotates a 4-bit value right by one: 0001 becomes 1000.
        auto ror4 = [](int x) { return ((x >> 1) | (x << 3)) & 0xF; };
        for (int k = 0; k < 2; ++k)
            for (int x = 0; x < 256; ++x) {
                int a0 = x >> 4, b0 = x & 0xF;
                // Masking 8 * a0 to four bits keeps just the lowest bit of a0, moved to the top: 3
                // gives 24, and 24 & 15 is 8.
                int a1 = a0 ^ b0, b1 = (a0 ^ ror4(b0) ^ (8 * a0)) & 0xF;
                int a2 = t[k][0][a1], b2 = t[k][1][b1];
                int a3 = a2 ^ b2, b3 = (a2 ^ ror4(b2) ^ (8 * a2)) & 0xF;
                int a4 = t[k][2][a3], b4 = t[k][3][b3];
                q[k][x] = static_cast<uint8_t>((b4 << 4) | a4);
            }
    }
};

const TablasQ& Q() {
    // Built on the first call; the language initialises a local static once even when several
    // threads arrive together.
    static const TablasQ t;
    return t;
}

// Multiplication in GF(2^8) modulo the given primitive polynomial.
uint8_t Mul(uint8_t a, uint8_t b, unsigned poly) {
    unsigned r = 0, x = a;
    while (b) {
        if (b & 1) r ^= x;
        x <<= 1;
        // Bit 8 of poly cancels the overflow, so x stays within a byte: with 0x169, 0x80 doubles
        // to 0x100 and becomes 0x69.
        if (x & 0x100) x ^= poly;
        b >>= 1;
    }
    return static_cast<uint8_t>(r);
}

// Matrix product with XOR as the sum. It is linear, so the product of a vector equals the XOR of
// the products of its separate bytes, which the tables in S_ depend on.
uint32_t MDS(const uint8_t y[4]) {
    static const uint8_t M[4][4] = {{0x01, 0xEF, 0x5B, 0x5B},
                                    {0x5B, 0xEF, 0xEF, 0x01},
                                    {0xEF, 0x5B, 0x01, 0xEF},
                                    {0xEF, 0x01, 0xEF, 0x5B}};
    uint32_t z = 0;
    for (int i = 0; i < 4; ++i) {
        uint8_t s = 0;
        for (int j = 0; j < 4; ++j) s ^= Mul(M[i][j], y[j], 0x169);
        z |= uint32_t(s) << (8 * i);
    }
    return z;
}

// The q stages of h for one byte position, k words of key material L[0..k-1].
uint8_t Etapas_Q(int pos, uint8_t y, const uint32_t* L, int k) {
    const auto& q = Q().q;
    // q0 is 0, q1 is 1; columns are the stages from the k = 4 end inward.
    static const int sel[4][5] = {{1, 1, 0, 0, 1}, {0, 1, 1, 0, 0}, {0, 0, 0, 1, 1}, {1, 0, 1, 1, 0}};
    // Longer keys add stages at the outer end: k = 2 starts at the third column of sel, k = 3 at
    // the second and k = 4 at the first. L[2] and L[3] are therefore read just when the key fills
    // them.
    if (k == 4) y = q[sel[pos][0]][y] ^ Byte(L[3], pos);
    if (k >= 3) y = q[sel[pos][1]][y] ^ Byte(L[2], pos);
    y = q[sel[pos][2]][y] ^ Byte(L[1], pos);
    y = q[sel[pos][3]][y] ^ Byte(L[0], pos);
    return q[sel[pos][4]][y];
}

uint32_t H(uint32_t x, const uint32_t* L, int k) {
    uint8_t y[4];
    for (int i = 0; i < 4; ++i) y[i] = Etapas_Q(i, Byte(x, i), L, k);
    return MDS(y);
}

uint32_t Palabra_LE(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void Pon_LE(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

void TTwofish::Inicia(const unsigned char* llave, int longitud) {
    unsigned char m[32] = {};
    if (longitud < 0) longitud = 0;
    if (longitud > 32) longitud = 32;
    if (llave && longitud) std::memcpy(m, llave, static_cast<size_t>(longitud));
    // Number of 64-bit key parts. A 20-byte key gives 3 and is completed by the zeros already in
    // m; a null key keeps the size its length asks for, with all bytes zero.
    const int k = longitud <= 16 ? 2 : (longitud <= 24 ? 3 : 4);

    uint32_t Me[4], Mo[4], S[4];
    for (int i = 0; i < k; ++i) {
        Me[i] = Palabra_LE(m + 8 * i);
        Mo[i] = Palabra_LE(m + 8 * i + 4);
    }
    // Reed-Solomon code of each 8 key bytes; the S words are used in reverse order.
    static const uint8_t RS[4][8] = {{0x01, 0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E},
                                     {0xA4, 0x56, 0x82, 0xF3, 0x1E, 0xC6, 0x68, 0xE5},
                                     {0x02, 0xA1, 0xFC, 0xC1, 0x47, 0xAE, 0x3D, 0x19},
                                     {0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E, 0x03}};
    for (int i = 0; i < k; ++i) {
        uint32_t w = 0;
        for (int r = 0; r < 4; ++r) {
            uint8_t s = 0;
            for (int j = 0; j < 8; ++j) s ^= Mul(RS[r][j], m[8 * i + j], 0x14D);
            w |= uint32_t(s) << (8 * r);
        }
        S[k - 1 - i] = w;
    }
    // Multiplying by rho repeats a number in the four bytes: 6 becomes 0x06060606. The largest
    // used is 39, so nothing carries between bytes.
    const uint32_t rho = 0x01010101;
    for (int i = 0; i < 20; ++i) {
        uint32_t A = H(2 * i * rho, Me, k);
        uint32_t B = Rol(H((2 * i + 1) * rho, Mo, k), 8);
        // Words 0 to 3 whiten the input, 4 to 7 the output, and 8 to 39 serve the 16 rounds, two
        // each.
        K_[2 * i] = A + B;
        K_[2 * i + 1] = Rol(A + 2 * B, 9);
    }
    // g(X) = MDS applied to the four key-dependent byte substitutions; each byte's column is
    // tabulated once.
    for (int pos = 0; pos < 4; ++pos)
        for (int x = 0; x < 256; ++x) {
            uint8_t y[4] = {0, 0, 0, 0};
            // The other three bytes stay zero and add nothing to the product, so XORing one entry
            // from each table in G gives the full result.
            y[pos] = Etapas_Q(pos, static_cast<uint8_t>(x), S, k);
            S_[pos][x] = MDS(y);
        }
    std::memset(m, 0, sizeof m);
}

namespace {
inline uint32_t G(const uint32_t S[4][256], uint32_t x) {
    return S[0][Byte(x, 0)] ^ S[1][Byte(x, 1)] ^ S[2][Byte(x, 2)] ^ S[3][Byte(x, 3)];
}
}  // namespace

void TTwofish::Encripta_Bloque(const unsigned char in[16], unsigned char out[16]) const {
    uint32_t R[4];
    // The whole block is loaded before anything is written, so in and out may be the same buffer.
    for (int i = 0; i < 4; ++i) R[i] = Palabra_LE(in + 4 * i) ^ K_[i];
    for (int r = 0; r < 16; ++r) {
        uint32_t t0 = G(S_, R[0]);
        uint32_t t1 = G(S_, Rol(R[1], 8));
        uint32_t f0 = t0 + t1 + K_[2 * r + 8];
        uint32_t f1 = t0 + 2 * t1 + K_[2 * r + 9];
        // One half is rotated after its XOR and the other before it; deciphering has to mirror
        // this asymmetry exactly.
        uint32_t n2 = Ror(R[2] ^ f0, 1);
        uint32_t n3 = Rol(R[3], 1) ^ f1;
        R[2] = R[0];
        R[3] = R[1];
        R[0] = n2;
        R[1] = n3;
    }
    // The index shift by two takes back the swap made by the last round.
    for (int i = 0; i < 4; ++i) Pon_LE(out + 4 * i, R[(i + 2) % 4] ^ K_[i + 4]);
}

void TTwofish::Desencripta_Bloque(const unsigned char in[16], unsigned char out[16]) const {
    uint32_t R[4];
    for (int i = 0; i < 4; ++i) R[(i + 2) % 4] = Palabra_LE(in + 4 * i) ^ K_[i + 4];
    for (int r = 15; r >= 0; --r) {
        // Undo the swap, then the round.
        uint32_t a = R[2], b = R[3], c = R[0], d = R[1];
        // a and b passed through the round unchanged, so f0 and f1 can be computed again and XORed
        // away; G itself never needs an inverse.
        uint32_t t0 = G(S_, a);
        uint32_t t1 = G(S_, Rol(b, 8));
        uint32_t f0 = t0 + t1 + K_[2 * r + 8];
        uint32_t f1 = t0 + 2 * t1 + K_[2 * r + 9];
        R[0] = a;
        R[1] = b;
        R[2] = Rol(c, 1) ^ f0;
        R[3] = Ror(d ^ f1, 1);
    }
    for (int i = 0; i < 4; ++i) Pon_LE(out + 4 * i, R[i] ^ K_[i]);
}

void TTwofish::Libera() {
    // Writes through a volatile pointer must be carried out, even though the destructor calls this
    // when the words will not be read again.
    volatile uint32_t* k = K_;
    for (int i = 0; i < 40; ++i) k[i] = 0;
    std::memset(S_, 0, sizeof S_);
}
