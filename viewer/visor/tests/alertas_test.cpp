// The proximity alerts over the hub's alarm search, and the attachment player: sounds through the
// recording sound sink, the rest through the recording desktop handler.
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/files/fitx_utils.h"
#include "elements/contenedor/contenedor.h"
#include "elements/waypoints/baliza.h"
#include "elements/waypoints/balizas.h"
#include "engine/hooks/servicios_movil.h"
#include "engine/movil/movil_moving_map.h"
#include "settings/config/config.h"
#include "settings/lang/idioma_gps.h"
#include "viewer/visor/tests/prueba_visor.h"
#include "viewer/visor/tests/shell_prueba.h"

namespace fs = std::filesystem;

namespace {

// The fixture puts one waypoint at punto_ and moves the vehicle with En between there and lejos_.
// Each move runs the proximity alert once. The outcome is then read from Ultima_Alarma, from the
// recorded sounds and, where a test makes one, from the recording shell.
class AlertasTest : public VisorTest {
  protected:
    void SetUp() override {
        VisorTest::SetUp();
        TConfig& c = *Config();
        c.Vehicle_Type = 2;
        c.PlayRADAR_alert = true;
        c.Waypoint_Alarm = true;
        // Emptied here so that a test counts only the sounds it causes itself.
        Sonidos_Grabados().Borra();
        adjuntos_ = carpeta_ + "/adjuntos";
        fs::create_directories(adjuntos_);
        movil_ = hub_->fleet.Movil_Propio();
        ASSERT_NE(movil_, nullptr);
        // The two points lie 0.1 degrees apart on both axes, over ten kilometres, so a move to
        // lejos_ leaves the alarm radius that Baliza sets.
        punto_.Grados_a_Coord(TPuntoGrados(2.1, 41.4));
        lejos_.Grados_a_Coord(TPuntoGrados(2.2, 41.5));
    }
    // A file of the attachments folder; executable when told.
    std::string Fichero(const char* nombre, bool ejecutable = false) {
        const std::string f = adjuntos_ + "/" + nombre;
        // The temporary stream closes the file at the end of this statement, before the mode is
        // changed. One byte is enough even for a sound, since the sink records requests by file
        // name.
        std::ofstream(f) << "x";
        ::chmod(f.c_str(), ejecutable ? 0700 : 0600);
        return f;
    }
    // A waypoint with an alarm radius at the point, in a waypoint file (a speed-camera file when
    // told) of the hub, with a speed code.
    TBaliza* Baliza(const char* nombre, bool radar, int velocidad) {
        // Neither object is deleted in this fixture: the waypoint is handed to the file and the
        // file to the hub. Callers use the returned pointer while the hub still holds the file.
        auto* f = new TBalizas(nullptr);
        f->nombre = radar ? "radar.wpt" : "alertas.wpt";
        f->fichero_radar = radar;
        auto* b = new TBaliza(nullptr);
        b->coord = punto_;
        b->SetSubString(0, nombre);
        b->radio_proximidad = Float_a_Decimal16(100.0f);
        b->Set_Velocidad_Pasos(velocidad);
        f->Anyade_Baliza(b, -1, false);
        // Called after Anyade_Baliza, so that the rectangle is worked out with the waypoint
        // already in the file.
        f->Recalcula_Rectangulo();
        f->Set_Flag(bVisible, true);
        EXPECT_TRUE(hub_->waypointFiles.Anyade_Fichero(f));
        return b;
    }
    // Reading also empties the record, so each call gives only the sounds since the previous one.
    // Folders are dropped, because the program's own tones and the attachments live in different
    // places.
    std::vector<std::string> Sonidos() {
        std::vector<std::string> v;
        for (const TSonidoPedido& p : Sonidos_Grabados().Pedidos())
            for (const DString& f : p.ficheros) v.push_back(TStringNomFitx(f).nom_fitx_ext());
        Sonidos_Grabados().Borra();
        return v;
    }
    // The vehicle's speed is kept in metres per second: 45 km/h becomes 12.5. It is set before the
    // alert runs, since the speed-camera alert depends on it.
    void En(const TPuntoCoord& p, float kmh = 0) {
        movil_->speed = kmh / 3.6f;
        visor_->Alerta_Proximidad(p, movil_);
    }

