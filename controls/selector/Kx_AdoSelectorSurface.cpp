// The selector's surface: appearance properties, sizing, saved properties and the input
// events of its own surface.
#include "Kx_AdoSelector.h"
#include "InputCodes.h"
#include "PropertyBag.h"
#include "SavedConnect.h"
#include "SelectorHost.h"
#include "SystemColor.h"
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
// At 96 pixels to the inch, an inch of 1440 twips makes 15 twips a pixel.
constexpr int kTwipsPerPixel = 15;
// The integer division in the constructor turns these into 320 by 21 pixels.
constexpr int kWidthTwips = 4800, kHeightTwips = 315;
const char* const kForeColor = "ForeColor";   // kept on the list itself, as the list's own value
const char* const kBackColor = "BackColor";
const char* const kLocked = "Locked";

// Takes fractional positions as they are: 10.5 pixels give 157.5 twips.
float twips(qreal pixels) { return float(pixels * kTwipsPerPixel); }
} // namespace

// The list is created first because the colour, lock and height steps all work on it. The apply
// functions are used instead of the setters, so the host hears of no change while the control is
// being built. The 21 pixel height is only a start: fitHeight replaces it with the list's own.
Kx_AdoSelector::Kx_AdoSelector(QWidget* parent, SelectorHost* host) : QWidget(parent), m_host(host) {
    cboList = new QComboBox(this);   // not editable: the user picks, there is no typing area
    cboList->setObjectName(QStringLiteral("cboList"));
    cboList->installEventFilter(this);
    setFocusProxy(cboList);
    applyForeColor(pickwen::vbWindowText);
    applyBackColor(pickwen::vbWindowBackground);
    cboList->setProperty(kLocked, false);
    connect(cboList, &QComboBox::currentIndexChanged, this, &Kx_AdoSelector::cboList_Click);
    resize(kWidthTwips / kTwipsPerPixel, kHeightTwips / kTwipsPerPixel);
    fitHeight();
}

// The list is a child, so Qt deletes it in the QWidget destructor, after this class's part is
// gone. A signal arriving then would call cboList_Click on a half-destroyed object.
Kx_AdoSelector::~Kx_AdoSelector() {
    // Tearing the list down is no pick.
    disconnect(cboList, nullptr, this, nullptr);
}

// ---- host ----------------------------------------------------------------------------

bool Kx_AdoSelector::mayChange(const QString& property) const {
    // Without a host, any change is allowed.
    return !m_host || m_host->CanPropertyChange(property);
}

// The setters call this last, so the host can read the new value back, and a colour that raises an
// error is not announced.
void Kx_AdoSelector::changed(const QString& property) const {
    if (m_host) m_host->PropertyChanged(property);
}

// The host's font comes first, then the parent's, then the application's. It is the default for
// both reading and writing "Font": a font equal to the ambient one is not saved, and the control
// takes the ambient font of that time when it is restored.
QFont Kx_AdoSelector::ambientFont() const {
    if (m_host) return m_host->AmbientFont();
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

// ---- appearance ----------------------------------------------------------------------

void Kx_AdoSelector::applyForeColor(quint32 color) {
    // Converted before anything is touched, so a refused value leaves the old palette and stored
    // colour in place.
    const QColor c = pickwen::oleColorToColor(color);   // refuses a colour it cannot show
    QPalette pal = cboList->palette();
    for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) pal.setColor(role, c);
    cboList->setPalette(pal);
    // The raw value is kept, not the QColor: 0x80000008 must stay a system index to be saved as
    // one and to be mapped again when the palette changes.
    cboList->setProperty(kForeColor, color);
}

void Kx_AdoSelector::applyBackColor(quint32 color) {
    const QColor c = pickwen::oleColorToColor(color);
    QPalette pal = cboList->palette();
    // A style may paint a drop-down that is not editable as a field or as a button, so both roles
    // get the colour. Working on a copy of the list's palette keeps the text roles set by
    // applyForeColor.
    for (auto role : {QPalette::Base, QPalette::Button}) pal.setColor(role, c);
    cboList->setPalette(pal);
    cboList->setProperty(kBackColor, color);
}

quint32 Kx_AdoSelector::ForeColor() const { return cboList->property(kForeColor).toUInt(); }
void Kx_AdoSelector::setForeColor(quint32 color) { applyForeColor(color); changed(QStringLiteral("ForeColor")); }
quint32 Kx_AdoSelector::BackColor() const { return cboList->property(kBackColor).toUInt(); }
void Kx_AdoSelector::setBackColor(quint32 color) { applyBackColor(color); changed(QStringLiteral("BackColor")); }

// Asks only up to this control, so a disabled window around it does not make this false and is not
// saved as the control's own state.
bool Kx_AdoSelector::Enabled() const { return cboList->isEnabledTo(this); }
// Switches the list alone; the control itself stays enabled.
void Kx_AdoSelector::setEnabled(bool enabled) { cboList->setEnabled(enabled); changed(QStringLiteral("Enabled")); }

