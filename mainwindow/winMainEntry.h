#pragma once
// The main checklist window: the species grid of the zone shown, the zone
// popup, the copy and reset picture buttons, two link labels, the
// instruction text and two timers. There is one; it is reached through
// winMainEntry::instance(). Closing it ends the program.

#include "data/ChecklistRules.h"
#include "data/MainWindowOps.h"
#include "mainwindow/MasterListingRows.h"

#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class AnchoredPanel;
class ClickableLabel;
class ComboZonePopup;
class HttpFileDownload;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QStackedWidget;
class QTimer;
class SpeciesGrid;
class WindowMenuBar;
class clsCheckList;


class winMainEntry : public QMainWindow, public MainWindowOps {
    Q_OBJECT
public:
    // The one main window. When none is open it is built: layout, controls,
    // each control's Open handler, then Event_Open. Never fails by itself.
    static winMainEntry &instance();
    // Whether a main window is open (does not build one).
    static bool exists();
    // Tests: destroys the window at once, so that the next instance() call
    // builds a new one.
    static void destroyForTests();
    // Deletes the window when it exists and was never shown: built ahead of
    // a start-up that then failed.
    static void discardUnshown();

    ~winMainEntry() override;

    // Public properties.
    std::unique_ptr<clsCheckList> ckCheckList; // none: the next Save asks for a file
    QString fFileToSave;                       // the version-1 file last opened; empty: none
    int intLBMainSpeciesSelected = 0;          // the ticked count
    // The picture button last used: 0 copy, 1 reset (set by every copy or
    // reset command before it acts).
    int intImageClicked() override { return m_intImageClicked; }
    void setImageClicked(int well) { m_intImageClicked = well; }

    // Controls.
    QTimer *timHandleImageDraw() const { return m_timHandleImageDraw; }
    QTimer *timUpdates() const { return m_timUpdates; }
    HttpFileDownload *scktGetFile() const { return m_scktGetFile; }
    QStackedWidget *ppMain() const { return m_ppMain; }
    QLabel *lblSecondaryLink() const;
    QComboBox *pmZones() const { return m_pmZones; }
    // pmZones as the data layer fills it (funNewPostZonesToPopup).
    ComboZonePopup &pmZonesRows() const { return *m_pmZonesRows; }
    QLabel *lblCopyright() const;
    QLabel *lblInstructions() const;
    QGroupBox *gbBorder() const { return m_gbBorder; }
    QLabel *ImageWell1(int index) const; // 0 copy, 1 reset; nothing for another index
    SpeciesGrid *lbSpeciesList() const { return m_lbSpeciesList; }
    // The window's menu bar; its item(name) is the window's instance of an item.
    WindowMenuBar &menus() const { return *m_menus; }

    // Public methods.
    // Index of the first ticked master row; -1 when none; -2 when the scan fails.
    int funChecklistDirty() override;
    // Rebuilds the grid from the master listing (mode 1 reverses the listing
    // first), recounts the ticks, takes the current zone from "SelectedZone",
    // sets the secondary link, scrolls to the top and rewrites the heading.
    // An empty listing (a custom list without species) posts no rows. An
    // editor still open is dropped, not committed.
    bool funPostArrayToGrid(int mode) override;
    // Selects a zone's row in pmZones (raising its change handler); false for
    // a code in neither zone table.
    bool funSetZonePopUpMenu(const QString &code) override;
    // Shows a document read from a version-2 checklist file; 0 when shown.
    int funDisplayXMLChecklist_v2(clsCheckList &document) override;
    // `added`, when given, receives the species the merge added to the zone.
    bool funSyncModifiedCustZones(clsCheckList &document, const QString &code, QStringList *added = nullptr);
    // "Species", or "Species (1,234)" from one ticked species up.
    void funUpdateSpeciesSelectedCount();
    // Writes the open cell editor's text into the master listing, for the
    // row it was opened on, and closes the editor. Every command calls it
    // before it acts, while the listing is still the one the text was typed
    // into; nothing when no editor is open.
    void commitCellEdit();

    // What the data layer sets and shows on the window.
    void setFileToSave(const QString &file) override { fFileToSave = file; }
    void clearCheckList() override;
    void showPressedPicture(int well, const QString &picture, int restoreAfterMs) override;
    modAppSpecific::ZonePopup *zonePopup() override;
    void setUpdateTimer(bool on) override;
    QRect windowGeometry() const override { return geometry(); }
    void refreshFromListing() override;

    // The heading text for a ticked count.
    static QString speciesHeading(int count);

    // Private state, read-only for the dialogs and tests.
    bool showsSelectedSpeciesOnly() const { return bShowSelectedSpeciesOnly; }
    bool isEditingCell() const { return bEditingLBCell; }
    bool isManualUpdate() const { return bIsAManualUpdate; }
    const std::vector<int> &columnSortOrder() const { return arryColSortOrder; }
    // The content area (below the menu bar): its size is the window size the
    // preferences keep.
    QSize contentSize() const;
    void resizeContent(const QSize &size);

