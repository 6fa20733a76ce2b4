/*
 * Builds the main window with its menu bar, zone popup, link labels, two picture wells and species
 * grid, and turns what the user does there into changes of the shared arryMasterListing. The
 * constructor lays out the window, makes the controls, binds the handlers and runs the controls'
 * Open handlers; instance() then runs Event_Open, which restores stored settings. A grid edit goes
 * from the grid's callbacks through masterRowOf to a rule function on the listing, then through
 * ruleApplied or untickRow back to the grid and the count in the heading. Sorting and switching
 * views go through funPostArrayToGrid, which rebuilds the grid rows from the listing. The data
 * layer reaches the window through the installed MainWindowOps, which are withdrawn when the
 * window closes.
 */
#include "mainwindow/winMainEntry.h"

#include "customlists/winCustomLists.h"
#include "data/WindowServices.h"
#include "data/ZoneListings.h"
#include "data/ZonePopup.h"
#include "data/clsCheckList.h"
#include "data/modAppSpecific.h"
#include "dialogs/diaAbout.h"
#include "dialogs/diaPreferences.h"
#include "services/AppLifecycle.h"
#include "services/HttpFileDownload.h"
#include "services/NoThrow.h"
#include "services/Numbers.h"
#include "services/Texts.h"
#include "services/UiServices.h"
#include "services/WebAddresses.h"
#include "services/modGeneral.h"
#include "services/modNVPrefs.h"
#include "widgets/AnchoredPanel.h"
#include "widgets/ClickableLabel.h"
#include "widgets/ComboZonePopup.h"
#include "widgets/DefaultFont.h"
#include "widgets/GridAppearance.h"
#include "widgets/Pictures.h"
#include "widgets/SpeciesGrid.h"
#include "widgets/WindowMenuBar.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

using namespace modAppSpecific;
namespace Col = MainGridColumn;

namespace {

// These sizes are for the content area alone, without the menu bar. The starting size is also the
// smallest one allowed.
const QSize ContentSize(575, 520);
const QSize MinimumContentSize(575, 520);
const QSize MaximumContentSize(775, 750);
const QPoint PagePanelOrigin(5, 5);        // ppMain in the content area
const QPoint BorderOrigin(371, 26);        // gbBorder in the content area
constexpr int TextSize12 = 12;
// One minute between starting the timer and the automatic update check.
constexpr int UpdateDelayMs = 60000;

// Value of a yes/no preference that is switched on; Event_Open compares stored settings with it.
const QString Yes = QStringLiteral("Y");

// Reads a stored preference as text. The form of funAccessPref with a second argument, used in
// Event_Resized, stores a value and reports success instead.
QString pref(const char *key)
{
    return modNVPrefs::funAccessPref(QString::fromLatin1(key));
}

// Geometry given in content-area coordinates, made relative to a parent
// that lies at `origin` in those coordinates.
QRect within(const QPoint &origin, int left, int top, int width, int height)
{
    return {left - origin.x(), top - origin.y(), width, height};
}

// Turns content-area coordinates into page coordinates by taking off the page's origin of (5, 5):
// a control at (371, 26) lands at (366, 21) on the page, with its size unchanged.
QRect onPage(int left, int top, int width, int height)
{
    return within(PagePanelOrigin, left, top, width, height);
}

// Asks for the modifiers held at the moment of the call, so handlers have to ask while they deal
// with the click. Qt reports the Option key of a Mac keyboard as Alt.
bool optionHeld()
{
    return ui().keyboardModifiers().testFlag(Qt::AltModifier);
}

// The picture a well shows at rest. ImageWell1_Open puts it there, both at the start and after a
// pressed picture has had its time.
QString normalPicture(int well)
{
    return well == 0 ? QStringLiteral("pqgraphic") : QStringLiteral("eraser");
}

// Passes the stored window size on to the content area.
struct ContentSizer {
    winMainEntry &window;
    void resize(const QSize &size) { window.resizeContent(size); }
};

} // namespace

// A QPointer turns null by itself when the window is deleted, so the tests below never see a
// dangling pointer after WA_DeleteOnClose has done its work.
QPointer<winMainEntry> winMainEntry::s_window;

// Returns the open window and builds one if there is none. A closed window may exist until Qt gets
// to its deferred deletion; m_closed marks it, so that a new window is made instead of handing out
// the old one.
winMainEntry &winMainEntry::instance()
{
    if (!s_window || s_window->m_closed) {
        setMainWindowFactory([]() -> MainWindowOps * { return &winMainEntry::instance(); });
        s_window = new winMainEntry();
        // Runs only after s_window is set, so that a call to instance() from within it finds this
        // window and does not build a second one.
        s_window->Event_Open();
    }
    return *s_window;
}

// Tells whether an open window exists, without creating one as instance() would.
bool winMainEntry::exists()
{
    return s_window && !s_window->m_closed;
}

// Deletes a window that was built but is not on screen. The QPointer is null afterwards, so the
// next instance() starts afresh.
void winMainEntry::discardUnshown()
{
    if (s_window && !s_window->isVisible())
        delete s_window.data();
}

void winMainEntry::destroyForTests()
{
    delete s_window.data();
}

winMainEntry::winMainEntry() : QMainWindow(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The Open handlers may already reach the window through the data layer.
    installMainWindowOps(this);
    // Comes before any control is made, since the controls take their fonts through DefaultFont.
    DefaultFont::registerSubstitutes();
    // The order matters: Layout makes the menu bar and the content panel, CreateControls places
    // its controls on that panel, and the Open handlers after them use those controls.
    Layout();
    CreateControls();
    AddMenuHandlers();
    AddControlHandlers();
    // The controls' Open events, in the order they were created.
    lblSecondaryLink_Open();
    pmZones_Open();
    lblCopyright_Open();
    lblInstructions_Open();
    ImageWell1_Open(0);
    ImageWell1_Open(1);
    lbSpeciesList_Open();
}

winMainEntry::~winMainEntry()
{
    // Hidden while this window is still whole: an open cell editor then
    // commits and closes into handlers that can take the call, not into a
    // window already half destroyed by ~QWidget.
    hide();
    // A closed window that is deleted after its successor was installed must leave the successor's
    // registration alone. In that case s_window points elsewhere and m_closed is true, so nothing
    // is withdrawn.
    if (s_window == this || !m_closed)
        installMainWindowOps(nullptr);
}

QLabel *winMainEntry::lblSecondaryLink() const
{
    return m_lblSecondaryLink;
}

QLabel *winMainEntry::lblCopyright() const
{
    return m_lblCopyright;
}

QLabel *winMainEntry::lblInstructions() const
{
    return m_lblInstructions;
}

