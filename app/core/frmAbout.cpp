/*
 * Shows a modal black dialog with a drawn logo, the version, the licence text and four links. The
 * constructor creates the controls from top to bottom, then Form_Load fills in the version before
 * the dialog is sized and placed. The links are plain labels: addLink makes the dialog their event
 * filter, and eventFilter sends moves and left-button releases to a handler per link, which lights
 * the label or opens its text. Crossing the bare background puts the link colours back. The OK
 * button, Esc and the title bar's close button all end in cmdOK_Click.
 */
#include "frmAbout.h"
#include "Status.h"
#include "platform/err/Err.h"
#include "platform/shell/Shell.h"
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Each of these four strings is both the text a link shows and the target it opens. The mail
// addresses stand without a scheme, which their click handlers add.
const char* const kMail = "dev@corvane.example.org";
const char* const kWeb = "https://corvane.example.org";
const char* const kArtMail = "art@corvane.example.org";
const char* const kArtWeb = "https://corvane.example.org/artwork";

// The pieces join into one string, so each ends in a blank or a line break; breaks inside a
// paragraph are left to the text box's wrapping.
const char* const kLicence =
    "MIT License\n\n"
    "Copyright (c) The Corvane developers\n\n"
    "Permission is hereby granted, free of charge, to any person obtaining a copy of this software and "
    "associated documentation files (the \"Software\"), to deal in the Software without restriction, including "
    "without limitation the rights to use, copy, modify, merge, publish, distribute, sublicense, and/or sell copies "
    "of the Software, and to permit persons to whom the Software is furnished to do so, subject to the following "
    "conditions:\n\n"
    "The above copyright notice and this permission notice shall be included in all copies or substantial portions "
    "of the Software.\n\n"
    "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED "
    "TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE "
    "AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF "
    "CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER "
    "DEALINGS IN THE SOFTWARE.\n";

// The product's logo, drawn rather than shipped as a file.
QPixmap logo() {
    // A pixmap needs the running GUI application, so the logo is drawn when the dialog is built
    // and not as a static object.
    QPixmap pm(360, 64);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's end matches the pixmap's width, so the two change together. Halfway, at x =
    // 180, the colour is (20, 20, 55).
    QLinearGradient g(0, 0, 360, 0);
    g.setColorAt(0, QColor(40, 40, 110));
    g.setColorAt(1, Qt::black);
    p.fillRect(pm.rect(), g);
    p.setPen(frmAbout::LightYellow);
    QFont f(QStringLiteral("Sans Serif"), 28, QFont::Bold);
    p.setFont(f);
    // Only the left edge moves, by 16 pixels, which indents the text while its vertical centring
    // still uses the full height.
    p.drawText(pm.rect().adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Corvane"));
    return pm;
}
} // namespace

frmAbout::frmAbout(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    // fixed dialog border: no minimise or maximise buttons
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setMouseTracking(true);   // hover over the background repaints the links

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(4);

    picLogo = new QLabel(this);
    picLogo->setObjectName(QStringLiteral("picLogo"));
    picLogo->setPixmap(logo());
    // Stretches the drawing to the label: 420 pixels of dialog less two margins of 12 leave 396,
    // so the 360 pixel pixmap is widened by a tenth at unchanged height.
    picLogo->setScaledContents(true);
    picLogo->setFixedHeight(64);
    layout->addWidget(picLogo);

    // Empty until Form_Load sets the version.
    lblVersion = addLabel(QStringLiteral("lblVersion"), QString(), LightYellow);
    lblVersion->setAlignment(Qt::AlignRight);
    QFont bold = lblVersion->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    lblVersion->setFont(bold);
    lblRights = addLabel(QStringLiteral("lblRights"), QStringLiteral("Copyright (c) The Corvane developers"), LightYellow);
    lblBugs = addLabel(QStringLiteral("lblBugs"), QStringLiteral("Please reports any bugs or faults to:"), LightYellow);
    lblEmail = addLink(QStringLiteral("lblEmail"), QLatin1String(kMail));
    lblURL = addLink(QStringLiteral("lblURL"), QLatin1String(kWeb));
    lblLiability = addLabel(QStringLiteral("lblLiability"),
                            QStringLiteral("Corvane is released under the MIT licence:"), LightYellow);

    txtLicence = new QPlainTextEdit(this);
    txtLicence->setObjectName(QStringLiteral("txtLicence"));
    txtLicence->setReadOnly(true);
    txtLicence->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtLicence->setPlainText(QString::fromLatin1(kLicence));
    QPalette tp = txtLicence->palette();
    // A text box draws with the Base and Text roles, so paint(), which sets WindowText, would not
    // colour it.
    tp.setColor(QPalette::Base, Qt::black);
    tp.setColor(QPalette::Text, LightBlue);
    txtLicence->setPalette(tp);
    txtLicence->setFixedHeight(140);
    layout->addWidget(txtLicence);

    lblGraphics = addLabel(QStringLiteral("lblGraphics"),
                           QStringLiteral("Logo and splash artwork by the Corvane developers:"), LightYellow);
    lblGfxEmail = addLink(QStringLiteral("lblGfxEmail"), QLatin1String(kArtMail));
    lblGfxURL = addLink(QStringLiteral("lblGfxURL"), QLatin1String(kArtWeb));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);   // Enter
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    layout->addWidget(cmdOK, 0, Qt::AlignHCenter);

    // The order matters: the heights of wrapped labels depend on the width, adjustSize needs the
    // version text in place, and centring needs the final size.
    setFixedWidth(420);
    Form_Load();
    adjustSize();
    // The owner should be a top-level window, whose geometry is in screen coordinates. With its
    // centre at (600, 400) and a dialog of 420 by 500, rect().center() is (209, 249) and the
    // dialog goes to (391, 151).
    if (owner) move(owner->geometry().center() - rect().center());
}

