/*
 * Exercises DString and the buffer pool behind DStringReciclable by pinning exact capacities, code
 * page tags and byte values as well as the visible text. The string tests build on one
 * distinction: a string that was given no text has no buffer at all, while one emptied later keeps
 * its buffer and tag. The default code page and the pool belong to the whole process, so a test
 * that changes them has to put them back for the tests that follow. The last two tests follow a
 * buffer through release, reuse and the pool's limits, first on one thread and then on eight.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/strings/dstring.h"

namespace {

// Scope guard for the process-wide code page. The destructor also runs when a failed ASSERT leaves
// the test early, so the changed value does not leak into the next test.
class CodepageGlobal {
public:
    // The old value is read in the initializer, before the body overwrites it; the other order
    // would save the new value.
    explicit CodepageGlobal(int cp) : previo_(GetCodepageGlobal()) { SetCodepageGlobal(cp); }
    ~CodepageGlobal() { SetCodepageGlobal(previo_); }

private:
    int previo_;
};

TEST(DString, NoBufferForEmptySources) {
    for (const char* t : {static_cast<const char*>(nullptr), ""}) {
        DString s(t);
        EXPECT_EQ(s.c_ptr(), nullptr);
        EXPECT_EQ(s.clentot(), 0);
        EXPECT_EQ(s.memsize(), 0);
        EXPECT_EQ(s.GetCodepage(), GetCodepageGlobal());
        EXPECT_EQ(s.f_codepageC(), 0);
        EXPECT_EQ(s.prec_floatC(), 1);
        EXPECT_TRUE(s.IsEmpty());
        EXPECT_STREQ(s.c_str(), "");
    }
    DString copia{DString()};
    EXPECT_EQ(copia.c_ptr(), nullptr);
}

TEST(DString, GrowthAndCapacityRules) {
    DString s("abc");
    // Three characters give a capacity of 18, and memsize is 8 more, 26. The append below makes 3
    // + 14 = 17 characters, 18 bytes with the terminator, and the capacity is expected to go to
    // 39.
    EXPECT_EQ(s.clentot(), 18);
    EXPECT_EQ(s.memsize(), 26);
    EXPECT_EQ(s.prec_floatC(), 1);
    s += "0123456789ABCD";  // length 17
    EXPECT_EQ(s.strlen(), 17);
    EXPECT_EQ(s.clentot(), 39);
    // Assignment grows exactly, without spare room.
    DString a;
    a = "hello";
    // Five characters and the terminator make 6, then twelve and the terminator make 13. The
    // shorter "hi" leaves 13: assignment does not shrink the buffer.
    EXPECT_EQ(a.clentot(), 6);
    a = "hello world!";
    EXPECT_EQ(a.clentot(), 13);
    a = "hi";
    EXPECT_EQ(a.clentot(), 13);
}

TEST(DString, EmptyAssignmentKeepsBufferAndTag) {
    DString s("abc");
    s.SetCodepage(1252);
    s = "";
    EXPECT_NE(s.c_ptr(), nullptr);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.f_codepageC(), 1252);
    EXPECT_EQ(s.clentot(), 18);
}

TEST(DString, CopyTakesCodepageButNotDecimals) {
    DString s("x");
    s.SetPrecision_Floats(3);
    s.SetCodepage(1252);
    DString c(s);
    // Decimals belong to each object: the copy starts at the default 1, and the assignment below
    // leaves the target's own 5 in place. The code page follows the text in both cases.
    EXPECT_EQ(c.prec_floatC(), 1);
    EXPECT_EQ(c.f_codepageC(), 1252);
    DString t("y");
    t.SetPrecision_Floats(5);
    t = s;
    EXPECT_EQ(t.prec_floatC(), 5);
    EXPECT_EQ(t.f_codepageC(), 1252);
    EXPECT_EQ(t, "x");
}

TEST(DString, AppendRetagsOnlyAnEmptyTarget) {
    DString utf("\xC3\xA9");
    utf.SetCodepage(65001);
    DString vacio;
    vacio.SetCodepage(1252);
    vacio << utf;
    EXPECT_EQ(vacio.f_codepageC(), 65001);
    DString lleno("a");
    lleno.SetCodepage(1252);
    lleno << utf;
    EXPECT_EQ(lleno.f_codepageC(), 1252);
    // The two UTF-8 bytes arrive unconverted although the target is tagged 1252, so the caller has
    // to keep code pages alike when it appends to a string that already has text.
    EXPECT_EQ(lleno, "a\xC3\xA9");
    // A source without buffer: += does nothing, << still takes the code page.
    CodepageGlobal g(1250);
    // Without a buffer there is no stored tag, so this string answers with the global code page,
    // 1250 here. That is the value d takes below.
    DString sin;
    DString d;
    d.SetCodepage(1252);
    d += sin;
    EXPECT_EQ(d.f_codepageC(), 1252);
    d << sin;
    EXPECT_EQ(d.f_codepageC(), 1250);
}

TEST(DString, AppendsOfTextsCharsAndSelf) {
    DString s;
    // The null pointer here and the zero character on the next line both add nothing, which leaves
    // four characters.
    s << "ab" << 'c' << static_cast<unsigned char>('d') << static_cast<const char*>(nullptr);
    s += '\0';
    EXPECT_EQ(s, "abcd");
    s += s.c_str();  // the source lies in the buffer that grows
    EXPECT_EQ(s, "abcdabcd");
    DString r = s + "!" + '?';
    EXPECT_EQ(r, "abcdabcd!?");
    s.strncpy("hello", 3);
    EXPECT_EQ(s, "hel");
    // Two bytes go in at offset 3, giving "help!", and the test then writes the terminator at 5
    // itself.
    s.memcat(3, "p!", 2);
    s[5] = 0;
    EXPECT_EQ(s, "help!");
    DString m;
    // The text moves from left to right: the left operand is the source and ends up empty.
    m >> s;
    EXPECT_TRUE(m.IsEmpty());
    DString o("moved");
    o >> m;
    EXPECT_EQ(m, "moved");
    EXPECT_TRUE(o.IsEmpty());
}

TEST(DString, ComparisonTable) {
    DString vacio, a("a"), b("b");
    struct Caso {
        const DString* s;
        const char* t;
        int strcmp_signo;
        int strcmpi;
    };
    const Caso casos[] = {
        {&vacio, "", 0, 0}, {&vacio, nullptr, 0, 0}, {&a, nullptr, 1, 1},
        {&vacio, "a", -1, 1}, {&a, "A", 1, 0}, {&a, "b", -1, -1},
    };
    for (const Caso& c : casos) {
        // Strcmp promises a sign and not a value, so the result is reduced to -1, 0 or 1 before it
        // is compared with the table.
        int r = c.s->Strcmp(c.t);
        EXPECT_EQ((r > 0) - (r < 0), c.strcmp_signo) << c.s->c_str() << " vs " << (c.t ? c.t : "null");
        int ri = c.s->Strcmpi(c.t);
        EXPECT_EQ((ri > 0) - (ri < 0), c.strcmpi) << c.s->c_str() << " vs " << (c.t ? c.t : "null");
    }
    // Equal texts are both <= and >= each other.
    EXPECT_TRUE(a <= a);
    EXPECT_TRUE(a >= a);
    EXPECT_FALSE(a < a);
    EXPECT_FALSE(a > a);
    EXPECT_TRUE(a < b && b > a && a <= b && b >= a);
    EXPECT_TRUE(vacio == "");
    EXPECT_TRUE(vacio == static_cast<const char*>(nullptr));
    // The read-only view tells null from empty.
    CDString nulo, v("");
    EXPECT_TRUE(nulo == static_cast<const char*>(nullptr));
    EXPECT_FALSE(v == static_cast<const char*>(nullptr));
    EXPECT_TRUE(v == "");
    EXPECT_EQ(Dstrncmpi("ABCd", "abcE", 3), 0);
    EXPECT_EQ(CDString("abc").strncmp("abd", 2), 0);
    EXPECT_EQ(CDString().strncmp("a", 1), 1);
    EXPECT_EQ(CDString().strncmp(nullptr, 1), 0);
}

TEST(DString, ElementAccess) {
    DString s("ab");
    // The cast picks the const operator, which answers 0 outside the text. The writable operator
    // below throws on a negative index and grows the buffer for a large one.
    EXPECT_EQ(static_cast<const DString&>(s)[5], 0);
    EXPECT_EQ(static_cast<const DString&>(s)[-1], 0);
    try {
        s[-1] = 'x';
        FAIL() << "no exception";
    } catch (const char* e) {
        EXPECT_STREQ(e, "Error DString n<0");
    }
    EXPECT_EQ(s, "ab");
    s[10] = 'z';
    EXPECT_GE(s.clentot(), 11);
    EXPECT_EQ(s.strlen(), 2);  // the terminator at 2 still stands
    EXPECT_EQ(s.Ultimo_Caracter(), 'b');
    s.Ultimo_Caracter() = 'c';
    EXPECT_EQ(s, "ac");
    EXPECT_EQ(DString().Ultimo_Caracter(), 0);
}

TEST(DString, BinaryFormRoundTripAndLimit) {
    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    DString a("hola"), vacio;
    ASSERT_TRUE(a.Grava(f));
    ASSERT_TRUE(vacio.Grava(f));
    ASSERT_TRUE(a.Grava(f));
    rewind(f);
    DString r;
    ASSERT_TRUE(r.Lee(f, 100));
    EXPECT_EQ(r, "hola");
    ASSERT_TRUE(r.Lee(f, 100));
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_FALSE(r.Lee(f, 3));  // longer than allowed: only the length is consumed
    // The first two records take 2 + 4 + 1 = 7 and 2 + 0 + 1 = 3 bytes; the refused third adds
    // only its 2-byte length, 12 in all. The next read therefore starts in the middle of that
    // record.
    EXPECT_EQ(ftell(f), 2 + 4 + 1 + 2 + 1 + 2);
    EXPECT_FALSE(r.Lee(f, 100));  // truncated record
    fclose(f);
}

TEST(DString, RandomTextsDiffer) {
    DString a, b;
    a.RandomText(32);
    b.RandomText(32);
    EXPECT_EQ(a.strlen(), 32);
    EXPECT_NE(a, b);
    // strchr would also match a zero byte, at the end of the digit string; the length check above
    // has already excluded that.
    for (int i = 0; i < 32; ++i) EXPECT_TRUE(std::strchr("0123456789ABCDEF", a[i])) << a[i];
    a.RandomBytes(16);
    b.RandomBytes(16);
    EXPECT_GE(a.clentot(), 17);
    // Random bytes may include zeros, so they are compared as a block and not as text.
    EXPECT_NE(std::memcmp(a.c_str(), b.c_str(), 16), 0);
}

TEST(DString, UTF16IntoTheDefaultCodepage) {
    CodepageGlobal g(65001);
    DString s(u"caf\u00e9 \u20ac");
    EXPECT_EQ(s, "caf\xC3\xA9 \xE2\x82\xAC");
    DString t;
    t.SetCodepage(1252);
    t = u"\u00e9\u20ac";
    // UTF-16 is converted to the tag the target already has: in 1252 the two characters are the
    // single bytes E9 and 80.
    EXPECT_EQ(t, "\xE9\x80");
    EXPECT_EQ(DString("ABC").CompareNoCase(u"abc"), 0);
    DString c("\xC3\xA9");
    // With two arguments the bytes themselves are converted, C3 A9 to E9; with one, as above, only
    // the tag is set.
    c.SetCodepage(65001, 1252);
    EXPECT_EQ(c, "\xE9");
    EXPECT_EQ(c.f_codepageC(), 1252);
}

TEST(DStringPool, BuffersAreRecycledUpToTheLimits) {
    // Starting from a released pool makes the counts below exact, whatever earlier tests left in
    // it.
    TPoolDString::Libera();
    TPoolDString::Inicia();
    const char* buffer;
    {
        DStringReciclable r;
        r = "short text";
        r.SetCodepage(1252);
        buffer = r.c_ptr();
    }
    EXPECT_EQ(TPoolDString::Cuenta(), 1);
    {
        DStringReciclable r;
        // The address alone is compared; it shows that the buffer was reused and not allocated
        // again.
        EXPECT_EQ(r.c_ptr(), buffer);
        EXPECT_TRUE(r.IsEmpty());
        EXPECT_EQ(r.f_codepageC(), 1252);  // the header stays as the last holder left it
        r = std::string(300, 'x').c_str();
        EXPECT_GE(r.clentot(), 257);
    }
    EXPECT_EQ(TPoolDString::Cuenta(), 0);  // too large: released, not pooled
    {
        // All 300 strings are alive together, so each needs its own buffer. When the vector dies
        // the pool keeps 256 of them.
        std::vector<DStringReciclable> muchos(300);
        for (auto& r : muchos) r = "a";
    }
    EXPECT_EQ(TPoolDString::Cuenta(), 256);
    TPoolDString::Libera();
    {
        DStringReciclable r;
        // After Libera the pool neither hands out buffers nor takes them back, until Inicia is
        // called again.
        EXPECT_EQ(r.c_ptr(), nullptr);
        r = "after release";
    }
    EXPECT_EQ(TPoolDString::Cuenta(), 0);
    TPoolDString::Inicia();
}

TEST(DStringPool, SharedByThreads) {
    TPoolDString::Inicia();
    std::vector<std::thread> hilos;
    std::atomic<int> errores{0};
    for (int h = 0; h < 8; ++h)
        hilos.emplace_back([h, &errores] {
            for (int i = 0; i < 20000; ++i) {
                DStringReciclable r;
                // The result is right only if the recycled string starts empty and no other thread
                // holds the same buffer.
                r << h << ":" << i;
                char esperado[32];
                snprintf(esperado, sizeof esperado, "%d:%d", h, i);
                if (r != esperado) ++errores;
            }
        });
    for (auto& t : hilos) t.join();
    EXPECT_EQ(errores.load(), 0);
    EXPECT_LE(TPoolDString::Cuenta(), 256);
}

}  // namespace