// Gives null for an index other than 0 or 1; ImageWell1_Open and showPressedPicture rely on this
// and then do nothing to a picture.
QLabel *winMainEntry::ImageWell1(int index) const
{
    if (index < 0 || index > 1)
        return nullptr;
    return m_ImageWell1[index];
}

// ---------------------------------------------------------------------------
// Building the window

void winMainEntry::Layout()
{
    m_menus = new WindowMenuBar(this);
    m_menus->setEnableMenuItems([this] { Event_EnableMenuItems(); });
    m_menus->setBeforeCommand([this](const QString &name) {
        // Commands see the text being typed in the master listing. The
        // editing commands act on the open editor itself; the two species
        // selections commit it themselves, once they know what they do.
        static const QStringList own = {QStringLiteral("mnuEditCopy"), QStringLiteral("mnuSelectAll"),
                                        QStringLiteral("mnuSelectAllSpecies"), QStringLiteral("mnuSelectSpecies"),
                                        QStringLiteral("mnuSelectSpeciesBold")};
        // The grid is tested because this callback is installed before CreateControls has made it.
        if (!own.contains(name) && m_lbSpeciesList)
            commitCellEdit();
    });
    setWindowTitle(QStringLiteral("Rerododod"));

    m_content = new AnchoredPanel(ContentSize, this);
    m_content->setMinimumSize(MinimumContentSize);
    m_content->setMaximumSize(MaximumContentSize);
    m_content->onResized = [this](const QSize &) { noThrow("Event_Resized", [this] { Event_Resized(); }); };
    setCentralWidget(m_content);
    applySizeLimits();
    // The limits hold for the content area; the window's include the menu
    // bar, whose height is known for sure only once it is laid out.
    menuBar()->installEventFilter(this);
    resizeContent(ContentSize);
}

// Adds the menu bar's height to the content limits. With a bar 22 pixels high the window may be
// 575 x 542 at the least and 775 x 772 at the most.
void winMainEntry::applySizeLimits()
{
    const int bar = menuBarHeight(width());
    setMinimumSize(MinimumContentSize.width(), MinimumContentSize.height() + bar);
    setMaximumSize(MaximumContentSize.width(), MaximumContentSize.height() + bar);
}

// Uses the real height once the bar is on screen. Before that it asks for the height the bar would
// need at this width, and falls back on the size hint when that gives nothing positive.
int winMainEntry::menuBarHeight(int width) const
{
    QMenuBar *bar = menuBar();
    if (bar->isVisible() && bar->height() > 0)
        return bar->height();
    const int forWidth = bar->heightForWidth(width);
    return forWidth > 0 ? forWidth : bar->sizeHint().height();
}

// When the menu bar changes its size, for example by wrapping onto a second row, the window's
// limits must follow or the content area would lose that height. The event is only watched and
// goes on to the base class.
bool winMainEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == menuBar() && event->type() == QEvent::Resize)
        applySizeLimits();
    return QMainWindow::eventFilter(watched, event);
}

void winMainEntry::CreateControls()
{
    _CreateControls0();
}

