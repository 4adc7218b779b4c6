/*
 * Lists of GL entry points that produce no code by themselves: a user passes in a macro X, which
 * is expanded once for each entry. GLDispatch.h turns them into struct members, and GLDispatch.cpp
 * into stubs, table assignments and driver lookups, so members and assignments cannot drift apart.
 * The parameter and argument lists are wrapped in parentheses so that their commas do not split
 * them into further macro arguments. A return type has no such protection and must not contain a
 * comma. Each name may stand in one list only, since a second entry would declare the same member
 * and stub twice.
 */
#pragma once
// Every GL entry point the engine calls, as X(return type, name without the
// "gl" prefix, (parameters), (argument names)), grouped by where the driver
// offers it. The dispatch table, its loader, the missing-function stubs and
// the recording fake are all generated from these lists, so a call added
// here exists everywhere at once.
//
// Needs the GL ES 1.1 and 2.0 headers (GLDispatch.h includes them).

// In both OpenGL ES 1.1 and 2.0.
#define ORVEX_GL_COMMON_FUNCTIONS(X) \
    X(void, ActiveTexture, (GLenum texture), (texture)) \
    X(void, BindBuffer, (GLenum target, GLuint buffer), (target, buffer)) \
    X(void, BindTexture, (GLenum target, GLuint texture), (target, texture)) \
    X(void, BlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor)) \
    X(void, BufferData, (GLenum target, GLsizeiptr size, const void *data, GLenum usage), (target, size, data, usage)) \
    X(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void *data), (target, offset, size, data)) \
    X(void, Clear, (GLbitfield mask), (mask)) \
    X(void, ClearColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha)) \
    X(void, ClearDepthf, (GLfloat d), (d)) \
    X(void, ClearStencil, (GLint s), (s)) \
    X(void, ColorMask, (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha), (red, green, blue, alpha)) \
    X(void, CompressedTexImage2D, (GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLint border, GLsizei imageSize, const void *data), (target, level, internalformat, width, height, border, imageSize, data)) \
    X(void, CompressedTexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLsizei imageSize, const void *data), (target, level, xoffset, yoffset, width, height, format, imageSize, data)) \
    X(void, CopyTexImage2D, (GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width, GLsizei height, GLint border), (target, level, internalformat, x, y, width, height, border)) \
    X(void, CopyTexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height), (target, level, xoffset, yoffset, x, y, width, height)) \
    X(void, CullFace, (GLenum mode), (mode)) \
    X(void, DeleteBuffers, (GLsizei n, const GLuint *buffers), (n, buffers)) \
    X(void, DeleteTextures, (GLsizei n, const GLuint *textures), (n, textures)) \
    X(void, DepthFunc, (GLenum func), (func)) \
    X(void, DepthMask, (GLboolean flag), (flag)) \
    X(void, DepthRangef, (GLfloat n, GLfloat f), (n, f)) \
    X(void, Disable, (GLenum cap), (cap)) \
    X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count)) \
    X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void *indices), (mode, count, type, indices)) \
    X(void, Enable, (GLenum cap), (cap)) \
    X(void, Finish, (), ()) \
    X(void, Flush, (), ()) \
    X(void, FrontFace, (GLenum mode), (mode)) \
    X(void, GenBuffers, (GLsizei n, GLuint *buffers), (n, buffers)) \
    X(void, GenTextures, (GLsizei n, GLuint *textures), (n, textures)) \
    X(void, GetBooleanv, (GLenum pname, GLboolean *data), (pname, data)) \
    X(void, GetBufferParameteriv, (GLenum target, GLenum pname, GLint *params), (target, pname, params)) \
    X(GLenum, GetError, (), ()) \
    X(void, GetFloatv, (GLenum pname, GLfloat *data), (pname, data)) \
    X(void, GetIntegerv, (GLenum pname, GLint *data), (pname, data)) \
    X(const GLubyte *, GetString, (GLenum name), (name)) \
    X(void, GetTexParameterfv, (GLenum target, GLenum pname, GLfloat *params), (target, pname, params)) \
    X(void, GetTexParameteriv, (GLenum target, GLenum pname, GLint *params), (target, pname, params)) \
    X(void, Hint, (GLenum target, GLenum mode), (target, mode)) \
    X(GLboolean, IsBuffer, (GLuint buffer), (buffer)) \
    X(GLboolean, IsEnabled, (GLenum cap), (cap)) \
    X(GLboolean, IsTexture, (GLuint texture), (texture)) \
    X(void, LineWidth, (GLfloat width), (width)) \
    X(void, PixelStorei, (GLenum pname, GLint param), (pname, param)) \
    X(void, PolygonOffset, (GLfloat factor, GLfloat units), (factor, units)) \
    X(void, ReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void *pixels), (x, y, width, height, format, type, pixels)) \
    X(void, SampleCoverage, (GLfloat value, GLboolean invert), (value, invert)) \
    X(void, Scissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height)) \
    X(void, StencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask)) \
    X(void, StencilMask, (GLuint mask), (mask)) \
    X(void, StencilOp, (GLenum fail, GLenum zfail, GLenum zpass), (fail, zfail, zpass)) \
    X(void, TexImage2D, (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const void *pixels), (target, level, internalformat, width, height, border, format, type, pixels)) \
    X(void, TexParameterf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param)) \
    X(void, TexParameterfv, (GLenum target, GLenum pname, const GLfloat *params), (target, pname, params)) \
    X(void, TexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param)) \
    X(void, TexParameteriv, (GLenum target, GLenum pname, const GLint *params), (target, pname, params)) \
    X(void, TexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLenum type, const void *pixels), (target, level, xoffset, yoffset, width, height, format, type, pixels)) \
    X(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height)) \


