// Helpers of the selector tests: a host that records what the control tells it, a log of
// ItemSelected, and an error reporter that keeps the reports instead of showing them.
#pragma once
#include "controls/selector/Kx_AdoSelector.h"
#include "controls/selector/SelectorHost.h"
#include "platform/err/Err.h"
#include <QComboBox>
#include <QSet>
#include <QSignalBlocker>
#include <QStringList>
#include <utility>
#include <vector>

struct RecordingHost : SelectorHost {
    QFont ambient{QStringLiteral("Serif"), 13};
    QSet<QString> refused;
    QStringList asked, changes;
    QFont AmbientFont() const override { return ambient; }
    bool CanPropertyChange(const QString& name) override { asked << name; return !refused.contains(name); }
    void PropertyChanged(const QString& name) override { changes << name; }
};

struct Report {
    qint32 number;
    QString description, where;
};

// Installs itself as the error reporter for its lifetime.
struct ReportCapture {
    std::vector<Report> reports;
    ReportCapture() {
        platform::setErrorReporter([this](const platform::Error& e, const QString& where) {
            reports.push_back({e.Number, e.Description, where});
        });
    }
    ~ReportCapture() { platform::setErrorReporter({}); }
};

// Every ItemSelected of a selector as "key|text", with the selector's Text at that moment.
struct ItemLog {
    QStringList events, textAtEvent;
    explicit ItemLog(Kx_AdoSelector& s) {
        QObject::connect(&s, &Kx_AdoSelector::ItemSelected, &s, [this, &s](const QString& item, const QString& text) {
            events << item + QLatin1Char('|') + text;
            textAtEvent << s.Text();
        });
    }
};

// A fixed-list selector loaded with the given lists.
inline void loadFixed(Kx_AdoSelector& s, const QString& display, const QString& index) {
    s.setSelectorType(lstSelector);
    s.setDisplayList(display);
    s.setIndexList(index);
    s.LoadList();
}

// The entries as "key=text", read by selecting each position in turn with the pick held
// off (so duplicate keys do not move the selection); leaves the last entry selected.
inline QStringList entries(Kx_AdoSelector& s) {
    QStringList out;
    const QSignalBlocker noPick(s.list());
    for (int i = 0; i < s.ListCount(); ++i) {
        s.SelectItemKey(qint16(i));
        out << s.Text() + QLatin1Char('=') + s.Caption();
    }
    return out;
}
