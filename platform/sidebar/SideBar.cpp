/*
 * Builds a QToolBox with one QListWidget per folder and turns the lists' mouse signals into the
 * bar's own click and hover signals. Each item carries its key in a data role, and that stored key
 * is what the signals report and the lookups compare. Pictures are fetched from the bar's image
 * table when an item is added, so SetImage has to come before AddItem. The Folder objects belong
 * to the bar, while the list widgets they point to belong to Qt's parent tree.
 */
#include "SideBar.h"
#include <QListWidget>
#include <QToolBox>
#include <QVBoxLayout>

namespace sidebar {
namespace {
constexpr int KeyRole = Qt::UserRole + 1;
}

void Folder::AddItem(const QString& key, const QString& caption, const QString& imageKey) {
    // The item gets its own QIcon value here, so replacing the picture later with SetImage leaves
    // it as it is. An unknown imageKey gives an empty icon and the caption stands alone.
    auto* item = new QListWidgetItem(m_bar->Image(imageKey), caption);
    item->setData(KeyRole, key);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_view->addItem(item);
}

QStringList Folder::ItemKeys() const {
    QStringList out;
    for (int i = 0; i < m_view->count(); ++i) out << m_view->item(i)->data(KeyRole).toString();
    return out;
}

SideBar::SideBar(QWidget* parent) : QWidget(parent), m_box(new QToolBox(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
}

SideBar::~SideBar() = default;

void SideBar::SetImage(const QString& key, const QIcon& icon) {
    // A key set twice keeps its first place in the order and only its icon changes.
    if (!m_images.contains(key)) m_imageOrder << key;
    m_images.insert(key, icon);
}

QIcon SideBar::Image(const QString& key) const { return m_images.value(key); }
QStringList SideBar::ImageKeys() const { return m_imageOrder; }

void SideBar::SetIconSize(int pixels) {
    // Kept for folders added later, which read it in AddFolder.
    m_iconSize = pixels;
    for (auto& f : m_folders) f->m_view->setIconSize(QSize(pixels, pixels));
}

Folder* SideBar::AddFolder(const QString& key, const QString& caption) {
    auto* view = new QListWidget;
    view->setViewMode(QListView::IconMode);
    view->setFlow(QListView::TopToBottom);
    view->setWrapping(false);
    view->setMovement(QListView::Static);
    view->setResizeMode(QListView::Adjust);
    view->setIconSize(QSize(m_iconSize, m_iconSize));
    view->setSpacing(4);
    view->setWordWrap(true);
    view->setMouseTracking(true);   // the hover event
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);   // items wrap to the bar's width
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setFocusPolicy(Qt::NoFocus);
    view->setToolTip(toolTip());
    view->setBackgroundRole(backgroundRole());
    view->setForegroundRole(foregroundRole());
    view->setPalette(palette());
    connect(view, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        if (it->flags() & Qt::ItemIsEnabled) emit FolderItemClick(it->data(KeyRole).toString());
    });
    connect(view, &QListWidget::itemEntered, this,
            [this](QListWidgetItem* it) { emit FolderItemHiLite(it->data(KeyRole).toString()); });
    // The constructor is private, which make_unique could not reach. Each Folder has its own
    // allocation, so pointers returned earlier stay valid when the vector grows.
    m_folders.push_back(std::unique_ptr<Folder>(new Folder(this, key, caption, view)));
    m_box->addItem(view, caption);
    return m_folders.back().get();
}

Folder* SideBar::Folders(const QString& key) const {
    for (const auto& f : m_folders)
        if (f->m_key == key) return f.get();
    return nullptr;
}

QStringList SideBar::FolderKeys() const {
    QStringList out;
    for (const auto& f : m_folders) out << f->m_key;
    return out;
}

void SideBar::OpenFolder(const QString& key) {
    if (Folder* f = Folders(key)) m_box->setCurrentWidget(f->m_view);
}

QString SideBar::OpenFolderKey() const {
    for (const auto& f : m_folders)
        if (m_box->currentWidget() == f->m_view) return f->m_key;
    return {};
}

void SideBar::SetToolTipText(const QString& text) {
    setToolTip(text);
    // The lists fill the control; each carries the same text so it shows over every item.
    for (const auto& f : m_folders) f->m_view->setToolTip(text);
}

QListWidgetItem* SideBar::Item(const QString& itemKey) const {
    // Folders are searched in the order they were added, so a key used in two of them finds the
    // item of the earlier one.
    for (const auto& f : m_folders)
        for (int i = 0; i < f->m_view->count(); ++i)
            if (f->m_view->item(i)->data(KeyRole).toString() == itemKey) return f->m_view->item(i);
    return nullptr;
}

void SideBar::SetItemEnabled(const QString& itemKey, bool enabled) {
    if (QListWidgetItem* it = Item(itemKey)) {
        auto flags = it->flags();
        // Changes the enabled bit alone and leaves the item's other flags as they were.
        it->setFlags(enabled ? (flags | Qt::ItemIsEnabled) : (flags & ~Qt::ItemIsEnabled));
    }
}

bool SideBar::ItemEnabled(const QString& itemKey) const {
    QListWidgetItem* it = Item(itemKey);
    return it && (it->flags() & Qt::ItemIsEnabled);
}

} // namespace sidebar
