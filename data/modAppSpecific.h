#pragma once
// Program-wide state: the master listing of the zone shown, the zone and
// species tables, the current zone and edition, the two database connections
// and the flags shared between windows. Only the user-interface thread uses it.

#include "services/SqlDatabase.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

namespace modAppSpecific {

// Columns of a master-listing row.
enum MasterColumn : int {
    colDescription = 0,
    colTicked = 1,   // "Y" ticked; "N" or empty not ticked
    colNote = 2,
    colSortId = 3,
    colSpeciesNo = 4,
    colBold = 5,     // "Y" bold; anything else not bold
    colQuantity = 6, // whole number text; 0 or less means none
};
inline constexpr int MasterColumnCount = 7;
using MasterRow = std::array<QString, MasterColumnCount>;
using MasterListing = std::vector<MasterRow>;

inline bool isTicked(const MasterRow &row) { return row[colTicked] == QLatin1String("Y"); }
inline bool isBold(const MasterRow &row) { return row[colBold] == QLatin1String("Y"); }

// Zone codes: five characters; "C..." custom, anything else built-in.
inline const QString NoListCode = QStringLiteral("XXXXX");
inline const QString FallbackZoneCode = QStringLiteral("00001");
inline bool isCustomZoneCode(const QString &code) { return code.startsWith(QLatin1Char('C')); }
// First index of `code` in `keys`, -1 when absent.
int indexOfCode(const QStringList &keys, const QString &code);
// Whether `code` is in the built-in or the custom zone table.
bool isKnownZoneCode(const QString &code);

extern MasterListing arryMasterListing;

extern QStringList arryZonesMainKey;
extern QStringList arryZonesMainDescr;
extern QStringList arryZonesCustKey;
extern QStringList arryZonesCustDescr;
extern QStringList arryZonesCustIDKey;
extern QStringList arryZonesCustModKey;

extern QStringList arrySpeciesNo;
extern QStringList arrySpeciesSortID;
extern QStringList arrySpeciesDescription;
extern QStringList arrySpeciesLatinName;

extern QString strCurrentZone;
extern QString strDBEdition;

extern std::unique_ptr<SqlDatabase> dbDatabase; // none: no connection
extern std::unique_ptr<SqlDatabase> dbCustomDB; // none: custom lists unavailable

// File and folder references; empty text means none.
extern QString fCustomDb;
extern QString fPackageSupportFolder;
extern QString fUserGuide;
extern QString fUpdateTxtFile;

extern QString strDefFont;
extern QString strLineDelimiter;
extern QString strNewChecklistName;

extern bool bFirePMChangeCode;   // the popup guard
extern bool bCustomWindowIsOpen;
extern bool bAlternateLBColor;
extern std::array<int, 3> arryAltRowColor; // red, green, blue

// Every property back to its starting value (program start; tests).
void resetState();
// Closes and drops both connections, custom first.
void closeDatabases();
// Closes and drops one connection; none: nothing happens.
void dropConnection(std::unique_ptr<SqlDatabase> &connection);
// Drops the connection and puts a new, unopened one in its place; false
// when none could be made.
bool newConnection(std::unique_ptr<SqlDatabase> &connection);

} // namespace modAppSpecific
