/*
 * Shows one page of a ReportLayout as a picture, with a toolbar above it and the group tree beside
 * it. setReportSource only stores the layout; ViewReport has to follow, as it fills the tree and
 * draws the first page. Paging, zooming, searching and clicks in the tree then change the page,
 * the zoom or the hit line and call render, which draws the picture anew from these three. A page
 * of -1 means that nothing is on view yet, and render does nothing then.
 */
#include "ReportViewer.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace report {

namespace {
QToolButton* button(QWidget* parent, QHBoxLayout* bar, const QString& text, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    bar->addWidget(b);
    return b;
}
} // namespace

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    outer->addLayout(bar);
    m_treeButton = button(this, bar, tr("Group Tree"), tr("Show or hide the group tree"));
    m_treeButton->setCheckable(true);
    // Checked before the signal is connected: the handler uses m_tree, which is created further
    // down.
    m_treeButton->setChecked(true);
    connect(m_treeButton, &QToolButton::toggled, this, [this](bool on) { setDisplayGroupTree(on); });
    connect(button(this, bar, QStringLiteral("|<"), tr("First page")), &QToolButton::clicked, this, [this] { showFirstPage(); });
    connect(button(this, bar, QStringLiteral("<"), tr("Previous page")), &QToolButton::clicked, this, [this] { showPreviousPage(); });
    m_pageText = new QLabel(this);
    bar->addWidget(m_pageText);
    connect(button(this, bar, QStringLiteral(">"), tr("Next page")), &QToolButton::clicked, this, [this] { showNextPage(); });
    connect(button(this, bar, QStringLiteral(">|"), tr("Last page")), &QToolButton::clicked, this, [this] { showLastPage(); });
    m_zoomBox = new QComboBox(this);
    for (int z : {50, 75, 100, 125, 150, 200}) m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z);
    m_zoomBox->setCurrentIndex(2);
    m_zoomBox->setToolTip(tr("Zoom"));
    // activated is sent only when the user picks an entry, so the setCurrentIndex in setZoom does
    // not lead back here.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int i) { setZoom(m_zoomBox->itemData(i).toInt()); });
    bar->addWidget(m_zoomBox);
    m_searchText = new QLineEdit(this);
    m_searchText->setPlaceholderText(tr("Search"));
    bar->addWidget(m_searchText, 1);
    auto* find = button(this, bar, tr("Find"), tr("Go to the next line holding the text"));
    connect(find, &QToolButton::clicked, this, [this] { search(m_searchText->text()); });
    connect(m_searchText, &QLineEdit::returnPressed, this, [this] { search(m_searchText->text()); });
    // Print and Export only send a signal; the work itself is left to whoever connects to it.
    connect(button(this, bar, tr("Print"), tr("Print the report")), &QToolButton::clicked, this, &ReportViewer::printRequested);
    connect(button(this, bar, tr("Export"), tr("Save the report as a PDF file")), &QToolButton::clicked, this,
            &ReportViewer::exportRequested);

    m_split = new QSplitter(this);
    m_tree = new QTreeWidget(m_split);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { treeClicked(item); });
    m_scroll = new QScrollArea(m_split);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter);
    // Created without a parent, because setWidget hands it to the scroll area.
    m_canvas = new QLabel;
    m_scroll->setWidget(m_canvas);
    m_split->setStretchFactor(0, 0);
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({200, 800});   // the page gets the room, the tree a column
    outer->addWidget(m_split, 1);

    const std::pair<QKeySequence, std::function<void()>> keys[] = {
        {QKeySequence(Qt::Key_PageDown), [this] { showNextPage(); }},
        {QKeySequence(Qt::Key_PageUp), [this] { showPreviousPage(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { showFirstPage(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_End), [this] { showLastPage(); }},
        {QKeySequence::Find, [this] { m_searchText->setFocus(); }},
    };
    for (const auto& [key, action] : keys) {
        auto* shortcut = new QShortcut(key, this);
        // The keys work only while the focus is in this viewer or one of its children, so they do
        // not take keys from the rest of the window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    }
}

// The tree is visible only when it is both enabled and switched on. The user's choice stays in
// m_treeShown, so enabling the tree again brings it back as it was.
void ReportViewer::setEnableGroupTree(bool on) {
    m_treeEnabled = on;
    m_treeButton->setVisible(on);
    m_tree->setVisible(on && m_treeShown);
}

void ReportViewer::setDisplayGroupTree(bool on) {
    m_treeShown = on;
    // When this changes the button, toggled calls the method a second time with the same value;
    // setChecked then changes nothing and sends no signal, which ends the round.
    m_treeButton->setChecked(on);
    m_tree->setVisible(m_treeEnabled && on);
}

void ReportViewer::setReportSource(std::shared_ptr<ReportLayout> layout) {
    m_layout = std::move(layout);
    // Marks the new source as not yet shown, so paging and searching do nothing until ViewReport.
    // The old hit is dropped because its line number belongs to the former layout.
    m_page = -1;
    m_hit = -1;
}

void ReportViewer::ViewReport() {
    fillTree();
    m_page = 0;
    render();
}

int ReportViewer::pageCount() const { return m_layout ? m_layout->pageCount() : 0; }

void ReportViewer::showPage(int page) {
    if (!m_layout || m_page < 0) return;
    // The upper bound is at least 0, since a layout has a closing line and so at least one page.
    page = std::clamp(page, 0, pageCount() - 1);
    if (page == m_page) return;
    m_page = page;
    render();
}

void ReportViewer::setZoom(int percent) {
    m_zoom = std::clamp(percent, 10, 400);
    const int at = m_zoomBox->findData(m_zoom);
    if (at >= 0) m_zoomBox->setCurrentIndex(at);
    if (m_page >= 0) render();
}

bool ReportViewer::search(const QString& text) {
    if (!m_layout || m_page < 0) return false;
    const long long hit = m_layout->find(text, m_hit + 1);
    m_hit = hit;
    if (hit < 0) {
        // Drawn again on a miss too, to take the mark off the earlier hit.
        render();
        return false;
    }
    m_page = m_layout->pageOfLine(hit);
    render();
    return true;
}

QImage ReportViewer::pageImage() const {
    return m_canvas->pixmap().toImage();
}

void ReportViewer::render() {
    if (!m_layout || m_page < 0) return;
    // 96 pixels an inch at 100%: only this page's drawing is kept, replacing the last one
    const double scale = m_zoom / 100.0 * 96.0 / 72.0;
    const QSizeF size = m_layout->pageSize() * scale;
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is turned into a pixmap.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(scale, scale);
        m_layout->drawPage(p, m_page, m_hit);
    }
    m_canvas->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not fit its widget to the contents by itself; without this the label
    // would keep its former size after a change of zoom.
    m_canvas->resize(image.size());
    m_pageText->setText(tr("Page %1 of %2").arg(m_page + 1).arg(pageCount()));
}

void ReportViewer::fillTree() {
    m_tree->clear();
    if (!m_layout) return;
    const QString title = m_layout->definition().Title;
    auto* root = new QTreeWidgetItem(m_tree, {title.isEmpty() ? tr("Report") : title});
    root->setData(0, Qt::UserRole, 0LL);
    std::vector<QTreeWidgetItem*> items;
    const auto& groups = m_layout->groups();
    items.reserve(groups.size());
    for (const GroupNode& g : groups) {
        // The parent's item is already in the list, because the layout adds an outer group before
        // its inner ones. items keeps the order of groups(), so g.parent serves as an index into
        // both.
        auto* parent = g.parent < 0 ? root : items[size_t(g.parent)];
        auto* item = new QTreeWidgetItem(parent, {g.text});
        item->setData(0, Qt::UserRole, g.line);
        items.push_back(item);
    }
    root->setExpanded(true);
}

void ReportViewer::treeClicked(QTreeWidgetItem* item) {
    if (!item || !m_layout) return;
    const long long line = item->data(0, Qt::UserRole).toLongLong();
    // A click in the tree ends the search: the mark goes away, and the next search starts from the
    // top of the report. render runs even when the page stays the same, or the old mark would
    // remain.
    m_hit = -1;
    m_page = m_layout->pageOfLine(line);
    render();
}

} // namespace report
