// The user guide the package ships is a PDF the program finds.

#include "data/WindowServices.h"
#include "data/modAppSpecific.h"
#include "tests/support/ScriptedUiServices.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(PackagedUserGuide, IsAPdfTheProgramFinds)
{
    TestEnvironment env;
    ScriptedUiServices ui;
    ASSERT_TRUE(modAppSpecific::funUserGuideIsAvailable());
    QFile guide(modAppSpecific::fUserGuide);
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
    EXPECT_EQ(guide.read(5), QByteArray("%PDF-"));
    EXPECT_GT(guide.size(), 10000);
}
