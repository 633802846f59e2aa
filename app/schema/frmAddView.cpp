/*
 * Builds a CREATE VIEW statement from a name and a query, which the user types or loads from a
 * file. A change in either box renews the preview, and preview and statement take the query
 * through one helper, so its line ends agree. Loading only replaces the text of the query box and
 * creates nothing.
 */
#include "frmAddView.h"
#include "SqlText.h"
#include "Status.h"
#include "frmViews.h"
#include "platform/err/Err.h"
#include "platform/ui/Dialogs.h"
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

frmAddView::frmAddView(QWidget* parent)
    : ObjectEditor({QStringLiteral("frmAddView"), QStringLiteral("Create View"), 4770, 3675,
                    QStringLiteral("Creating View...")},
                   parent) {
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    form()->addRow(QStringLiteral("View Name"), txtName);
    form()->addRow(new QLabel(QStringLiteral("SQL Query"), this));
    txtSQL = new QPlainTextEdit(this);
    txtSQL->setObjectName(QStringLiteral("txtSQL"));
    txtSQL->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtSQL->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSQL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    form()->addRow(txtSQL);
    connect(txtName, &QLineEdit::textChanged, this, [this] { txtName_Change(); });
    connect(txtSQL, &QPlainTextEdit::textChanged, this, [this] { txtSQL_Change(); });
    cmdLoad = addBottomButton(QStringLiteral("cmdLoad"), QStringLiteral("&Load Query"), {}, [this] { cmdLoad_Click(); });
    cmdCreate = addCreateButton(QStringLiteral("cmdCreate"), QStringLiteral("&Create View"), {}, [this] { cmdCreate_Click(); });
    Form_Load();
}

// Qt hands out the text with LF alone between lines, so SELECT 1 and FROM t on two lines leave
// here joined by CR LF.
QString frmAddView::query() const { return txtSQL->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }

QString frmAddView::PreviewSQL() const {
    return QStringLiteral("CREATE VIEW ") + basMisc::QuoteIdent(txtName->text()) + QStringLiteral("\r\n  AS \r\n") + query();
}

std::optional<QString> frmAddView::BuildStatement() {
    if (txtName->text().isEmpty()) return Refuse(QStringLiteral("You must enter a name for the View!"));
    if (txtSQL->toPlainText().isEmpty()) return Refuse(QStringLiteral("You must enter an SQL query for the View!"));
    return QStringLiteral("CREATE VIEW ") + basMisc::QuoteIdent(txtName->text()) + QStringLiteral(" AS ") + query();
}

void frmAddView::RefreshBrowser() { RefreshBrowserOf<frmViews>(); }

// Every line of the file, whatever ends it (CR LF, LF or CR), followed by a line break.
void frmAddView::cmdLoad_Click() {
    platform::trap(where(QStringLiteral("cmdLoad_Click")), [this] {
        const QString path = ui::OpenFileName(QStringLiteral("Load SQL Query"),
                                              QStringLiteral("SQL Scripts (*.sql)|*.sql|All Files (*.*)|*.*"));
        if (path.isEmpty()) return;
        // From here on the old query is gone, even if the file then cannot be opened; a cancelled
        // dialog has already returned and keeps it.
        txtSQL->clear();
        basMisc::LogLine(QStringLiteral("Loading ") + path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw platform::Error(platform::err::FileNotFound, QStringLiteral("Cannot read ") + path + QStringLiteral(": ") +
                                                                   file.errorString(), QStringLiteral("frmAddView"));
        const QString text = QString::fromUtf8(file.readAll());
        file.close();
        // CR LF comes first among the choices, so the pair counts as one break and not as two with
        // an empty line between.
        static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
        QStringList lines = text.split(lineEnd);
        // A text that ends in a break splits with an empty last part: a, CR LF, b, CR LF gives a,
        // b and an empty one, which goes. Without the final break the same two lines result, and
        // an empty file yields none.
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();   // the last line's own end
        QString loaded;
        for (const QString& l : lines) loaded += l + QLatin1Char('\n');
        // The text goes in at once, so the change signal does not renew the preview for every
        // line.
        txtSQL->setPlainText(loaded);
    });
}
