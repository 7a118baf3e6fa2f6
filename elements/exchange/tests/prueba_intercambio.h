// What the exchange tests share: the element, track and exchange subsystems started afresh on the
// track tests' fixture with the zip back-end, files written into the test folder and external
// tools run with their output.
#pragma once
#include <cstdio>
#include <string>

#include "base/files/fitx_utils.h"
#include "base/files/listador_zip.h"
#include "base/files/zip_kvx.h"
#include "elements/exchange/intercambio.h"
#include "tracks/tests/prueba_tracks.h"

class IntercambioPrueba : public TracksPrueba {
  protected:
    void SetUp() override {
        TracksPrueba::SetUp();
        // KMZ archives open as folders, as the program's start-up makes them.
        Instala_Backend_Zip();
        TFitxUtils::SetListadorArchivos(Listador_Zip());
        Intercambio_Inicia();
    }
    void TearDown() override {
        Intercambio_Libera();
        TFitxUtils::SetListadorArchivos(nullptr);
        TracksPrueba::TearDown();
    }

    // A file of the test folder with the content.
    std::string Fichero(const std::string& nombre, const std::string& datos) {
        const std::string r = Ruta(nombre);
        Escribe(r, datos);
        return r;
    }

    // Runs the shell command; its standard output, and its exit status in 'estado'.
    static std::string Ejecuta(const std::string& cmd, int& estado) {
        std::string out;
        FILE* f = popen(cmd.c_str(), "r");
        if (!f) {
            estado = -1;
            return out;
        }
        char b[4096];
        size_t n;
        while ((n = fread(b, 1, sizeof b, f)) > 0) out.append(b, n);
        estado = pclose(f);
        return out;
    }

    // An independent tool must be there: its absence fails the test.
    static void Requiere(const char* herramienta) {
        int e = 0;
        Ejecuta(std::string("command -v ") + herramienta + " >/dev/null 2>&1", e);
        ASSERT_EQ(e, 0) << herramienta << " is missing (scripts/install-deps installs it)";
    }
};
