#include "KeyedTree.h"
#include "platform/err/Err.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {
constexpr int KeyRole = Qt::UserRole;
constexpr qint32 ElementNotFound = 35601;
constexpr qint32 KeyNotUnique = 35602;

// A node that keeps its key and picture as members rather than as item data: a browser adds
// tens of thousands at a refresh, and each role stored costs the item lists of its own. A
// picture set later through setIcon is stored, and shown, as any item's.
class KeyedNode : public QTreeWidgetItem {
public:
    KeyedNode(const QString& key, const QString& text, const QIcon& icon) : m_key(key), m_icon(icon) { setText(0, text); }
    QVariant data(int column, int role) const override {
        if (column == 0 && role == KeyRole) return m_key;
        QVariant v = QTreeWidgetItem::data(column, role);
        if (!v.isValid() && column == 0 && role == Qt::DecorationRole && !m_icon.isNull()) return m_icon;
        return v;
    }
    void setData(int column, int role, const QVariant& value) override {
        if (column == 0 && role == KeyRole) m_key = value.toString();
        else QTreeWidgetItem::setData(column, role, value);
    }

private:
    QString m_key;
    QIcon m_icon;
};
} // namespace

KeyedTree::KeyedTree(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRootIsDecorated(true);
    setUniformRowHeights(true);   // keeps tens of thousands of nodes cheap to lay out
    setExpandsOnDoubleClick(true);
}

void KeyedTree::setImages(const QList<QIcon>& images) { m_images = images; }

QString KeyedTree::Key(const QTreeWidgetItem* node) { return node ? node->data(0, KeyRole).toString() : QString(); }

QChar KeyedTree::Kind(const QTreeWidgetItem* node) {
    const QString key = Key(node);
    return key.isEmpty() ? QChar() : key.at(0);
}

QTreeWidgetItem* KeyedTree::AddUnder(QTreeWidgetItem* parent, const QString& key, const QString& text, int image) {
    QTreeWidgetItem*& slot = m_nodes[key];   // one look-up, for the test and the insertion
    if (slot) return nullptr;
    auto* node = new KeyedNode(key, text, image >= 1 && image <= m_images.size() ? m_images.at(image - 1) : QIcon());
    slot = node;
    if (m_batch && parent) {
        auto it = m_pending.find(parent);
        if (it == m_pending.end()) {
            m_batchParents << parent;
            it = m_pending.insert(parent, {});
        }
        it->append(node);
    } else if (parent) {
        parent->addChild(node);
    } else {
        addTopLevelItem(node);
    }
    return node;
}

void KeyedTree::BeginBatch(qsizetype expected) {
    m_batch = true;
    m_nodes.reserve(m_nodes.size() + expected);
}

void KeyedTree::EndBatch() {
    m_batch = false;
    for (QTreeWidgetItem* parent : std::as_const(m_batchParents)) parent->addChildren(m_pending.value(parent));
    m_batchParents.clear();
    m_pending.clear();
}

QTreeWidgetItem* KeyedTree::Add(const QString& parentKey, const QString& key, const QString& text, int image) {
    QTreeWidgetItem* parent = nullptr;
    if (!parentKey.isEmpty()) {
        parent = Find(parentKey);
        if (!parent) throw platform::Error(ElementNotFound, QStringLiteral("Element not found"), QStringLiteral("KeyedTree"));
    }
    if (m_nodes.contains(key))
        throw platform::Error(KeyNotUnique, QStringLiteral("Key is not unique in collection"), QStringLiteral("KeyedTree"));
    return AddUnder(parent, key, text, image);
}

QTreeWidgetItem* KeyedTree::TryAdd(const QString& parentKey, const QString& key, const QString& text, int image) {
    QTreeWidgetItem* parent = nullptr;
    if (!parentKey.isEmpty() && !(parent = Find(parentKey))) return nullptr;
    return AddUnder(parent, key, text, image);
}

void KeyedTree::forget(QTreeWidgetItem* node) {
    m_nodes.remove(Key(node));
    for (int i = 0; i < node->childCount(); ++i) forget(node->child(i));
}

bool KeyedTree::Remove(const QString& key) {
    if (m_batch) EndBatch();   // a node waiting for its parent is removed from the tree itself
    QTreeWidgetItem* node = Find(key);
    if (!node) return false;
    if (m_pressed == node) m_pressed = nullptr;
    forget(node);
    delete node;   // takes its children with it
    return true;
}

void KeyedTree::Clear() {
    EndBatch();
    m_nodes.clear();
    m_pressed = nullptr;
    clear();
}

QTreeWidgetItem* KeyedTree::SelectedItem() const {
    const QList<QTreeWidgetItem*> s = selectedItems();
    return s.isEmpty() ? nullptr : s.first();
}

void KeyedTree::setSelectedItem(QTreeWidgetItem* node) {
    setCurrentItem(node);
    if (node) node->setSelected(true);
}

void KeyedTree::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        // The selection stays where it was: a popup acts on the node picked before.
        m_pressed = nullptr;
        e->accept();
        return;
    }
    QTreeWidgetItem* at = itemAt(e->position().toPoint());
    // A press on the expand button opens or closes the node and picks nothing.
    m_pressed = (at && e->position().x() >= visualItemRect(at).left()) ? at : nullptr;
    QTreeWidget::mousePressEvent(e);
}

void KeyedTree::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        e->accept();
        return;
    }
    QTreeWidgetItem* pressed = m_pressed;
    m_pressed = nullptr;
    QTreeWidget::mouseReleaseEvent(e);
    if (pressed && itemAt(e->position().toPoint()) == pressed) emit NodeClick(pressed);
}

void KeyedTree::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        e->accept();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(e);
}

void KeyedTree::keyPressEvent(QKeyEvent* e) {
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(e);
    QTreeWidgetItem* after = currentItem();
    if (after && after != before) emit NodeClick(after);
}
