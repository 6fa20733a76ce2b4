#pragma once
// The preferences dialog. It has no OK or Cancel: every control stores its
// preference at once and, where the setting shows in the open windows,
// acts on them at once.

#include <QDialog>
#include <QPointer>

class ColorSwatch;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPainter;
class QRadioButton;
class QTabWidget;
class QToolButton;

class diaPreferences : public QDialog {
    Q_OBJECT
public:
    // The open dialog, or a new one when none is open.
    static diaPreferences &instance();
    static bool exists();

    // Controls.
    QTabWidget *TabPanel1() const { return m_TabPanel1; }
    QGroupBox *GroupBox1() const { return m_GroupBox1; }
    QRadioButton *optSorting(int index) const; // 1 alphabetical, 2 taxonomic; nothing otherwise
    QCheckBox *chkNotifyReset() const { return m_chkNotifyReset; }
    QCheckBox *chkNotifyOnQuit() const { return m_chkNotifyOnQuit; }
    QCheckBox *chkInclCount() const { return m_chkInclCount; }
    QCheckBox *chkSpreadSheet() const { return m_chkSpreadSheet; }
    QCheckBox *chkAutoUpdates() const { return m_chkAutoUpdates; }
    ColorSwatch *cnvRowColor() const { return m_cnvRowColor; }
    QCheckBox *chkLBColor() const { return m_chkLBColor; }
    QLabel *lblDefRowHeight() const { return m_lblDefRowHeight; }
    QLabel *lblDefRowHeightNumber() const { return m_lblDefRowHeightNumber; }
    // The two halves of udArrows.
    QToolButton *udArrowsUp() const { return m_udArrowsUp; }
    QToolButton *udArrowsDown() const { return m_udArrowsDown; }

private:
    diaPreferences();

    void Layout();
    void CreateControls();
    void _CreateControls0();

    void TabPanel1_Open();
    void GroupBox1_Open();
    void optSorting_Open(int index);
    void optSorting_Action(int index);
    void chkNotifyReset_Open();
    void chkNotifyReset_Action();
    void chkNotifyOnQuit_Open();
    void chkNotifyOnQuit_Action();
    void chkInclCount_Open();
    void chkInclCount_Action();
    void chkSpreadSheet_Open();
    void chkSpreadSheet_Action();
    void chkAutoUpdates_Open();
    void chkAutoUpdates_Action();
    void cnvRowColor_Paint(QPainter &painter);
    bool cnvRowColor_MouseDown(int x, int y);
    void chkLBColor_Open();
    void chkLBColor_Action();
    void lblDefRowHeightNumber_Open();
    void udArrows_Up();
    void udArrows_Down();
    void Event_Open();

    // Stores the row height the label shows and gives it to the species lists.
    void applyRowHeight();

    QTabWidget *m_TabPanel1 = nullptr;
    QGroupBox *m_GroupBox1 = nullptr;
    QRadioButton *m_optSorting[2] = {nullptr, nullptr};
    QCheckBox *m_chkNotifyReset = nullptr;
    QCheckBox *m_chkNotifyOnQuit = nullptr;
    QCheckBox *m_chkInclCount = nullptr;
    QCheckBox *m_chkSpreadSheet = nullptr;
    QCheckBox *m_chkAutoUpdates = nullptr;
    ColorSwatch *m_cnvRowColor = nullptr;
    QCheckBox *m_chkLBColor = nullptr;
    QLabel *m_lblDefRowHeight = nullptr;
    QLabel *m_lblDefRowHeightNumber = nullptr;
    QToolButton *m_udArrowsUp = nullptr;
    QToolButton *m_udArrowsDown = nullptr;
    bool m_closed = false;

    static QPointer<diaPreferences> s_dialog;
};
