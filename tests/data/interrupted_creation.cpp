// Starts creating the custom database and dies the moment the creation asks
// for the time, which it does once the schema is in the file: the state a
// power cut or a kill leaves behind.
// Usage: interrupted_creation <species database> <edition>

#include "data/CustomDatabase.h"
#include "data/modAppSpecific.h"
#include "tests/support/ScriptedUiServices.h"

#include <QCoreApplication>
#include <cstdlib>

namespace {
class DyingClock : public ScriptedUiServices {
public:
    QDateTime currentDateTime() override { std::_Exit(3); }
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    DyingClock services;
    modAppSpecific::dbDatabase = std::make_unique<SqlDatabase>();
    if (!modAppSpecific::dbDatabase->open(QString::fromLocal8Bit(argv[1]), SqlDatabase::OpenMode::ReadOnly))
        return 2;
    modAppSpecific::strDBEdition = QString::fromLocal8Bit(argv[2]);
    modAppSpecific::funConnectToCustomDB();
    return 0; // not reached when the clock was asked
}
