// The entry points of the binding table, in table order: X(name, result, parameters).
// Included where the table is declared and where it is filled, so the two never drift apart.

// OpenGL ES 1.x entry points the system calls, looked up in the GL library.
#define QUORV_FUNCIONES_GL(X)                                                                           \
    X(glEnableClientState, void, (GLenum))                                                              \
    X(glDisableClientState, void, (GLenum))                                                             \
    X(glEnable, void, (GLenum))                                                                         \
    X(glDisable, void, (GLenum))                                                                        \
    X(glDepthMask, void, (GLboolean))                                                                   \
    X(glGenTextures, void, (GLsizei, GLuint*))                                                          \
    X(glDeleteTextures, void, (GLsizei, const GLuint*))                                                 \
    X(glTexImage2D, void, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)) \
    X(glTexEnvf, void, (GLenum, GLenum, GLfloat))                                                       \
    X(glTexParameterf, void, (GLenum, GLenum, GLfloat))                                                 \
    X(glTexParameteri, void, (GLenum, GLenum, GLint))                                                   \
    X(glBindTexture, void, (GLenum, GLuint))                                                            \
    X(glDrawElements, void, (GLenum, GLsizei, GLenum, const void*))                                     \
    X(glTexCoordPointer, void, (GLint, GLenum, GLsizei, const void*))                                   \
    X(glVertexPointer, void, (GLint, GLenum, GLsizei, const void*))                                     \
    X(glColor4f, void, (GLfloat, GLfloat, GLfloat, GLfloat))                                            \
    X(glBlendFunc, void, (GLenum, GLenum))                                                              \
    X(glFrustumf, void, (GLfloat, GLfloat, GLfloat, GLfloat, GLfloat, GLfloat))                         \
    X(glDepthFunc, void, (GLenum))                                                                      \
    X(glLoadIdentity, void, ())                                                                         \
    X(glViewport, void, (GLint, GLint, GLsizei, GLsizei))                                               \
    X(glMatrixMode, void, (GLenum))                                                                     \
    X(glClearColor, void, (GLclampf, GLclampf, GLclampf, GLclampf))                                     \
    X(glMultMatrixf, void, (const GLfloat*))                                                            \
    X(glLoadMatrixf, void, (const GLfloat*))                                                            \
    X(glClear, void, (GLbitfield))                                                                      \
    X(glFinish, void, ())                                                                               \
    X(glFlush, void, ())                                                                                \
    X(glDrawArrays, void, (GLenum, GLint, GLsizei))                                                     \
    X(glPopMatrix, void, ())                                                                            \
    X(glRotatef, void, (GLfloat, GLfloat, GLfloat, GLfloat))                                            \
    X(glTranslatef, void, (GLfloat, GLfloat, GLfloat))                                                  \
    X(glPushMatrix, void, ())                                                                           \
    X(glColorMask, void, (GLboolean, GLboolean, GLboolean, GLboolean))                                  \
    X(glPixelStorei, void, (GLenum, GLint))                                                             \
    X(glGetError, GLenum, ())                                                                           \
    X(glGetIntegerv, void, (GLenum, GLint*))                                                            \
    X(glLineWidth, void, (GLfloat))                                                                     \
    X(glShadeModel, void, (GLenum))                                                                     \
    X(glFogfv, void, (GLenum, const GLfloat*))                                                          \
    X(glFogf, void, (GLenum, GLfloat))                                                                  \
    X(glOrthof, void, (GLfloat, GLfloat, GLfloat, GLfloat, GLfloat, GLfloat))                           \
    X(glColorPointer, void, (GLint, GLenum, GLsizei, const void*))                                      \
    X(glCullFace, void, (GLenum))                                                                       \
    X(glScalef, void, (GLfloat, GLfloat, GLfloat))                                                      \
    X(glClipPlanef, void, (GLenum, const GLfloat*))                                                     \
    X(glScissor, void, (GLint, GLint, GLsizei, GLsizei))                                                \
    /* Read-back of a frame: the hand-over to the rasteriser without native pixmaps. */                 \
    X(glReadPixels, void, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*))

// EGL 1.x entry points, looked up in the EGL library.
#define QUORV_FUNCIONES_EGL(X)                                                                         \
    X(eglGetDisplay, EGLDisplay, (EGLNativeDisplayType))                                               \
    X(eglMakeCurrent, EGLBoolean, (EGLDisplay, EGLSurface, EGLSurface, EGLContext))                    \
    X(eglCreateContext, EGLContext, (EGLDisplay, EGLConfig, EGLContext, const EGLint*))                \
    X(eglGetError, EGLint, ())                                                                         \
    X(eglCreateWindowSurface, EGLSurface, (EGLDisplay, EGLConfig, EGLNativeWindowType, const EGLint*)) \
    X(eglCreatePbufferSurface, EGLSurface, (EGLDisplay, EGLConfig, const EGLint*))                     \
    X(eglCreatePixmapSurface, EGLSurface, (EGLDisplay, EGLConfig, EGLNativePixmapType, const EGLint*)) \
    X(eglGetConfigAttrib, EGLBoolean, (EGLDisplay, EGLConfig, EGLint, EGLint*))                        \
    X(eglChooseConfig, EGLBoolean, (EGLDisplay, const EGLint*, EGLConfig*, EGLint, EGLint*))           \
    X(eglGetConfigs, EGLBoolean, (EGLDisplay, EGLConfig*, EGLint, EGLint*))                            \
    X(eglInitialize, EGLBoolean, (EGLDisplay, EGLint*, EGLint*))                                       \
    X(eglTerminate, EGLBoolean, (EGLDisplay))                                                          \
    X(eglDestroyContext, EGLBoolean, (EGLDisplay, EGLContext))                                         \
    X(eglDestroySurface, EGLBoolean, (EGLDisplay, EGLSurface))                                         \
    X(eglSwapBuffers, EGLBoolean, (EGLDisplay, EGLSurface))                                            \
    X(eglWaitGL, EGLBoolean, ())                                                                       \
    X(eglWaitNative, EGLBoolean, (EGLint))                                                             \
    X(eglCopyBuffers, EGLBoolean, (EGLDisplay, EGLSurface, EGLNativePixmapType))                       \
    X(eglSwapInterval, EGLBoolean, (EGLDisplay, EGLint))                                               \
    /* Extensions (the headless display among them) are reached through it. */                         \
    X(eglGetProcAddress, EGLFuncionExt, (const char*))
