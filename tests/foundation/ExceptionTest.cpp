/*
 * Checks that a failed QV_ASSERT throws an exception telling where and why it failed, and that a
 * reason is kept unformatted.
 */
#include "foundation/Exception.h"

#include <gtest/gtest.h>

TEST(Exception, InternalInconsistencyCarriesSentenceOperationFileAndLine)
{
    // The assertion must stay exactly two lines below this one, or the expected number is off.
    const int line = __LINE__ + 2;
    try {
        QV_ASSERT(1 + 1 == 3, QStringLiteral("Arithmetic broke"));
        FAIL();
    } catch (const qv::InternalInconsistency& e) {
        EXPECT_EQ(e.name(), QStringLiteral("NSInternalInconsistencyException"));
        EXPECT_TRUE(e.reason().startsWith(qv::InternalInconsistency::Sentence));
        EXPECT_TRUE(e.reason().contains(QStringLiteral("Arithmetic broke")));
        EXPECT_TRUE(e.file().endsWith(QStringLiteral("ExceptionTest.cpp")));
        EXPECT_EQ(e.line(), line);
        EXPECT_TRUE(e.operation().contains(QStringLiteral("TestBody")));
    }
}

TEST(Exception, ReasonIsPlainText)
{
    // Used as a format string, this reason would have its %1 or %s replaced.
    const qv::Exception e(QStringLiteral("DivideByZeroError"), QStringLiteral("100%1 %s %@"));
    EXPECT_EQ(e.reason(), QStringLiteral("100%1 %s %@"));
    EXPECT_STREQ(e.what(), "DivideByZeroError: 100%1 %s %@");
}
