#include "data/ZonePopup.h"

#include "data/modAppSpecific.h"

#include <QScopeGuard>

namespace modAppSpecific {

bool funNewPostZonesToPopup(ZonePopup &popup, bool reselect)
{
    bFirePMChangeCode = false;
    const auto raiseGuard = qScopeGuard([] { bFirePMChangeCode = true; });
    try {
        QString remembered;
        bool hadSelection = false;
        if (reselect) {
            switch (popup.kind()) {
            case ZonePopupKind::MainZones:
                remembered = strCurrentZone;
                break;
            case ZonePopupKind::CustomLists:
                remembered = popup.codeToReselect();
                break;
            default:
                return false;
            }
            hadSelection = popup.selectedIndex() >= 0;
        }

        // Parallel tables that differ in length cannot be listed; the popup
        // keeps its rows.
        if (arryZonesMainKey.size() != arryZonesMainDescr.size()
            || arryZonesCustKey.size() != arryZonesCustDescr.size())
            return false;

        // One entry per row up to the last custom zone; the separator is " ".
        QStringList rowCodes;
        rowCodes.reserve(arryZonesMainKey.size() + arryZonesCustKey.size() + 1);

        popup.removeAllRows();
        for (qsizetype i = 0; i < arryZonesMainKey.size(); ++i) {
            popup.addRow(arryZonesMainDescr.at(i), arryZonesMainKey.at(i));
            rowCodes.append(arryZonesMainKey.at(i));
        }
        if (!arryZonesCustKey.isEmpty()) {
            popup.addSeparator();
            rowCodes.append(QStringLiteral(" "));
            for (qsizetype i = 0; i < arryZonesCustKey.size(); ++i) {
                popup.addRow(arryZonesCustDescr.at(i), arryZonesCustKey.at(i));
                rowCodes.append(arryZonesCustKey.at(i));
            }
        }
        if (popup.kind() == ZonePopupKind::CustomLists) {
            popup.addSeparator();
            popup.addRow(NewEmptyListText, NoListCode);
        }

        int selection = -1;
        if (reselect && hadSelection && !remembered.trimmed().isEmpty())
            selection = static_cast<int>(rowCodes.indexOf(remembered));
        popup.setSelectedIndex(selection);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace modAppSpecific