QFont Kx_AdoSelector::Font() const { return cboList->font(); }
void Kx_AdoSelector::setFont(const QFont& font) {
    // A font change reaches eventFilter before the list handles it. The fitHeight call after this
    // line measures once the list has taken the font.
    cboList->setFont(font);
    fitHeight();
    changed(QStringLiteral("Font"));
}

bool Kx_AdoSelector::Locked() const { return cboList->property(kLocked).toBool(); }
// A locked list keeps its enabled look. The lock is only this flag, which eventFilter checks for
// user input, so code can still change the selection.
void Kx_AdoSelector::setLocked(bool locked) { cboList->setProperty(kLocked, locked); changed(QStringLiteral("Locked")); }

void Kx_AdoSelector::Refresh() {
    update();
    cboList->update();
}

// ---- sizing --------------------------------------------------------------------------

void Kx_AdoSelector::fitHeight() {
    // The control is exactly as tall as a one-line drop-down in the list's font.
    if (m_fitting) return;
    // setFixedHeight can send a resize event at once, and resizeEvent may call back here; the flag
    // ends that loop.
    m_fitting = true;
    const int h = cboList->sizeHint().height();
    // Pins both the minimum and maximum height, so a layout can change only the width.
    setFixedHeight(h);
    cboList->setGeometry(0, 0, width(), h);
    m_fitting = false;
}

void Kx_AdoSelector::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The list follows the new width but keeps its own height; if the control's height differs
    // from that, fitHeight corrects it.
    cboList->setGeometry(0, 0, width(), cboList->sizeHint().height());
    if (height() != cboList->height()) fitHeight();
}

void Kx_AdoSelector::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // The stored values go through the mapping again: 0x80000005 picks up the new window colour,
    // while a plain colour comes out the same. No property has changed, so the host is not told.
    if (e->type() == QEvent::ApplicationPaletteChange) {
        // System colours follow the palette they are taken from.
        applyForeColor(ForeColor());
        applyBackColor(BackColor());
    }
}

void Kx_AdoSelector::paintEvent(QPaintEvent*) {
    // Shows only where the list does not cover the control.
    QPainter p(this);
    if (m_backStyle == 1) p.fillRect(rect(), pickwen::oleColorToColor(pickwen::vbButtonFace));
    if (m_borderStyle == 1) {
        p.setPen(palette().color(QPalette::WindowText));
        // A one-pixel outline reaches one pixel beyond the rectangle's size. For 320 by 21 pixels,
        // 319 by 20 puts the right and bottom edges on the last visible pixels.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// Sees the list's events before the list does. Returning true swallows an event; the rest go on to
// the list.
bool Kx_AdoSelector::eventFilter(QObject* watched, QEvent* e) {
    if (watched != cboList) return QWidget::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
        fitHeight();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    // The wheel would change the selection without the list being opened.
    case QEvent::Wheel:
        if (Locked()) return true;   // locked: the user cannot change the selection
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Tab and Backtab pass so that the focus can still leave a locked list; arrows, letters
        // and other keys are swallowed.
        if (Locked() && key != Qt::Key_Tab && key != Qt::Key_Backtab) return true;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, e);
}

// ---- saved properties ----------------------------------------------------------------

void Kx_AdoSelector::InitProperties() {
    // Only the data properties are reset, since the constructor has already set colours, lock and
    // height.
    m_connect.clear();
    m_sql.clear();
    m_displayList.clear();
    m_indexList.clear();
    m_text.clear();
    m_caption.clear();
    m_selectorType = dbSelector;
}

// Names and defaults must match those in WriteProperties: a value equal to its default is not
// stored and comes back only through the default given here.
void Kx_AdoSelector::ReadProperties(const PropertyBag& bag) {
    applyForeColor(bag.ReadProperty(QStringLiteral("ForeColor"), pickwen::vbWindowText).toUInt());
    cboList->setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
    const QVariant font = bag.ReadProperty(QStringLiteral("Font"), ambientFont());
    QFont f;
    if (font.typeId() == QMetaType::QString) f.fromString(font.toString());   // a store kept as text
    else f = font.value<QFont>();
    // Goes through the setter because the height must be refitted to the restored font.
    setFont(f);
    m_backStyle = bag.ReadProperty(QStringLiteral("BackStyle"), 1).toInt();
    m_borderStyle = bag.ReadProperty(QStringLiteral("BorderStyle"), 0).toInt();
    m_connect = bag.ReadProperty(QStringLiteral("Connect"), QString()).toString();
    m_sql = bag.ReadProperty(QStringLiteral("SQL"), QString()).toString();
    applyBackColor(bag.ReadProperty(QStringLiteral("BackColor"), pickwen::vbWindowBackground).toUInt());
    cboList->setProperty(kLocked, bag.ReadProperty(QStringLiteral("Locked"), false).toBool());
    m_selectorType = bag.ReadProperty(QStringLiteral("SelectorType"), qint32(dbSelector)).toInt();
    m_displayList = bag.ReadProperty(QStringLiteral("DisplayList"), QString()).toString();
    m_indexList = bag.ReadProperty(QStringLiteral("IndexList"), QString()).toString();
    m_text = bag.ReadProperty(QStringLiteral("Text"), QString()).toString();
    m_caption = bag.ReadProperty(QStringLiteral("Caption"), QString()).toString();
    // The back and border styles are plain members read by paintEvent, so a repaint has to be
    // asked for.
    update();
}

void Kx_AdoSelector::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("ForeColor"), ForeColor(), pickwen::vbWindowText);
    bag.WriteProperty(QStringLiteral("Enabled"), Enabled(), true);
    bag.WriteProperty(QStringLiteral("Font"), Font(), ambientFont());
    bag.WriteProperty(QStringLiteral("BackStyle"), m_backStyle, 1);
    bag.WriteProperty(QStringLiteral("BorderStyle"), m_borderStyle, 0);
    // A window's saved properties never hold the session password.
    bag.WriteProperty(QStringLiteral("Connect"), pickwen::connectStringWithoutPassword(m_connect), QString());
    bag.WriteProperty(QStringLiteral("SQL"), m_sql, QString());
    bag.WriteProperty(QStringLiteral("BackColor"), BackColor(), pickwen::vbWindowBackground);
    bag.WriteProperty(QStringLiteral("Locked"), Locked(), false);
    // The cast makes the default a plain integer, so it compares as a number with the stored type.
    bag.WriteProperty(QStringLiteral("SelectorType"), m_selectorType, qint32(dbSelector));
    bag.WriteProperty(QStringLiteral("DisplayList"), m_displayList, QString());
    bag.WriteProperty(QStringLiteral("IndexList"), m_indexList, QString());
    bag.WriteProperty(QStringLiteral("Text"), m_text, QString());
    bag.WriteProperty(QStringLiteral("Caption"), m_caption, QString());
}

