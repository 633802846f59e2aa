#pragma once
// The SELECT statement the query wizard builds from its lists: the items are SQL fragments
// already (WizardItems.h), joined here with the keywords, blanks and CR LF line breaks.
#include <QString>
#include <QStringList>

namespace sqltools {

struct SelectParts {
    QStringList tables;      // included table items, in the order they were added
    QString primaryTable;    // the primary join table item; empty without joins
    QStringList joins;       // join items
    QStringList columns;     // column items and custom columns, in output order
    QStringList criteria;    // criterion items
    QStringList sort;        // sort items
    bool distinct = false;
    bool limit = false;
    QString limitText;
    bool offset = false;
    QString offsetText;
};

// SELECT [DISTINCT], the columns, FROM with the join chain and then every included table no
// join refers to, WHERE, ORDER BY, LIMIT, OFFSET; each item on its own line indented by two
// blanks; ends with a line break, no semicolon. A LIMIT or OFFSET text that is not a plain
// count goes in as an escaped literal, so the server rejects it rather than running it.
QString AssembleSelect(const SelectParts& parts);

} // namespace sqltools
