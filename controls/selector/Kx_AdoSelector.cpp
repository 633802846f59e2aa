// The selector's lists: loading from a query or fixed lists, selecting, removing, the pick.
#include "Kx_AdoSelector.h"
#include "ListText.h"
#include "SelectorHost.h"
#include "platform/ado/Ado.h"
#include "platform/err/Err.h"
#include <QComboBox>
#include <QScopeGuard>
#include <QSignalBlocker>

namespace {
const QString kSource = QStringLiteral("Pickwen");

[[noreturn]] void invalidValue() {
    throw platform::Error(380, QStringLiteral("Invalid property value"), kSource);
}
[[noreturn]] void invalidArgument() {
    throw platform::Error(platform::err::InvalidArgument, QStringLiteral("Invalid procedure call or argument"),
                          kSource);
}
// A field stands for the text of its value, the way a recordset field is handed to us.
QVariant fieldItem(const ado::Field& f) {
    return f.IsNull() ? QVariant() : QVariant(f.Text());
}
} // namespace

void Kx_AdoSelector::setConnect(const QString& connect) { m_connect = connect; changed(QStringLiteral("Connect")); }
void Kx_AdoSelector::setSQL(const QString& sql) { m_sql = sql; changed(QStringLiteral("SQL")); }
void Kx_AdoSelector::setSelectorType(qint32 type) { m_selectorType = type; changed(QStringLiteral("SelectorType")); }
void Kx_AdoSelector::setDisplayList(const QString& list) { m_displayList = list; changed(QStringLiteral("DisplayList")); }
void Kx_AdoSelector::setIndexList(const QString& list) { m_indexList = list; changed(QStringLiteral("IndexList")); }

QString Kx_AdoSelector::ListIndex() const {
    const int i = cboIndex.listIndex;
    return i >= 0 && i < cboIndex.items.size() ? cboIndex.items[i] : QString();
}

qint16 Kx_AdoSelector::ListCount() const { return qint16(cboIndex.items.size()); }

// ---- loading -------------------------------------------------------------------------

void Kx_AdoSelector::clearLists() {
    const QSignalBlocker block(cboList);
    cboList->clear();
    cboList->setCurrentIndex(-1);
    cboIndex.items.clear();
    cboIndex.listIndex = -1;
}

void Kx_AdoSelector::addDisplayItems(const QStringList& items) {
    // The combo box selects its first item when it stops being empty; a load selects nothing.
    const QSignalBlocker block(cboList);
    const int current = cboList->currentIndex();
    cboList->addItems(items);
    cboList->setCurrentIndex(current);
}

qint16 Kx_AdoSelector::LoadList() {
    clearLists();
    if (m_selectorType != dbSelector) {
        if (m_displayList.size() > 1) addDisplayItems(pickwen::splitListText(m_displayList));
        if (m_indexList.size() < 2) return 0;
        cboIndex.items += pickwen::splitListText(m_indexList);
        return 0;
    }

    ado::Connection connection;
    ado::Recordset rs;
    // Both exist only for this call, whether the load ends normally or with an error.
    const auto release = qScopeGuard([&] {
        try { if (rs.IsOpen()) rs.Close(); } catch (...) {}
        try { if (connection.IsOpen()) connection.Close(); } catch (...) {}
    });
    connection.setCursorLocation(ado::adUseClient);   // a list comes whole in one exchange
    connection.Open(m_connect);
    rs.Open(m_sql, connection, ado::adOpenForwardOnly, ado::adLockReadOnly);
    while (!rs.EOF_()) {
        const QString display = rs.Fields(1).Text();   // "" for Null
        const QString key = rs.Fields(0).Text();
        addDisplayItems({display});
        cboIndex.items.append(key);
        rs.MoveNext();
    }
    return 0;
}

// ---- selecting -----------------------------------------------------------------------

int Kx_AdoSelector::find(const QString& text, By by) const {
    for (int i = 0; i < cboIndex.items.size(); ++i) {
        const QString candidate = by == By::Key ? cboIndex.items[i] : cboList->itemText(i);
        if (candidate == text) return i;
    }
    return -1;
}

void Kx_AdoSelector::selectPosition(int i) {
    if (i < 0) {
        // Clearing the selection is no pick: ItemSelected stands for an entry chosen.
        const QSignalBlocker block(cboList);
        cboIndex.listIndex = -1;
        cboList->setCurrentIndex(-1);
        m_text.clear();
        m_caption.clear();
        return;
    }
    cboIndex.listIndex = i;
    if (i >= cboList->count()) invalidValue();   // a key without a display text
    // Text and Caption are set before the visible list moves, so that an ItemSelected handler
    // that selects another entry leaves them describing the entry it chose.
    m_text = cboIndex.items[i];
    m_caption = cboList->itemText(i);
    cboList->setCurrentIndex(i);   // runs the pick when the selection moves
}

void Kx_AdoSelector::letSelection(const QString& text, By by) {
    if (!mayChange(QStringLiteral("Text")) || !mayChange(QStringLiteral("Caption"))) return;
    selectPosition(find(text, by));
    changed(QStringLiteral("Text"));
    changed(QStringLiteral("Caption"));
}