// OpenGL ES 1.1 only: the fixed-function pipeline.
#define ORVEX_GL_ES1_FUNCTIONS(X) \
    X(void, AlphaFunc, (GLenum func, GLfloat ref), (func, ref)) \
    X(void, AlphaFuncx, (GLenum func, GLfixed ref), (func, ref)) \
    X(void, ClearColorx, (GLfixed red, GLfixed green, GLfixed blue, GLfixed alpha), (red, green, blue, alpha)) \
    X(void, ClearDepthx, (GLfixed depth), (depth)) \
    X(void, ClientActiveTexture, (GLenum texture), (texture)) \
    X(void, ClipPlanef, (GLenum p, const GLfloat *eqn), (p, eqn)) \
    X(void, ClipPlanex, (GLenum plane, const GLfixed *equation), (plane, equation)) \
    X(void, Color4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha)) \
    X(void, Color4ub, (GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha), (red, green, blue, alpha)) \
    X(void, Color4x, (GLfixed red, GLfixed green, GLfixed blue, GLfixed alpha), (red, green, blue, alpha)) \
    X(void, ColorPointer, (GLint size, GLenum type, GLsizei stride, const void *pointer), (size, type, stride, pointer)) \
    X(void, DepthRangex, (GLfixed n, GLfixed f), (n, f)) \
    X(void, DisableClientState, (GLenum array), (array)) \
    X(void, EnableClientState, (GLenum array), (array)) \
    X(void, Fogf, (GLenum pname, GLfloat param), (pname, param)) \
    X(void, Fogfv, (GLenum pname, const GLfloat *params), (pname, params)) \
    X(void, Fogx, (GLenum pname, GLfixed param), (pname, param)) \
    X(void, Fogxv, (GLenum pname, const GLfixed *param), (pname, param)) \
    X(void, Frustumf, (GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f), (l, r, b, t, n, f)) \
    X(void, Frustumx, (GLfixed l, GLfixed r, GLfixed b, GLfixed t, GLfixed n, GLfixed f), (l, r, b, t, n, f)) \
    X(void, GetClipPlanef, (GLenum plane, GLfloat *equation), (plane, equation)) \
    X(void, GetClipPlanex, (GLenum plane, GLfixed *equation), (plane, equation)) \
    X(void, GetFixedv, (GLenum pname, GLfixed *params), (pname, params)) \
    X(void, GetLightfv, (GLenum light, GLenum pname, GLfloat *params), (light, pname, params)) \
    X(void, GetLightxv, (GLenum light, GLenum pname, GLfixed *params), (light, pname, params)) \
    X(void, GetMaterialfv, (GLenum face, GLenum pname, GLfloat *params), (face, pname, params)) \
    X(void, GetMaterialxv, (GLenum face, GLenum pname, GLfixed *params), (face, pname, params)) \
    X(void, GetPointerv, (GLenum pname, void **params), (pname, params)) \
    X(void, GetTexEnvfv, (GLenum target, GLenum pname, GLfloat *params), (target, pname, params)) \
    X(void, GetTexEnviv, (GLenum target, GLenum pname, GLint *params), (target, pname, params)) \
    X(void, GetTexEnvxv, (GLenum target, GLenum pname, GLfixed *params), (target, pname, params)) \
    X(void, GetTexParameterxv, (GLenum target, GLenum pname, GLfixed *params), (target, pname, params)) \
    X(void, LightModelf, (GLenum pname, GLfloat param), (pname, param)) \
    X(void, LightModelfv, (GLenum pname, const GLfloat *params), (pname, params)) \
    X(void, LightModelx, (GLenum pname, GLfixed param), (pname, param)) \
    X(void, LightModelxv, (GLenum pname, const GLfixed *param), (pname, param)) \
    X(void, Lightf, (GLenum light, GLenum pname, GLfloat param), (light, pname, param)) \
    X(void, Lightfv, (GLenum light, GLenum pname, const GLfloat *params), (light, pname, params)) \
    X(void, Lightx, (GLenum light, GLenum pname, GLfixed param), (light, pname, param)) \
    X(void, Lightxv, (GLenum light, GLenum pname, const GLfixed *params), (light, pname, params)) \
    X(void, LineWidthx, (GLfixed width), (width)) \
    X(void, LoadIdentity, (), ()) \
    X(void, LoadMatrixf, (const GLfloat *m), (m)) \
    X(void, LoadMatrixx, (const GLfixed *m), (m)) \
    X(void, LogicOp, (GLenum opcode), (opcode)) \
    X(void, Materialf, (GLenum face, GLenum pname, GLfloat param), (face, pname, param)) \
    X(void, Materialfv, (GLenum face, GLenum pname, const GLfloat *params), (face, pname, params)) \
    X(void, Materialx, (GLenum face, GLenum pname, GLfixed param), (face, pname, param)) \
    X(void, Materialxv, (GLenum face, GLenum pname, const GLfixed *param), (face, pname, param)) \
    X(void, MatrixMode, (GLenum mode), (mode)) \
    X(void, MultMatrixf, (const GLfloat *m), (m)) \
    X(void, MultMatrixx, (const GLfixed *m), (m)) \
    X(void, MultiTexCoord4f, (GLenum target, GLfloat s, GLfloat t, GLfloat r, GLfloat q), (target, s, t, r, q)) \
    X(void, MultiTexCoord4x, (GLenum texture, GLfixed s, GLfixed t, GLfixed r, GLfixed q), (texture, s, t, r, q)) \
    X(void, Normal3f, (GLfloat nx, GLfloat ny, GLfloat nz), (nx, ny, nz)) \
    X(void, Normal3x, (GLfixed nx, GLfixed ny, GLfixed nz), (nx, ny, nz)) \
    X(void, NormalPointer, (GLenum type, GLsizei stride, const void *pointer), (type, stride, pointer)) \
    X(void, Orthof, (GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f), (l, r, b, t, n, f)) \
    X(void, Orthox, (GLfixed l, GLfixed r, GLfixed b, GLfixed t, GLfixed n, GLfixed f), (l, r, b, t, n, f)) \
    X(void, PointParameterf, (GLenum pname, GLfloat param), (pname, param)) \
    X(void, PointParameterfv, (GLenum pname, const GLfloat *params), (pname, params)) \
    X(void, PointParameterx, (GLenum pname, GLfixed param), (pname, param)) \
    X(void, PointParameterxv, (GLenum pname, const GLfixed *params), (pname, params)) \
    X(void, PointSize, (GLfloat size), (size)) \
    X(void, PointSizePointerOES, (GLenum type, GLsizei stride, const void *pointer), (type, stride, pointer)) \
    X(void, PointSizex, (GLfixed size), (size)) \
    X(void, PolygonOffsetx, (GLfixed factor, GLfixed units), (factor, units)) \
    X(void, PopMatrix, (), ()) \
    X(void, PushMatrix, (), ()) \
    X(void, Rotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z)) \
    X(void, Rotatex, (GLfixed angle, GLfixed x, GLfixed y, GLfixed z), (angle, x, y, z)) \
    X(void, SampleCoveragex, (GLclampx value, GLboolean invert), (value, invert)) \
    X(void, Scalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
    X(void, Scalex, (GLfixed x, GLfixed y, GLfixed z), (x, y, z)) \
    X(void, ShadeModel, (GLenum mode), (mode)) \
    X(void, TexCoordPointer, (GLint size, GLenum type, GLsizei stride, const void *pointer), (size, type, stride, pointer)) \
    X(void, TexEnvf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param)) \
    X(void, TexEnvfv, (GLenum target, GLenum pname, const GLfloat *params), (target, pname, params)) \
    X(void, TexEnvi, (GLenum target, GLenum pname, GLint param), (target, pname, param)) \
    X(void, TexEnviv, (GLenum target, GLenum pname, const GLint *params), (target, pname, params)) \
    X(void, TexEnvx, (GLenum target, GLenum pname, GLfixed param), (target, pname, param)) \
    X(void, TexEnvxv, (GLenum target, GLenum pname, const GLfixed *params), (target, pname, params)) \
    X(void, TexParameterx, (GLenum target, GLenum pname, GLfixed param), (target, pname, param)) \
    X(void, TexParameterxv, (GLenum target, GLenum pname, const GLfixed *params), (target, pname, params)) \
    X(void, Translatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
    X(void, Translatex, (GLfixed x, GLfixed y, GLfixed z), (x, y, z)) \
    X(void, VertexPointer, (GLint size, GLenum type, GLsizei stride, const void *pointer), (size, type, stride, pointer)) \


// OpenGL ES 2.0 only: programs, attributes and framebuffer objects.
#define ORVEX_GL_ES2_FUNCTIONS(X) \
    X(void, AttachShader, (GLuint program, GLuint shader), (program, shader)) \
    X(void, BindAttribLocation, (GLuint program, GLuint index, const GLchar *name), (program, index, name)) \
    X(void, BindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer)) \
    X(void, BindRenderbuffer, (GLenum target, GLuint renderbuffer), (target, renderbuffer)) \
    X(void, BlendColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha)) \
    X(void, BlendEquation, (GLenum mode), (mode)) \
    X(void, BlendEquationSeparate, (GLenum modeRGB, GLenum modeAlpha), (modeRGB, modeAlpha)) \
    X(void, BlendFuncSeparate, (GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha), (sfactorRGB, dfactorRGB, sfactorAlpha, dfactorAlpha)) \
    X(GLenum, CheckFramebufferStatus, (GLenum target), (target)) \
    X(void, CompileShader, (GLuint shader), (shader)) \
    X(GLuint, CreateProgram, (), ()) \
    X(GLuint, CreateShader, (GLenum type), (type)) \
    X(void, DeleteFramebuffers, (GLsizei n, const GLuint *framebuffers), (n, framebuffers)) \
    X(void, DeleteProgram, (GLuint program), (program)) \
    X(void, DeleteRenderbuffers, (GLsizei n, const GLuint *renderbuffers), (n, renderbuffers)) \
    X(void, DeleteShader, (GLuint shader), (shader)) \
    X(void, DetachShader, (GLuint program, GLuint shader), (program, shader)) \
    X(void, DisableVertexAttribArray, (GLuint index), (index)) \
    X(void, EnableVertexAttribArray, (GLuint index), (index)) \
    X(void, FramebufferRenderbuffer, (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer), (target, attachment, renderbuffertarget, renderbuffer)) \
    X(void, FramebufferTexture2D, (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level), (target, attachment, textarget, texture, level)) \
    X(void, GenFramebuffers, (GLsizei n, GLuint *framebuffers), (n, framebuffers)) \
    X(void, GenRenderbuffers, (GLsizei n, GLuint *renderbuffers), (n, renderbuffers)) \
    X(void, GenerateMipmap, (GLenum target), (target)) \
    X(void, GetActiveAttrib, (GLuint program, GLuint index, GLsizei bufSize, GLsizei *length, GLint *size, GLenum *type, GLchar *name), (program, index, bufSize, length, size, type, name)) \
    X(void, GetActiveUniform, (GLuint program, GLuint index, GLsizei bufSize, GLsizei *length, GLint *size, GLenum *type, GLchar *name), (program, index, bufSize, length, size, type, name)) \
    X(void, GetAttachedShaders, (GLuint program, GLsizei maxCount, GLsizei *count, GLuint *shaders), (program, maxCount, count, shaders)) \
    X(GLint, GetAttribLocation, (GLuint program, const GLchar *name), (program, name)) \
    X(void, GetFramebufferAttachmentParameteriv, (GLenum target, GLenum attachment, GLenum pname, GLint *params), (target, attachment, pname, params)) \
    X(void, GetProgramInfoLog, (GLuint program, GLsizei bufSize, GLsizei *length, GLchar *infoLog), (program, bufSize, length, infoLog)) \
    X(void, GetProgramiv, (GLuint program, GLenum pname, GLint *params), (program, pname, params)) \
    X(void, GetRenderbufferParameteriv, (GLenum target, GLenum pname, GLint *params), (target, pname, params)) \
    X(void, GetShaderInfoLog, (GLuint shader, GLsizei bufSize, GLsizei *length, GLchar *infoLog), (shader, bufSize, length, infoLog)) \
    X(void, GetShaderPrecisionFormat, (GLenum shadertype, GLenum precisiontype, GLint *range, GLint *precision), (shadertype, precisiontype, range, precision)) \
    X(void, GetShaderSource, (GLuint shader, GLsizei bufSize, GLsizei *length, GLchar *source), (shader, bufSize, length, source)) \
    X(void, GetShaderiv, (GLuint shader, GLenum pname, GLint *params), (shader, pname, params)) \
    X(GLint, GetUniformLocation, (GLuint program, const GLchar *name), (program, name)) \
    X(void, GetUniformfv, (GLuint program, GLint location, GLfloat *params), (program, location, params)) \
    X(void, GetUniformiv, (GLuint program, GLint location, GLint *params), (program, location, params)) \
    X(void, GetVertexAttribPointerv, (GLuint index, GLenum pname, void **pointer), (index, pname, pointer)) \
    X(void, GetVertexAttribfv, (GLuint index, GLenum pname, GLfloat *params), (index, pname, params)) \
    X(void, GetVertexAttribiv, (GLuint index, GLenum pname, GLint *params), (index, pname, params)) \
    X(GLboolean, IsFramebuffer, (GLuint framebuffer), (framebuffer)) \
    X(GLboolean, IsProgram, (GLuint program), (program)) \
    X(GLboolean, IsRenderbuffer, (GLuint renderbuffer), (renderbuffer)) \
    X(GLboolean, IsShader, (GLuint shader), (shader)) \
    X(void, LinkProgram, (GLuint program), (program)) \
    X(void, ReleaseShaderCompiler, (), ()) \
    X(void, RenderbufferStorage, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height), (target, internalformat, width, height)) \
    X(void, ShaderBinary, (GLsizei count, const GLuint *shaders, GLenum binaryFormat, const void *binary, GLsizei length), (count, shaders, binaryFormat, binary, length)) \
    X(void, ShaderSource, (GLuint shader, GLsizei count, const GLchar *const*string, const GLint *length), (shader, count, string, length)) \
    X(void, StencilFuncSeparate, (GLenum face, GLenum func, GLint ref, GLuint mask), (face, func, ref, mask)) \
    X(void, StencilMaskSeparate, (GLenum face, GLuint mask), (face, mask)) \
    X(void, StencilOpSeparate, (GLenum face, GLenum sfail, GLenum dpfail, GLenum dppass), (face, sfail, dpfail, dppass)) \
    X(void, Uniform1f, (GLint location, GLfloat v0), (location, v0)) \
    X(void, Uniform1fv, (GLint location, GLsizei count, const GLfloat *value), (location, count, value)) \
    X(void, Uniform1i, (GLint location, GLint v0), (location, v0)) \
    X(void, Uniform1iv, (GLint location, GLsizei count, const GLint *value), (location, count, value)) \
    X(void, Uniform2f, (GLint location, GLfloat v0, GLfloat v1), (location, v0, v1)) \
    X(void, Uniform2fv, (GLint location, GLsizei count, const GLfloat *value), (location, count, value)) \
    X(void, Uniform2i, (GLint location, GLint v0, GLint v1), (location, v0, v1)) \
    X(void, Uniform2iv, (GLint location, GLsizei count, const GLint *value), (location, count, value)) \
    X(void, Uniform3f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2), (location, v0, v1, v2)) \
    X(void, Uniform3fv, (GLint location, GLsizei count, const GLfloat *value), (location, count, value)) \
    X(void, Uniform3i, (GLint location, GLint v0, GLint v1, GLint v2), (location, v0, v1, v2)) \
    X(void, Uniform3iv, (GLint location, GLsizei count, const GLint *value), (location, count, value)) \
    X(void, Uniform4f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3), (location, v0, v1, v2, v3)) \
    X(void, Uniform4fv, (GLint location, GLsizei count, const GLfloat *value), (location, count, value)) \
    X(void, Uniform4i, (GLint location, GLint v0, GLint v1, GLint v2, GLint v3), (location, v0, v1, v2, v3)) \
    X(void, Uniform4iv, (GLint location, GLsizei count, const GLint *value), (location, count, value)) \
    X(void, UniformMatrix2fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (location, count, transpose, value)) \
    X(void, UniformMatrix3fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (location, count, transpose, value)) \
    X(void, UniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value), (location, count, transpose, value)) \
    X(void, UseProgram, (GLuint program), (program)) \
    X(void, ValidateProgram, (GLuint program), (program)) \
    X(void, VertexAttrib1f, (GLuint index, GLfloat x), (index, x)) \
    X(void, VertexAttrib1fv, (GLuint index, const GLfloat *v), (index, v)) \
    X(void, VertexAttrib2f, (GLuint index, GLfloat x, GLfloat y), (index, x, y)) \
    X(void, VertexAttrib2fv, (GLuint index, const GLfloat *v), (index, v)) \
    X(void, VertexAttrib3f, (GLuint index, GLfloat x, GLfloat y, GLfloat z), (index, x, y, z)) \
    X(void, VertexAttrib3fv, (GLuint index, const GLfloat *v), (index, v)) \
    X(void, VertexAttrib4f, (GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w), (index, x, y, z, w)) \
    X(void, VertexAttrib4fv, (GLuint index, const GLfloat *v), (index, v)) \
    X(void, VertexAttribPointer, (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void *pointer), (index, size, type, normalized, stride, pointer)) \


