#include "customlists/winCustomLists.h"

#include "customlists/diaNewName.h"
#include "data/CustomDatabase.h"
#include "data/CustomZoneStore.h"
#include "data/MainWindowOps.h"
#include "data/MainChecklistRefresh.h"
#include "data/WindowServices.h"
#include "data/ZoneListings.h"
#include "data/ZonePopup.h"
#include "data/ZoneTables.h"
#include "data/modAppSpecific.h"
#include "dialogs/diaAbout.h"
#include "dialogs/diaPreferences.h"
#include "services/AppLifecycle.h"
#include "services/NoThrow.h"
#include "services/Numbers.h"
#include "services/UiServices.h"
#include "services/WebAddresses.h"
#include "services/modGeneral.h"
#include "services/modNVPrefs.h"
#include "widgets/AnchoredPanel.h"
#include "widgets/ComboZonePopup.h"
#include "widgets/DefaultFont.h"
#include "widgets/GridAppearance.h"
#include "widgets/SpeciesGrid.h"
#include "widgets/WindowMenuBar.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QUrl>

using namespace modAppSpecific;
namespace Col = CustomListColumn;

namespace {

const QSize ContentSize(575, 520);
const QSize MaximumContentSize(775, 750);
const QString Unexpected = QStringLiteral("Unexpected Error");
const QString Blank = QStringLiteral(" ");

// The message dialog with "Ok" alone, or "Ok"/`cancel` when `cancel` is given;
// the answer is kept where every caller of the dialog keeps it.
clsMsgDialogResponse message(const QString &text, const QString &title, int icon, const QString &explanation,
                             const QString &action = QStringLiteral("Ok"), const QString &cancel = QString())
{
    modGeneralGUI::msgDialogButton = modGeneral::funManageMessage(
        true, false, !cancel.isEmpty(), explanation, icon, text, title, action, Blank,
        cancel.isEmpty() ? Blank : cancel);
    return modGeneralGUI::msgDialogButton;
}

void error(const QString &text, const QString &explanation = Blank, int icon = 2)
{
    message(text, Unexpected, icon, explanation);
}

const QString ErrorRefreshingCustomZones =
    QStringLiteral("Error: An error occurred while internally refreshing the Custom Zones listing.");
const QString ErrorUpdatingCustomZoneMenus =
    QStringLiteral("Error: An error occurred while updating the Custom Zone selection menus.");
const QString ErrorUpdatingMainZoneMenus =
    QStringLiteral("Error: An error occurred while updating the main window Zone selection menus.");
const QString ErrorUpdatingModificationDate =
    QStringLiteral("Error: There was an error while updating the custom checklist file modification date.");

} // namespace

QPointer<winCustomLists> winCustomLists::s_window;

winCustomLists &winCustomLists::instance()
{
    if (!s_window || s_window->m_closed) {
        s_window = new winCustomLists();
        s_window->Event_Open();
        s_window->show();
    }
    return *s_window;
}

bool winCustomLists::exists()
{
    return s_window && !s_window->m_closed;
}

void winCustomLists::destroyForTests()
{
    if (s_window && !s_window->m_closed)
        s_window->Event_Close();
    delete s_window.data();
}

winCustomLists::winCustomLists() : QMainWindow(nullptr), strCustomZone(NoListCode)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    AddMenuHandlers();
    pmCheckLists_Open();
    lbSpeciesListing_Open();
    for (int index = 0; index < 3; ++index)
        cmdMngLists_Open(index);
}

winCustomLists::~winCustomLists() = default;

QPushButton *winCustomLists::cmdMngLists(int index) const
{
    if (index < 0 || index > 2)
        return nullptr;
    return m_cmdMngLists[index];
}

// ---------------------------------------------------------------------------
// Building the window

void winCustomLists::Layout()
{
    m_menus = new WindowMenuBar(this);
    m_menus->setEnableMenuItems([this] { Event_EnableMenuItems(); });
    setWindowTitle(QStringLiteral("Manage Custom Checklists"));
    m_content = new AnchoredPanel(ContentSize, this);
    m_content->setMinimumSize(ContentSize);
    m_content->setMaximumSize(MaximumContentSize);
    setCentralWidget(m_content);
    // The window itself is bounded too, or it grows past its content.
    const int menuHeight = menuBar()->sizeHint().height();
    setMinimumSize(ContentSize.width(), ContentSize.height() + menuHeight);
    setMaximumSize(MaximumContentSize.width(), MaximumContentSize.height() + menuHeight);
    resize(ContentSize.width(), ContentSize.height() + menuHeight);
}

