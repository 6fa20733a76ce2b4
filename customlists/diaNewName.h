#pragma once
// The name dialog of a custom checklist: refuses an empty name and one that
// another zone already has, and leaves the accepted name (trimmed) or the
// empty text (cancelled) in modAppSpecific::strNewChecklistName. A dialog
// closes itself when it hands back its result; the accessor then makes a
// fresh one.

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class diaNewName : public QDialog {
    Q_OBJECT
public:
    // The dialog that is open and not yet closed, else a new one.
    static diaNewName &instance();
    static bool exists();
    // Tests: destroys the open dialog at once.
    static void destroyForTests();

    QLineEdit *efNewNameInput() const { return m_efNewNameInput; }
    QPushButton *cmdNewName(int index) const; // 0 Cancel, 1 Ok; nothing for another index
    QLabel *lblEnterName() const { return m_lblEnterName; }

    // The press of button `index`.
    void cmdNewName_Action(int index);

    // Escape and the window's close request do nothing: the two buttons are
    // the only way out.
    void reject() override {}

private:
    diaNewName();
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void efNewNameInput_Open();
    void cmdNewName_Open(int index);
    void lblEnterName_Open();
    void finish(const QString &name);

    static QPointer<diaNewName> s_dialog;
    bool m_closed = false;
    QLineEdit *m_efNewNameInput = nullptr;
    QPushButton *m_cmdNewName[2] = {nullptr, nullptr};
    QLabel *m_lblEnterName = nullptr;
};
