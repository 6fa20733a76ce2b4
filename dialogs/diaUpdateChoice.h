#pragma once
// Tells the user what the update check found and offers the product page on
// the maker's web site. Modal for the user, but shown without waiting.

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

class diaUpdateChoice : public QDialog {
    Q_OBJECT
public:
    // The open dialog, or a new one when none is open.
    static diaUpdateChoice &instance();
    static bool exists();

    // Controls.
    QLabel *ImageWell1() const { return m_ImageWell1; }
    QLabel *lblMainMsg() const { return m_lblMainMsg; }
    QPushButton *cmdUpdate(int index) const; // 0 "Ok", 1 "Cancel"; nothing for another index

    // Top-left corner centred across `main`, its middle a third of the way down.
    static QPoint placement(const QRect &main, const QSize &dialog);

protected:
    void closeEvent(QCloseEvent *event) override;
public slots:
    void reject() override;

private:
    diaUpdateChoice();

    void Layout();
    void CreateControls();
    void _CreateControls0();

    void lblMainMsg_Open();
    void cmdUpdate_Action(int index);
    void cmdUpdate_Open(int index);
    void Event_Open();

    QLabel *m_ImageWell1 = nullptr;
    QLabel *m_lblMainMsg = nullptr;
    QPushButton *m_cmdUpdate[2] = {nullptr, nullptr};
    bool m_closed = false;

    static QPointer<diaUpdateChoice> s_dialog;
};
