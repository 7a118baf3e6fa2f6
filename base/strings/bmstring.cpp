/*
 * Builds two shift tables for a pattern and uses them to search a text, comparing from the
 * pattern's end backwards and moving on by the larger shift.
 */
#include "base/strings/bmstring.h"

#include <cstring>

BMString::~BMString() {
    Libera();
}

void BMString::Libera() {
    delete[] salto_;
    delete[] ultima_;
    salto_ = ultima_ = nullptr;
    m_ = 0;
}

void BMString::Init(const char* t) {
    Libera();
    patron_ = t;
    if (!t) return;
    const int m = static_cast<int>(std::strlen(t));
    m_ = m;
    salto_ = new int32_t[m > 0 ? m : 1];
    for (int i = 0; i < m; ++i) salto_[i] = m;
    // Good-suffix shifts: for each prefix end i, the suffix of the pattern it repeats.
    for (int i = 0; i <= m - 2; ++i) {
        int k = 0;
        while (k <= i && t[i - k] == t[m - 1 - k]) ++k;
        if (k <= i) {
            salto_[m - 1 - k] = m - 1 - i;
        } else {
            // The whole prefix is also a suffix: in "anan" the prefix "an" gives positions 0 and 1
            // the shift 2. Later prefixes overwrite with smaller shifts, so no match is jumped
            // over.
            for (int q = i + 1; q <= m - 1; ++q) salto_[m - 1 - q] = m - 1 - i;
        }
    }
    ultima_ = new int32_t[256];
    for (int b = 0; b < 256; ++b) ultima_[b] = -1;
    for (int j = 0; j <= m - 2; ++j) ultima_[static_cast<unsigned char>(t[j])] = j;
}

int BMString::Busca(const char* texto, int n) const {
    const int m = m_;
    if (!patron_ || !texto || m == 0 || n < m) return -1;
    int s = 0;
    while (s <= n - m) {
        int j = m - 1;
        while (j >= 0 && patron_[j] == texto[s + j]) --j;
        if (j < 0) return s;
        int malo = j - ultima_[static_cast<unsigned char>(texto[s + j])];
        // malo can be zero or negative when the byte also occurs further right; salto_ is at least
        // 1, so the search still advances.
        s += salto_[j] > malo ? salto_[j] : malo;
    }
    return -1;
}