void Kx_AdoSelector::setText(const QString& key) {
    platform::trap(QStringLiteral("Kx_AdoSelector, Text"), [&] { letSelection(key, By::Key); });
}

void Kx_AdoSelector::setCaption(const QString& displayText) {
    platform::trap(QStringLiteral("Kx_AdoSelector, Caption"), [&] { letSelection(displayText, By::DisplayText); });
}

void Kx_AdoSelector::selectBy(const QVariant& item, By by) {
    const std::optional<QString> text = pickwen::itemText(item);
    selectPosition(text ? find(*text, by) : -1);
}

qint16 Kx_AdoSelector::SelectItem(const QVariant& Item) {
    platform::trap(QStringLiteral("Kx_AdoSelector, SelectItem"), [&] { selectBy(Item, By::Key); });
    return 1;
}
qint16 Kx_AdoSelector::SelectItem(const ado::Field& Item) {
    platform::trap(QStringLiteral("Kx_AdoSelector, SelectItem"), [&] { selectBy(fieldItem(Item), By::Key); });
    return 1;
}
qint16 Kx_AdoSelector::SelectItemText(const QVariant& ItemText) {
    platform::trap(QStringLiteral("Kx_AdoSelector, SelectItemText"), [&] { selectBy(ItemText, By::DisplayText); });
    return 1;
}
qint16 Kx_AdoSelector::SelectItemText(const ado::Field& ItemText) {
    platform::trap(QStringLiteral("Kx_AdoSelector, SelectItemText"),
                   [&] { selectBy(fieldItem(ItemText), By::DisplayText); });
    return 1;
}

qint16 Kx_AdoSelector::SelectItemKey(qint16 ItemKey) {
    platform::trap(QStringLiteral("Kx_AdoSelector, SelectItemKey"), [&] {
        if (ItemKey < -1) invalidValue();
        // -1 and positions past the end clear the selection.
        selectPosition(ItemKey < cboIndex.items.size() ? ItemKey : -1);
    });
    return 1;
}

// ---- removing ------------------------------------------------------------------------

void Kx_AdoSelector::removePosition(int i) {
    if (i < 0 || i >= cboIndex.items.size()) invalidArgument();
    cboIndex.items.removeAt(i);
    if (cboIndex.listIndex == i) cboIndex.listIndex = -1;
    else if (cboIndex.listIndex > i) --cboIndex.listIndex;
    if (i >= cboList->count()) invalidArgument();   // the key went, there is no display text
    // Removing is no pick; a removed selection becomes no selection, as in the key list.
    const QSignalBlocker block(cboList);
    const int current = cboList->currentIndex();
    cboList->removeItem(i);
    cboList->setCurrentIndex(current == i ? -1 : current > i ? current - 1 : current);
}

void Kx_AdoSelector::removeBy(const QVariant& item, By by) {
    const std::optional<QString> text = pickwen::itemText(item);
    if (!text) return;
    if (by == By::Key) {
        const int i = find(*text, By::Key);
        if (i >= 0) removePosition(i);
        return;
    }
    for (int i = 0; i < cboList->count(); ++i)
        if (cboList->itemText(i) == *text) { removePosition(i); return; }
}

qint16 Kx_AdoSelector::RemoveItem(const QVariant& Item) {
    platform::trap(QStringLiteral("Kx_AdoSelector, RemoveItem"), [&] { removeBy(Item, By::Key); });
    return 1;
}
qint16 Kx_AdoSelector::RemoveItem(const ado::Field& Item) {
    platform::trap(QStringLiteral("Kx_AdoSelector, RemoveItem"), [&] { removeBy(fieldItem(Item), By::Key); });
    return 1;
}
qint16 Kx_AdoSelector::RemoveItemText(const QVariant& ItemText) {
    platform::trap(QStringLiteral("Kx_AdoSelector, RemoveItemText"), [&] { removeBy(ItemText, By::DisplayText); });
    return 1;
}
qint16 Kx_AdoSelector::RemoveItemText(const ado::Field& ItemText) {
    platform::trap(QStringLiteral("Kx_AdoSelector, RemoveItemText"),
                   [&] { removeBy(fieldItem(ItemText), By::DisplayText); });
    return 1;
}

qint16 Kx_AdoSelector::RemoveItemKey(qint16 ItemKey) {
    platform::trap(QStringLiteral("Kx_AdoSelector, RemoveItemKey"), [&] {
        if (ItemKey < 0) invalidArgument();
        if (ItemKey < cboIndex.items.size()) removePosition(ItemKey);
    });
    return 1;
}

// ---- the pick ------------------------------------------------------------------------

void Kx_AdoSelector::cboList_Click(int index) {
    if (index < 0) return;
    platform::trap(QStringLiteral("Kx_AdoSelector, cboList_Click"), [&] {
        if (index >= cboIndex.items.size()) invalidValue();   // an entry without a key
        cboIndex.listIndex = index;
        // As a write of Text: with duplicate keys this moves to the first entry with the key,
        // which is a pick of its own and runs before this one ends.
        letSelection(cboIndex.items[index], By::Key);
        const QString item = ListIndex();
        const QString itemText = cboList->currentText();
        emit ItemSelected(item, itemText);
    });
}
