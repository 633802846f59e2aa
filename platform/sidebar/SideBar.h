#pragma once
// The side-bar control: folders of captioned icon items, one folder open at a time, with an
// event for a click on an item and one for the mouse coming over an item. Items are found by
// their key (the name they were added under); the pictures come from the control's image list.
#include <QHash>
#include <QIcon>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QToolBox;

namespace sidebar {

class SideBar;

class Folder {
public:
    QString Key() const { return m_key; }
    QString Caption() const { return m_caption; }
    // Adds an item under `key` with `caption` and the picture `imageKey` of the image list.
    void AddItem(const QString& key, const QString& caption, const QString& imageKey);
    QStringList ItemKeys() const;
    QListWidget* view() const { return m_view; }

private:
    friend class SideBar;
    Folder(SideBar* bar, QString key, QString caption, QListWidget* view)
        : m_bar(bar), m_key(std::move(key)), m_caption(std::move(caption)), m_view(view) {}
    SideBar* m_bar;
    QString m_key, m_caption;
    QListWidget* m_view;
};

class SideBar : public QWidget {
    Q_OBJECT
public:
    explicit SideBar(QWidget* parent = nullptr);
    ~SideBar() override;

    // The image list: pictures by key, used by items added later.
    void SetImage(const QString& key, const QIcon& icon);
    QIcon Image(const QString& key) const;
    QStringList ImageKeys() const;
    void SetIconSize(int pixels);

    Folder* AddFolder(const QString& key, const QString& caption);
    Folder* Folders(const QString& key) const;     // nullptr when absent
    QStringList FolderKeys() const;
    void OpenFolder(const QString& key);
    QString OpenFolderKey() const;

    // The control's one tooltip, shown wherever the mouse rests over it.
    void SetToolTipText(const QString& text);
    QString ToolTipText() const { return toolTip(); }

    // An item that cannot be used yet shows dimmed and raises no click.
    void SetItemEnabled(const QString& itemKey, bool enabled);
    bool ItemEnabled(const QString& itemKey) const;
    // The item of a key, nullptr when absent.
    QListWidgetItem* Item(const QString& itemKey) const;

signals:
    void FolderItemClick(const QString& itemName);
    void FolderItemHiLite(const QString& itemName);

private:
    friend class Folder;
    QToolBox* m_box;
    std::vector<std::unique_ptr<Folder>> m_folders;
    QHash<QString, QIcon> m_images;
    QStringList m_imageOrder;
    int m_iconSize = 32;
};

} // namespace sidebar
