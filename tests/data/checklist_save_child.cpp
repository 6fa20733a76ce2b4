// Helper of the crash-safety test: saves a large checklist to the file given,
// again and again, until it is killed. Prints "saved" after the first save.

#include "data/clsCheckList.h"
#include "data/modAppSpecific.h"
#include "services/Numbers.h"
#include "tests/support/ChecklistFixtures.h"
#include "tests/support/ScriptedUiServices.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int species = static_cast<int>(numericValue(QString::fromLatin1(argv[2])));
    ScriptedUiServices ui;
    ChecklistFixtures::installCatalogue(species);
    modAppSpecific::strDBEdition = QStringLiteral("14");
    modAppSpecific::strCurrentZone = QStringLiteral("00001");
    modAppSpecific::arryMasterListing = ChecklistFixtures::listing(species, 3);
    clsCheckList document;
    document.fSavedChecklistFile = path;
    for (qint64 round = 0;; ++round) {
        // Each round differs, so the test can tell whole files of different rounds.
        modAppSpecific::arryMasterListing[0][modAppSpecific::colNote] = QStringLiteral("round ") + decimalText(round);
        if (!document.funCopyCheckListWindow())
            return 3;
        document.funSaveChecklistAsXML();
        if (!ui.shown.isEmpty())
            return 4; // a save failed
        if (round == 0) {
            std::puts("saved");
            std::fflush(stdout);
        }
    }
}