void winMainEntry::_CreateControls0()
{
    const Qt::Edges all = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
    const Qt::Edges topRight = Qt::TopEdge | Qt::RightEdge;
    const Qt::Edges bottomRight = Qt::BottomEdge | Qt::RightEdge;

    m_timHandleImageDraw = new QTimer(this);
    m_timHandleImageDraw->setObjectName(QStringLiteral("timHandleImageDraw"));
    m_timHandleImageDraw->setInterval(250);
    // One shot is enough, as each pressed picture starts the timer anew. showPressedPicture also
    // sets its own interval first, so the 250 above holds only until then.
    m_timHandleImageDraw->setSingleShot(true);
    connect(m_timHandleImageDraw, &QTimer::timeout, this, [this] { noThrow("timHandleImageDraw_Action", [this] { timHandleImageDraw_Action(); }); });

    m_timUpdates = new QTimer(this);
    m_timUpdates->setObjectName(QStringLiteral("timUpdates"));
    m_timUpdates->setInterval(UpdateDelayMs);
    m_timUpdates->setSingleShot(true);
    connect(m_timUpdates, &QTimer::timeout, this, [this] { noThrow("timUpdates_Action", [this] { timUpdates_Action(); }); });
    // Carries the download of the update check. It ends in one of the two signals below, and both
    // are passed to handlers of this window.
    m_scktGetFile = new HttpFileDownload(this);
    connect(m_scktGetFile, &HttpFileDownload::error, this,
            [this](int code) { noThrow("scktGetFile_Error", [this, code] { scktGetFile_Error(code); }); });
    connect(m_scktGetFile, &HttpFileDownload::downloadComplete, this,
            [this](const QString &url, int status, const QString &file) {
                // References are enough here, because noThrow runs the inner call before this slot
                // returns.
                noThrow("scktGetFile_DownloadComplete",
                        [this, &url, status, &file] { scktGetFile_DownloadComplete(url, status, file); });
            });

    m_ppMain = new QStackedWidget;
    m_ppMain->setObjectName(QStringLiteral("ppMain"));
    m_content->place(m_ppMain, QRect(PagePanelOrigin, QSize(565, 510)), all);
    // The page has the same size as ppMain and fills it, which is why onPage may use the panel's
    // origin for everything placed on the page.
    m_page = new AnchoredPanel(QSize(565, 510));
    m_ppMain->addWidget(m_page);
    m_ppMain->addWidget(new QWidget); // the second page stays empty
    m_ppMain->setCurrentIndex(0);

    // Shared by the two labels that act as links. Both show plain text without text interaction,
    // so the label does not treat its caption as markup or offer it for selection.
    QPalette linkColour;
    linkColour.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));

    m_lblSecondaryLink = new ClickableLabel;
    m_lblSecondaryLink->setObjectName(QStringLiteral("lblSecondaryLink"));
    m_lblSecondaryLink->setAlignment(Qt::AlignCenter);
    m_lblSecondaryLink->setPalette(linkColour);
    m_lblSecondaryLink->setTextInteractionFlags(Qt::NoTextInteraction);
    m_lblSecondaryLink->setTextFormat(Qt::PlainText);
    {
        QFont font = m_lblSecondaryLink->font();
        font.setUnderline(true);
        m_lblSecondaryLink->setFont(font);
    }
    m_page->place(m_lblSecondaryLink, onPage(14, 482, 331, 22), Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge);

    m_pmZones = new QComboBox;
    m_pmZones->setObjectName(QStringLiteral("pmZones"));
    m_pmZones->setFont(DefaultFont::forControl(m_pmZones->font(), TextSize12));
    // Wraps the combo box as the list of zone rows that pmZones_Open fills and that zonePopup()
    // hands to the data layer.
    m_pmZonesRows = new ComboZonePopup(m_pmZones, ZonePopupKind::MainZones);
    // Qt sends this signal for changes made by code as well as by the user, so unless signals are
    // blocked pmZones_Change can also run while rows are posted or selected from here.
    connect(m_pmZones, &QComboBox::currentIndexChanged, this, [this] { noThrow("pmZones_Change", [this] { pmZones_Change(); }); });
    m_page->place(m_pmZones, onPage(366, 484, 174, 20), bottomRight);

    m_lblCopyright = new ClickableLabel;
    m_lblCopyright->setObjectName(QStringLiteral("lblCopyright"));
    m_lblCopyright->setText(WebAddresses::MakerHost);
    m_lblCopyright->setAlignment(Qt::AlignCenter);
    m_lblCopyright->setPalette(linkColour);
    m_lblCopyright->setTextInteractionFlags(Qt::NoTextInteraction);
    m_lblCopyright->setTextFormat(Qt::PlainText);
    {
        QFont font = m_lblCopyright->font();
        font.setUnderline(true);
        font.setPixelSize(TextSize12);
        m_lblCopyright->setFont(font);
    }
    m_page->place(m_lblCopyright, onPage(346, 424, 214, 22), bottomRight);

    m_lblInstructions = new ClickableLabel;
    m_lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    QString instructions = QStringLiteral(
        "Select species and enter comments into the third column.  Click the clipboard icon to copy "
        "checklist contents to your computer's clipboard, then paste into the e-mail, word processing, "
        "or spreadsheet application of your choice.  ");
    instructions += QStringLiteral("\r\r") + QStringLiteral("Click the eraser icon to reset the checklist.");
    // A label shows a CR as a line break.
    m_lblInstructions->setText(instructions.replace(QLatin1Char('\r'), QLatin1Char('\n')));
    m_lblInstructions->setTextFormat(Qt::PlainText);
    m_lblInstructions->setWordWrap(true);
    m_lblInstructions->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lblInstructions->setTextInteractionFlags(Qt::NoTextInteraction);
    {
        QPalette black;
        black.setColor(QPalette::WindowText, Qt::black);
        m_lblInstructions->setPalette(black);
    }
    m_page->place(m_lblInstructions, onPage(366, 151, 174, 241), topRight);

    m_gbBorder = new QGroupBox;
    m_gbBorder->setObjectName(QStringLiteral("gbBorder"));
    {
        QFont font = m_gbBorder->font();
        font.setPixelSize(TextSize12);
        m_gbBorder->setFont(font);
    }
    m_page->place(m_gbBorder, onPage(371, 26, 169, 100), topRight);

    // The wells are children of the group box, and each carries its index, 0 for the left one and
    // 1 for the right one.
    for (int index = 0; index < 2; ++index) {
        auto *well = new ClickableLabel(m_gbBorder, index);
        well->setObjectName(QStringLiteral("ImageWell1_%1").arg(index));
        well->setAlignment(Qt::AlignCenter);
        const int left = index == 0 ? 383 : 465;
        // Relative to the border at (371, 26), the wells lie at (12, 7) and (94, 7).
        well->setGeometry(within(BorderOrigin, left, 33, 65, 88));
        m_ImageWell1[index] = well;
    }

    m_lbSpeciesList = new SpeciesGrid(Col::Count);
    m_lbSpeciesList->setObjectName(QStringLiteral("lbSpeciesList"));
    {
        QFont font = m_lbSpeciesList->font();
        font.setPixelSize(TextSize12);
        m_lbSpeciesList->setFont(font);
    }
    SpeciesGrid *grid = m_lbSpeciesList;
    // The model is given the address of the window's own row table, not a list of its own to fill.
    // After each change of m_gridRows or of a listing entry the model therefore has to be told, as
    // ruleApplied, untickRow, funPostArrayToGrid and refreshFromListing do.
    grid->gridModel().setSource(&m_gridRows);
    grid->gridModel().cellAction = [this](int row, int column, const QVariant &value) {
        noThrow("lbSpeciesList_CellAction", [&] { lbSpeciesList_CellAction(row, column, value); });
    };
    // The callbacks with a bool result return true when the window has dealt with the event and
    // false to leave it to the grid.
    grid->mouseDown = [this](int x, int y, bool contextual) {
        return noThrow("lbSpeciesList_MouseDown", [&] { return lbSpeciesList_MouseDown(x, y, contextual); });
    };
    grid->cellClick = [this](int row, int column, int x, int y) {
        return noThrow("lbSpeciesList_CellClick", [&] { return lbSpeciesList_CellClick(row, column, x, y); });
    };
    // Asked per cell while painting, so a change of the alternate colour needs no more than a
    // repaint.
    grid->gridModel().cellBackground = [this](int row, int column) {
        return noThrow("lbSpeciesList_CellBackgroundPaint", [&] { return lbSpeciesList_CellBackgroundPaint(row, column); });
    };
    grid->keyDown = [this](QKeyEvent *key) {
        return noThrow("lbSpeciesList_KeyDown", [&] { return lbSpeciesList_KeyDown(key); });
    };
    // The two focus callbacks only set a flag and are therefore called without the noThrow
    // wrapper.
    grid->cellGotFocus = [this](int row, int column) { lbSpeciesList_CellGotFocus(row, column); };
    grid->cellLostFocus = [this](int row, int column) { lbSpeciesList_CellLostFocus(row, column); };
    grid->headerPressed = [this](int column) {
        return noThrow("lbSpeciesList_HeaderPressed", [&] { return lbSpeciesList_HeaderPressed(column); });
    };
    grid->cellKeyDown = [this](int row, int column, QKeyEvent *key) {
        return noThrow("lbSpeciesList_CellKeyDown", [&] { return lbSpeciesList_CellKeyDown(row, column, key); });
    };
    grid->cellTextChange = [this](int row, int column) {
        noThrow("lbSpeciesList_CellTextChange", [&] { lbSpeciesList_CellTextChange(row, column); });
    };
    m_page->place(grid, onPage(14, 17, 331, 455), all);
    // With the grid as context object, Qt drops this connection when the grid is deleted, although
    // the appearance object it listens to is shared.
    connect(&GridAppearance::instance(), &GridAppearance::rowHeightChanged, grid, [grid](int pixels) {
        grid->setDefaultRowHeight(pixels);
        grid->viewport()->update();
    });
    connect(&GridAppearance::instance(), &GridAppearance::rowColoursChanged, grid, [grid] { grid->viewport()->update(); });
}

