/* A shell library for the shell binding tests: full screen and dialog set-up succeed, the input
 * panel preference fails, and each call is counted. */
#define EXPORTA __attribute__((visibility("default")))

static int g_llamadas;

EXPORTA int Prueba_Llamadas(void) {
    return g_llamadas;
}
EXPORTA int SHFullScreen(void* v, unsigned flags) {
    (void)v;
    (void)flags;
    ++g_llamadas;
    return 1;
}
EXPORTA int SHInitDialog(void* d) {
    (void)d;
    ++g_llamadas;
    return 1;
}
EXPORTA int SHSipPreference(void* v, int estado) {
    (void)v;
    (void)estado;
    ++g_llamadas;
    return 0;
}
EXPORTA int SHSetAppKeyWndAssoc(unsigned char tecla, void* v) {
    (void)v;
    ++g_llamadas;
    return tecla;
}
