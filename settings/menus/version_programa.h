// The program's version and the conditions that its shipped files are filtered by: the version
// text of the engine library, its number (2.3.8 gives 238), and the platform and product bits that
// an item's "platform" and "prodvers" attributes are tested against.
#pragma once

constexpr const char kTextoVersionPrograma[] = "_Version__2.3.8.g";

namespace version_det {
constexpr int Numero(const char* t) {
    int n = 0;
    for (; *t; ++t)
        if (*t >= '0' && *t <= '9') n = n * 10 + (*t - '0');
    return n;
}
}  // namespace version_det

// The version number that menu files are stamped and merged with.
constexpr int kVersionPrograma = version_det::Numero(kTextoVersionPrograma);
static_assert(kVersionPrograma == 238, "the version text and number disagree");

// The bit of "platform" that this platform sets.
constexpr int kBitPlataforma = 2;
// The bit of "prodvers" that this product sets, and the one that excludes an item for it.
constexpr int kBitProdVers = 4;
constexpr int kBitProdVersExcluido = 8;
