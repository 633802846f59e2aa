/*
 * Keeps a progress window alive from inside the export's own loop. A caller shows the window and
 * then calls tick for each record; the events tick lets through include a click on Stop, which
 * sets m_stop, and tick's result tells the loop to end itself.
 */
#include "frmStatus.h"
#include "platform/ui/Dialogs.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ExporterSupport {

frmStatus::frmStatus(QWidget* owner, const QString& caption)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmStatus"));
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    Label1 = new QLabel(QStringLiteral("Record: "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblRecord = new QLabel(QStringLiteral("0"), this);
    lblRecord->setObjectName(QStringLiteral("lblRecord"));
    // Room for ten digits, so the fixed-size window keeps its width as the count grows.
    lblRecord->setMinimumWidth(lblRecord->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    cmdStop = new QPushButton(QStringLiteral("&Stop"), this);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    cmdStop->setToolTip(QStringLiteral("Stop the export; the records written so far stay in the file."));
    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(lblRecord, 1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(row);
    top->addWidget(cmdStop, 0, Qt::AlignHCenter);
    top->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdStop, &QPushButton::clicked, this, [this] { m_stop = true; });
    // The size must be settled first, because the centring below uses rect().
    adjustSize();
    const QRect area = owner ? owner->window()->geometry()
                             : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect());
    if (area.isValid()) move(area.center() - rect().center());
    m_shown.start();
}

bool frmStatus::tick(long long record) {
    // Only multiples of 128 look at the clock: record 128 at 30 ms returns here, record 256 at 60
    // ms goes on. The result here is false even if m_stop is already set.
    if ((record & 127) != 0 || m_shown.elapsed() < 40) return false;
    showRecord(record);
    QCoreApplication::processEvents();
    // Restarted after the events, so time spent serving windows does not count towards the next 40
    // ms.
    m_shown.restart();
    return m_stop;
}

void frmStatus::showRecord(long long record) {
    lblRecord->setText(QString::number(record));
    // Draws the new number at once, without waiting for the event loop.
    repaint();
}

void SayStopped(long long records, const QString& file) {
    ui::MsgBox(QStringLiteral("Export stopped after ") + QString::number(records) + QStringLiteral(" records; ") + file +
                   QStringLiteral(" holds the records written so far."),
               ui::vbExclamation, QStringLiteral("Data Export"));
}

} // namespace ExporterSupport