    std::string adjuntos_;
    TDatosMovilMovingMap* movil_ = nullptr;
    TPuntoCoord punto_, lejos_;
};

using Lista = std::vector<std::string>;

// Writes the low byte first, whatever the byte order of the machine: 0x5234AABB in 4 bytes gives
// BB AA 34 52.
void Pon_Entero(std::string& s, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A multi-file container with one member.
void Escribe_Contenedor(const std::string& fichero, const std::string& miembro, const std::string& datos) {
    // The explicit length keeps the closing zero byte in the string; without it the constructor
    // would stop at that zero and every later offset would be one short.
    std::string s("QuorvGPS File Packet file\0", 26);
    Pon_Entero(s, 1, 4);
    // Offset of the closing directory. The header takes 26 + 4 + 8 = 38 bytes and the member's two
    // sizes 8 + 4 = 12. For "inner.pdf" holding "%PDF-1.4" that makes 38 + 12 + 9 + 8 = 67.
    Pon_Entero(s, 38 + 12 + miembro.size() + datos.size(), 8);
    Pon_Entero(s, datos.size(), 8);
    Pon_Entero(s, miembro.size(), 4);
    s += miembro + datos;
    Pon_Entero(s, 0x5234AABB, 4);
    Pon_Entero(s, 1, 4);
    // In the directory the name length takes two bytes, not four, and leaves out the zero byte
    // that follows the name. The 38 after it is the offset of the member's record, just behind the
    // header.
    Pon_Entero(s, miembro.size(), 2);
    s += miembro + std::string(1, '\0');
    Pon_Entero(s, 38, 8);
    Pon_Entero(s, datos.size(), 8);
    std::ofstream(fichero, std::ios::binary) << s;
}

TEST_F(AlertasTest, AWaypointAlertsOnceItsAttachmentsPlayOnceAndARequestPlaysThemAgain) {
    TShellGrabado shell(carpeta_);
    TBaliza* b = Baliza("Font", false, 0);
    ASSERT_TRUE(b->CreateContenedor());
    TContenedor& c = *b->contenedor;
    c.Anyade_Fichero(Fichero("ruc.wav").c_str(), nullptr, kAdjuntoSonido);
    const std::string pdf = Fichero("guide.pdf");
    c.Anyade_Fichero(pdf.c_str(), nullptr, kAdjuntoDocumento);
    // Never started, whatever the kind says: a program, and an executable document.
    c.Anyade_Fichero(Fichero("setup.exe", true).c_str(), nullptr, kAdjuntoPrograma);
    c.Anyade_Fichero(Fichero("tool.pdf", true).c_str(), nullptr, kAdjuntoDocumento);

    En(punto_);
    EXPECT_EQ(visor_->Ultima_Alarma, b);
    // The alarm from the program's tones, whose path the setting then keeps; the sound attachment.
    EXPECT_EQ(Sonidos(), (Lista{"Alarm1.wav", "ruc.wav"}));
    EXPECT_TRUE(fs::path(Config_LeeString("TiempoReal", "Nombre_Fitx_Alarma2", "").c_str()).is_absolute());
    EXPECT_EQ(shell.Abiertos(1), Lista{pdf});
    // Still in range: nothing more.
    En(punto_);
    EXPECT_TRUE(Sonidos().empty());
    // Out of range, then back: the alarm again, the attachments not.
    En(lejos_);
    // Leaving the range clears the last alarm, which is what lets the same waypoint alert again on
    // the way back.
    EXPECT_EQ(visor_->Ultima_Alarma, nullptr);
    En(punto_);
    EXPECT_EQ(visor_->Ultima_Alarma, b);
    EXPECT_EQ(Sonidos(), Lista{"Alarm1.wav"});
    // A direct request plays the attachments even though they have already been played, unlike the
    // return into range just above.
    EXPECT_TRUE(visor_->Reproduce_Adjuntos(b, 0));
    EXPECT_EQ(Sonidos(), Lista{"ruc.wav"});
    // The shell's list, unlike Sonidos, keeps growing: one entry is from the first alert and one
    // from this request, so the return into range opened nothing.
    EXPECT_EQ(shell.Abiertos(2), (Lista{pdf, pdf}));
}

// The general waypoint alarm is off, so what plays here comes from the speed-camera side alone.
// With speed code 5 and a margin of 10, 35 km/h stays silent and 45 km/h plays, so the threshold
// lies between them.
TEST_F(AlertasTest, UnderTheCameraLimitWithTheMarginNoSoundAttachmentPlays) {
    Config()->SpeedAlertRadar = 10.0f;
    Config()->Waypoint_Alarm = false;
    TBaliza* b = Baliza("Camera", true, 5);
    ASSERT_TRUE(b->CreateContenedor());
    b->contenedor->Anyade_Fichero(Fichero("beep.wav").c_str(), nullptr, kAdjuntoSonido);
    struct Caso {
        float kmh;
        Lista sonidos;
    };
    for (const Caso& c : {Caso{35, {}}, Caso{45, {"beep.wav"}}}) {
        SCOPED_TRACE(c.kmh);
        // Both resets are needed for each case: the mark would keep the attachment silent, and
        // without leaving the range there would be no new alert.
        b->contenedor->reproducido = false;
        En(lejos_);
        En(punto_, c.kmh);
        EXPECT_EQ(Sonidos(), c.sonidos);
    }
    // The speed-camera file's sounds are queued as such.
    b->contenedor->reproducido = false;
    En(lejos_);
    En(punto_, 45);
    // Read straight from the sink, because Sonidos keeps only the names and would lose the kind.
    // The last Sonidos call in the loop left the record empty, so the single request is the one
    // just made.
    const std::vector<TSonidoPedido> p = Sonidos_Grabados().Pedidos();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].tipo, 3);
}

