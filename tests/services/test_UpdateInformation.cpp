#include "services/UpdateInformation.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using UpdateInformation::Offer;

namespace {

TEST(UpdateInformation, InstalledVersionNumberJoinsTheParts)
{
    struct Case {
        const char *name;
        int major, minor, maintenance, nonRelease;
        qint64 expected;
    };
    const Case cases[] = {
        {"release", 2, 0, 0, 0, 2001000},
        {"non-release", 2, 1, 3, 7, 2131007},
        {"two-digit minor", 1, 12, 0, 0, 11201000},
        {"past four digits", 2, 0, 0, 9500, 20010500},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UpdateInformation::installedVersionNumber(c.major, c.minor, c.maintenance, c.nonRelease),
                  c.expected)
            << c.name;
}

TEST(UpdateInformation, ReadLinesTrimsAndKeepsEmptyLines)
{
    EXPECT_TRUE(UpdateInformation::readLines("").isEmpty());
    EXPECT_EQ(UpdateInformation::readLines("\n"), QStringList{QString()});
    EXPECT_EQ(UpdateInformation::readLines("a\n\n"), (QStringList{"a", ""}));
    EXPECT_EQ(UpdateInformation::readLines("  W#1\r\n\r\n M#2 \rX"),
              (QStringList{"W#1", "", "M#2", "X"}));
}

TEST(UpdateInformation, EvaluateComparesVersionAndEdition)
{
    // Installed: 2.0.0 release (2001000), edition 14.
    struct Case {
        const char *name;
        QStringList lines;
        Offer expected;
    };
    const Case cases[] = {
        {"no lines", {}, Offer::NoLines},
        {"blank lines only", {"", ""}, Offer::NoProgramLine},
        {"other systems only", {"W#300#1000#20", "L#300#1000#20"}, Offer::NoProgramLine},
        {"lower-case m is no program line", {"m#300#1000#20"}, Offer::NoProgramLine},
        {"no hash", {"M"}, Offer::Invalid},
        {"three fields", {"M#200#1000"}, Offer::Invalid},
        {"letters in version", {"M#2a0#1000#14"}, Offer::Invalid},
        {"empty edition", {"M#200#1000#"}, Offer::Invalid},
        {"signed edition", {"M#200#1000#+15"}, Offer::Invalid},
        {"overflowing version", {"M#99999999999#99999999999#14"}, Offer::Invalid},
        {"equal", {"M#200#1000#14"}, Offer::NothingNewer},
        {"older", {"M#199#1000#13"}, Offer::NothingNewer},
        {"extra fields ignored", {"M#200#1000#14#x#y"}, Offer::NothingNewer},
        {"both newer", {"M#200#1001#15"}, Offer::ProgramAndData},
        {"edition newer only", {"M#200#1000#15"}, Offer::DataOnly},
        {"program newer only", {"M#201#1000#14"}, Offer::ProgramOnly},
        {"fields join as text", {"M#2001#001#14"}, Offer::ProgramOnly},
        {"first program line counts", {"W#999#9999#99", "M#200#1000#14", "M#300#1000#99"}, Offer::NothingNewer},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UpdateInformation::evaluate(c.lines, 2001000, QStringLiteral("14")), c.expected) << c.name;
    EXPECT_EQ(UpdateInformation::evaluate({"M#200#1000#15"}, 2001000, QStringLiteral("00014")), Offer::DataOnly)
        << "leading zeros in the installed edition";
}

} // namespace