// Binds the command names to their handlers. The same names are used in the list of commands in
// Layout that skip the commit of an open editor and in Event_EnableMenuItems, so a renamed item
// has to be changed in all three places.
void winMainEntry::AddMenuHandlers()
{
    WindowMenuBar &bar = *m_menus;
    bar.bind(QStringLiteral("mnuAbout"), [this] { return _mnuAbout_Action(); });
    bar.bind(QStringLiteral("mnuAlphabetic"), [this] { return _mnuAlphabetic_Action(); });
    bar.bind(QStringLiteral("mnuCheckForUpdate"), [this] { return _mnuCheckForUpdate_Action(); });
    bar.bind(QStringLiteral("mnuRerodododWeb"), [this] { return _mnuRerodododWeb_Action(); });
    bar.bind(QStringLiteral("mnuCopyList"), [this] { return _mnuCopyList_Action(); });
    bar.bind(QStringLiteral("mnuCopySS"), [this] { return _mnuCopySS_Action(); });
    bar.bind(QStringLiteral("mnuCustLists"), [this] { return _mnuCustLists_Action(); });
    bar.bind(QStringLiteral("mnuDonate"), [this] { return _mnuDonate_Action(); });
    bar.bind(QStringLiteral("mnuEditCopy"), [this] { return _mnuEditCopy_Action(); });
    bar.bind(QStringLiteral("mnuOpen"), [this] { return _mnuOpen_Action(); });
    bar.bind(QStringLiteral("mnuPrefs"), [this] { return _mnuPrefs_Action(); });
    bar.bind(QStringLiteral("mnuReset"), [this] { return _mnuReset_Action(); });
    bar.bind(QStringLiteral("mnuSave"), [this] { return _mnuSave_Action(); });
    bar.bind(QStringLiteral("mnuSaveAs"), [this] { return _mnuSaveAs_Action(); });
    bar.bind(QStringLiteral("mnuSelectAll"), [this] { return _mnuSelectAll_Action(); });
    bar.bind(QStringLiteral("mnuSelectAllSpecies"), [this] { return _mnuSelectAllSpecies_Action(); });
    bar.bind(QStringLiteral("mnuSelectSpecies"), [this] { return _mnuSelectSpecies_Action(); });
    bar.bind(QStringLiteral("mnuSelectSpeciesBold"), [this] { return _mnuSelectSpeciesBold_Action(); });
    bar.bind(QStringLiteral("mnuShowSelected"), [this] { return _mnuShowSelected_Action(); });
    bar.bind(QStringLiteral("mnuTaxonomic"), [this] { return _mnuTaxonomic_Action(); });
    bar.bind(QStringLiteral("mnuUserGuide"), [this] { return _mnuUserGuide_Action(); });
}

// Before Layout has made the content panel the result is an invalid size of -1 x -1.
QSize winMainEntry::contentSize() const
{
    return m_content ? m_content->size() : QSize();
}

void winMainEntry::resizeContent(const QSize &size)
{
    // The menu bar sits above the content area; the size limits keep the
    // content area within its own.
    resize(size.width(), size.height() + menuBarHeight(size.width()));
}

void winMainEntry::applyFont(QWidget *control, int pixelSize) const
{
    control->setFont(DefaultFont::forControl(control->font(), pixelSize));
}

// ---------------------------------------------------------------------------
// Control Open handlers

void winMainEntry::lblSecondaryLink_Open()
{
    applyFont(m_lblSecondaryLink, 0);
}

void winMainEntry::pmZones_Open()
{
    applyFont(m_pmZones, TextSize12);
    // With an unknown zone code nothing is posted or selected here; the user gets the message and
    // the popup stays as it is.
    if (!isKnownZoneCode(strCurrentZone)) {
        ui().messageBox(QStringLiteral("Error: Could not determine currently selected Zone; the stored value was not valid"));
        return;
    }
    modGeneral::bGoodRun = funNewPostZonesToPopup(*m_pmZonesRows, false);
    if (!modGeneral::bGoodRun)
        modGeneral::showErrorMessage(Texts::ErrorUpdatingZoneMenu);
    // Also runs after a failed posting. A code found in neither zone list leaves the selection
    // unchanged.
    funSetZonePopUpMenu(strCurrentZone);
}

void winMainEntry::lblCopyright_Open()
{
    applyFont(m_lblCopyright, TextSize12);
    m_lblCopyright->setText(WebAddresses::MakerHost);
}

void winMainEntry::lblInstructions_Open()
{
    applyFont(m_lblInstructions, 0);
}

void winMainEntry::ImageWell1_Open(int index)
{
    if (QLabel *well = ImageWell1(index))
        well->setPixmap(Pictures::picture(normalPicture(index)));
}

void winMainEntry::lbSpeciesList_Open()
{
    SpeciesGrid *grid = m_lbSpeciesList;
    grid->setColumnKind(Col::Species, GridColumnKind::Plain);
    grid->setColumnKind(Col::Tick, GridColumnKind::CheckBox);
    grid->setColumnKind(Col::Quantity, GridColumnKind::Editable);
    grid->setColumnKind(Col::Notes, GridColumnKind::Editable);
    grid->setColumnKind(Col::SortId, GridColumnKind::Plain);
    grid->setColumnKind(Col::MasterRow, GridColumnKind::Plain);
    grid->setColumnCentred(Col::Tick, true);
    for (int column : {Col::Species, Col::Quantity, Col::Notes})
        grid->setColumnResizable(column, true);
    for (int column : {Col::Tick, Col::SortId, Col::MasterRow})
        grid->setColumnResizable(column, false);
    // One width for each column in column order: the tick and quantity columns are fixed at 24 and
    // 50, and the zero widths keep SortId and MasterRow out of sight.
    grid->setColumnWidths(QStringLiteral("*,24,50,*,0,0"));
    const QString blank = QStringLiteral(" ");
    grid->setHeading(Col::Species, Texts::SpeciesHeading);
    grid->setHeading(Col::Tick, blank);
    grid->setHeading(Col::Quantity, QStringLiteral("Qty"));
    grid->setHeading(Col::Notes, QStringLiteral("Notes"));
    grid->setHeading(Col::SortId, blank);
    grid->setHeading(Col::MasterRow, blank);
    // The cast drops any fraction in the stored row height.
    grid->setDefaultRowHeight(static_cast<int>(numericValue(pref("MainGridDefaultRowHeight"))));
    applyFont(grid, TextSize12);
}

// ---------------------------------------------------------------------------
// Window events