void winCustomLists::CreateControls()
{
    _CreateControls0();
}

void winCustomLists::_CreateControls0()
{
    const Qt::Edges leftTop = Qt::LeftEdge | Qt::TopEdge;

    m_pmCheckLists = new QComboBox;
    m_pmCheckLists->setObjectName(QStringLiteral("pmCheckLists"));
    m_pmCheckListsRows = new ComboZonePopup(m_pmCheckLists, ZonePopupKind::CustomLists);
    m_pmCheckListsRows->setCodeToReselect([this] { return strCustomZone; });
    connect(m_pmCheckLists, &QComboBox::currentIndexChanged, this,
            [this] { noThrow("pmCheckLists_Change", [this] { pmCheckLists_Change(); }); });
    m_content->place(m_pmCheckLists, QRect(20, 22, 180, 20), leftTop);

    m_lbSpeciesListing = new SpeciesGrid(Col::Count);
    m_lbSpeciesListing->setObjectName(QStringLiteral("lbSpeciesListing"));
    m_lbSpeciesListing->cellClick = [this](int row, int column, int, int) {
        return noThrow("lbSpeciesListing_CellClick", [&] { return lbSpeciesListing_CellClick(row, column); });
    };
    // A changed box needs nothing more: the click already marked the list.
    m_lbSpeciesListing->gridModel().cellAction = [](int, int, const QVariant &) {};
    m_lbSpeciesListing->gridModel().cellBackground = [this](int row, int column) {
        return noThrow("lbSpeciesListing_CellBackgroundPaint",
                       [&] { return lbSpeciesListing_CellBackgroundPaint(row, column); });
    };
    m_content->place(m_lbSpeciesListing, QRect(220, 18, 335, 436),
                     Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    SpeciesGrid *listing = m_lbSpeciesListing;
    connect(&GridAppearance::instance(), &GridAppearance::rowHeightChanged, listing, [listing](int pixels) {
        listing->setDefaultRowHeight(pixels);
        listing->viewport()->update();
    });
    connect(&GridAppearance::instance(), &GridAppearance::rowColoursChanged, listing,
            [listing] { listing->viewport()->update(); });

    struct Button {
        const char *caption;
        QRect geometry;
        Qt::Edges anchors;
    };
    const Button buttons[3] = {
        {"Finished", QRect(432, 474, 123, 26), Qt::RightEdge | Qt::BottomEdge},
        {"Clone Selected List", QRect(20, 66, 180, 26), leftTop},
        {"Save", QRect(20, 114, 180, 26), leftTop},
    };
    for (int index = 0; index < 3; ++index) {
        auto *button = new QPushButton(QString::fromLatin1(buttons[index].caption));
        button->setObjectName(QStringLiteral("cmdMngLists%1").arg(index));
        connect(button, &QPushButton::clicked, this,
                [this, index] { noThrow("cmdMngLists_Action", [&] { cmdMngLists_Action(index); }); });
        m_content->place(button, buttons[index].geometry, buttons[index].anchors);
        m_cmdMngLists[index] = button;
    }
    m_cmdMngLists[0]->setDefault(true);
    m_cmdMngLists[1]->setEnabled(false);
    m_cmdMngLists[2]->setEnabled(false);

    setTabOrder(m_pmCheckLists, m_lbSpeciesListing);
    setTabOrder(m_lbSpeciesListing, m_cmdMngLists[0]);
    setTabOrder(m_cmdMngLists[0], m_cmdMngLists[1]);
    setTabOrder(m_cmdMngLists[1], m_cmdMngLists[2]);
}

void winCustomLists::AddMenuHandlers()
{
    WindowMenuBar &bar = *m_menus;
    bar.bind(QStringLiteral("mnuAbout"), [this] { return noThrow("_mnuAbout_Action", [this] { return _mnuAbout_Action(); }); });
    bar.bind(QStringLiteral("mnuRerodododWeb"), [this] { return noThrow("_mnuRerodododWeb_Action", [this] { return _mnuRerodododWeb_Action(); }); });
    bar.bind(QStringLiteral("mnuDelCustList"), [this] { return noThrow("_mnuDelCustList_Action", [this] { return _mnuDelCustList_Action(); }); });
    bar.bind(QStringLiteral("mnuDonate"), [this] { return noThrow("_mnuDonate_Action", [this] { return _mnuDonate_Action(); }); });
    bar.bind(QStringLiteral("mnuPrefs"), [this] { return noThrow("_mnuPrefs_Action", [this] { return _mnuPrefs_Action(); }); });
    bar.bind(QStringLiteral("mnuRenameCustList"), [this] { return noThrow("_mnuRenameCustList_Action", [this] { return _mnuRenameCustList_Action(); }); });
    bar.bind(QStringLiteral("mnuUserGuide"), [this] { return noThrow("_mnuUserGuide_Action", [this] { return _mnuUserGuide_Action(); }); });
}

// ---------------------------------------------------------------------------
// Open handlers and window events

void winCustomLists::pmCheckLists_Open()
{
    m_pmCheckLists->setFont(DefaultFont::forControl(m_pmCheckLists->font()));
    modGeneral::bGoodRun = funNewPostZonesToPopup(*m_pmCheckListsRows, false);
    if (!modGeneral::bGoodRun)
        error(QStringLiteral("Error: Could not update the Zone selection menu ."), QString());
    strCustomZone = NoListCode;
    arryPMCustomSelectionHistory.push_back(-1);
    arryPMCustomSelectionHistory.push_back(-1);
}

void winCustomLists::lbSpeciesListing_Open()
{
    SpeciesGrid *grid = m_lbSpeciesListing;
    grid->setFont(DefaultFont::forControl(grid->font()));
    grid->setColumnKind(Col::Species, GridColumnKind::Plain);
    grid->setColumnKind(Col::Member, GridColumnKind::CheckBox);
    grid->setColumnKind(Col::SpeciesNo, GridColumnKind::Plain);
    grid->setColumnCentred(Col::Member, true);
    for (int column = 0; column < Col::Count; ++column)
        grid->setColumnResizable(column, false);
    grid->setColumnWidths(QStringLiteral("*,24,0"));
    grid->setHeading(Col::Species, QStringLiteral("Species"));
    grid->setHeading(Col::Member, Blank);
    grid->setHeading(Col::SpeciesNo, Blank);
    grid->setDefaultRowHeight(
        static_cast<int>(numericValue(modNVPrefs::funAccessPref(QStringLiteral("MainGridDefaultRowHeight")))));
    modGeneral::bGoodRun = funGetCustomListSpecies();
    if (!modGeneral::bGoodRun)
        error(QStringLiteral("Error: Could not populate species listing for Custom List feature."), QString());
}

void winCustomLists::cmdMngLists_Open(int index)
{
    QFont font = DefaultFont::forControl(m_cmdMngLists[index]->font());
    font.setBold(true);
    m_cmdMngLists[index]->setFont(font);
}

void winCustomLists::Event_Open()
{
    bCustomWindowIsOpen = true;
}

void winCustomLists::Event_Close()
{
    m_closed = true;
    bCustomWindowIsOpen = false;
}

// A default button works by itself only in a dialog: Return and Enter that
// no control took press "Finished" here.
void winCustomLists::keyPressEvent(QKeyEvent *event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        m_cmdMngLists[0]->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void winCustomLists::closeEvent(QCloseEvent *event)
{
    event->accept();
    noThrow("Event_Close", [this] { Event_Close(); });
}

void winCustomLists::Event_EnableMenuItems()
{
    const auto enable = [this](const char *name, bool on) {
        if (QAction *item = m_menus->item(QString::fromLatin1(name)))
            item->setEnabled(on);
    };
    enable("mnuPrefs", true);
    enable("mnuAbout", true);
    const bool custom = isCustomZoneCode(strCustomZone);
    enable("mnuDelCustList", custom);
    enable("mnuRenameCustList", custom);
    enable("mnuUserGuide", funUserGuideIsAvailable());
}

// ---------------------------------------------------------------------------
// The popup, the list box and the buttons

void winCustomLists::pmCheckLists_Change()
{
    if (m_takingBack)
        return;
    if (arryPMCustomSelectionHistory.size() < 2)
        arryPMCustomSelectionHistory.resize(2, -1);
    if (!bFirePMChangeCode) {
        // A selection or refill made in code: the row shown now is the one a
        // later Cancel must come back to, wherever the rows have moved.
        arryPMCustomSelectionHistory[0] = m_pmCheckLists->currentIndex();
    } else {
        arryPMCustomSelectionHistory[1] = arryPMCustomSelectionHistory[0];
        arryPMCustomSelectionHistory[0] = m_pmCheckLists->currentIndex();
        const int choice = arryPMCustomSelectionHistory[0];

        const bool wasDirty = bCustomListIsDirty;
        if (bCustomListIsDirty) {
            const clsMsgDialogResponse answer = message(
                QStringLiteral("You have unsaved changes on your Custom List. Are you sure you wish to change to a new list?"),
                QStringLiteral("Please Confirm Choice"), 1, QStringLiteral("You cannot undo this."), QStringLiteral("Ok"),
                QStringLiteral("Cancel"));
            if (answer.CancelButton) {
                takeChoiceBack();
                return;
            }
            bCustomListIsDirty = false;
        }

        if (choice >= 0 && choice == m_pmCheckLists->count() - 1) {
            const QString kept = strCustomZone;
            strCustomZone = NoListCode;
            modGeneral::bGoodRun = funAddNewCustomZone();
            if (modGeneral::bGoodRun) {
                markMembers({});
            } else {
                // No new list: the list and its unsaved marks stay shown.
                takeChoiceBack();
                strCustomZone = kept;
                bCustomListIsDirty = wasDirty;
                m_cmdMngLists[2]->setEnabled(bCustomListIsDirty);
            }
            return;
        }

        const QString code = m_pmCheckListsRows->rowTag(choice);
        if (code.isEmpty() || !isKnownZoneCode(code))
            return;
        // A custom list may be empty; one whose members cannot be read is
        // not shown as empty, since saving it would then clear it.
        MasterListing listing;
        if (!readZoneListing(code, listing)) {
            // The list shown before stays, with its marks.
            bCustomListIsDirty = wasDirty;
            error(QStringLiteral("Error: Could not retrieve Zone listing."), QString());
            return;
        }
        QStringList members;
        for (const MasterRow &row : listing)
            members << row[colSpeciesNo];
        markMembers(members);
        strCustomZone = code;
    }
    updateButtons();
}

void winCustomLists::updateButtons()
{
    const int index = m_pmCheckLists->currentIndex();
    m_cmdMngLists[1]->setEnabled(index >= 0 && index < m_pmCheckLists->count() - 1);
    // A refill in code changes no marks: "Save" stays as true as the flag.
    m_cmdMngLists[2]->setEnabled(bCustomListIsDirty);
}

void winCustomLists::takeChoiceBack()
{
    if (arryPMCustomSelectionHistory.size() < 2)
        arryPMCustomSelectionHistory.resize(2, -1);
    arryPMCustomSelectionHistory[0] = arryPMCustomSelectionHistory[1];
    m_takingBack = true;
    m_pmCheckLists->setCurrentIndex(arryPMCustomSelectionHistory[0]);
    m_takingBack = false;
}

bool winCustomLists::lbSpeciesListing_CellClick(int row, int column)
{
    if (m_pmCheckLists->currentIndex() < 0) {
        message(QStringLiteral("Please select a checklist."), QStringLiteral("No List Selected"), 0, QString());
        return true;
    }
    if (!isCustomZoneCode(strCustomZone) && !strCustomZone.startsWith(QLatin1Char('X'))) {
        message(QStringLiteral("You cannot change a built-in list. You can clone it, and then modify it."),
                QStringLiteral("List Is Locked"), 0, QString());
        m_lbSpeciesListing->setListIndex(row);
        return true;
    }
    if (column == Col::Species)
        m_lbSpeciesListing->setCellCheck(row, Col::Member, !m_lbSpeciesListing->cellCheck(row, Col::Member));
    else if (column == Col::Member)
        m_lbSpeciesListing->setListIndex(row);
    bCustomListIsDirty = true;
    m_cmdMngLists[2]->setEnabled(true);
    return false;
}

QVariant winCustomLists::lbSpeciesListing_CellBackgroundPaint(int row, int) const
{
    if (!bAlternateLBColor || row % 2 != 0)
        return {};
    return QColor(arryAltRowColor[0], arryAltRowColor[1], arryAltRowColor[2]);
}

void winCustomLists::cmdMngLists_Action(int index)
{
    switch (index) {
    case 0:
        if (bCustomListIsDirty) {
            const clsMsgDialogResponse answer = message(
                QStringLiteral("You have unsaved changes on your Custom List. Are you sure you wish to change to close the window?"),
                QStringLiteral("Please Confirm Choice"), 1, Blank, QStringLiteral("Ok"), QStringLiteral("Cancel"));
            if (answer.CancelButton)
                return;
        }
        close();
        return;
    case 1:
        bFirePMChangeCode = false;
        funCloneSelectedList();
        bFirePMChangeCode = true;
        return;
    case 2:
        funSaveCustomList();
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------------------------
// Menu handlers

bool winCustomLists::_mnuAbout_Action()
{
    diaAbout::instance().exec();
    return true;
}

bool winCustomLists::_mnuRerodododWeb_Action()
{
    ui().openUrl(WebAddresses::productPage());
    return true;
}

bool winCustomLists::_mnuDelCustList_Action()
{
    modGeneral::bGoodRun = funDeleteCustCheckList(strCustomZone);
    return true;
}

bool winCustomLists::_mnuDonate_Action()
{
    ui().openUrl(WebAddresses::donationPage());
    return true;
}

bool winCustomLists::_mnuPrefs_Action()
{
    diaPreferences::instance().exec();
    return true;
}

bool winCustomLists::_mnuRenameCustList_Action()
{
    modGeneral::bGoodRun = funRenameCustChecklist(strCustomZone);
    return true;
}

bool winCustomLists::_mnuUserGuide_Action()
{
    if (!fUserGuide.isEmpty())
        ui().openUrl(QUrl::fromLocalFile(fUserGuide));
    return true;
}

// ---------------------------------------------------------------------------
// List operations

QStringList winCustomLists::tickedSpecies() const
{
    QStringList numbers;
    for (int row = 0; row < m_lbSpeciesListing->rowCount(); ++row)
        if (m_lbSpeciesListing->cellCheck(row, Col::Member))
            numbers << m_lbSpeciesListing->cell(row, Col::SpeciesNo);
    return numbers;
}

void winCustomLists::markMembers(const QStringList &members)
{
    const QSet<QString> set(members.cbegin(), members.cend());
    for (int row = 0; row < m_lbSpeciesListing->rowCount(); ++row)
        m_lbSpeciesListing->setCellCheck(row, Col::Member, set.contains(m_lbSpeciesListing->cell(row, Col::SpeciesNo)));
}

bool winCustomLists::refillMainZones()
{
    // The main window is there whenever the program runs; without it there
    // is no popup to refill.
    ZonePopup *popup = hasMainWindowOps() ? mainWindow().zonePopup() : nullptr;
    if (!popup)
        return true;
    return funNewPostZonesToPopup(*popup, true);
}

bool winCustomLists::funAddNewCustomZone()
{
    return createList(nullptr);
}

// A new list named through the name dialog; with `members`, its header and
// its member rows are written together.
bool winCustomLists::createList(const QStringList *members)
{
    strNewChecklistName = ui().askNewChecklistName();
    // A dialog ended by the program quitting is a Cancel.
    if (AppLifecycle::isQuitting())
        return false;
    const QString name = strNewChecklistName;
    if (name.isEmpty())
        return false;
    const CustomZoneStore::Outcome made = CustomZoneStore::createList(name, members ? *members : QStringList());
    if (!made.ok()) {
        error(made.message);
        return false;
    }
    const QString code = made.code;

    modGeneral::bGoodRun = funLoadCustomZones();
    if (!modGeneral::bGoodRun) {
        error(ErrorRefreshingCustomZones);
        return false;
    }
    modGeneral::bGoodRun = funNewPostZonesToPopup(*m_pmCheckListsRows, false);
    if (!modGeneral::bGoodRun) {
        error(ErrorUpdatingCustomZoneMenus);
        return false;
    }
    strCustomZone = code;
    // Cleared before the selection, whose handler sets "Save" from it.
    bCustomListIsDirty = false;
    const int customIndex = static_cast<int>(arryZonesCustDescr.indexOf(name));
    bFirePMChangeCode = false;
    m_pmCheckLists->setCurrentIndex(static_cast<int>(arryZonesMainKey.size()) + 1 + customIndex);
    bFirePMChangeCode = true;
    modGeneral::bGoodRun = refillMainZones();
    if (!modGeneral::bGoodRun) {
        error(QStringLiteral("Error: An error occurred while updating the built-in Zone selection menus."));
        return false;
    }
    return true;
}

void winCustomLists::funCloneSelectedList()
{
    if (m_pmCheckLists->currentIndex() < 0) {
        message(QStringLiteral("You must select a checklist before you can clone it."),
                QStringLiteral("Select Checklist"), 0, QString());
        return;
    }
    if (bCustomListIsDirty) {
        const clsMsgDialogResponse answer = message(
            QStringLiteral("You have unsaved changes on the current custom list. Would you like to discard them?"),
            QStringLiteral("Unsaved Changes"), 1, QStringLiteral("You cannot undo this."), QStringLiteral("Discard"),
            QStringLiteral("Cancel"));
        if (answer.CancelButton || AppLifecycle::isQuitting())
            return;
    }
    const QStringList members = tickedSpecies();
    modGeneral::bGoodRun = createList(&members);
}

bool winCustomLists::funDeleteCustCheckList(const QString &code)
{
    try {
        if (!isCustomZoneCode(code)) {
            message(QStringLiteral("You can only delete custom checklists."), QStringLiteral("Invalid List"), 0, QString());
            return true;
        }
        if (code == strCurrentZone) {
            message(QStringLiteral("You cannot delete this custom checklist. It is in use on the main window."),
                    QStringLiteral("Cannot Delete"), 0, QString());
            return true;
        }
        const clsMsgDialogResponse answer =
            message(QStringLiteral("Are you sure you wish to delete this custom checklist?"),
                    QStringLiteral("Confirm Deletion"), 1, QStringLiteral("You cannot undo this."), QStringLiteral("Ok"),
                    QStringLiteral("Cancel"));
        if (answer.CancelButton || AppLifecycle::isQuitting())
            return true;
        const CustomZoneStore::Outcome deleted = CustomZoneStore::deleteList(code);
        if (deleted.failure == CustomZoneStore::Failure::Unexpected)
            return false;
        if (!deleted.ok()) {
            error(deleted.message, QString());
            return true;
        }
        modGeneral::bGoodRun = funLoadCustomZones();
        if (!modGeneral::bGoodRun) {
            error(ErrorRefreshingCustomZones);
            return true;
        }
        strCustomZone = NoListCode;
        bFirePMChangeCode = false;
        m_pmCheckLists->setCurrentIndex(-1);
        bFirePMChangeCode = true;
        modGeneral::bGoodRun = funNewPostZonesToPopup(*m_pmCheckListsRows, false);
        if (!modGeneral::bGoodRun) {
            error(ErrorUpdatingCustomZoneMenus);
            return true;
        }
        modGeneral::bGoodRun = refillMainZones();
        if (!modGeneral::bGoodRun) {
            error(ErrorUpdatingMainZoneMenus);
            return true;
        }
        markMembers({});
        bCustomListIsDirty = false;
        m_cmdMngLists[2]->setEnabled(false);
        modGeneral::bGoodRun = funUpdateLocalDBModDate();
        if (!modGeneral::bGoodRun) {
            error(ErrorUpdatingModificationDate, Blank, 0);
            return true;
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool winCustomLists::funRenameCustChecklist(const QString &code)
{
    try {
        if (!isCustomZoneCode(code)) {
            message(QStringLiteral("You can only rename custom checklists."), QStringLiteral("Invalid List"), 0, QString());
            return true;
        }
        diaNewName::instance().lblEnterName()->setText(
            QStringLiteral("Please enter a new name for the custom checklist: "));
        strNewChecklistName = ui().askNewChecklistName();
        // A dialog ended by the program quitting is a Cancel.
        if (AppLifecycle::isQuitting())
            return true;
        const QString name = strNewChecklistName.trimmed();
        if (name.isEmpty())
            return true;
        const CustomZoneStore::Outcome renamed = CustomZoneStore::renameList(code, name);
        if (renamed.failure == CustomZoneStore::Failure::Unexpected)
            return false;
        if (!renamed.ok()) {
            error(renamed.message, QString());
            return true;
        }
        modGeneral::bGoodRun = funLoadCustomZones();
        if (!modGeneral::bGoodRun) {
            error(ErrorRefreshingCustomZones);
            return true;
        }
        modGeneral::bGoodRun = funNewPostZonesToPopup(*m_pmCheckListsRows, true);
        if (!modGeneral::bGoodRun) {
            error(ErrorUpdatingCustomZoneMenus);
            return true;
        }
        modGeneral::bGoodRun = refillMainZones();
        if (!modGeneral::bGoodRun) {
            error(ErrorUpdatingMainZoneMenus);
            return true;
        }
        modGeneral::bGoodRun = funUpdateLocalDBModDate();
        if (!modGeneral::bGoodRun) {
            error(ErrorUpdatingModificationDate, Blank, 0);
            return true;
        }
        return true;
    } catch (...) {
        return false;
    }
}

void winCustomLists::funSaveCustomList()
{
    if (strCustomZone == NoListCode && m_pmCheckLists->currentIndex() == m_pmCheckLists->count() - 1) {
        modGeneral::bGoodRun = funAddNewCustomZone();
        if (!modGeneral::bGoodRun)
            return;
    }
    if (!isCustomZoneCode(strCustomZone)) {
        message(QStringLiteral("You cannot modify a built-in checklist."), QStringLiteral("Invalid List"), 0, QString());
        return;
    }
    const QString code = strCustomZone;
    // The members and the new modification key are written together.
    const CustomZoneStore::Outcome saved = CustomZoneStore::saveMembers(code, tickedSpecies());
    if (saved.failure == CustomZoneStore::Failure::Unexpected)
        return;
    if (!saved.ok()) {
        error(saved.message, saved.failure == CustomZoneStore::Failure::MemberDelete ? QString() : Blank);
        return;
    }
    // The marks shown are the stored ones from here on, whatever follows.
    m_cmdMngLists[2]->setEnabled(false);
    bCustomListIsDirty = false;
    modGeneral::bGoodRun = funLoadCustomZones();
    if (!modGeneral::bGoodRun) {
        error(QStringLiteral("Error: The custom Zone was modified, but there was an error reloading the headers into memory."));
        return;
    }
    if (code == strCurrentZone) {
        modGeneral::bGoodRun = funUpdMainWinChcklst(code);
        if (!modGeneral::bGoodRun) {
            error(QStringLiteral("Error: There was an error while trying to update the main window listing."));
            return;
        }
    }
}

bool winCustomLists::funGetCustomListSpecies()
{
    try {
        std::vector<CustomZoneStore::SpeciesCopyRow> species;
        if (!CustomZoneStore::catalogueSpecies(species))
            return false;
        std::vector<GridRow> rows;
        rows.reserve(species.size());
        for (CustomZoneStore::SpeciesCopyRow &one : species) {
            GridRow row;
            row.cells = {std::move(one.description), QString(), std::move(one.number)};
            rows.push_back(std::move(row));
        }
        m_lbSpeciesListing->setRows(std::move(rows));
        return true;
    } catch (...) {
        return false;
    }
}

bool winCustomLists::funRefreshSpeciesDueToImport(const QString &code, const QStringList &added)
{
    try {
        if (code != strCustomZone)
            return true;
        // A list merged without species stays empty; one whose members cannot
        // be read is not shown as empty.
        QStringList members;
        if (!readZoneMembers(strCustomZone, members))
            return false;
        if (bCustomListIsDirty) {
            // The user's unsaved marks stay; the species the merge brought
            // in are ticked beside them, so that Save stores both.
            const QSet<QString> brought(added.cbegin(), added.cend());
            for (int row = 0; row < m_lbSpeciesListing->rowCount(); ++row)
                if (brought.contains(m_lbSpeciesListing->cell(row, Col::SpeciesNo)))
                    m_lbSpeciesListing->setCellCheck(row, Col::Member, true);
        } else {
            markMembers(members);
        }
        m_lbSpeciesListing->viewport()->update();
        return true;
    } catch (...) {
        return false;
    }
}
