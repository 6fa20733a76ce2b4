// A process killed (SIGKILL) while it saves a checklist never leaves a broken
// file: what is stored is always one whole save, the earlier or the later.

#include "data/clsCheckList.h"
#include "tests/support/ChecklistFixtures.h"
#include "tests/support/TestEnvironment.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>

namespace {
constexpr int Species = 11000;
constexpr int Kills = 100;
} // namespace

TEST(ChecklistCrashSafety, KilledSavesLeaveACompleteFile)
{
    TestEnvironment env;
    ChecklistFixtures::installCatalogue(Species);
    modAppSpecific::strDBEdition = QStringLiteral("14");
    const QString path = env.tempPath(QStringLiteral("checklist.pqf"));
    QRandomGenerator random(20240611); // the same kill moments on every run

    for (int kill = 0; kill < Kills; ++kill) {
        SCOPED_TRACE(kill);
        QProcess child;
        child.start(QStringLiteral(CHECKLIST_SAVE_CHILD), {path, QString::number(Species)});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(child.waitForReadyRead(60000)) << "the helper never finished its first save";
        QThread::usleep(random.bounded(40000u)); // somewhere inside a later save
        child.kill();
        ASSERT_TRUE(child.waitForFinished());
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the helper stopped by itself";

        clsCheckList read;
        ASSERT_EQ(read.funOpenChecklistAsXML(path), 0);
        ASSERT_EQ(read.noOfSpeciesIncluded(), Species);
        ASSERT_TRUE(read.comment(0).startsWith(QStringLiteral("round ")));
    }
}
