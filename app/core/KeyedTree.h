#pragma once
// A tree whose nodes are addressed by unique text keys, as the table and index browsers keep
// theirs: a node is added under its parent's key (none for a root), the handlers learn what a
// node is from its key and take the object's name from its text. NodeClick is raised only when
// the user picks a node (mouse or keyboard), never for a selection made in code, and a right
// click leaves the selection where it was, so a popup menu acts on the node chosen before.
#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <QTreeWidget>

class KeyedTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit KeyedTree(QWidget* parent = nullptr);

    // The pictures nodes refer to by number, from 1.
    void setImages(const QList<QIcon>& images);

    // Adds a node as the last child of the node keyed `parentKey` (a root when it is empty).
    // Raises platform::Error 35602 for a key already in the tree and 35601 for a parent that
    // is not, and adds nothing then.
    QTreeWidgetItem* Add(const QString& parentKey, const QString& key, const QString& text, int image = 0);
    // The same under a parent already at hand; nullptr instead of an error for a key in use.
    QTreeWidgetItem* AddUnder(QTreeWidgetItem* parent, const QString& key, const QString& text, int image = 0);
    // The same, returning nullptr instead of raising (the walks that skip such rows).
    QTreeWidgetItem* TryAdd(const QString& parentKey, const QString& key, const QString& text, int image = 0);

    QTreeWidgetItem* Find(const QString& key) const { return m_nodes.value(key, nullptr); }
    bool Contains(const QString& key) const { return m_nodes.contains(key); }
    static QString Key(const QTreeWidgetItem* node);
    // The first character of a node's key, which tells its kind; a null char for no node.
    static QChar Kind(const QTreeWidgetItem* node);
    int Count() const { return int(m_nodes.size()); }

    // Nodes added between these two reach the view in one insertion per parent, which keeps a
    // hundred thousand of them cheap. Keys are taken at once; the nodes show at EndBatch.
    // `expected`, the nodes about to come, spares the key table its growing.
    void BeginBatch(qsizetype expected = 0);
    void EndBatch();

    // Removes a node and every node below it; false when the key is not in the tree.
    bool Remove(const QString& key);
    void Clear();

    // The selected node, or nullptr; selecting in code raises no NodeClick.
    QTreeWidgetItem* SelectedItem() const;
    void setSelectedItem(QTreeWidgetItem* node);

signals:
    void NodeClick(QTreeWidgetItem* node);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void forget(QTreeWidgetItem* node);

    QHash<QString, QTreeWidgetItem*> m_nodes;
    bool m_batch = false;
    QList<QTreeWidgetItem*> m_batchParents;                       // in first-use order
    QHash<QTreeWidgetItem*, QList<QTreeWidgetItem*>> m_pending;   // children waiting per parent
    QList<QIcon> m_images;
    QTreeWidgetItem* m_pressed = nullptr;
};
