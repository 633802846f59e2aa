#pragma once
// Kx_AdoSelector: a pick-only drop-down whose entries each carry a hidden key. The entries
// come from a two-column query (key, display text) run on a connection of the control's own,
// or from two fixed ";"-terminated lists. Every move of the selection to another entry, by
// the user or by code, raises ItemSelected before the call that caused it returns.
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QComboBox;
class SelectorHost;
class PropertyBag;
namespace ado { class Field; }

enum selType : qint32 { dbSelector = 0, lstSelector = 1 };

class Kx_AdoSelector : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Connect READ Connect WRITE setConnect)
    Q_PROPERTY(QString SQL READ SQL WRITE setSQL)
    Q_PROPERTY(qint32 SelectorType READ SelectorType WRITE setSelectorType)
    Q_PROPERTY(QString DisplayList READ DisplayList WRITE setDisplayList)
    Q_PROPERTY(QString IndexList READ IndexList WRITE setIndexList)
    Q_PROPERTY(QString Text READ Text WRITE setText USER true)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QString ListIndex READ ListIndex)
    Q_PROPERTY(qint16 ListCount READ ListCount)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
    Q_PROPERTY(QFont Font READ Font WRITE setFont)

public:
    // The host may be given later (setHost); without one every change is allowed, nobody is
    // told of changes, and the ambient font is the parent's.
    explicit Kx_AdoSelector(QWidget* parent = nullptr, SelectorHost* host = nullptr);
    ~Kx_AdoSelector() override;

    void setHost(SelectorHost* host) { m_host = host; }
    SelectorHost* host() const { return m_host; }

    // Appearance, kept in the visible list itself. Colours are 0x00BBGGRR or a system colour
    // index with the high bit set; a value the list cannot show raises invalid property value.
    quint32 ForeColor() const;
    void setForeColor(quint32 color);
    quint32 BackColor() const;
    void setBackColor(quint32 color);
    // These two act on the list alone (the control's own surface stays enabled and keeps
    // its font), so they hide QWidget's members of the same names on purpose.
    bool Enabled() const;
    void setEnabled(bool enabled);
    QFont Font() const;
    void setFont(const QFont& font);
    bool Locked() const;
    void setLocked(bool locked);
    void Refresh();

    // Where LoadList takes the entries from. None of these reloads the lists.
    QString Connect() const { return m_connect; }
    void setConnect(const QString& connect);
    QString SQL() const { return m_sql; }
    void setSQL(const QString& sql);
    qint32 SelectorType() const { return m_selectorType; }   // anything but 0 is a fixed list
    void setSelectorType(qint32 type);
    QString DisplayList() const { return m_displayList; }
    void setDisplayList(const QString& list);
    QString IndexList() const { return m_indexList; }
    void setIndexList(const QString& list);

    // Empties and refills both lists; nothing is selected afterwards and Text and Caption
    // keep their values. Errors (no connection, a bad query, a malformed list) reach the
    // caller, and what was added before them stays. Returns 0.
    qint16 LoadList();

    // The key and display text of the current entry, as last selected; a load or a removal
    // leaves them. Setting one selects the first entry that equals it exactly, or clears.
    QString Text() const { return m_text; }
    void setText(const QString& key);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& displayText);
    // The key selected in the key list this moment ("" for none).
    QString ListIndex() const;
    qint16 ListCount() const;

    // Select or remove the first entry whose key / display text equals the argument, turned
    // into text (numbers in the locale's decimals, a field by its value, Null equals nothing).
    // They trap their own errors and return 1.
    qint16 SelectItem(const QVariant& Item);
    qint16 SelectItem(const ado::Field& Item);
    qint16 SelectItemText(const QVariant& ItemText);
    qint16 SelectItemText(const ado::Field& ItemText);
    qint16 SelectItemKey(qint16 ItemKey);
    qint16 RemoveItem(const QVariant& Item);
    qint16 RemoveItem(const ado::Field& Item);
    qint16 RemoveItemText(const QVariant& ItemText);
    qint16 RemoveItemText(const ado::Field& ItemText);
    qint16 RemoveItemKey(qint16 ItemKey);

    // Hosting: a new instance, and the properties saved with the host window.
    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // The visible list, for hosts that place tooltips and for tests that pick as a user.
    QComboBox* list() const { return cboList; }
    qint32 BackStyle() const { return m_backStyle; }
    qint32 BorderStyle() const { return m_borderStyle; }

signals:
    // Input that reaches the control's own surface; input to the list raises none of these.
    void Click();
    void DblClick();
    void KeyDown(qint16 KeyCode, qint16 Shift);
    void KeyPress(qint16 KeyAscii);
    void KeyUp(qint16 KeyCode, qint16 Shift);
    void MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void MouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void MouseUp(qint16 Button, qint16 Shift, float X, float Y);
    // An entry became the selected one.
    void ItemSelected(const QString& Item, const QString& ItemText);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    // The pick: the visible list's selection moved to `index`.
    void cboList_Click(int index);

    enum class By { Key, DisplayText };
    int find(const QString& text, By by) const;
    void letSelection(const QString& text, By by);   // Text let / Caption let
    void selectPosition(int position);               // select or, for -1, clear
    void selectBy(const QVariant& item, By by);
    void removeBy(const QVariant& item, By by);
    void removePosition(int position);
    void clearLists();
    void addDisplayItems(const QStringList& items);

    bool mayChange(const QString& property) const;
    void changed(const QString& property) const;
    QFont ambientFont() const;
    void applyForeColor(quint32 color);
    void applyBackColor(quint32 color);
    void fitHeight();
    bool onSurface(const QPointF& pos) const;

    SelectorHost* m_host = nullptr;
    QComboBox* cboList = nullptr;
    // The hidden key list: keys at the positions of their display texts, with its own
    // selected position.
    struct KeyList {
        QStringList items;
        int listIndex = -1;
    } cboIndex;

    QString m_connect, m_sql, m_displayList, m_indexList, m_text, m_caption;
    qint32 m_selectorType = dbSelector;
    qint32 m_backStyle = 1;     // opaque
    qint32 m_borderStyle = 0;   // none
    bool m_fitting = false;
};