void winMainEntry::Event_Open()
{
    ContentSizer sizer{*this};
    // Restores the size that Event_Resized stored under the same "Window1" prefix. The sizer adds
    // the menu bar's height, since the stored values describe the content area.
    funSetWinSizeOpen(sizer, QStringLiteral("Window1"));

    bAlternateLBColor = pref("AltColorsOnLB") == Yes;
    const QString colour = pref("LBRowEvenColor");
    // The colour is stored as one text with three characters for each channel: "230240255" gives
    // 230, 240 and 255. Values out of range are kept here and brought into 0 to 255 when a row is
    // painted.
    for (int channel = 0; channel < 3; ++channel)
        arryAltRowColor[static_cast<size_t>(channel)] =
            static_cast<int>(numericValue(QStringView(colour).mid(channel * 3, 3)));

    // Zero means that the user has not yet agreed to lose the entries, so Event_CancelClose may
    // ask.
    intSingleConfirm = 0;
    // One entry per column, where -1 stands for not sorted yet, 0 for ascending and 1 for
    // descending. lbSpeciesList_HeaderPressed reads and updates them.
    arryColSortOrder.assign(static_cast<size_t>(m_lbSpeciesList->columnCount()), -1);

    if (pref("AutoUpdateCheck") == Yes) {
        m_timUpdates->setSingleShot(true);
        m_timUpdates->setInterval(UpdateDelayMs);
        m_timUpdates->start();
    } else {
        m_timUpdates->stop();
    }
}

// Stores the size of the content area, not of the window, so that a menu bar of another height
// does not alter the size restored later. Width and height are saved separately, and each failure
// is reported on its own.
void winMainEntry::Event_Resized()
{
    const QSize size = contentSize();
    if (!modNVPrefs::funAccessPref(QStringLiteral("Window1HorizSize"), decimalText(size.width())))
        ui().messageBox(QStringLiteral("An error occurred while saving your new Window sizes."));
    if (!modNVPrefs::funAccessPref(QStringLiteral("Window1VertSize"), decimalText(size.height())))
        ui().messageBox(QStringLiteral("An error occurred while saving your new Window sizes."));
}

// Returns true to keep the window open. Without ticked species, or with the question switched off,
// the window closes at once.
bool winMainEntry::Event_CancelClose(bool)
{
    // Comes first because the text still being typed may change which species are ticked, and the
    // test below has to see the result.
    commitCellEdit();
    // A quit already under way (a fatal failure, the session ending) asks
    // nothing: its dialogs would only be ended by it.
    if (intSingleConfirm != 0 || AppLifecycle::isQuitting())
        return false;
    const int firstTicked = funChecklistDirty();
    // The first ticked entry may be number 0, hence the test for zero or more. The question is
    // asked only while the preference holds "0".
    if (firstTicked >= 0 && pref("NotifyOnQuit") == QLatin1String("0")) {
        modGeneralGUI::msgDialogButton = modGeneral::confirmEntriesLoss();
        if (modGeneralGUI::msgDialogButton.CancelButton)
            return true;
        // Remembers the answer, so that a further attempt to close does not ask again.
        intSingleConfirm = 1;
    }
    return false;
}

void winMainEntry::Event_Close()
{
    if (dbDatabase)
        dbDatabase->close();
    if (dbCustomDB)
        dbCustomDB->close();
    // Set before the quit is requested: from here on exists() is false and instance() no longer
    // returns this window, even though the object itself lives a little longer.
    m_closed = true;
    installMainWindowOps(nullptr);
    AppLifecycle::requestQuit();
}

bool winMainEntry::Event_ConstructContextualMenu()
{
    // The menu gives back the text of the chosen item, and that text alone tells
    // funHandleCMSelection what to do. An empty text means that nothing was chosen.
    const QString chosen = ui().popupMenu(funGetContextualMenus());
    if (!chosen.isEmpty())
        funHandleCMSelection(chosen);
    return true;
}

// Brings the menu items in line with the present ticks, selection and edit state. WindowMenuBar
// calls it through the callback set in Layout.
void winMainEntry::Event_EnableMenuItems()
{
    WindowMenuBar &bar = *m_menus;
    const auto enable = [&bar](const char *name, bool on) {
        if (QAction *item = bar.item(QString::fromLatin1(name)))
            item->setEnabled(on);
    };
    const auto check = [&bar](const char *name, bool on) {
        if (QAction *item = bar.item(QString::fromLatin1(name)))
            item->setChecked(on);
    };

    enable("mnuPrefs", true);
    enable("mnuAbout", true);
    enable("mnuOpen", true);

    if (funChecklistDirty() >= 0)
        for (const char *name : {"mnuReset", "mnuSave", "mnuSaveAs", "mnuCopySS", "mnuCopyList"})
            enable(name, true);

    // "1" marks the alphabetic order and "2" the taxonomic one; exactly one of the two gets the
    // check mark. With another value both marks stay as they are.
    const QString sortOrder = pref("SortOrder");
    if (sortOrder == QLatin1String("1")) {
        check("mnuAlphabetic", true);
        check("mnuTaxonomic", false);
    } else if (sortOrder == QLatin1String("2")) {
        check("mnuTaxonomic", true);
        check("mnuAlphabetic", false);
    }

    enable("mnuCustLists", dbCustomDB != nullptr);

    if (intLBMainSpeciesSelected < 1) {
        enable("mnuShowSelected", false);
        check("mnuShowSelected", false);
    } else {
        enable("mnuShowSelected", true);
        check("mnuShowSelected", bShowSelectedSpeciesOnly);
    }

    QAction *selectSpecies = bar.item(QStringLiteral("mnuSelectSpecies"));
    const int row = m_lbSpeciesList->listIndex();
    if (row < 0) {
        enable("mnuEditCopy", false);
        selectSpecies->setText(QStringLiteral("Select Species"));
        enable("mnuSelectSpecies", false);
        enable("mnuSelectSpeciesBold", false);
    } else {
        enable("mnuEditCopy", true);
        enable("mnuSelectSpecies", true);
        // The same menu item ticks and unticks, so its caption follows the state of the selected
        // row. The bold variant is offered only for a row that is not ticked yet.
        if (m_lbSpeciesList->cellCheck(row, Col::Tick)) {
            selectSpecies->setText(QStringLiteral("Deselect Species"));
            enable("mnuSelectSpeciesBold", false);
        } else {
            selectSpecies->setText(QStringLiteral("Select Species"));
            enable("mnuSelectSpeciesBold", true);
        }
    }

    // Compares with the whole listing and not with the rows on show. The item is off once
    // everything is ticked, and also for an empty listing, where both sides are 0.
    enable("mnuSelectAllSpecies", intLBMainSpeciesSelected != static_cast<int>(arryMasterListing.size()));
    enable("mnuSelectAll", bEditingLBCell);
    enable("mnuUserGuide", funUserGuideIsAvailable());
}

void winMainEntry::closeEvent(QCloseEvent *event)
{
    // A true result keeps the window: the event is ignored and Event_Close does not run. Otherwise
    // Event_Close still works on a whole window, because WA_DeleteOnClose acts only after this
    // handler has returned.
    if (noThrow("Event_CancelClose", [this] { return Event_CancelClose(AppLifecycle::isQuitting()); })) {
        event->ignore();
        return;
    }
    event->accept();
    noThrow("Event_Close", [this] { Event_Close(); });
}

