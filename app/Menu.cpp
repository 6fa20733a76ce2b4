#include "app/Menu.h"

#include <QApplication>

namespace Menu {
namespace {
using Kind = ItemKind;

ItemDefinition item(const char *name, const char *text, const char *shortcut, bool autoEnable,
                    Kind kind = Kind::Plain)
{
    return {QString::fromLatin1(name), QString::fromUtf8(text), QString::fromLatin1(shortcut), autoEnable, kind};
}

ItemDefinition separator(const char *name, bool autoEnable)
{
    return item(name, "-", "", autoEnable, Kind::Separator);
}
} // namespace

MenuBarDefinition::MenuBarDefinition()
{
    mnuFile();
    mnuEdit();
    mnuSort();
    mnuLists();
    mnuHelp();
}

void MenuBarDefinition::mnuFile()
{
    m_menus.push_back({QStringLiteral("mnuFile"), QStringLiteral("File"), false,
                       {
                           item("mnuOpen", "Open...", "Cmd+O", false),
                           item("mnuSave", "Save", "Cmd+S", false),
                           item("mnuSaveAs", "Save As...", "", false),
                           separator("UntitledItem", true),
                           item("mnuCheckForUpdate", "Check for Updates...", "", true),
                           separator("mnuSep4", false),
                           item("FileQuit", "Quit", "Cmd+Q", true, Kind::Quit),
                       }});
}

void MenuBarDefinition::mnuEdit()
{
    // About sits in the Help menu: this desktop has no application menu to
    // take it out of the Edit menu. Preferences stays here.
    m_menus.push_back({QStringLiteral("mnuEdit"), QStringLiteral("Edit"), false,
                       {
                           item("EditCut", "Cut", "Cmd+X", false),
                           item("mnuEditCopy", "Copy", "Cmd+C", true),
                           item("EditPaste", "Paste", "Cmd+V", false),
                           separator("UntitledSeparator3", true),
                           item("mnuSelectAll", "Select All", "Cmd+A", true),
                           separator("MnuSep", false),
                           item("mnuSelectSpecies", "Select Species", "Cmd+B", true),
                           item("mnuSelectSpeciesBold", "Select Species Bold", "Cmd+Shift+B", true),
                           item("mnuSelectAllSpecies", "Select All Species", "Cmd+Shift+A", true),
                           separator("UntitledSeparator0", true),
                           item("mnuCopyList", "Copy Checklist (Normal)", "Cmd+L", false),
                           item("mnuCopySS", "Copy Checklist (Spreadsheet)", "Cmd+T", false),
                           separator("mnuSep5", true),
                           item("mnuShowSelected", "Show Selected Species Only", "Cmd+H", true, Kind::Checkable),
                           item("mnuReset", "Reset Checklist", "Cmd+R", false),
                           separator("mnuSep2", false),
                           item("mnuPrefs", "Preferences...", "Cmd+P", false, Kind::Preferences),
                       }});
}

void MenuBarDefinition::mnuSort()
{
    m_menus.push_back({QStringLiteral("mnuSort"), QStringLiteral("Sort"), false,
                       {
                           item("mnuAlphabetic", "Alphabetically", "Cmd+1", true, Kind::Checkable),
                           item("mnuTaxonomic", "Taxonomically", "Cmd+2", true, Kind::Checkable),
                       }});
}

void MenuBarDefinition::mnuLists()
{
    m_menus.push_back({QStringLiteral("mnuLists"), QStringLiteral("Lists"), true,
                       {
                           item("mnuCustLists", "Custom Checklists", "", true),
                           separator("UntitledSeparator1", true),
                           item("mnuDelCustList", "Delete Custom Checklist...", "", false),
                           item("mnuRenameCustList", "Rename Custom Checklist...", "", false),
                       }});
}

void MenuBarDefinition::mnuHelp()
{
    m_menus.push_back({QStringLiteral("mnuHelp"), QStringLiteral("Help"), true,
                       {
                           item("mnuUserGuide", "User's Guide", "", true),
                           item("mnuDonate", "Donate...", "", true),
                           item("mnuRerodododWeb", "Website", "", true),
                           separator("UntitledSeparator", true),
                           item("mnuAbout", "About Rerododod...", "", true, Kind::About),
                       }});
}

const ItemDefinition *MenuBarDefinition::item(const QString &name) const
{
    for (const MenuDefinition &menu : m_menus)
        for (const ItemDefinition &entry : menu.items)
            if (entry.name == name)
                return &entry;
    return nullptr;
}

const MenuDefinition *MenuBarDefinition::menuHolding(const QString &itemName) const
{
    for (const MenuDefinition &menu : m_menus)
        for (const ItemDefinition &entry : menu.items)
            if (entry.name == itemName)
                return &menu;
    return nullptr;
}

const MenuBarDefinition &Menu()
{
    static const MenuBarDefinition table;
    return table;
}

QKeySequence keySequence(const QString &shortcut)
{
    if (shortcut.isEmpty())
        return {};
    QString portable = shortcut;
    portable.replace(QLatin1String("Cmd+"), QLatin1String("Ctrl+"));
    return QKeySequence(portable, QKeySequence::PortableText);
}

void quitApplication()
{
    QApplication::closeAllWindows();
}

} // namespace Menu
