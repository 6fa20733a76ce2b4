#pragma once
// The two zone popups as the data layer sees them, and their filling. The
// widget layer adapts a real combo box to this interface.

#include <QString>

namespace modAppSpecific {

enum class ZonePopupKind {
    MainZones,   // the main window's pmZones
    CustomLists, // the custom checklist window's pmCheckLists
};

class ZonePopup {
public:
    virtual ~ZonePopup() = default;

    virtual ZonePopupKind kind() const = 0;
    // For CustomLists: the code of the list the custom window shows
    // (its strCustomZone, "XXXXX" for none).
    virtual QString codeToReselect() const = 0;

    virtual void removeAllRows() = 0;
    virtual void addRow(const QString &text, const QString &tag) = 0;
    virtual void addSeparator() = 0;
    virtual int rowCount() const = 0;
    virtual QString rowText(int index) const = 0;
    virtual QString rowTag(int index) const = 0; // empty for a separator
    virtual bool isSeparator(int index) const = 0;
    // -1: no row selected. Setting it raises the popup's change handler at once.
    virtual int selectedIndex() const = 0;
    virtual void setSelectedIndex(int index) = 0;
};

inline const QString NewEmptyListText = QStringLiteral("New Empty List");

// Refills `popup` from the zone tables: built-in zones, a separator and the
// custom zones when there are any, and on the custom lists popup a separator
// and "New Empty List" (tag "XXXXX"). With `reselect` the zone shown before
// is selected again when it is still listed and a row was selected;
// otherwise no row is selected. The popup guard is down throughout and up
// again on every return. False when the zone tables do not match.
bool funNewPostZonesToPopup(ZonePopup &popup, bool reselect);

} // namespace modAppSpecific