void winMainEntry::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    noThrow("Event_ConstructContextualMenu", [this] { return Event_ConstructContextualMenu(); });
}

void winMainEntry::mousePressEvent(QMouseEvent *event)
{
    // Event_MouseDown: the window itself does nothing with a click.
    QMainWindow::mousePressEvent(event);
}

// ---------------------------------------------------------------------------
// The species grid

int winMainEntry::masterRowOf(int gridRow) const
{
    // Leads from a row on screen to its entry in arryMasterListing. The two numbers differ while
    // only ticked species are shown. Callers take a negative result as a row without an entry and
    // change nothing.
    return m_gridRows.masterRow(gridRow);
}

void winMainEntry::commitCellEdit()
{
    // The editor's text reaches the listing as the user's edit of its cell
    // (lbSpeciesList_CellAction), for the row the editor was opened on.
    m_lbSpeciesList->commitEditor();
}

// Finishes a change that a rule function has already made to the listing: `change` is what it did
// to the number of ticked species, and only the one row is refreshed. The heading is left to the
// caller, through funUpdateSpeciesSelectedCount.
void winMainEntry::ruleApplied(int row, int change)
{
    intLBMainSpeciesSelected += change;
    m_lbSpeciesList->gridModel().sourceRowsChanged(row, row);
}

// Unticks a listing entry and keeps the grid in step. In the full listing the row stays and is
// only refreshed; in the view of ticked species it has to go.
void winMainEntry::untickRow(int row, int master, UntickKeeps keeps)
{
    const int change = untickSpecies(arryMasterListing, static_cast<size_t>(master), keeps);
    if (!bShowSelectedSpeciesOnly) {
        ruleApplied(row, change);
        return;
    }
    intLBMainSpeciesSelected += change;
    // The row table is shortened by a callback that the model calls itself, so that the table and
    // the model lose the row in one step.
    m_lbSpeciesList->gridModel().removeSourceRow(row, [&] { m_gridRows.removeRow(row); });
    // An empty view of the ticked species would leave no way back to the
    // listing (its menu item is disabled without ticks): it ends here.
    if (intLBMainSpeciesSelected <= 0) {
        bShowSelectedSpeciesOnly = false;
        funPostArrayToGrid(0);
    }
}

// Receives what the user entered in a cell: a check state for the tick column, a text for quantity
// and notes. Each goes through a rule function, which may also change the tick, so the count is
// adjusted by its result.
void winMainEntry::lbSpeciesList_CellAction(int row, int column, const QVariant &value)
{
    const bool option = optionHeld();
    SpeciesGrid *grid = m_lbSpeciesList;
    const int master = masterRowOf(row);
    const auto at = static_cast<size_t>(master);
    if (master >= 0 && column == Col::Tick) {
        const bool nowTicked = value.toInt() == Qt::Checked;
        // With Option held the species becomes a bold tick whatever the new state of the box is,
        // so such a click never unticks.
        if (option)
            ruleApplied(row, boldTickSpecies(arryMasterListing, at));
        else if (nowTicked)
            ruleApplied(row, tickSpecies(arryMasterListing, at, false));
        else
            untickRow(row, master, UntickKeeps::Nothing);
    } else if (master >= 0 && column == Col::Quantity) {
        ruleApplied(row, setQuantity(arryMasterListing, at, value.toString()));
    } else if (master >= 0 && column == Col::Notes) {
        ruleApplied(row, setNote(arryMasterListing, at, value.toString()));
    }
    // Unticking may have removed the row. If the last of five ticked species, row 4, is gone, only
    // four rows are left and the selection is cleared; after a removal further up, the species
    // that moved into the row is selected.
    grid->setListIndex(row < grid->rowCount() ? row : -1);
    funUpdateSpeciesSelectedCount();
}

bool winMainEntry::lbSpeciesList_MouseDown(int, int, bool contextual)
{
    if (!contextual)
        return false;
    const QString chosen = ui().popupMenu(funGetContextualMenus());
    if (!chosen.isEmpty())
        funHandleCMSelection(chosen);
    return true;
}

// A click on the species name works like the check box: it ticks an unticked species, in bold with
// Option, and unticks a ticked one, unless Option is held, which makes the tick bold. It returns
// false even then, so the grid goes on with its own handling of the click.
bool winMainEntry::lbSpeciesList_CellClick(int row, int column, int, int)
{
    // Kept for clicks in every column, before the test for the species column.
    intRowClicked = row;
    if (column != Col::Species)
        return false;
    const int master = masterRowOf(row);
    if (master < 0)
        return false;
    const bool option = optionHeld();
    const auto at = static_cast<size_t>(master);
    if (!isTicked(arryMasterListing[at]))
        ruleApplied(row, tickSpecies(arryMasterListing, at, option));
    else if (option)
        ruleApplied(row, boldTickSpecies(arryMasterListing, at));
    else
        untickRow(row, master, UntickKeeps::Nothing);
    funUpdateSpeciesSelectedCount();
    return false;
}

QVariant winMainEntry::lbSpeciesList_CellBackgroundPaint(int row, int) const
{
    // Rows 0, 2, 4 and so on get the alternate colour. An empty result leaves the cell to the
    // grid's usual background.
    if (!bAlternateLBColor || row % 2 != 0)
        return {};
    const auto channel = [](int value) { return std::clamp(value, 0, 255); };
    return QColor(channel(arryAltRowColor[0]), channel(arryAltRowColor[1]), channel(arryAltRowColor[2]));
}

// Tab on a ticked row opens its quantity for editing, and lbSpeciesList_CellKeyDown leads from
// there to the notes. On an unticked row, or with a modifier held, the key is left to the grid.
bool winMainEntry::lbSpeciesList_KeyDown(QKeyEvent *key)
{
    if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::NoModifier)
        return false;
    const int row = m_lbSpeciesList->listIndex();
    if (row < 0 || !m_lbSpeciesList->cellCheck(row, Col::Tick))
        return false;
    m_lbSpeciesList->editCell(row, Col::Quantity);
    return true;
}

void winMainEntry::lbSpeciesList_CellGotFocus(int, int)
{
    // The contextual menu, the menu items and the copy and select commands read this flag to
    // choose between the open editor and the selected row.
    bEditingLBCell = true;
}

void winMainEntry::lbSpeciesList_CellLostFocus(int, int)
{
    bEditingLBCell = false;
}

