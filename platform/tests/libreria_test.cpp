// Libraries loaded by name: the list of loaded libraries, and a library kept loaded after the code
// that loaded it has unloaded it (two of the C library's small companions, which nothing else
// loads; the kept one stays for the rest of the process, so the test runs again in the same one).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/libreria.h"

namespace {

// The loaded library whose path ends in "/" + nombre, or "".
std::string Cargada(const char* nombre) {
    const std::string fin = std::string("/") + nombre;
    for (const std::string& r : plat::Librerias_Cargadas())
        if (r.size() >= fin.size() && r.compare(r.size() - fin.size(), fin.size(), fin) == 0) return r;
    return "";
}

TEST(Libreria, AKeptLibraryStaysLoadedOnceItsLoaderUnloadsIt) {
    EXPECT_FALSE(plat::Libreria_Retiene("libquorv_no_cargada.so"));
    EXPECT_STRNE(plat::Libreria_Error(), "");
    void* h = plat::Libreria_Carga("libanl.so.1");
    ASSERT_NE(h, nullptr) << plat::Libreria_Error();
    const std::string ruta = Cargada("libanl.so.1");
    ASSERT_NE(ruta, "");
    EXPECT_TRUE(plat::Libreria_Retiene(ruta.c_str())) << plat::Libreria_Error();
    plat::Libreria_Libera(h);
    EXPECT_EQ(Cargada("libanl.so.1"), ruta);
}

TEST(Libreria, AnUnloadedLibraryLeavesTheList) {
    ASSERT_EQ(Cargada("libBrokenLocale.so.1"), "");
    void* h = plat::Libreria_Carga("libBrokenLocale.so.1");
    ASSERT_NE(h, nullptr) << plat::Libreria_Error();
    EXPECT_NE(Cargada("libBrokenLocale.so.1"), "");
    plat::Libreria_Libera(h);
    EXPECT_EQ(Cargada("libBrokenLocale.so.1"), "");
    EXPECT_FALSE(plat::Libreria_Retiene(""));
}

}  // namespace