TEST_F(AlertasTest, TheNearWaypointFileFollowsTheAlarm) {
    Config_EscribeBool("TiempoReal", "SaveNearWaypoints", true);
    TStringNomFitx f("ZELNOR_WPT_ACTUAL.wpt");
    f.Set_Path_AppData();
    TBaliza* b = Baliza("Mirador", false, 0);
    En(punto_);
    // Without attachments the alert ends with the file: no alarm sound.
    EXPECT_EQ(visor_->Ultima_Alarma, b);
    EXPECT_TRUE(Sonidos().empty());
    ASSERT_TRUE(TFitxUtils::Existe_Fichero(f));
    TBalizas leido(nullptr);
    DString error;
    // Reading the file back proves that it is a complete waypoint file holding just the waypoint
    // in range, not merely that something was written.
    ASSERT_TRUE(leido.Lee_WPT(f, error, nullptr, false)) << error.c_str();
    ASSERT_EQ(leido.balizas.Num_Elem(), 1);
    EXPECT_STREQ(leido.balizas[0].GetSubString(0).c_str(), "Mirador");
    // The file lasts only as long as the alarm: leaving the range removes it.
    En(lejos_);
    EXPECT_FALSE(TFitxUtils::Existe_Fichero(f));
}

// Two sounds are missing from the expected list for different reasons: Alarm1.mp3 because it is
// not a wav, and more.wav because the question is answered no.
TEST_F(AlertasTest, AnAlarmSoundWithoutWavPlaysNothingAndAskingPlaysOnlyTheAlarmAttachment) {
    Config_EscribeString("TiempoReal", "Nombre_Fitx_Alarma2", "Alarm1.mp3");
    Config_EscribeBool("TiempoReal", "AskForPlayAttached", true);
    TBaliza* b = Baliza("Font", false, 0);
    ASSERT_TRUE(b->CreateContenedor());
    b->contenedor->Anyade_Fichero(Fichero("RUC.WAV").c_str(), nullptr, kAdjuntoSonido);
    b->contenedor->Anyade_Fichero(Fichero("more.wav").c_str(), nullptr, kAdjuntoSonido);
    En(punto_);
    // The alarm attachment ("ruc.wav" in any case), then the question, answered no.
    EXPECT_EQ(Sonidos(), Lista{"RUC.WAV"});
    // Stops the test here if no box was shown, since back() on an empty vector is undefined.
    ASSERT_FALSE(host_->Cajas().empty());
    EXPECT_NE(host_->Cajas().back().find("Play them now?"), std::string::npos) << host_->Cajas().back();
    // A refusal does not count as playing, so the mark stays unset.
    EXPECT_FALSE(b->contenedor->reproducido);
}

