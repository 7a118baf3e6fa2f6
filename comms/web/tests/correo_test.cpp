// Mail through the desktop's mail program, with a recording xdg-email of the test's own on the PATH.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "comms/web/correo_mapi.h"
#include "comms/web/tests/servidor_prueba.h"

class Correo : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* p = std::getenv("PATH");
        path_ = p ? p : "/usr/bin:/bin";
        dir.Escribe("xdg-email",
                    "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                    "\"$QUORV_CORREO_ARGV\"\nexit ${QUORV_CORREO_SALIDA:-0}\n");
        ::chmod(dir.Ruta("xdg-email").c_str(), 0755);
        ::setenv("PATH", (dir.Dir() + ":" + path_).c_str(), 1);
        ::setenv("QUORV_CORREO_ARGV", dir.Ruta("argv").c_str(), 1);
        ::unsetenv("QUORV_CORREO_SALIDA");
        // Drops a binding left by an earlier test, so the next send binds again under the PATH set
        // above.
        Libera_MAPI();
    }
    void TearDown() override {
        ::setenv("PATH", path_.c_str(), 1);
        Libera_MAPI();
    }
    std::string path_;
    TCarpetaTemporal dir;
};

TEST_F(Correo, AttachmentOnlyOpensTheComposeWindow) {
    dir.Escribe("tracks.gpx", "<gpx/>");
    DString error;
    ASSERT_TRUE(Envia_Correo_MAPI("", "", "", "Tracks", "", dir.Ruta("tracks.gpx").c_str(), &error))
        << error.c_str();
    // The empty recipient and the empty body add no argument at all.
    EXPECT_EQ(dir.Lee("argv"), "--utf8\n--subject\nTracks\n--attach\n" + dir.Ruta("tracks.gpx") + "\n");
}

TEST_F(Correo, EveryTextIsOneArgumentAndTheRecipientCannotBeAnOption) {
    DString error;
    ASSERT_TRUE(Envia_Correo_MAPI("me@example.com", "Me", "-x@example.com?cc=evil@example.com",
                                  "a; rm -rf ~ \"$(x)\"", "line 1\nline 2", nullptr, &error));
    // The body holds a newline, so this one argument takes two lines of the record. The mailto:
    // prefix keeps the recipient from starting with a dash, and %3F and %3D keep its "?" and "="
    // from opening a header list.
    EXPECT_EQ(dir.Lee("argv"),
              "--utf8\n--subject\na; rm -rf ~ \"$(x)\"\n--body\nline 1\nline 2\n"
              "mailto:-x@example.com%3Fcc%3Devil@example.com\n");
}

TEST_F(Correo, Failures) {
    DString error;
    dir.Escribe("a.gpx", "x");
    // The file exists in the temporary folder, but a relative name is refused.
    EXPECT_FALSE(Envia_Correo_MAPI("", "", "", "", "", "a.gpx", &error));
    EXPECT_STREQ(error.c_str(), "Error: the attachment must be an existing file named by its absolute path");
    EXPECT_FALSE(Envia_Correo_MAPI("", "", "", "", "", dir.Ruta("missing.gpx").c_str(), &error));
    // No argv file means neither refused attachment got as far as running the program.
    EXPECT_FALSE(dir.Existe("argv"));

    ::setenv("QUORV_CORREO_SALIDA", "4", 1);
    EXPECT_FALSE(Envia_Correo_MAPI("", "", "a@b.c", "", "", nullptr, &error));
    EXPECT_STREQ(error.c_str(), "Error in MAPISendMail MAPI_E_FAILURE");
    ::setenv("QUORV_CORREO_SALIDA", "2", 1);
    EXPECT_FALSE(Envia_Correo_MAPI("", "", "a@b.c", "", "", nullptr, &error));
    EXPECT_STREQ(error.c_str(), "Error in MAPISendMail 11");

    // Bound once, the binding stays; without the program it cannot bind.
    ::setenv("PATH", "/nonexistent", 1);
    // The sends above already bound the program, so the useless PATH matters only after
    // Libera_MAPI.
    EXPECT_TRUE(Carga_MAPI(&error));
    Libera_MAPI();
    EXPECT_FALSE(Carga_MAPI(&error));
    EXPECT_STREQ(error.c_str(), "Error: File MAPI32.DLL not found");
    EXPECT_FALSE(Envia_Correo_MAPI("", "", "a@b.c", "", "", nullptr, &error));
    EXPECT_STREQ(error.c_str(), "Error: File MAPI32.DLL not found");
}