bool winMainEntry::lbSpeciesList_HeaderPressed(int column)
{
    int key = -1;
    switch (column) {
    case Col::Species:
        key = pref("SortOrder") == QLatin1String("2") ? colDescription : colSortId;
        break;
    case Col::Tick:
        key = colTicked;
        break;
    case Col::Notes:
        key = colNote;
        break;
    default:
        return true; // Qty and the hidden columns do not sort
    }
    // The table of directions is filled in Event_Open and has one entry for each column; a column
    // without an entry cannot be sorted.
    if (column < 0 || static_cast<size_t>(column) >= arryColSortOrder.size())
        return true;
    // Has to come before the sort, which moves the entries: afterwards the row being edited may
    // stand for another species.
    commitCellEdit();
    modGeneral::bGoodRun = funSortMainArray(key);
    if (!modGeneral::bGoodRun) {
        ui().messageBox(QStringLiteral("Error: There was an error sorting the grid."));
        return true;
    }
    int &direction = arryColSortOrder[static_cast<size_t>(column)];
    // Only a column last sorted in ascending order is turned round. From -1 the first click sorts
    // ascending and stores 0, the second descending and stores 1, the third ascending again.
    const bool descending = direction == 0;
    modGeneral::bGoodRun = funPostArrayToGrid(descending ? 1 : 0);
    if (!modGeneral::bGoodRun) {
        ui().messageBox(QStringLiteral("Error: There was an error posting the newly sorted grid."));
        return true;
    }
    // Recorded only after both steps succeeded, so that a click after a failure tries the same
    // direction again.
    direction = descending ? 1 : 0;
    m_lbSpeciesList->setSortIndicator(column, descending ? -1 : 1);
    return true;
}

// Carries Tab from the quantity to the notes of the same row; other keys and columns stay with the
// editor.
bool winMainEntry::lbSpeciesList_CellKeyDown(int, int column, QKeyEvent *key)
{
    if (column != Col::Quantity || key->key() != Qt::Key_Tab || key->modifiers() != Qt::NoModifier)
        return false;
    SpeciesGrid *grid = m_lbSpeciesList;
    commitCellEdit();
    // Read after the commit, because lbSpeciesList_CellAction sets the selected row anew, or
    // clears it if the row is gone.
    const int row = grid->listIndex();
    if (row >= 0)
        grid->editCell(row, Col::Notes);
    return true;
}

// Checks the quantity while it is being typed. An empty cell is accepted; a text that
// quantityValue cannot read brings up a message and then returns the user to the cell.
void winMainEntry::lbSpeciesList_CellTextChange(int row, int column)
{
    SpeciesGrid *grid = m_lbSpeciesList;
    if (column != Col::Quantity || !grid->activeEditor())
        return;
    const QString text = grid->activeEditor()->text().trimmed();
    if (text.isEmpty() || quantityValue(text))
        return;
    // The question must not end the edit it is about.
    grid->holdEditor(true);
    modGeneralGUI::msgDialogButton = modGeneral::funManageMessage(
        true, false, false, QString(), 1, QStringLiteral("The quantity does not seem to be numeric."),
        QStringLiteral("Invalid Input"), Texts::Ok, Texts::HiddenCaption, Texts::HiddenCaption);
    grid->holdEditor(false);
    // The editor may have closed or moved to another cell in spite of the hold, so it is opened
    // again on the cell in question.
    if (!grid->activeEditor() || grid->editorRow() != row || grid->editorColumn() != Col::Quantity)
        grid->editCell(row, Col::Quantity);
    if (QLineEdit *editor = grid->activeEditor()) {
        editor->setFocus();
        // With the whole text selected, the next key typed replaces the rejected entry.
        editor->selectAll();
        editor->update();
    }
}

// ---------------------------------------------------------------------------
// Posting and counts

int winMainEntry::funChecklistDirty()
{
    // Gives the index of the first ticked entry, -1 if there is none and -2 if the search failed.
    // Callers test for zero or more, so a failure counts as nothing ticked.
    try {
        for (size_t i = 0; i < arryMasterListing.size(); ++i)
            if (isTicked(arryMasterListing[i]))
                return static_cast<int>(i);
        return -1;
    } catch (...) {
        return -2;
    }
}

bool winMainEntry::funPostArrayToGrid(int mode)
{
    // Mode 1 turns the listing itself round, not only its display, so a second call with 1 would
    // restore the earlier order. It has to happen before the rows are built from the listing; mode
    // 0 keeps the order as it is.
    if (mode == 1)
        std::reverse(arryMasterListing.begin(), arryMasterListing.end());
    // The reset of the grid drops an editor still open: its row may show
    // another species now, so its text is not written anywhere.
    intLBMainSpeciesSelected = m_gridRows.show(bShowSelectedSpeciesOnly);
    m_lbSpeciesList->gridModel().sourceReset();

    // The zone is read again from the preferences, as the link under the grid depends on it: only
    // the partner's zone shows a caption there.
    strCurrentZone = pref("SelectedZone");
    if (strCurrentZone == WebAddresses::PartnerZoneCode) {
        strSecondaryURL = WebAddresses::partnerSite().toString();
        m_lblSecondaryLink->setText(WebAddresses::PartnerCaption);
    } else {
        m_lblSecondaryLink->clear();
    }
    m_lbSpeciesList->scrollToTop();
    funUpdateSpeciesSelectedCount();
    return true;
}

// Brings the grid up to date after the listing was changed elsewhere. The rows are rebuilt only if
// they no longer fit the listing; unlike funPostArrayToGrid it neither reads the zone again nor
// scrolls to the top itself.
void winMainEntry::refreshFromListing()
{
    intLBMainSpeciesSelected = tickedCount(arryMasterListing);
    if (!m_gridRows.fitsListing()) {
        m_gridRows.show(bShowSelectedSpeciesOnly);
        m_lbSpeciesList->gridModel().sourceReset();
    }
    m_lbSpeciesList->gridModel().sourceRowsChanged(0, m_lbSpeciesList->rowCount() - 1);
    funUpdateSpeciesSelectedCount();
}

// Puts the count behind the heading, written in the user's locale: 1234 becomes " (1,234)" in US
// English. Below 1 the heading stands alone.
QString winMainEntry::speciesHeading(int count)
{
    if (count < 1)
        return Texts::SpeciesHeading;
    return Texts::SpeciesHeading + QStringLiteral(" (") + QLocale().toString(count) + QLatin1Char(')');
}

void winMainEntry::funUpdateSpeciesSelectedCount()
{
    m_lbSpeciesList->setHeading(Col::Species, speciesHeading(intLBMainSpeciesSelected));
}

