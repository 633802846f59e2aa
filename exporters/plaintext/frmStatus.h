#pragma once
// "Exporting to ASCII Text File...": the number of the record last written while the export
// runs. It is application-modal, so the other windows take no input (nothing is closed under
// the export) while they still repaint; its Stop button ends the export early.
#include <QWidget>

class QLabel;
class QPushButton;

namespace Plainor {

class frmStatus : public QWidget {
public:
    explicit frmStatus(QWidget* owner = nullptr);

    void showRecord(long long record);
    bool stopRequested() const { return m_stop; }

    QLabel* Label1;
    QLabel* lblRecord;
    QPushButton* cmdStop;

private:
    bool m_stop = false;
};

} // namespace Plainor
