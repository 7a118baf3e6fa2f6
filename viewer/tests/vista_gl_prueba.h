// A second map context of a view test, with an OpenGL driver on the recording table: opened after
// the test's own set-up and closed before its own tear-down.
#pragma once
#include <memory>

#include "graphics/opengl/idc_opengl.h"
#include "graphics/opengl/textura_ig.h"
#include "graphics/tests/gl_falso.h"
#include "platform/draw/dibujo.h"
#include "viewer/tests/vista_prueba.h"

template <class Base>
class VistaGLPrueba : public Base {
  protected:
    void SetUp() override {
        Base::SetUp();
        Reinicia_Estado_Texturas_GL();
        OpenGL_Inicia();
        gl_ = std::make_unique<TVistaPrueba>();
        gl_->view_ancho = 200;
        gl_->view_alto = 150;
        ASSERT_TRUE(gl_->BeginPaintDBuffer(plat::Contexto_Pantalla(), nullptr, 2, true));
        DString error;
        ASSERT_TRUE(gl_->BeginOpenGL("", error)) << error.c_str();
        gl_->gl_activo = true;
        falso.Limpia();
    }
    void TearDown() override {
        gl_->Fin_3D_GL();
        gl_->EndPaintDBuffer(nullptr);
        gl_->Cerrar();
        gl_.reset();
        OpenGL_Libera();
        Reinicia_Estado_Texturas_GL();
        Base::TearDown();
    }
    TFalsoGL falso;
    std::unique_ptr<TVistaPrueba> gl_;
};
