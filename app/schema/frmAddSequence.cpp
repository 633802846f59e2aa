/*
 * Builds CREATE SEQUENCE from a name, five number boxes and a cycle flag. The boxes start with
 * usable defaults, and each change refreshes the preview, which shows their text as it stands.
 * BuildStatement is stricter: it leaves out empty boxes and accepts only whole numbers, because
 * these values go into the SQL without quotes.
 */
#include "frmAddSequence.h"
#include "SqlText.h"
#include "basGlobal.h"
#include "frmSequences.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

frmAddSequence::frmAddSequence(QWidget* parent)
    : ObjectEditor({QStringLiteral("frmAddSequence"), QStringLiteral("Create Sequence"), 4320, 3075,
                    QStringLiteral("Creating new sequence...")},
                   parent) {
    // Creates one labelled box and stores it in the member passed by reference. Rows appear in the
    // order of the calls below. The default text is set before watch is called, so it does not
    // count as a change.
    auto box = [this](QLineEdit*& b, const char* name, const char* label, const char* text, const char* tip) {
        b = new QLineEdit(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(tip));
        form()->addRow(QString::fromLatin1(label), b);
        watch(b);
    };
    box(txtName, "txtName", "Sequence Name:", "", "Enter a name for the new sequence.");
    box(txtIncrement, "txtIncrement", "Increment:", "1", "Select a value for the sequence to increment by.");
    box(txtStart, "txtStart", "Start Value:", "1", "Select the start value for the sequence.");
    box(txtMinimum, "txtMinimum", "Minimum Value:", "1", "Select the minimum value for the sequence.");
    // a sequence counts in bigint on servers after 7.x, in int4 before
    box(txtMaximum, "txtMaximum", "Maximum Value:", basGlobal::gServerProfile.modern() ? "9223372036854775807" : "2147483647",
        "Select the maximum value for the sequence.");
    box(txtCache, "txtCache", "Cache Value:", "1", "Select a cache value for the sequence.");
    chkCycle = new QCheckBox(this);
    chkCycle->setObjectName(QStringLiteral("chkCycle"));
    chkCycle->setToolTip(QStringLiteral("Specifies whether or not the sequence restarts."));
    form()->addRow(QStringLiteral("Cycle:"), chkCycle);
    watch(chkCycle);
    cmdCreate = addCreateButton(QStringLiteral("cmdCreate"), QStringLiteral("&Create Sequence"),
                                QStringLiteral("Create the new sequence."), [this] { cmdCreate_Click(); });
    Form_Load();
}

// Sequence values are 64-bit integers: a decimal point or an exponent (1.5, 1e3) would only be
// refused by the server, and a value of any other form could carry more than a number.
bool frmAddSequence::IsWholeNumber(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    // The pattern settles the form and the conversion below settles the range; a value must pass
    // both.
    if (!form.match(text).hasMatch()) return false;
    bool ok = false;
    // toLongLong reports overflow through `ok`: 9223372036854775807 is accepted, while
    // 9223372036854775808 has the right form but is refused.
    text.trimmed().toLongLong(&ok);
    return ok;
}

// Writes every clause even when its box is empty, so the preview can show a keyword with no value
// after it.
QString frmAddSequence::PreviewSQL() const {
    return QStringList{
        QStringLiteral("CREATE SEQUENCE ") + basMisc::QuoteIdent(txtName->text()),
        QStringLiteral("  INCREMENT ") + txtIncrement->text(),
        QStringLiteral("  START ") + txtStart->text(),
        QStringLiteral("  MINVALUE ") + txtMinimum->text(),
        QStringLiteral("  MAXVALUE ") + txtMaximum->text(),
        QStringLiteral("  CACHE ") + txtCache->text() + (chkCycle->isChecked() ? QStringLiteral(" cycle") : QString()),
    }.join(QStringLiteral("\r\n"));
}

std::optional<QString> frmAddSequence::BuildStatement() {
    if (txtName->text().isEmpty()) return Refuse(QStringLiteral("You must enter a name for the new sequence!"));
    QString sql = QStringLiteral("CREATE SEQUENCE ") + basMisc::QuoteIdent(txtName->text());
    // Each row ties a box to its clause and its message, so a new number option needs only one
    // more row. The keywords begin with a blank because they are appended directly to the text
    // before them.
    const struct { QLineEdit* box; const char* keyword; const char* message; } values[] = {
        {txtIncrement, " INCREMENT ", "The Increment value must be numeric!"},
        {txtStart, " START ", "The Start value must be numeric!"},
        {txtMinimum, " MINVALUE ", "The Minimum value must be numeric!"},
        {txtMaximum, " MAXVALUE ", "The Maximum value must be numeric!"},
        {txtCache, " CACHE ", "The Cache value must be numeric!"},
    };
    for (const auto& v : values) {
        const QString text = v.box->text();
        // An empty box drops the whole clause, and the server then applies its own default. With
        // only the start box empty, the statement goes from INCREMENT straight to MINVALUE.
        if (text.isEmpty()) continue;
        if (!IsWholeNumber(text)) return Refuse(QString::fromLatin1(v.message));
        // Blanks around the number are allowed but not passed on: " 5 " becomes 5. A leading sign
        // is kept, so -1 makes a descending sequence.
        sql += QString::fromLatin1(v.keyword) + text.trimmed();
    }
    if (chkCycle->isChecked()) sql += QStringLiteral(" cycle");
    return sql;
}

void frmAddSequence::RefreshBrowser() { RefreshBrowserOf<frmSequences>(); }
