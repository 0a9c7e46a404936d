/*
 * Tests the offscreen EGL context on its own, without a renderer, using raw GL calls and readFrame
 * to look at the result. The tests cover creation, refused sizes, creation after destroy, and
 * resizing in place. Where a working context is needed, a failed first create skips the test and
 * reports lastError.
 */
#include "engine/render/gles2/EglOffscreenContext.h"

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "support/EnginePrinters.h"

namespace engine::test {
namespace {

TEST(EglOffscreenContextTest, ScreenHasColourAndStencilAndStartsTransparent) {
    EglOffscreenContext context;
    if (!context.create(32, 16)) GTEST_SKIP() << context.lastError();
    EXPECT_NE(context.framebuffer(), 0u);
    GLint stencilBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, context.framebuffer());
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_GE(stencilBits, 8);
    Image frame;
    ASSERT_TRUE(context.readFrame(frame));
    EXPECT_EQ(frame.getWidth(), 32);
    EXPECT_EQ(frame.getHeight(), 16);
    EXPECT_TRUE(closeTo(pixelAt(frame, 31, 15), Color4B(0, 0, 0, 0), 0));
}

// There is no skip here: a zero width must be refused with the same message even on a machine
// without EGL.
TEST(EglOffscreenContextTest, FailuresAreLoggedAndLeaveNoContext) {
    EglOffscreenContext context;
    LogCapture log;
    EXPECT_FALSE(context.create(0, 10));
    EXPECT_FALSE(context.isValid());
    EXPECT_EQ(log.count("EglOffscreenContext: a screen must have a positive size"), 1u);
    Image frame;
    EXPECT_FALSE(context.readFrame(frame));
    // One line comes from create and one from readFrame, which must log its own failure.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(EglOffscreenContextTest, CanBeCreatedAgainAfterDestroy) {
    EglOffscreenContext context;
    if (!context.create(8, 8)) GTEST_SKIP() << context.lastError();
    context.destroy();
    EXPECT_FALSE(context.isValid());
    ASSERT_TRUE(context.create(8, 8));
    Image frame;
    EXPECT_TRUE(context.readFrame(frame));
}

TEST(EglOffscreenContextTest, AResizedScreenKeepsItsFramebufferAndTheContextsObjects) {
    EglOffscreenContext context;
    if (!context.create(32, 16)) GTEST_SKIP() << context.lastError();
    const GLuint framebuffer = context.framebuffer();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // A name from glGenTextures becomes a texture object only once bound, so glIsTexture below
    // depends on this call.
    glBindTexture(GL_TEXTURE_2D, texture);

    ASSERT_TRUE(context.resize(64, 48));
    EXPECT_EQ(context.framebuffer(), framebuffer);
    EXPECT_EQ(context.width(), 64);
    EXPECT_EQ(context.height(), 48);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), texture) << "the caller's binding is left alone";
    EXPECT_TRUE(glIsTexture(texture));
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, 64, 48);
    glClearColor(1.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    Image frame;
    ASSERT_TRUE(context.readFrame(frame));
    EXPECT_EQ(frame.getWidth(), 64);
    EXPECT_EQ(frame.getHeight(), 48);
    // The far corner lies outside the old 32x16 area, so red here proves the storage really grew.
    EXPECT_TRUE(closeTo(pixelAt(frame, 63, 47), Color4B(255, 0, 0, 255), 0));

    LogCapture log;
    // 1 << 20 is 1048576 pixels wide. Both refusals must log one line and leave the 64x48 screen
    // in place.
    EXPECT_FALSE(context.resize(1 << 20, 48));
    EXPECT_FALSE(context.resize(0, 48));
    EXPECT_EQ(context.width(), 64);
    EXPECT_EQ(log.lines().size(), 2u);
    glDeleteTextures(1, &texture);
}

}  // namespace
}  // namespace engine::test