// Selects the row of a zone code and returns false, with the selection unchanged, if neither list
// holds it. Main zones are searched first, so they win if a code is in both.
bool winMainEntry::funSetZonePopUpMenu(const QString &code)
{
    int row = indexOfCode(arryZonesMainKey, code);
    if (row < 0) {
        const int custom = indexOfCode(arryZonesCustKey, code);
        if (custom < 0)
            return false;
        // The custom zones follow the main ones and one separator row: with 50 main zones, custom
        // zone 2 is row 2 + 50 + 1 = 53.
        row = custom + static_cast<int>(arryZonesMainKey.size()) + 1; // past the separator
    }
    m_pmZonesRows->setSelectedIndex(row);
    return true;
}

void winMainEntry::clearCheckList()
{
    ckCheckList.reset();
}

void winMainEntry::showPressedPicture(int well, const QString &name, int restoreAfterMs)
{
    if (QLabel *target = ImageWell1(well)) {
        target->setPixmap(Pictures::picture(name));
        // Paints at once instead of waiting for the event loop, so the pressed picture shows even
        // if the command that follows keeps the program busy.
        target->repaint();
    }
    m_timHandleImageDraw->setInterval(restoreAfterMs);
    m_timHandleImageDraw->setSingleShot(true);
    // Starting a running timer begins its time anew. One timer serves both wells, so the latest
    // press decides when both get their normal pictures back.
    m_timHandleImageDraw->start();
}

modAppSpecific::ZonePopup *winMainEntry::zonePopup()
{
    return m_pmZonesRows;
}

// Switching on while the timer is already running starts the full minute again.
void winMainEntry::setUpdateTimer(bool on)
{
    if (on) {
        m_timUpdates->setInterval(UpdateDelayMs);
        m_timUpdates->start();
        m_timUpdates->setSingleShot(true);
    } else {
        m_timUpdates->stop();
    }
}

void winMainEntry::timHandleImageDraw_Action()
{
    // Both wells: a reset soon after a copy took the timer over from it.
    ImageWell1_Open(0);
    ImageWell1_Open(1);
    update();
    m_timHandleImageDraw->stop();
}

// ---------------------------------------------------------------------------
// The contextual menu

QStringList winMainEntry::funGetContextualMenus()
{
    // Builds the list of item texts, with "-" for a separator. The editing items come first, and
    // only while a cell is being edited.
    QStringList items;
    const QString separator = QStringLiteral("-");
    if (bEditingLBCell) {
        // The flag and the editor are separate states, so the editor may be null here; it then
        // counts as an empty text without a selection.
        const QLineEdit *editor = m_lbSpeciesList->activeEditor();
        const QString text = editor ? editor->text() : QString();
        const QString selected = editor ? editor->selectedText() : QString();
        const bool hasSelection = !selected.isEmpty();
        const bool clipboardHasText = !ui().clipboardText().isEmpty();
        if (hasSelection)
            items << QStringLiteral("Cut") << QStringLiteral("Copy");
        if (clipboardHasText)
            items << QStringLiteral("Paste");
        // Comparing the lengths shows whether all is selected already: with "1" of "12" selected
        // the item is offered, with both characters it is not.
        if (!text.isEmpty() && selected.size() != text.size())
            items << separator << QStringLiteral("Select All");
        if (hasSelection || clipboardHasText)
            items << separator;
    }
    items << QStringLiteral("Open...");
    // These commands need at least one ticked species, the same condition under which the menu bar
    // enables its counterparts.
    if (funChecklistDirty() >= 0)
        items << separator << QStringLiteral("Copy Checklist (Normal)") << QStringLiteral("Copy Checklist (Spreadsheet)")
              << separator << QStringLiteral("Reset Checklist") << separator << QStringLiteral("Save")
              << QStringLiteral("Save as...");
    items << separator << QStringLiteral("Sort Alphabetically") << QStringLiteral("Sort Taxonomically");
    return items;
}

// ---------------------------------------------------------------------------
// Commands that come with the window's later work. Each is bound now so that
// the menus and the data layer reach the right place.

bool winMainEntry::_mnuCustLists_Action()
{
    // Not modal: the main window stays usable beside it.
    winCustomLists &window = winCustomLists::instance();
    // Showing alone would not bring forward a window that is already open behind others, hence the
    // two calls after it.
    window.show();
    window.raise();
    window.activateWindow();
    return false;
}

bool winMainEntry::_mnuAbout_Action()
{
    diaAbout::instance().show();
    return true;
}

bool winMainEntry::_mnuPrefs_Action()
{
    // Unlike the About window, this one runs modally: exec returns only when the dialog has been
    // closed.
    diaPreferences::instance().exec();
    return true;
}

// Ticks or unticks the selected row from the menu. An open editor is not committed beforehand for
// this command; funHandleKBSpeciesSelection gets the grid and sees to it.
bool winMainEntry::_mnuSelectSpecies_Action()
{
    modGeneral::bGoodRun = funHandleKBSpeciesSelection(false, *m_lbSpeciesList);
    return modGeneral::bGoodRun;
}

bool winMainEntry::_mnuSelectSpeciesBold_Action()
{
    modGeneral::bGoodRun = funHandleKBSpeciesSelection(true, *m_lbSpeciesList);
    return modGeneral::bGoodRun;
}

bool winMainEntry::_mnuShowSelected_Action()
{
    // The flag must change first, because funPostArrayToGrid chooses the rows by it. An open
    // editor was already committed before the command ran, so the reset of the grid loses no text.
    bShowSelectedSpeciesOnly = !bShowSelectedSpeciesOnly;
    funPostArrayToGrid(0);
    return true;
}

// Copies the selected part of the text while a cell is edited, and otherwise the selected row.
// Without a selected row the clipboard is left alone.
bool winMainEntry::_mnuEditCopy_Action()
{
    SpeciesGrid *grid = m_lbSpeciesList;
    const int row = grid->listIndex();
    if (row < 0)
        return true;
    if (bEditingLBCell) {
        const QLineEdit *editor = grid->activeEditor();
        ui().setClipboardText(editor ? editor->selectedText() : QString());
        return true;
    }
    const QString description = grid->cell(row, Col::Species).trimmed();
    const QString note = grid->cell(row, Col::Notes).trimmed();
    // A species "Oak" with the note "two seen" gives "Oak - two seen". Both parts are trimmed
    // first, so a note of nothing but spaces adds no dash.
    ui().setClipboardText(note.isEmpty() ? description : description + QStringLiteral(" - ") + note);
    return true;
}

bool winMainEntry::_mnuSelectAll_Action()
{
    // Works only on the text of an open editor; without one neither the grid nor the clipboard
    // changes.
    if (!bEditingLBCell)
        return true;
    if (QLineEdit *editor = m_lbSpeciesList->activeEditor()) {
        editor->selectAll();
        ui().setClipboardText(editor->text());
    }
    return true;
}
