// Tests of the units, data fields and commands: a program folder with the configuration started,
// and a fixture language in which every line n of the section with letter X reads "Xn" unless the
// test gives it another text.
#pragma once
#include <map>
#include <string>
#include <utility>

#include "settings/ajustes_inicio.h"
#include "settings/fields/campos.h"
#include "settings/lang/idioma_gps.h"
#include "settings/tests/ajustes_prueba.h"
#include "settings/tests/idioma_prueba.h"
#include "settings/units/unidades.h"

// The language tests' writer of UTF-16 files.
struct EscritorIdioma : IdiomaPrueba {
    using IdiomaPrueba::Escribe_UTF16;
};

class VocabularioPrueba : public AjustesPrueba {
  protected:
    using Textos = std::map<std::pair<char, int>, std::string>;
    static constexpr int kLineas = 600;

    void SetUp() override {
        AjustesPrueba::SetUp();
        TStringNomFitx::Set_this_Path_de_AppData(dir_.c_str());
        Ajustes_Inicia();
    }
    void TearDown() override {
        Libera_Idioma_GPS();
        Ajustes_Libera();
        TStringNomFitx::Set_this_Path_de_AppData("");
        SetCodepageGlobal(65001);
        AjustesPrueba::TearDown();
    }

    // Writes the fixture language with the given texts and makes it the process's language; with
    // formas every other line reads "Xn long|Xn med|Xn short".
    void Idioma(const Textos& especiales = {}, bool formas = false) {
        std::string t = "[Idiomas]\n\"English|eng|65001|1|0\"\nFINIDIOMA\n";
        for (int s = 1; s < kNumSeccionesGPS; ++s) {
            char letra = static_cast<char>('A' + s);
            t += std::string("[") + kTitulosSeccionesGPS[s] + "]\nnumero=" + std::to_string(kLineas) + "\n";
            for (int n = 0; n < kLineas; ++n) {
                auto it = especiales.find({letra, n});
                std::string x = letra + std::to_string(n);
                std::string texto = it != especiales.end() ? it->second
                                    : formas               ? x + " long|" + x + " med|" + x + " short"
                                                           : x;
                if (letra == 'E' && n == 1) texto = TIdiomaDefGPS::kProducto;
                t += letra + std::to_string(n) + "\n\"" + texto + "\"\nFINIDIOMA\n";
            }
        }
        Libera_Idioma_GPS();
        std::remove(Ruta("idioma.fst").c_str());
        EscritorIdioma::Escribe_UTF16(Ruta("idioma.def"), t);
        DString e;
        ASSERT_TRUE(Inicia_Idioma_GPS(e, Ruta("idioma.def").c_str())) << e.c_str();
    }

    static std::string Nombre(TEnumCampo id, int opcion = 0) {
        DString t;
        Nombre_Campo(id, t, opcion);
        return t.c_str();
    }
};
