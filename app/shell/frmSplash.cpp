#include "frmSplash.h"
#include "platform/forms/Twips.h"
#include "Status.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include <QFont>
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
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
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

    setFocusPolicy(Qt::StrongFocus);   // key presses reach the window before its labels
    Form_Load();
}

void frmSplash::Form_Load() {
    platform::trap(QStringLiteral("frmSplash, Form_Load"), [this] {
        const QSize size = picLogo->pixmap().size();
        picLogo->setGeometry(0, 0, size.width(), size.height());
        setFixedSize(size);
        const QString v = basMisc::ProgramVersion();
        lblStatus->setGeometry(8, 8, forms::TwipsToPixels(5145), forms::TwipsToPixels(600));
        lblStatus->setText(QStringLiteral("Loading Corvane version ") + v + QStringLiteral(" - Searching for Exporters..."));
        lblVersion->setText(QStringLiteral("Version ") + v);
        lblVersion->adjustSize();
        lblVersion->move(size.width() - lblVersion->width() - 8, size.height() - lblVersion->height() - 8);
        lblDEV->adjustSize();
        lblDEV->move(8, size.height() - lblDEV->height() - 8);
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
