#pragma once
// "Exporting to ASCII Text File...": the number of the record last written while the export
// runs. It is application-modal, so the other windows take no input (nothing is closed under
// the export) while they still repaint; its Stop button ends the export early. The other
// exporters show it too, under their own caption.
#include "SupportExport.h"
#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace ExporterSupport {

class EXPORTER_SUPPORT_EXPORT frmStatus : public QWidget {
public:
    explicit frmStatus(QWidget* owner = nullptr,
                       const QString& caption = QStringLiteral("Exporting to ASCII Text File..."));

    void showRecord(long long record);
    bool stopRequested() const { return m_stop; }

    // Called once per record: a few times a second it shows the count and lets the program's
    // windows be served (once per record would cost more than the export); true when Stop
    // was pressed.
    bool tick(long long record);

    QLabel* Label1;
    QLabel* lblRecord;
    QPushButton* cmdStop;

private:
    bool m_stop = false;
    QElapsedTimer m_shown;
};

// Tells the user that Stop ended the export and what the file holds.
EXPORTER_SUPPORT_EXPORT void SayStopped(long long records, const QString& file);

} // namespace ExporterSupport