    // Menu handlers (bound by AddMenuHandlers; true when handled).
    bool _mnuAbout_Action();
    bool _mnuAlphabetic_Action();
    bool _mnuCheckForUpdate_Action();
    bool _mnuRerodododWeb_Action();
    bool _mnuCopyList_Action();
    bool _mnuCopySS_Action();
    bool _mnuCustLists_Action();
    bool _mnuDonate_Action();
    bool _mnuEditCopy_Action();
    bool _mnuOpen_Action();
    bool _mnuPrefs_Action();
    bool _mnuReset_Action();
    bool _mnuSave_Action();
    bool _mnuSaveAs_Action();
    bool _mnuSelectAll_Action();
    bool _mnuSelectAllSpecies_Action();
    bool _mnuSelectSpecies_Action();
    bool _mnuSelectSpeciesBold_Action();
    bool _mnuShowSelected_Action();
    bool _mnuTaxonomic_Action();
    bool _mnuUserGuide_Action();

protected:
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    winMainEntry();

    // Building the window.
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void AddMenuHandlers();
    // The picture wells' and links' mouse handlers.
    void AddControlHandlers();

    // Control event handlers.
    void timHandleImageDraw_Action();
    void timUpdates_Action();
    void scktGetFile_Error(int code);
    void scktGetFile_DownloadComplete(const QString &url, int status, const QString &file);
    void lblSecondaryLink_Open();
    void pmZones_Change();
    void pmZones_Open();
    void lblCopyright_Open();
    void lblInstructions_Open();
    void ImageWell1_Open(int index);
    void lbSpeciesList_CellAction(int row, int column, const QVariant &value);
    bool lbSpeciesList_MouseDown(int x, int y, bool contextual);
    bool lbSpeciesList_CellClick(int row, int column, int x, int y);
    void lbSpeciesList_Open();
    QVariant lbSpeciesList_CellBackgroundPaint(int row, int column) const;
    bool lbSpeciesList_KeyDown(QKeyEvent *key);
    void lbSpeciesList_CellGotFocus(int row, int column);
    void lbSpeciesList_CellLostFocus(int row, int column);
    bool lbSpeciesList_HeaderPressed(int column);
    bool lbSpeciesList_CellKeyDown(int row, int column, QKeyEvent *key);
    void lbSpeciesList_CellTextChange(int row, int column);
    bool ImageWell1_MouseDown(int index, int x, int y, bool contextual);
    bool lblSecondaryLink_MouseDown(int x, int y, bool contextual);
    void lblSecondaryLink_MouseEnter();
    void lblSecondaryLink_MouseExit();
    bool lblCopyright_MouseDown(int x, int y, bool contextual);
    void lblCopyright_MouseEnter();
    void lblCopyright_MouseExit();

    // Window events.
    bool Event_CancelClose(bool appQuitting);
    void Event_Close();
    bool Event_ConstructContextualMenu();
    void Event_EnableMenuItems();
    void Event_Open();
    void Event_Resized();

    // Private methods.
    QStringList funGetContextualMenus();
    void funHandleCMSelection(const QString &text);
    bool funHandleKBSpeciesSelection(bool bold, SpeciesGrid &list);
    void funResetChecklist();
    void funProcessUpdateFile(const QString &file);
    void SaveCheckList();
    // Sorts the listing by `key`, posts it and stores `order` as
    // "SortOrder"; a failed store ends the program with `fatalMessage`.
    void funSortAndStore(int key, const QString &order, const QString &fatalMessage);
    // The contextual editing commands on the open cell editor.
    void editorCommand(const QString &text);

    // The master-listing row a grid row shows, or -1 when none.
    int masterRowOf(int gridRow) const;
    // After a rule changed master row of grid row `row`: the count follows
    // the rule's change and the grid shows the row anew.
    void ruleApplied(int row, int change);
    // Unticks grid row `row`; in the selected-only view the row goes, and
    // with the last ticked species the view ends.
    void untickRow(int row, int master, modAppSpecific::UntickKeeps keeps);
    void applyFont(QWidget *control, int pixelSize) const;
    void applySizeLimits();
    int menuBarHeight(int width) const;

    // Private properties.
    std::vector<int> arryColSortOrder;
    bool bEditingLBCell = false;
    bool bIsAManualUpdate = false;
    bool bShowSelectedSpeciesOnly = false;
    int intRowClicked = 0;
    int intSingleConfirm = 0;
    QString strSecondaryURL;

    int m_intImageClicked = 0;
    bool m_closed = false;
    // An opened checklist is being shown: its entries were given up already,
    // so the zone popup's handler does not ask for them again.
    bool m_showingOpenedChecklist = false;
    WindowMenuBar *m_menus = nullptr;
    AnchoredPanel *m_content = nullptr;
    AnchoredPanel *m_page = nullptr;
    QTimer *m_timHandleImageDraw = nullptr;
    QTimer *m_timUpdates = nullptr;
    HttpFileDownload *m_scktGetFile = nullptr;
    QStackedWidget *m_ppMain = nullptr;
    ClickableLabel *m_lblSecondaryLink = nullptr;
    QComboBox *m_pmZones = nullptr;
    ComboZonePopup *m_pmZonesRows = nullptr; // the data layer's view of pmZones
    ClickableLabel *m_lblCopyright = nullptr;
    ClickableLabel *m_lblInstructions = nullptr;
    QGroupBox *m_gbBorder = nullptr;
    ClickableLabel *m_ImageWell1[2] = {nullptr, nullptr};
    SpeciesGrid *m_lbSpeciesList = nullptr;
    MasterListingRows m_gridRows; // what lbSpeciesList shows

    static QPointer<winMainEntry> s_window;
};
