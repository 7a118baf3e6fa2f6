// Calls the completeness check must judge.
constexpr const char* SECCION_PRUEBA = "Menu";
void Prueba(int i) {
    Texto_Idioma("DuvidAZI", 81);
    Texto_Idioma(SECCION_PRUEBA, 9999);
    Texto_Idioma("DuvidAZI", 36);
    Texto_Idioma(SECCION_NADA, 1);
    Texto_Idioma("Menu", 370 + i);
    // idioma-lineas: Menu 372-373, L 26
    Texto_Idioma("Menu", 372 + i);
    Linea_Idioma('L', 26);
    Texto_Idioma("Nowhere", 3);
}
