#include "frmSplash.h"
#include "platform/forms/Twips.h"
#include "Status.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include <QFont>
#include <QGridLayout>
#include <QVBoxLayout>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace {
const QColor LightYellow{255, 255, 192};

// The logo, drawn rather than shipped as a file; the window takes its size.
QPixmap logo() {
    QPixmap pm(420, 240);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 420, 240);
    g.setColorAt(0, QColor(30, 30, 100));
    g.setColorAt(1, QColor(5, 5, 25));
    p.fillRect(pm.rect(), g);
    p.setPen(LightYellow);
    p.setFont(QFont(QStringLiteral("Sans Serif"), 34, QFont::Bold));
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("Corvane"));
    p.setFont(QFont(QStringLiteral("Sans Serif"), 10));
    p.drawText(pm.rect().adjusted(0, 90, 0, 0), Qt::AlignCenter, QStringLiteral("PostgreSQL administration"));
    return pm;
}

void paintText(QLabel* label, const QColor& colour) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    label->setAttribute(Qt::WA_TranslucentBackground);   // the logo shows through
}
} // namespace

frmSplash::frmSplash(QWidget* parent)
    // no border, title bar or task-bar button
    // not kept on top: the logon dialog and start-up error boxes must be seen
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));

    picLogo = new QLabel(this);
    picLogo->setObjectName(QStringLiteral("picLogo"));
    picLogo->setPixmap(logo());
    picLogo->adjustSize();

    lblStatus = new QLabel(QStringLiteral("Status"), picLogo);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = lblStatus->font();
    small.setPointSize(8);   // three lines fit the label's height
    lblStatus->setFont(small);
    paintText(lblStatus, LightYellow);

    lblVersion = new QLabel(QStringLiteral("Version"), picLogo);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignRight);
    lblVersion->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    paintText(lblVersion, LightYellow);

    lblDEV = new QLabel(QStringLiteral("DEVELOPMENT"), picLogo);
    lblDEV->setObjectName(QStringLiteral("lblDEV"));
    QFont dev(QStringLiteral("MS Sans Serif"));
    dev.setPointSizeF(13.5);
    dev.setBold(true);
    dev.setItalic(true);
    lblDEV->setFont(dev);
    paintText(lblDEV, Qt::red);

    // the logo fills the window; the status at its top left, the development mark and the
    // version along its foot
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(picLogo);
    auto* over = new QGridLayout(picLogo);
    over->setContentsMargins(8, 8, 8, 8);
    lblStatus->setFixedSize(forms::TwipsToPixels(5145), forms::TwipsToPixels(600));
    over->addWidget(lblStatus, 0, 0, 1, 2, Qt::AlignLeft | Qt::AlignTop);
    over->setRowStretch(1, 1);
    over->addWidget(lblDEV, 2, 0, Qt::AlignLeft | Qt::AlignBottom);
    over->addWidget(lblVersion, 2, 1, Qt::AlignRight | Qt::AlignBottom);

    setFocusPolicy(Qt::StrongFocus);   // key presses reach the window before its labels
    qApp->installEventFilter(this);
    Form_Load();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    // a modal window (the logon, a message box) showing: the splash steps aside
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && w->isModal() && isVisible()) hide();
    }
    return QWidget::eventFilter(watched, event);
}

void frmSplash::Form_Load() {
    platform::trap(QStringLiteral("frmSplash, Form_Load"), [this] {
        const QSize size = picLogo->pixmap().size();
        setFixedSize(size);   // the logo's
        const QString v = basMisc::ProgramVersion();
        lblStatus->setText(QStringLiteral("Loading Corvane version ") + v + QStringLiteral(" - Searching for Exporters..."));
        lblVersion->setText(QStringLiteral("Version ") + v);
        lblDEV->hide();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(size.width() / 2, size.height() / 2));
        }
    });
}

void frmSplash::Form_KeyPress(int) {
    platform::trap(QStringLiteral("frmSplash, Form_KeyPress"), [this] { forms::Unload(this); });
}

void frmSplash::keyPressEvent(QKeyEvent* event) {
    Form_KeyPress(event->text().isEmpty() ? event->key() : event->text().at(0).unicode());
}
