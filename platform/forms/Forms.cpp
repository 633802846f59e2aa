#include "Forms.h"
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>

namespace forms {
namespace {

struct Entry {
    QPointer<QWidget> w;
    qint64 id;
};

QPointer<QMdiArea> g_area;
QList<Entry> g_forms;
qint64 g_nextId = 1;
std::function<void()> g_listener;
const char* const DialogMark = "formsDialog";

void changed() {
    if (g_listener) g_listener();
}

void prune() {
    g_forms.erase(std::remove_if(g_forms.begin(), g_forms.end(), [](const Entry& e) { return e.w.isNull(); }),
                  g_forms.end());
}

QWidget* frameOf(QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub;
    return w;
}
} // namespace

void setMdiArea(QMdiArea* area) { g_area = area; }
QMdiArea* mdiArea() { return g_area; }

qint64 Load(QWidget* w) {
    prune();
    for (const Entry& e : g_forms)
        if (e.w == w) return e.id;
    w->setAttribute(Qt::WA_DeleteOnClose);
    const qint64 id = g_nextId++;
    g_forms.append({w, id});
    QObject::connect(w, &QObject::destroyed, [] {
        prune();
        changed();
    });
    QObject::connect(w, &QWidget::windowTitleChanged, [] { changed(); });
    changed();
    return id;
}

void Show(QWidget* w) {
    Load(w);
    // Windows without a parent of their own become MDI children; dialogs stay top-level.
    if (g_area && !qobject_cast<QMdiSubWindow*>(w->parentWidget()) && w->parentWidget() == nullptr && !w->isModal()) {
        QMdiSubWindow* sub = g_area->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    QWidget* frame = frameOf(w);
    auto* sub = qobject_cast<QMdiSubWindow*>(frame);
    // A dialog keeps its own size beside a maximised window: the area would maximise it too.
    const bool ownSize = sub && g_area && IsDialog(w);
    const bool keep = ownSize && g_area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    if (ownSize) g_area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    frame->show();
    w->show();
    if (sub) {
        if (sub->isMinimized() || (ownSize && sub->isMaximized())) sub->showNormal();
        g_area->setActiveSubWindow(sub);
        sub->raise();
        if (ownSize) g_area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, keep);
    } else {
        frame->raise();
        frame->activateWindow();
    }
    changed();
}

QWidget* detail::findDefault(const std::function<bool(QWidget*)>& isClass) {
    prune();
    for (const Entry& e : g_forms)
        if (isClass(e.w)) return e.w;
    return nullptr;
}

QWidget* FindById(qint64 id) {
    prune();
    for (const Entry& e : g_forms)
        if (e.id == id) return e.w;
    return nullptr;
}

qint64 IdOf(const QWidget* w) {
    for (const Entry& e : g_forms)
        if (e.w == w) return e.id;
    return 0;
}

QList<QWidget*> Forms() {
    prune();
    QList<QWidget*> out;
    for (const Entry& e : g_forms) out << e.w.data();
    return out;
}

QWidget* FindByName(const QString& className) {
    prune();
    for (const Entry& e : g_forms)
        if (e.w->objectName() == className) return e.w;
    return nullptr;
}

bool Unload(QWidget* w) {
    if (!w) return true;
    QPointer<QWidget> guard(w);
    QWidget* frame = frameOf(w);
    const bool closed = frame->close();
    if (!closed && guard) return false;
    if (guard && guard != frame) guard->close();
    prune();
    changed();
    return true;
}

bool UnloadAll() {
    prune();
    for (int i = int(g_forms.size()) - 1; i >= 0; --i) {
        if (i >= g_forms.size()) continue;
        QPointer<QWidget> w = g_forms[i].w;
        if (w && !Unload(w)) return false;
    }
    prune();
    return true;
}

void Cascade() { if (g_area) g_area->cascadeSubWindows(); }

namespace {
// The windows a tiling lays out: shown and not minimized.
QList<QMdiSubWindow*> tiled() {
    QList<QMdiSubWindow*> out;
    if (!g_area) return out;
    for (auto* s : g_area->subWindowList())
        if (s->isVisible() && !s->isMinimized()) out << s;
    return out;
}

QSize leastOf(const QMdiSubWindow* s) { return s->minimumSize().expandedTo(s->minimumSizeHint()); }

// Each window gets its share of the room, never less than its least size: a window that
// needs more pushes the next one on, and the area scrolls to what lies beyond its edge. No
// window covers another.
void tile(bool aboveEachOther) {
    const auto windows = tiled();
    if (windows.isEmpty()) return;
    const int n = int(windows.size());
    for (QMdiSubWindow* s : windows) s->showNormal();
    QSize room = g_area->viewport()->size();
    // the scroll bars a tiling beyond the edge brings take their room first
    int along = 0;
    for (QMdiSubWindow* s : windows) {
        const QSize least = leastOf(s);
        along += aboveEachOther ? std::max(least.height(), room.height() / n) : std::max(least.width(), room.width() / n);
    }
    const int bar = g_area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g_area);
    if (aboveEachOther && along > room.height()) room.rwidth() -= bar;
    if (!aboveEachOther && along > room.width()) room.rheight() -= bar;
    int at = 0;
    for (QMdiSubWindow* s : windows) {
        const QSize least = leastOf(s);
        QRect r;
        if (aboveEachOther) {
            r = QRect(0, at, std::max(room.width(), least.width()), std::max(room.height() / n, least.height()));
            at += r.height();
        } else {
            r = QRect(at, 0, std::max(room.width() / n, least.width()), std::max(room.height(), least.height()));
            at += r.width();
        }
        s->setGeometry(r);
    }
}
} // namespace

// One window above the other, each the full width.
void TileHorizontally() { tile(true); }
// Side by side, each the full height.
void TileVertically() { tile(false); }

void ArrangeIcons() {
    if (!g_area) return;
    // minimized windows in a row along the bottom edge
    int x = 0;
    const int bottom = g_area->viewport()->height();
    for (auto* s : g_area->subWindowList()) {
        if (!s->isMinimized()) continue;
        const QSize sz = s->size();
        s->move(x, bottom - sz.height());
        x += sz.width();
    }
}

void MarkDialog(QWidget* w) { w->setProperty(DialogMark, true); }
bool IsDialog(const QWidget* w) { return w->property(DialogMark).toBool(); }

void setChangeListener(std::function<void()> listener) { g_listener = std::move(listener); }

} // namespace forms
