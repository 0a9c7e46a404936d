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

TEST(EglOffscreenContextTest, FailuresAreLoggedAndLeaveNoContext) {
    EglOffscreenContext context;
    LogCapture log;
    EXPECT_FALSE(context.create(0, 10));
    EXPECT_FALSE(context.isValid());
    EXPECT_EQ(log.count("EglOffscreenContext: a screen must have a positive size"), 1u);
    Image frame;
    EXPECT_FALSE(context.readFrame(frame));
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

}  // namespace
}  // namespace engine::test