// The layout must exist before the first call, and the order of calls is the order on screen.
QLabel* frmAbout::addLabel(const QString& name, const QString& text, const QColor& colour) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->setWordWrap(true);
    paint(l, colour);
    layout()->addWidget(l);
    return l;
}

// A link label shows its own target and answers the mouse itself.
QLabel* frmAbout::addLink(const QString& name, const QString& target) {
    QLabel* l = addLabel(name, target, LightBlue);
    l->setWordWrap(false);
    l->setAlignment(Qt::AlignHCenter);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    l->setCursor(Qt::PointingHandCursor);
    // Tracking is set per widget; without it here, moves would arrive only while a button is held
    // down, and hovering would not light the link.
    l->setMouseTracking(true);
    l->installEventFilter(this);
    return l;
}

// Changes a copy of the label's palette and sets it back, which also makes the label redraw.
void frmAbout::paint(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// Reads the role that paint() sets, so a lit link answers LightPink.
QColor frmAbout::textColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

// Handler bodies run through here under a label of form and handler, such as "frmAbout,
// Form_Load".
void frmAbout::trapped(const char* handler, const std::function<void()>& body) {
    platform::trap(QStringLiteral("frmAbout, ") + QLatin1String(handler), body);
}

void frmAbout::Form_Load() {
    trapped("Form_Load", [this] {
        basMisc::LogLine(QStringLiteral("Loading Form: ") + objectName());
        lblVersion->setText(QStringLiteral("Version ") + basMisc::ProgramVersion());
    });
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    const bool move = event->type() == QEvent::MouseMove;
    // The type is tested first because the cast is valid only for a mouse event. Presses and other
    // buttons fall through to QDialog.
    const bool click = event->type() == QEvent::MouseButtonRelease &&
                       static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (!move && !click) return QDialog::eventFilter(watched, event);
    if (watched == lblEmail) move ? lblEmail_MouseMove() : lblEmail_Click();
    else if (watched == lblURL) move ? lblURL_MouseMove() : lblURL_Click();
    else if (watched == lblGfxEmail) move ? lblGfxEmail_MouseMove() : lblGfxEmail_Click();
    else if (watched == lblGfxURL) move ? lblGfxURL_MouseMove() : lblGfxURL_Click();
    else return QDialog::eventFilter(watched, event);
    // A handled event stops here: the label does not get it, and it is not passed up to the
    // dialog's mouseMoveEvent.
    return true;
}

// Moves over other labels and the text box reach here too; only the bare background counts.
void frmAbout::mouseMoveEvent(QMouseEvent* event) {
    // childAt is null only in the margins and the gaps between the controls.
    if (!childAt(event->position().toPoint())) Form_MouseMove();
    QDialog::mouseMoveEvent(event);
}

void frmAbout::Form_MouseMove() {
    trapped("Form_MouseMove", [this] {
        // Which link is lit is not recorded, so all four are repainted.
        for (QLabel* l : {lblEmail, lblURL, lblGfxEmail, lblGfxURL}) paint(l, LightBlue);
    });
}

void frmAbout::cmdOK_Click() {
    // accept() does not go through reject(), so reject() can forward here without recursion.
    trapped("cmdOK_Click", [this] { QDialog::accept(); });
}

// QDialog calls this for Esc and the close button, so exec() returns Accepted for these as for OK.
void frmAbout::reject() { cmdOK_Click(); }

// The shell's answer is not looked at: a target nothing opens shows nothing.
void frmAbout::lblEmail_Click() {
    trapped("lblEmail_Click", [this] { shell::Open(QStringLiteral("mailto:") + lblEmail->text()); });
}
void frmAbout::lblURL_Click() {
    // The web links' text already carries its scheme and is passed on unchanged.
    trapped("lblURL_Click", [this] { shell::Open(lblURL->text()); });
}
void frmAbout::lblGfxEmail_Click() {
    trapped("lblGfxEmail_Click", [this] { shell::Open(QStringLiteral("mailto:") + lblGfxEmail->text()); });
}
void frmAbout::lblGfxURL_Click() {
    trapped("lblGfxURL_Click", [this] { shell::Open(lblGfxURL->text()); });
}

// Runs again for every move over the label; setting the same colour once more changes nothing.
void frmAbout::lblEmail_MouseMove() {
    trapped("lblEmail_MouseMove", [this] { paint(lblEmail, LightPink); });
}
void frmAbout::lblURL_MouseMove() {
    trapped("lblURL_MouseMove", [this] { paint(lblURL, LightPink); });
}
void frmAbout::lblGfxEmail_MouseMove() {
    trapped("lblGfxEmail_MouseMove", [this] { paint(lblGfxEmail, LightPink); });
}
void frmAbout::lblGfxURL_MouseMove() {
    trapped("lblGfxURL_MouseMove", [this] { paint(lblGfxURL, LightPink); });
}
