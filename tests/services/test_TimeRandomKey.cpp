#include "services/TimeRandomKey.h"

#include "../support/ScriptedUiServices.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char *name;
    QDateTime now;
    int random; // queued answer; the stand-in bounds it by the requested range
    const char *expected;
};

TEST(TimeRandomKey, DigitsOfClockAndRandomNumber)
{
    const KeyCase cases[] = {
        {"padded fields", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), 42, "20260102030405000042"},
        {"lowest random", QDateTime(QDate(2026, 12, 21), QTime(10, 30, 15)), 1, "20261221103015000001"},
        {"highest random", QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), 999999,
         "19991231235959999999"},
        // Above the range: the draw must ask for no more than six digits.
        {"draw bounded above", QDateTime(QDate(2026, 6, 6), QTime(6, 6, 6)), 1000000,
         "20260606060606999999"},
        // Below the range: the draw must start at 1, never 0.
        {"draw bounded below", QDateTime(QDate(2026, 6, 6), QTime(6, 6, 6)), 0,
         "20260606060606000001"},
    };
    for (const KeyCase &c : cases) {
        ScriptedUiServices services;
        services.now = c.now;
        services.randomNumbers << c.random;
        const QString key = funMakeTimeRandomKey();
        EXPECT_EQ(key, QString::fromLatin1(c.expected)) << c.name;
        EXPECT_EQ(key.size(), 20) << c.name;
    }
}

// A clock that moves on one second at each reading.
class TickingClock : public ScriptedUiServices {
public:
    QDateTime currentDateTime() override
    {
        ++readings;
        const QDateTime reading = now;
        now = now.addSecs(1);
        return reading;
    }
    int readings = 0;
};

TEST(TimeRandomKey, ReadsTheClockOnce)
{
    TickingClock clock;
    clock.now = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
    clock.randomNumbers << 7;
    EXPECT_EQ(funMakeTimeRandomKey(), QStringLiteral("20261231235959000007"));
    EXPECT_EQ(clock.readings, 1);
}

} // namespace
