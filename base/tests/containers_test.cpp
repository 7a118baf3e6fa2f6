/*
 * Pins down the observable behaviour of the pointer, value, ordered and block vectors: growth
 * arithmetic, gaps, ownership, sorting and the exact text of each error. Tests provoke an error
 * through Error_De, which returns the thrown text, while the fixture's recording log collects what
 * the library reports. Live-instance counters in the item types show whether items are deleted
 * once, by the right destructor, or not at all. Log, counters and the library's error count are
 * shared state, so the fixture or the test resets them before use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <iterator>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/containers/vector_templates.h"
#include "base/services/servicios.h"
#include "base/strings/dstring.h"

namespace {

// ---- recording log ------------------------------------------------------------------------------
std::mutex g_log_mutex;
std::vector<std::string> g_log;

// Two threads report errors at the same time in the last test, so the append is locked. The tests
// read g_log without the lock, which holds only because those threads are joined first.
void Graba_Log(const char* texto, bool) {
    std::lock_guard<std::mutex> l(g_log_mutex);
    g_log.emplace_back(texto);
}

// Installs the recording log for the test and removes it afterwards.
class Contenedores : public ::testing::Test {
  protected:
    // The error count must restart along with the log: only the first 255 reports are logged, so
    // counts carried over from an earlier test would leave later ones with an empty log.
    void SetUp() override {
        g_log.clear();
        Reinicia_Errores_Vectores();
        SetRegistraComun(Graba_Log);
    }
    void TearDown() override { SetRegistraComun(nullptr); }
};

// The text a call throws; "" when it throws nothing.
std::string Error_De(const std::function<void()>& f) {
    try {
        f();
    } catch (const char* t) {
        return t;
    }
    return "";
}

// Items that count their live instances, to see deletion through the item type.
struct Base {
    static int vivos;
    Base() { ++vivos; }
    virtual ~Base() { --vivos; }
};
int Base::vivos = 0;
struct Derivada : Base {
    static int borradas;
    DString nombre{"derivada"};
    ~Derivada() override { ++borradas; }
};
int Derivada::borradas = 0;

// A record with a string, counting constructions and destructions, for the block mode of VectorQ.
struct Registro {
    static int vivos;
    int valor = 7;
    DString nombre;
    Registro() { ++vivos; }
    Registro(const Registro& o) : valor(o.valor), nombre(o.nombre) { ++vivos; }
    Registro(Registro&& o) noexcept : valor(o.valor), nombre(std::move(o.nombre)) { ++vivos; }
    Registro& operator=(Registro&& o) noexcept {
        valor = o.valor;
        nombre = std::move(o.nombre);
        return *this;
    }
    ~Registro() { --vivos; }
};
int Registro::vivos = 0;

struct Punto12 {
    int32_t x, y, z;
};
// The block limit checked further down is tied to this size: 25,000,000 items of 12 bytes make
// 300,000,000 bytes.
static_assert(sizeof(Punto12) == 12);

int Compara_Int(int* a, int* b, void* param) {
    // Any non-null param reverses the order; its value is not read.
    int signo = param ? -1 : 1;
    return signo * (*a < *b ? -1 : (*a > *b ? 1 : 0));
}

// Pairs compared by key only, to see where equal keys end up.
struct Par {
    int clave, id;
};
int Compara_Par(Par* a, Par* b, void*) {
    // Subtraction is enough here: the keys are taken modulo 4, so the difference stays between -3
    // and 3.
    return a->clave - b->clave;
}

// The quick sort as written in the system's description: middle pivot, exchange scan, the left part
// by recursion and the right part by the loop.
void Ordena_Referencia(std::vector<Par>& v, int lo, int hi) {
    // Takes an inclusive range and sorts it in place, without keeping equal keys in order. Keys 2,
    // 1, 2 with ids 0, 1, 2 end as ids 1, 2, 0: the first pass swaps the first two, the second
    // swaps the two equal keys.
    while (lo < hi) {
        // The pivot is a copy, since the swaps below may move the element it came from.
        Par pivote = v[(lo + hi) / 2];
        int i = lo, j = hi;
        do {
            while (v[i].clave < pivote.clave) ++i;
            while (v[j].clave > pivote.clave) --j;
            // Both scans stop at keys equal to the pivot, so equal items are exchanged too. This
            // decides their final places, which the test compares.
            if (j < i) break;
            std::swap(v[i], v[j]);
            ++i;
            --j;
        } while (j >= i);
        // Here j < i: the keys in lo..j are not above the pivot and those in i..hi are not below
        // it, so the two parts can be sorted separately.
        Ordena_Referencia(v, lo, j);
        lo = i;
    }
}

std::vector<int> Valores(const VectorI<int>& v) {
    std::vector<int> r;
    // Positions start at Base(), so the loop shifts its 0-based index. An empty slot gives -999
    // instead of the error Elem would throw.
    for (int i = 0; i < v.Num_Elem(); ++i)
        r.push_back(v.Hay_Elem(i + v.Base()) ? *v.Elem(i + v.Base()) : -999);
    return r;
}

}  // namespace

// ---- growth -------------------------------------------------------------------------------------

TEST_F(Contenedores, GrowthAddsStepPlusTwoAndStepZeroForbidsIt) {
    VectorP<int> a(0, 10, false);
    int x = 1, y = 2, z = 3;
    EXPECT_EQ(a.Capacidad(), 0);
    EXPECT_EQ(a.Inserta(&x), 0);
    // Growth gives the needed count plus the step plus 2: 1 + 10 + 2 = 13.
    EXPECT_EQ(a.Capacidad(), 13);
    EXPECT_EQ(a.Num_Elem(), 1);

    VectorP<int> b(2, 0, false);
    b.Inserta(&x);
    b.Inserta(&y);
    // The failed insertion must leave the count and both items as they were, and the thrown text
    // must also reach the log once.
    EXPECT_EQ(Error_De([&] { b.Inserta(&z); }), "VDGerr:6--2,1,2,0");
    EXPECT_EQ(b.Num_Elem(), 2);
    EXPECT_EQ(b.Elem(1), &y);
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0], "VDGerr:6--2,1,2,0");

    // Old slots are kept across a reallocation; Reserva leaves the count alone.
    VectorP<int> c(2, 5, false);
    c.Inserta(&x);
    c.Inserta(&y);
    c.Inserta(&z);
    EXPECT_EQ(c.Capacidad(), 3 + 5 + 2);
    EXPECT_EQ(c.Elem(0), &x);
    EXPECT_EQ(c.Elem(2), &z);
    // Reserva(20) lifts the capacity from 10 to 23. Reserva(2) asks for less than there is, so
    // nothing shrinks.
    c.Reserva(20);
    EXPECT_EQ(c.Capacidad(), 23);
    EXPECT_EQ(c.Num_Elem(), 3);
    c.Reserva(2);
    EXPECT_EQ(c.Capacidad(), 23);
    // Amplia raises the count itself, from 3 to 7, and the added slots are empty.
    c.Amplia(4);
    EXPECT_EQ(c.Num_Elem(), 7);
    EXPECT_FALSE(c.Hay_Elem(6));
}

TEST_F(Contenedores, GrowthBeyondInt32IsAllocationErrorAndLeavesVector) {
    VectorP<int> v(3, 10, false);
    int x = 1;
    v.Inserta(&x);
    // Position INT_MAX would need INT_MAX + 1 slots, which an int32 cannot hold. The error must
    // come before the count, the capacity or a slot changes.
    EXPECT_EQ(Error_De([&] { v.Inserta(&x, INT_MAX); }), "VDGerr:15--8,2147483647,-1,-1");
    EXPECT_EQ(v.Num_Elem(), 1);
    EXPECT_EQ(v.Capacidad(), 3);
    EXPECT_EQ(v.Elem(0), &x);
}

// ---- access errors ------------------------------------------------------------------------------

TEST_F(Contenedores, AccessErrorsReportCodeCountIndexCapacityGrowth) {
    int x = 1, y = 2, z = 3;
    VectorP<int> v(4, 6, false);
    v.Inserta(&x);
    v.Inserta(&y, 2);  // slot 1 stays empty
    VectorP<int> vacio(0, 6, false);
    VectorP<int> con_base(4, 6, false);
    // Base 1 makes the first item number 1, so 0 lies below the range.
    con_base.SetBase(1);
    con_base.Inserta(&z);

    struct Caso {
        const char* nombre;
        std::function<void()> llamada;
        const char* esperado;
    };
    // The text reads code, count, index, capacity, step: v has 3 slots in use, capacity 4 and step
    // 6, so Elem(5) gives 7--3,5,4,6. Elem uses 7 for outside and 8 for an empty slot, operator []
    // uses 9 and 10. Ultimo on an empty vector fails like Elem(-1).
    const Caso casos[] = {
        {"Elem outside", [&] { v.Elem(5); }, "VDGerr:7--3,5,4,6"},
        {"Elem negative", [&] { v.Elem(-1); }, "VDGerr:7--3,-1,4,6"},
        {"Elem empty slot", [&] { v.Elem(1); }, "VDGerr:8--3,1,4,6"},
        {"[] outside", [&] { v[3]; }, "VDGerr:9--3,3,4,6"},
        {"[] empty slot", [&] { v[1]; }, "VDGerr:10--3,1,4,6"},
        {"Ultimo of empty", [&] { vacio.Ultimo(); }, "VDGerr:7--0,-1,0,6"},
        {"below the base", [&] { con_base.Elem(0); }, "VDGerr:7--1,0,4,6"},
        {"Inserta null", [&] { v.Inserta(nullptr, 1); }, "VDGerr:16--3,1,4,6"},
        {"Inserta below base", [&] { con_base.Inserta(&x, 0); }, "VDGerr:14--1,0,4,6"},
    };
    for (const Caso& c : casos) EXPECT_EQ(Error_De(c.llamada), c.esperado) << c.nombre;
    // One log entry per case: no error is reported twice or left out.
    EXPECT_EQ(g_log.size(), std::size(casos));

    EXPECT_EQ(v.Elem(2), &y);
    EXPECT_EQ(&v[0], &x);
    EXPECT_EQ(v.Ultimo(), &y);
    EXPECT_EQ(con_base.Elem(1), &z);
    EXPECT_TRUE(con_base.Existe(1));
    EXPECT_FALSE(con_base.Existe(0));
    // The questions Hay_Elem and Existe answer false for an empty slot or an index outside, where
    // Elem would throw.
    EXPECT_FALSE(v.Hay_Elem(1));
    EXPECT_FALSE(v.Hay_Elem(3));
    // Indice counts from the base as well; -1 means not found.
    EXPECT_EQ(con_base.Indice(&z), 1);
    EXPECT_EQ(v.Indice(&z), -1);
}

// ---- insertion ----------------------------------------------------------------------------------

TEST_F(Contenedores, InsertaAtPositions) {
    int a = 1, b = 2, c = 3, p = 9, q = 8;
    VectorP<int> v(3, 10, false);
    v.Inserta(&a);
    v.Inserta(&b);
    v.Inserta(&c);

    // Beyond the end: empty slots up to the position.
    EXPECT_EQ(v.Inserta(&p, 10), 10);
    // Position 10 is the last slot, so the count goes from 3 to 11 with seven empty slots between.
    EXPECT_EQ(v.Num_Elem(), 11);
    for (int i = 3; i < 10; ++i) EXPECT_FALSE(v.Hay_Elem(i)) << i;
    EXPECT_EQ(v.Elem(10), &p);

    // Into an empty slot: nothing moves, nothing grows.
    int capacidad = v.Capacidad();
    EXPECT_EQ(v.Inserta(&q, 4), 4);
    EXPECT_EQ(v.Num_Elem(), 11);
    EXPECT_EQ(v.Capacidad(), capacidad);
    EXPECT_EQ(v.Elem(4), &q);
    EXPECT_EQ(v.Elem(10), &p);

    // Into an occupied slot: it and the following move up.
    EXPECT_EQ(v.Inserta(&q, 1), 1);
    EXPECT_EQ(v.Num_Elem(), 12);
    EXPECT_EQ(v.Elem(1), &q);
    EXPECT_EQ(v.Elem(2), &b);
    EXPECT_EQ(v.Elem(5), &q);
    EXPECT_EQ(v.Elem(11), &p);
}

TEST_F(Contenedores, VectorCopiesValuesAndInsertsAtPosition) {
    Vector<DString> v(2, 2);
    DString uno("uno");
    EXPECT_EQ(v.Anyade(uno), 0);
    // Changing the original after Anyade must not reach the vector, which holds its own copy.
    uno = "cambiado";
    EXPECT_EQ(v.Anyade("tres"), 1);
    EXPECT_EQ(v.Anyade(DString("dos"), 1), 1);
    ASSERT_EQ(v.Num_Elem(), 3);
    EXPECT_STREQ(v[0].c_str(), "uno");
    EXPECT_STREQ(v[1].c_str(), "dos");
    EXPECT_STREQ(v[2].c_str(), "tres");
    EXPECT_EQ(v.Anyade("cinco", 5), 5);
    EXPECT_FALSE(v.Hay_Elem(4));
    EXPECT_STREQ(v[5].c_str(), "cinco");

    // The returned pointer is the stored item itself, default built, so the caller can fill it in
    // place.
    DString* nuevo = v.Anyade_Nuevo(0);
    EXPECT_TRUE(nuevo->IsEmpty());
    EXPECT_EQ(v.Elem(0), nuevo);
    EXPECT_STREQ(v[1].c_str(), "uno");

    v.SetBase(1);
    // Capacity 7 comes from the third item: 3 + 2 + 2. The later ones fit, up to the count of 7.
    EXPECT_EQ(Error_De([&] { v.Anyade(static_cast<const DString*>(nullptr), 2); }), "VDGerr:16--7,2,7,2");
    // Each way in has its own code for a position below the base: 12 for Anyade, 13 for
    // Anyade_Nuevo and 14 for Inserta in VectorP.
    EXPECT_EQ(Error_De([&] { v.Anyade("x", 0); }), "VDGerr:12--7,0,7,2");
    EXPECT_EQ(Error_De([&] { v.Anyade_Nuevo(0); }), "VDGerr:13--7,0,7,2");
    EXPECT_EQ(v.Num_Elem(), 7);
}

TEST_F(Contenedores, VectorOKeepsOrderEqualValuesFirst) {
    VectorO<int> v(0, 4);
    const int entrada[] = {5, 3, 5, 1};
    const int posicion[] = {0, 0, 1, 0};  // the second 5 goes before the first
    // Trace: 5; 3 5; 3 5 5 with the new one at 1; then 1 in front.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v.Anyade(entrada[i]), posicion[i]) << i;
    EXPECT_EQ(Valores(v), (std::vector<int>{1, 3, 5, 5}));

    VectorO<DString> s(2, 2);
    s.SetBase(1);
    // The position 7 is ignored, as the order decides the place. The result counts from base 1.
    EXPECT_EQ(s.Anyade("m", 7), 1);
    EXPECT_EQ(s.Anyade("a"), 1);
    EXPECT_EQ(s.Anyade("z"), 3);
    EXPECT_STREQ(s[1].c_str(), "a");
    EXPECT_STREQ(s[3].c_str(), "z");
    EXPECT_EQ(Error_De([&] { s.Anyade(static_cast<const DString*>(nullptr)); }), "VDGerr:16--3,-1,7,2");
}

// ---- deletion and clean-up ----------------------------------------------------------------------

TEST_F(Contenedores, ItemsAreDeletedThroughTheirTypeOnlyWhenOwned) {
    Base::vivos = 0;
    Derivada::borradas = 0;
    {
        // Of the four items, Elimina and Elimina_Ptr delete one each, the test deletes the one it
        // took out with Elimina_Pos, and the destructor of the vector deletes the last: borradas
        // ends at 4.
        VectorP<Base> propio(2, 2, true);
        for (int i = 0; i < 4; ++i) propio.Inserta(new Derivada);
        Base* segundo = propio.Elem(1);
        propio.Elimina(1);
        EXPECT_EQ(Derivada::borradas, 1);
        EXPECT_EQ(propio.Num_Elem(), 3);
        EXPECT_EQ(propio.Indice(segundo), -1);
        propio.Elimina(3);  // at the count: nothing
        EXPECT_EQ(propio.Num_Elem(), 3);
        EXPECT_TRUE(propio.Elimina_Ptr(propio.Elem(2)));
        EXPECT_FALSE(propio.Elimina_Ptr(segundo));
        EXPECT_EQ(Derivada::borradas, 2);
        // Elimina_Pos forgets the item without deleting it.
        Base* primero = propio.Elem(0);
        propio.Elimina_Pos(0);
        EXPECT_EQ(Derivada::borradas, 2);
        // After Elimina_Pos the vector no longer knows the item, so the caller must delete it even
        // though the vector owns its items.
        delete primero;
        EXPECT_EQ(Base::vivos, 1);
    }
    EXPECT_EQ(Base::vivos, 0);
    EXPECT_EQ(Derivada::borradas, 4);

    Derivada d1, d2;
    {
        // d1 and d2 live on the stack, so a delete by the vector would be invalid. borradas must
        // stay at 4.
        VectorP<Base> ajeno(2, 2, false);
        ajeno.Inserta(&d1);
        ajeno.Inserta(&d2);
        ajeno.Elimina(0);
        ajeno.Vacia();
    }
    EXPECT_EQ(Derivada::borradas, 4);
    {
        // A pointer held twice: the search from the end takes the last slot and keeps the first.
        VectorP<Base> ajeno(2, 2, false);
        ajeno.Inserta(&d1);
        ajeno.Inserta(&d2);
        ajeno.Inserta(&d1);
        // d1 d2 d1 becomes d1 d2. A search from the front would leave d2 d1.
        EXPECT_TRUE(ajeno.Elimina_Ptr_Ultimo(&d1));
        ASSERT_EQ(ajeno.Num_Elem(), 2);
        EXPECT_EQ(ajeno.Elem(0), &d1);
        EXPECT_EQ(ajeno.Elem(1), &d2);
        EXPECT_FALSE(ajeno.Elimina_Ptr_Ultimo(nullptr));
    }

    VectorP<Base> propio(2, 2, true);
    Derivada* d3 = new Derivada;
    propio.Inserta(d3);
    // The false argument overrides ownership for this call, so d3 survives and the test has to
    // delete it.
    propio.Vacia(false);
    EXPECT_EQ(Derivada::borradas, 4);
    delete d3;
}

TEST_F(Contenedores, VaciaReleasesAndRestoresGrowthStep) {
    VectorP<int> v(8, 0, false);
    int x = 1;
    v.Inserta(&x);
    v.Vacia();
    EXPECT_EQ(v.Num_Elem(), 0);
    EXPECT_EQ(v.Capacidad(), 0);
    // With step 0 an emptied vector could never grow again, so the initial capacity 8 becomes the
    // step. A step that is not zero, like 3 below, stays.
    EXPECT_EQ(v.Incremento(), 8);
    v.Inserta(&x);
    EXPECT_EQ(v.Capacidad(), 1 + 8 + 2);

    VectorP<int> w(8, 3, false);
    w.Libera_Todo(false);
    EXPECT_EQ(w.Incremento(), 3);
}

TEST_F(Contenedores, CompactaAndMueve) {
    int a = 1, b = 2, c = 3, d = 4;
    VectorP<int> v(10, 10, false);
    v.Inserta(&a);
    v.Inserta(&b, 2);
    v.Inserta(&c, 5);
    v.Compacta();
    EXPECT_EQ(v.Num_Elem(), 3);
    // The capacity falls from 10 to 6, equal to the count before the gaps were closed, not to the
    // 3 items left.
    EXPECT_EQ(v.Capacidad(), 6);
    EXPECT_EQ(v.Elem(1), &b);
    EXPECT_EQ(v.Elem(2), &c);

    VectorP<int> lleno(2, 0, false);
    lleno.Inserta(&a);
    lleno.Inserta(&b, 1);
    lleno.Compacta();  // count reaches the capacity: left alone
    EXPECT_EQ(lleno.Capacidad(), 2);

    VectorP<int> m(4, 4, false);
    for (int* p : {&a, &b, &c, &d}) m.Inserta(p);
    // The second index is the final place of the moved item; the items between shift by one
    // towards the freed slot.
    m.Mueve(0, 2);  // b c a d
    EXPECT_EQ(m.Elem(0), &b);
    EXPECT_EQ(m.Elem(1), &c);
    EXPECT_EQ(m.Elem(2), &a);
    EXPECT_EQ(m.Elem(3), &d);
    m.Mueve(3, 0);  // d b c a
    EXPECT_EQ(m.Elem(0), &d);
    EXPECT_EQ(m.Elem(3), &a);
    m.Mueve(0, 9);  // outside: nothing
    EXPECT_EQ(m.Elem(0), &d);
}

// ---- sorting and searching ----------------------------------------------------------------------

TEST_F(Contenedores, OrdenaMatchesStdSortOnRangesAndDuplicates) {
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937 azar(12345);
    for (int n : {0, 1, 2, 3, 7, 100, 1000}) {
        // Modulo 3 forces many equal values, 1000000 leaves few.
        for (int modulo : {3, 1000000}) {
            Vector<int> v(0, 16);
            std::vector<int> esperado;
            for (int i = 0; i < n; ++i) {
                int x = static_cast<int>(azar() % modulo);
                v.Anyade(x);
                esperado.push_back(x);
            }
            // The range is inclusive, so n = 0 passes 0, -1 and must do nothing.
            v.Ordena(0, n - 1, Compara_Int);
            std::sort(esperado.begin(), esperado.end());
            EXPECT_EQ(Valores(v), esperado) << n;
            // The parameter reaches the comparison: descending.
            int marca = 1;
            v.Ordena(0, n - 1, Compara_Int, &marca);
            std::reverse(esperado.begin(), esperado.end());
            EXPECT_EQ(Valores(v), esperado) << n;
        }
    }

    // Equal keys end in the same places as with the described algorithm.
    for (int n : {2, 5, 64, 500}) {
        Vector<Par> v(0, 16);
        std::vector<Par> referencia;
        for (int i = 0; i < n; ++i) {
            // The id is the insertion index, which tells items with equal keys apart.
            Par p{static_cast<int>(azar() % 4), i};
            v.Anyade(p);
            referencia.push_back(p);
        }
        v.Ordena(0, n - 1, Compara_Par);
        Ordena_Referencia(referencia, 0, n - 1);
        // Comparing ids rather than keys fixes the algorithm itself: another pivot or scan could
        // sort correctly and still fail here.
        for (int i = 0; i < n; ++i) EXPECT_EQ(v[i].id, referencia[i].id) << n << " " << i;
    }

    Vector<int> r(0, 8);
    for (int x : {9, 8, 7, 6, 5, 4}) r.Anyade(x);
    // Only slots 1 to 3 are sorted: 8 7 6 becomes 6 7 8 and the rest stays.
    r.Ordena(1, 3, Compara_Int);
    EXPECT_EQ(Valores(r), (std::vector<int>{9, 6, 7, 8, 5, 4}));
    r.Ordena(-5, 50, Compara_Int);  // kept inside the vector
    EXPECT_EQ(Valores(r), (std::vector<int>{4, 5, 6, 7, 8, 9}));
}

TEST_F(Contenedores, VectorPOSortsAndSearches) {
    const char* nombres[] = {"pera", "uva", "kiwi", "lima", "fresa", "coco", "mango"};
    VectorPO<DString> v(2, 2, true);
    for (const char* n : nombres) v.Inserta(new DString(n));
    // Inserta appends in the order given, so the vector must be sorted before Busca is used.
    v.Ordena();
    std::vector<std::string> esperado(std::begin(nombres), std::end(nombres));
    std::sort(esperado.begin(), esperado.end());
    for (int i = 0; i < v.Num_Elem(); ++i) EXPECT_EQ(v[i].c_str(), esperado[i]);
    for (int i = 0; i < v.Num_Elem(); ++i) EXPECT_EQ(v.Busca(DString(esperado[i].c_str())), i);
    EXPECT_EQ(v.Busca(DString("aaa")), -1);
    EXPECT_EQ(v.Busca(DString("zzz")), -1);
    // "limon" falls between "lima" and "mango", so this is a miss inside the range, while the two
    // above miss beyond its ends.
    EXPECT_EQ(v.Busca(DString("limon")), -1);

    VectorPO<int> vacio(0, 2, true);
    EXPECT_EQ(vacio.Busca(1), -1);

    // Among equal items the search returns the one it meets first, here the middle one.
    VectorPO<int> iguales(5, 5, true);
    for (int i = 0; i < 5; ++i) iguales.Inserta(new int(2));
    // With slots 0 to 4 the first probe is (0 + 4) / 2 = 2.
    EXPECT_EQ(iguales.Busca(2), 2);
    VectorPO<int> uno(1, 1, true);
    uno.Inserta(new int(4));
    EXPECT_EQ(uno.Busca(4), 0);
}

// ---- VectorQ ------------------------------------------------------------------------------------

TEST_F(Contenedores, VectorQBlockModeBuildsAndDestroysItems) {
    Registro::vivos = 0;
    {
        VectorQ<Registro> q;
        q.Reserva(4, true);
        EXPECT_TRUE(q.Es_Bloque());
        // A block has exactly the capacity asked for, without the spare slots that pointer storage
        // gets.
        EXPECT_EQ(q.Capacidad(), 4);
        EXPECT_EQ(q.Num_Elem(), 0);
        for (int i = 0; i < 4; ++i) {
            Registro* r = q.Anyade_Nuevo();
            EXPECT_EQ(r->valor, 7);
            r->valor = i;
            r->nombre << "p" << i;
        }
        // Items of a block lie next to each other in memory.
        EXPECT_EQ(&q[3], &q[0] + 3);
        EXPECT_EQ(Registro::vivos, 4);
        EXPECT_TRUE(q.Existe(3));
        EXPECT_FALSE(q.Existe(4));

        // A full block turns into single items with their content.
        q.Anyade_Nuevo()->valor = 4;
        EXPECT_FALSE(q.Es_Bloque());
        EXPECT_EQ(q.Num_Elem(), 5);
        // Five live records, not nine: the four in the block were destroyed after their content
        // went to single items.
        EXPECT_EQ(Registro::vivos, 5);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(q[i].valor, i);
        EXPECT_STREQ(q[2].nombre.c_str(), "p2");

        // Back into one block.
        q.Compacta(true);
        EXPECT_TRUE(q.Es_Bloque());
        EXPECT_EQ(q.Capacidad(), 5);
        EXPECT_EQ(Registro::vivos, 5);
        EXPECT_STREQ(q[4].nombre.c_str(), "");
        EXPECT_STREQ(q[3].nombre.c_str(), "p3");

        // Removing from a block destroys the removed item.
        q.Elimina_Pos(1);
        EXPECT_FALSE(q.Es_Bloque());
        EXPECT_EQ(Registro::vivos, 4);
        EXPECT_EQ(q[1].valor, 2);
    }
    EXPECT_EQ(Registro::vivos, 0);

    // Emptying a block destroys its items and keeps the mode.
    VectorQ<Registro> b;
    b.Reserva(3, true);
    b.Anyade_Nuevo();
    b.Anyade_Nuevo();
    b.Vacia();
    // Both items are destroyed here, by Vacia, while the vector itself still exists.
    EXPECT_EQ(Registro::vivos, 0);
    EXPECT_EQ(b.Num_Elem(), 0);
    EXPECT_EQ(b.Capacidad(), 0);
    EXPECT_TRUE(b.Es_Bloque());
}

TEST_F(Contenedores, VectorQReservaChoosesBlockByCountAndSize) {
    EXPECT_TRUE(VectorQ<Punto12>::Cabe_En_Bloque(25000000));
    EXPECT_FALSE(VectorQ<Punto12>::Cabe_En_Bloque(25000001));

    // Untouched memory: neither the slot array nor the block is written here.
    VectorQ<Punto12> q;
    q.Reserva(25000001, true);
    EXPECT_FALSE(q.Es_Bloque());
    // One item over the limit falls back to pointer storage, which gets three slots more than
    // asked. The same margin gives 2003 and 23 below.
    EXPECT_EQ(q.Capacidad(), 25000004);
    EXPECT_EQ(q.Num_Elem(), 0);
    // An empty vector can still change from pointer storage to a block.
    q.Reserva(25000000, true);
    EXPECT_TRUE(q.Es_Bloque());
    EXPECT_EQ(q.Capacidad(), 25000000);
    Punto12* p = q.Anyade_Nuevo();
    // Punto12 sets no values of its own, so this checks that a new item reads as zeros.
    EXPECT_EQ(p->x + p->y + p->z, 0);
    q.Vacia();

    // A vector with items in pointer mode gets room, not a block; asking without block likewise.
    VectorQ<int> r(false);
    r.Inserta(new int(1));
    r.Reserva(2000, true);
    EXPECT_FALSE(r.Es_Bloque());
    EXPECT_EQ(r.Capacidad(), 2003);
    EXPECT_EQ(r.Num_Elem(), 1);

    VectorQ<int> s;
    s.Reserva(5, true);
    *s.Anyade_Nuevo() = 11;
    s.Reserva(20, false);
    // Asking without a block dissolves the existing one, and the value 11 goes along.
    EXPECT_FALSE(s.Es_Bloque());
    EXPECT_EQ(s[0], 11);
    EXPECT_EQ(s.Capacidad(), 23);

    // Block reserve of the current count keeps the block.
    VectorQ<int> t;
    t.Reserva(3, true);
    t.Anyade_Nuevo();
    t.Reserva(1, true);
    EXPECT_TRUE(t.Es_Bloque());
    EXPECT_EQ(t.Capacidad(), 3);
}

TEST_F(Contenedores, VectorQPointerModeInsertRemoveErrors) {
    VectorQ<int> q(false);
    EXPECT_EQ(q.Inserta(new int(1)), 0);
    // No step was given, which the error texts show as -1; growth then uses 1000.
    EXPECT_EQ(q.Capacidad(), 1 + 1000 + 2);
    EXPECT_EQ(q.Inserta(new int(3), 2), 2);  // slot 1 empty
    EXPECT_EQ(q.Inserta(new int(0), 0), 0);  // 0 1 _ 3

    struct Caso {
        const char* nombre;
        std::function<void()> llamada;
        const char* esperado;
    };
    // The texts carry a q, and the codes are the other way round from VectorP: here operator []
    // uses 7 and 8, Elem 9 and 10.
    const Caso casos[] = {
        {"[] outside", [&] { q[5]; }, "VDGerr:7-q-4,5,1003,-1"},
        {"[] empty slot", [&] { q[2]; }, "VDGerr:8-q-4,2,1003,-1"},
        {"Elem outside", [&] { q.Elem(-1); }, "VDGerr:9-q-4,-1,1003,-1"},
        {"Elem empty slot", [&] { q.Elem(2); }, "VDGerr:10-q-4,2,1003,-1"},
        {"Inserta null", [&] { q.Inserta(nullptr, 3); }, "VDGerr:16-q-4,3,1003,-1"},
    };
    for (const Caso& c : casos) EXPECT_EQ(Error_De(c.llamada), c.esperado) << c.nombre;
    EXPECT_FALSE(q.Existe(2));
    EXPECT_TRUE(q.Existe(3));

    int* uno = q.Elem(1);
    q.Elimina_Pos(1);  // not deleted
    EXPECT_EQ(*uno, 1);
    delete uno;
    // The second argument asks for deletion. Slots 0 and 1 remain, and slot 1 is empty.
    q.Elimina_Pos(2, true);
    EXPECT_EQ(q.Num_Elem(), 2);
    q.Compacta(false);
    // The capacity drops to the items left, 1, unlike the pointer vector above, which kept its old
    // count.
    EXPECT_EQ(q.Capacidad(), 1);
    EXPECT_EQ(q.Num_Elem(), 1);
    EXPECT_EQ(q[0], 0);

    q.Redimensiona(2, -5);
    EXPECT_EQ(q.Num_Elem(), 3);
    // Redimensiona adds 2 to the count of 1, and the step -5 is replaced by 1000.
    EXPECT_EQ(q.Capacidad(), 3 + 1000 + 2);
    q.Redimensiona(1, 0);
    // The fourth slot fits, so nothing is reallocated.
    EXPECT_EQ(q.Capacidad(), 1005);

    // Inserting a caller's item into a block turns it into pointer storage.
    VectorQ<int> b;
    b.Reserva(3, true);
    *b.Anyade_Nuevo() = 5;
    *b.Anyade_Nuevo() = 6;
    // The new int has its own address and cannot become part of the block, so the two existing
    // items change to pointer storage although the block still has room.
    EXPECT_EQ(b.Inserta(new int(4), 0), 0);
    EXPECT_FALSE(b.Es_Bloque());
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(b[2], 6);

    // Everything changes sides: q gets 4 5 6, and b gets the four slots with capacity 1005 and
    // only slot 0 filled.
    q.Intercambia(b);
    EXPECT_EQ(q.Num_Elem(), 3);
    EXPECT_EQ(q[1], 5);
    EXPECT_EQ(b.Num_Elem(), 4);
    EXPECT_EQ(b.Capacidad(), 1005);
    EXPECT_FALSE(b.Existe(1));
}

TEST_F(Contenedores, VectorQNotOwningForgetsItems) {
    Base::vivos = 0;
    Derivada d;
    {
        VectorQ<Base> q(false, false);
        q.Inserta(&d);
        q.Inserta(&d);
        // Even an explicit request to delete is ignored when the vector does not own its items. d
        // sits on the stack and is held twice, so either deletion would be invalid.
        q.Elimina_Pos(0, true);
        q.Vacia();
        q.Inserta(&d);
    }
    EXPECT_EQ(Base::vivos, 1);
}

TEST_F(Contenedores, VectorQSortsInBothModes) {
    std::mt19937 azar(7);
    for (bool bloque : {true, false}) {
        VectorQ<int> q(bloque);
        // 200 is exactly the number of items added, so the block never fills up and changes mode.
        if (bloque) q.Reserva(200, true);
        std::vector<int> esperado;
        for (int i = 0; i < 200; ++i) {
            int x = static_cast<int>(azar() % 50);
            *q.Anyade_Nuevo() = x;
            esperado.push_back(x);
        }
        EXPECT_EQ(q.Es_Bloque(), bloque);
        q.Ordena(0, 199, Compara_Int);
        std::sort(esperado.begin(), esperado.end());
        for (int i = 0; i < 200; ++i) EXPECT_EQ(q[i], esperado[i]) << i;
    }
}

// ---- the error report ---------------------------------------------------------------------------

TEST_F(Contenedores, VerificaPtrAndLiberaBuffer) {
    EXPECT_EQ(Error_De([] { Verifica_Ptr(nullptr, 12, 7); }), "VDGerr:15--12,7,-1,-1");
    int x = 0;
    EXPECT_EQ(Error_De([&] { Verifica_Ptr(&x, 12, 7); }), "");
    char* buffer = new char[10];
    Libera_Buffer(buffer);
    EXPECT_EQ(buffer, nullptr);
    // The first call set the pointer to null, and a second call with null does nothing.
    Libera_Buffer(buffer);
}

TEST_F(Contenedores, OnlyTheFirst255ReportsAreLogged) {
    VectorP<int> v(0, 1, false);
    for (int i = 1; i <= 255; ++i)
        EXPECT_EQ(Error_De([&] { v.Elem(i); }), "VDGerr:7--0," + std::to_string(i) + ",0,1");
    // The last logged report is number 255. The next one still throws its text and is still
    // counted, but no longer logged.
    EXPECT_EQ(g_log.size(), 255u);
    EXPECT_EQ(g_log[254], "VDGerr:7--0,255,0,1");
    EXPECT_EQ(Error_De([&] { v.Elem(256); }), "VDGerr:7--0,256,0,1");
    EXPECT_EQ(g_log.size(), 255u);
    EXPECT_EQ(Num_Errores_Vectores(), 256);
}

TEST_F(Contenedores, ThrownTextSurvivesReportsInTheHandlerAndOtherThreads) {
    VectorP<int> v(0, 1, false);
    try {
        v.Elem(1);
    } catch (const char* primero) {
        // The second error is thrown while the first is being handled, so its text must not
        // overwrite the one primero points to.
        EXPECT_EQ(Error_De([&] { v.Elem(2); }), "VDGerr:7--0,2,0,1");
        EXPECT_STREQ(primero, "VDGerr:7--0,1,0,1");
    }

    // This resets the count but not g_log, so the two reports made above are still in the log and
    // appear in the last check.
    Reinicia_Errores_Vectores();
    constexpr int VUELTAS = 2000;
    auto hilo = [](int codigo_base, int* fallos) {
        // The step is the last field of the text, so 11 and 22 tell the threads apart and a
        // mixed-up text is noticed.
        VectorP<int> w(0, codigo_base, false);
        for (int i = 0; i < VUELTAS; ++i) {
            std::string esperado = "VDGerr:7--0," + std::to_string(i) + ",0," + std::to_string(codigo_base);
            try {
                w.Elem(i);
                ++*fallos;
            } catch (const char* t) {
                // Yielding between catch and comparison gives the other thread time to write its
                // own text.
                std::this_thread::yield();
                if (esperado != t) ++*fallos;
            }
        }
    };
    int fallos1 = 0, fallos2 = 0;
    std::thread t1(hilo, 11, &fallos1);
    std::thread t2(hilo, 22, &fallos2);
    t1.join();
    t2.join();
    EXPECT_EQ(fallos1, 0);
    EXPECT_EQ(fallos2, 0);
    // All 4000 reports must be counted, so an increment lost between the threads would show here.
    EXPECT_EQ(Num_Errores_Vectores(), 2 * VUELTAS);
    EXPECT_EQ(g_log.size(), 2u + 255u);
}
