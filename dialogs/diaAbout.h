#pragma once
// The about dialog: version, species edition, copyright, the legal warning,
// the flycatcher picture and a link to the maker's home page. An Option-click
// on its background is a stress test that ticks and annotates every species
// of the main checklist.

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;
class QTextEdit;

class diaAbout : public QDialog {
    Q_OBJECT
public:
    // The open dialog, or a new one when none is open.
    static diaAbout &instance();
    static bool exists();

    // "Version: 2.0 (1000)".
    static QString versionLine(const QString &shortVersion, int nonRelease);
    static QString editionLine(const QString &edition);

    // Controls.
    QPushButton *cmdOK() const { return m_cmdOK; }
    QLabel *lblWarning() const { return m_lblWarning; }
    QLabel *lblTitle() const { return m_lblTitle; }
    QLabel *lblChecklistVersion() const { return m_lblChecklistVersion; }
    QLabel *lblCopyRight() const { return m_lblCopyRight; }
    QLabel *iwFlycatcher() const { return m_iwFlycatcher; }
    QLabel *lblDebugging() const { return m_lblDebugging; }
    QTextEdit *efVisitNV() const { return m_efVisitNV; }

    // Mouse-down on the dialog's background; false (never consumed).
    bool Event_MouseDown(int x, int y);
    // The link text's pointer and click at a viewport position.
    void efVisitNV_MouseMove(int x, int y);
    bool efVisitNV_MouseDown(int x, int y);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    diaAbout();

    void Layout();
    void CreateControls();
    void _CreateControls0();

    void cmdOK_Open();
    void cmdOK_Action();
    void lblWarning_Open();
    void lblTitle_Open();
    void lblChecklistVersion_Open();
    void lblCopyRight_Open();
    void iwFlycatcher_Open();
    void lblDebugging_Open();
    void efVisitNV_Open();
    void Event_Open();

    // Whether the character under a viewport position belongs to the address.
    bool isOnAddress(int x, int y) const;

    QPushButton *m_cmdOK = nullptr;
    QLabel *m_lblWarning = nullptr;
    QLabel *m_lblTitle = nullptr;
    QLabel *m_lblChecklistVersion = nullptr;
    QLabel *m_lblCopyRight = nullptr;
    QLabel *m_iwFlycatcher = nullptr;
    QLabel *m_lblDebugging = nullptr;
    QTextEdit *m_efVisitNV = nullptr;
    int m_addressStart = 0; // first character of the address line
    int m_addressEnd = 0;   // one past its last character
    bool m_closed = false;

    static QPointer<diaAbout> s_dialog;
};