TEST_F(AlertasTest, AnAttachmentInsideAContainerIsExtractedIntoTheTemporaryFolder) {
    TShellGrabado shell(carpeta_);
    const std::string pack = adjuntos_ + "/pack.hmap";
    Escribe_Contenedor(pack, "inner.pdf", "%PDF-1.4");
    TBaliza* b = Baliza("Font", false, 0);
    ASSERT_TRUE(b->CreateContenedor());
    // The attachment's path runs through the container as if it were a folder: the pack's file
    // name, then the member's name.
    b->contenedor->Anyade_Fichero((pack + "/inner.pdf").c_str(), nullptr, kAdjuntoDocumento);
    EXPECT_TRUE(visor_->Reproduce_Adjunto(b, 9, nullptr, 0, 0, nullptr));
    const Lista abiertos = shell.Abiertos(1);
    ASSERT_EQ(abiertos.size(), 1u);
    const fs::path extraido(abiertos[0]);
    EXPECT_EQ(extraido.filename(), "inner.pdf");
    const std::string temporal = TFitxUtils::Carpeta_Temporal().c_str();
    // Compares only the first characters, as many as the temporary folder's path has, so it checks
    // that the extracted file lies under that folder.
    EXPECT_EQ(abiertos[0].compare(0, temporal.size(), temporal), 0) << abiertos[0];
    std::ifstream f(extraido);
    std::string contenido;
    std::getline(f, contenido);
    EXPECT_EQ(contenido, "%PDF-1.4");
    // A member name that would leave the folder is not extracted.
    b->contenedor->Anyade_Fichero((pack + "/..").c_str(), nullptr, kAdjuntoDocumento);
    // The 1 picks the attachment just added; the first one, at 0, is still in the list.
    EXPECT_FALSE(visor_->Reproduce_Adjunto(b, 9, nullptr, 1, 0, nullptr));
}

TEST_F(AlertasTest, TheLanguageVariantOfATextIsReadElseTheTextItself) {
    const std::string base = carpeta_ + "/pregunta.txt";
    std::ofstream(base) << "plain";
    DString t;
    ASSERT_TRUE(TVisor_QuorvGPS_Comun::Lee_Texto_Idioma(TStringNomFitx(base.c_str()), t));
    EXPECT_STREQ(t.c_str(), "plain");
    // The short language name goes between the base name and the extension. The plain file stays
    // in place, so the next read shows that the variant wins when both exist.
    std::ofstream(carpeta_ + "/pregunta_" + Nom_Curt_Idioma_Actual() + ".txt") << "translated";
    ASSERT_TRUE(TVisor_QuorvGPS_Comun::Lee_Texto_Idioma(TStringNomFitx(base.c_str()), t));
    EXPECT_STREQ(t.c_str(), "translated");
    // With neither a variant nor the text itself, the read fails.
    EXPECT_FALSE(
        TVisor_QuorvGPS_Comun::Lee_Texto_Idioma(TStringNomFitx((carpeta_ + "/none.txt").c_str()), t));
}

}  // namespace