// ---- input on the control's own surface ----------------------------------------------

bool Kx_AdoSelector::onSurface(const QPointF& pos) const {
    // Input that Qt passes up from the list is the list's, not the surface's.
    return !cboList->geometry().contains(pos.toPoint());
}

void Kx_AdoSelector::mousePressEvent(QMouseEvent* e) {
    // The base class ignores the event, so Qt offers it to the parent, and no signal is emitted
    // here.
    if (!onSurface(e->position())) return QWidget::mousePressEvent(e);
    emit MouseDown(pickwen::mouseButtons(e->button()), pickwen::shiftState(e->modifiers()),
                   twips(e->position().x()), twips(e->position().y()));
}

void Kx_AdoSelector::mouseReleaseEvent(QMouseEvent* e) {
    if (!onSurface(e->position())) return QWidget::mouseReleaseEvent(e);
    emit MouseUp(pickwen::mouseButtons(e->button()), pickwen::shiftState(e->modifiers()),
                 twips(e->position().x()), twips(e->position().y()));
    // Click follows MouseUp, for the left button only. Pressing on the surface and releasing
    // outside the control gives MouseUp without Click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Click();
}

void Kx_AdoSelector::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!onSurface(e->position())) return QWidget::mouseDoubleClickEvent(e);
    // Qt sends a double click in place of the second press, so the full sequence is MouseDown,
    // MouseUp, Click, DblClick, MouseUp, Click.
    emit DblClick();
}

void Kx_AdoSelector::mouseMoveEvent(QMouseEvent* e) {
    if (!onSurface(e->position())) return QWidget::mouseMoveEvent(e);
    // Uses buttons(), the set held down, because button() is empty for a move.
    emit MouseMove(pickwen::mouseButtons(e->buttons()), pickwen::shiftState(e->modifiers()),
                   twips(e->position().x()), twips(e->position().y()));
}

void Kx_AdoSelector::keyPressEvent(QKeyEvent* e) {
    // Keys the list leaves unhandled come up here too; only the surface's own count.
    if (QApplication::focusWidget() != this) return QWidget::keyPressEvent(e);
    emit KeyDown(pickwen::keyCode(e->key()), pickwen::shiftState(e->modifiers()));
    const QString text = e->text();
    // KeyPress carries a character, not a key. "é" (233) is sent, "€" (8364) is not, and an arrow
    // key has no text and gives KeyDown alone.
    if (!text.isEmpty() && text[0].unicode() < 256) emit KeyPress(qint16(text[0].unicode()));
}

void Kx_AdoSelector::keyReleaseEvent(QKeyEvent* e) {
    if (QApplication::focusWidget() != this) return QWidget::keyReleaseEvent(e);
    emit KeyUp(pickwen::keyCode(e->key()), pickwen::shiftState(e->modifiers()));
}