// Extensions the devices probe for (framebuffer objects on 1.1, vertex array objects, buffer mapping, discard, multisampling, separate blending, texture-coordinate generation).
#define ORVEX_GL_EXTENSION_FUNCTIONS(X) \
    X(void, BindFramebufferOES, (GLenum target, GLuint framebuffer), (target, framebuffer)) \
    X(void, BindRenderbufferOES, (GLenum target, GLuint renderbuffer), (target, renderbuffer)) \
    X(void, BindVertexArrayOES, (GLuint array), (array)) \
    X(void, BlendEquationOES, (GLenum mode), (mode)) \
    X(void, BlendEquationSeparateOES, (GLenum modeRGB, GLenum modeAlpha), (modeRGB, modeAlpha)) \
    X(void, BlendFuncSeparateOES, (GLenum srcRGB, GLenum dstRGB, GLenum srcAlpha, GLenum dstAlpha), (srcRGB, dstRGB, srcAlpha, dstAlpha)) \
    X(GLenum, CheckFramebufferStatusOES, (GLenum target), (target)) \
    X(void, DeleteFramebuffersOES, (GLsizei n, const GLuint *framebuffers), (n, framebuffers)) \
    X(void, DeleteRenderbuffersOES, (GLsizei n, const GLuint *renderbuffers), (n, renderbuffers)) \
    X(void, DeleteVertexArraysOES, (GLsizei n, const GLuint *arrays), (n, arrays)) \
    X(void, DiscardFramebufferEXT, (GLenum target, GLsizei numAttachments, const GLenum *attachments), (target, numAttachments, attachments)) \
    X(void, FramebufferRenderbufferOES, (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer), (target, attachment, renderbuffertarget, renderbuffer)) \
    X(void, FramebufferTexture2DOES, (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level), (target, attachment, textarget, texture, level)) \
    X(void, GenFramebuffersOES, (GLsizei n, GLuint *framebuffers), (n, framebuffers)) \
    X(void, GenRenderbuffersOES, (GLsizei n, GLuint *renderbuffers), (n, renderbuffers)) \
    X(void, GenVertexArraysOES, (GLsizei n, GLuint *arrays), (n, arrays)) \
    X(void, GenerateMipmapOES, (GLenum target), (target)) \
    X(void, GetBufferPointervOES, (GLenum target, GLenum pname, void **params), (target, pname, params)) \
    X(void, GetFramebufferAttachmentParameterivOES, (GLenum target, GLenum attachment, GLenum pname, GLint *params), (target, attachment, pname, params)) \
    X(void, GetRenderbufferParameterivOES, (GLenum target, GLenum pname, GLint *params), (target, pname, params)) \
    X(void, GetTexGenfvOES, (GLenum coord, GLenum pname, GLfloat *params), (coord, pname, params)) \
    X(void, GetTexGenivOES, (GLenum coord, GLenum pname, GLint *params), (coord, pname, params)) \
    X(GLboolean, IsFramebufferOES, (GLuint framebuffer), (framebuffer)) \
    X(GLboolean, IsRenderbufferOES, (GLuint renderbuffer), (renderbuffer)) \
    X(GLboolean, IsVertexArrayOES, (GLuint array), (array)) \
    X(void *, MapBufferOES, (GLenum target, GLenum access), (target, access)) \
    X(void, RenderbufferStorageMultisampleAPPLE, (GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height), (target, samples, internalformat, width, height)) \
    X(void, RenderbufferStorageOES, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height), (target, internalformat, width, height)) \
    X(void, ResolveMultisampleFramebufferAPPLE, (), ()) \
    X(void, TexGenfOES, (GLenum coord, GLenum pname, GLfloat param), (coord, pname, param)) \
    X(void, TexGenfvOES, (GLenum coord, GLenum pname, const GLfloat *params), (coord, pname, params)) \
    X(void, TexGeniOES, (GLenum coord, GLenum pname, GLint param), (coord, pname, param)) \
    X(void, TexGenivOES, (GLenum coord, GLenum pname, const GLint *params), (coord, pname, params)) \
    X(GLboolean, UnmapBufferOES, (GLenum target), (target)) \

// Joins the four lists into the one that the table and its loader use; a new group of functions
// has to be added here to reach them. Nothing is put between the entries, so X must supply its own
// semicolons where it needs them. The last entry of each list above ends in a backslash, so the
// blank line after it is part of the macro and closes it. Without that line, the next line would
// be drawn into the list. An entry with a changed signature changes the struct member, the stub
// and the loader's cast together.
#define ORVEX_GL_FUNCTIONS(X)          \
    ORVEX_GL_COMMON_FUNCTIONS(X)       \
    ORVEX_GL_ES1_FUNCTIONS(X)          \
    ORVEX_GL_ES2_FUNCTIONS(X)          \
    ORVEX_GL_EXTENSION_FUNCTIONS(X)
