/*
 * Collects the delimiter, quote text, file name and substitution map for a delimited text export.
 * The constructor builds two tab pages and calls Form_Load, which fills them from the saved
 * settings; the map buttons then edit m_map and redraw the list from it. cmdExport_Click checks
 * the input, sets szQuote, szDelimiter, bTrailing and szFilename for the caller, saves the
 * settings and accepts. Closing the dialog any other way saves nothing, so map edits are lost with
 * it.
 */
#include "frmExport.h"
#include "platform/ui/Dialogs.h"
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

namespace Plainor {

namespace {

// Returns the widget with its own type, so that creation, naming and tool tip fit in one
// assignment; an empty tip sets none.
template <class W>
W* named(W* w, const char* name, const QString& tip = {}) {
    w->setObjectName(QLatin1String(name));
    if (!tip.isEmpty()) w->setToolTip(tip);
    return w;
}

void error(const QString& text) { ui::MsgBox(text, ui::vbExclamation, QStringLiteral("Error")); }

// The one character of an Ascii Value box: a whole number from 0 to 255, as the Latin-1
// character of that code; empty when the box holds anything else.
std::optional<QString> asciiCharacter(const QString& box) {
    bool ok = false;
    // Spaces around the number are allowed: " 9 " gives a tab, while "256" and an empty box give
    // nothing. "0" gives a text of one NUL character, which doesn't count as empty.
    const int code = box.trimmed().toInt(&ok);
    if (!ok || code < 0 || code > 255) return std::nullopt;
    return QString(QChar(char16_t(code)));
}

} // namespace

frmExport::frmExport(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("ASCII Data Export"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    tabs = named(new QTabWidget(this), "SSTab1");
    auto* options = new QWidget;
    auto* mapPage = new QWidget;
    tabs->addTab(options, QStringLiteral("&Options"));
    tabs->addTab(mapPage, QStringLiteral("&Substitution Map"));

    lblfileName = named(new QLabel(QStringLiteral("Export File")), "lblfileName");
    txtFileName = named(new QLineEdit, "txtFileName");
    cmdBrowse = named(new QPushButton(QStringLiteral("...")), "cmdBrowse");
    fraDelimiter = named(new QGroupBox(QStringLiteral("Delimiter")), "fraDelimiter");
    optDelimiter[0] = named(new QRadioButton(QStringLiteral("Character")), "optDelimiter0",
                            QStringLiteral("Specify a character as a delimiter"));
    optDelimiter[1] = named(new QRadioButton(QStringLiteral("Ascii Value")), "optDelimiter1",
                            QStringLiteral("Specify an Ascii value to use as a delimiter"));
    txtDelimChar = named(new QLineEdit(QStringLiteral(",")), "txtDelimChar", QStringLiteral("Enter the character to use as delimiter"));
    txtDelimAscii = named(new QLineEdit, "txtDelimAscii", QStringLiteral("Enter the decimal Ascii value to use as the delimiter"));
    chkTrailing = named(new QCheckBox(QStringLiteral("Add trailing delimiter?")), "chkTrailing",
                        QStringLiteral("Specify whether or not to include a delimiter after the last column (Recommended)"));
    fraQuoting = named(new QGroupBox(QStringLiteral("Quoting")), "fraQuoting");
    optQuote[0] = named(new QRadioButton(QStringLiteral("None")), "optQuote0",
                        QStringLiteral("Specify not to enclose values between 2 characters"));
    optQuote[1] = named(new QRadioButton(QStringLiteral("Character")), "optQuote1",
                        QStringLiteral("Specify a character to 'quote' each column with "));
    optQuote[2] = named(new QRadioButton(QStringLiteral("Ascii Value")), "optQuote2",
                        QStringLiteral("Specify a decimal Ascii value to 'quote' each column with"));
    txtQuoteChar = named(new QLineEdit(QStringLiteral("'")), "txtQuoteChar", QStringLiteral("Enter a character to use as a quote mark"));
    txtQuoteAscii = named(new QLineEdit, "txtQuoteAscii", QStringLiteral("Enter a decimal Ascii value to use as a quote mark"));
    lvSubMap = named(new QTreeWidget, "lvSubMap",
                     QStringLiteral("Lists text substitutions that will be made to the data as it is exported."));
    txtSearch = named(new QLineEdit, "txtSearch", QStringLiteral("Enter a string to search for."));
    txtReplace = named(new QLineEdit, "txtReplace", QStringLiteral("Enter a string to replace with."));
    cmdAdd = named(new QPushButton(QStringLiteral("&Add Substitution")), "cmdAdd");
    cmdDelete = named(new QPushButton(QStringLiteral("&Delete Substitution")), "cmdDelete");
    cmdExport = named(new QPushButton(QStringLiteral("&Export")), "cmdExport");
    cmdExport->setDefault(true);   // Enter in the name box exports, as the dialog is for
    // These states last only until Form_Load, at the end of the constructor, sets each of them
    // from the settings.
    optDelimiter[0]->setChecked(true);
    chkTrailing->setChecked(true);
    optQuote[1]->setChecked(true);
    lvSubMap->setRootIsDecorated(false);
    txtSearch->setPlaceholderText(QStringLiteral("Search for"));
    txtReplace->setPlaceholderText(QStringLiteral("Replace with"));
    lvSubMap->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* file = new QHBoxLayout;
    file->addWidget(lblfileName);
    file->addWidget(txtFileName, 1);
    file->addWidget(cmdBrowse);
    // Adding the buttons to the group box's layout makes the box their parent. Radio buttons
    // exclude one another within one parent, so the delimiter and quote choices stay independent.
    auto* delim = new QGridLayout(fraDelimiter);
    delim->addWidget(optDelimiter[0], 0, 0);
    delim->addWidget(txtDelimChar, 0, 1);
    delim->addWidget(optDelimiter[1], 1, 0);
    delim->addWidget(txtDelimAscii, 1, 1);
    delim->addWidget(chkTrailing, 2, 0, 1, 2);
    auto* quote = new QGridLayout(fraQuoting);
    quote->addWidget(optQuote[0], 0, 0);
    quote->addWidget(optQuote[1], 1, 0);
    quote->addWidget(txtQuoteChar, 1, 1);
    quote->addWidget(optQuote[2], 2, 0);
    quote->addWidget(txtQuoteAscii, 2, 1);
    auto* frames = new QHBoxLayout;
    frames->addWidget(fraDelimiter);
    frames->addWidget(fraQuoting);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addLayout(file);
    optionsLayout->addLayout(frames);

    auto* entry = new QGridLayout;
    entry->addWidget(txtSearch, 0, 0);
    entry->addWidget(txtReplace, 0, 1);
    entry->addWidget(cmdAdd, 1, 0);
    entry->addWidget(cmdDelete, 1, 1);
    auto* mapLayout = new QVBoxLayout(mapPage);
    mapLayout->addWidget(lvSubMap);
    mapLayout->addLayout(entry);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdExport);
    auto* top = new QVBoxLayout(this);
    top->addWidget(tabs);
    top->addLayout(buttons);
    // The layout holds the dialog at its preferred size, so the user can't resize it.
    top->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    // Must come after the layouts: only then do the radio buttons of a group share a parent, so
    // that checking the saved one unchecks the one set above.
    Form_Load();
}

void frmExport::Form_Load() {
    const ExportSettings s = ExportSettings::Load();
    // Any type other than "0" picks Ascii Value. Likewise, below, any trailing text but "0" ticks
    // the box, and any quote type but "0" and "1" picks Ascii Value.
    optDelimiter[s.delimiterType == QLatin1String("0") ? 0 : 1]->setChecked(true);
    txtDelimChar->setText(s.delimiterCharacter);
    txtDelimAscii->setText(s.delimiterAscii);
    chkTrailing->setChecked(s.trailing != QLatin1String("0"));
    optQuote[s.quoteType == QLatin1String("0") ? 0 : s.quoteType == QLatin1String("1") ? 1 : 2]->setChecked(true);
    txtQuoteChar->setText(s.quoteCharacter);
    txtQuoteAscii->setText(s.quoteAscii);
    lvSubMap->clear();
    lvSubMap->setHeaderLabels({QStringLiteral("Search for:"), QStringLiteral("Replace with:")});
    // each column half the list's width, whatever its size
    lvSubMap->header()->setSectionResizeMode(QHeaderView::Stretch);
    // A copy for the map buttons to edit; it reaches the settings only through cmdExport_Click.
    m_map = s.map;
    showMap();
}

// Rebuilds the list in the map's order, so that a row's index is also the index of its entry, as
// cmdDelete_Click needs. The list owns the items made here, and clear() deletes them.
void frmExport::showMap() {
    lvSubMap->clear();
    for (const auto& [search, replace] : m_map.entries()) new QTreeWidgetItem(lvSubMap, {search, replace});
}

void frmExport::cmdBrowse_Click() {
    const QString name = ui::SaveFileName(QStringLiteral("Export File"), QStringLiteral("All Files (*.*)|*.*"), txtFileName->text());
    // An empty name leaves the box as it was.
    if (!name.isEmpty()) txtFileName->setText(name);
}

// SubstitutionMap::add refuses empty and repeated texts just by returning false, so the same
// conditions are tested here first, each with its own message and the focus put on the box to
// correct. The boxes are cleared only once the entry is in.
void frmExport::cmdAdd_Click() {
    if (txtSearch->text().isEmpty()) {
        error(QStringLiteral("You must enter a string to search for!"));
        txtSearch->setFocus();
        return;
    }
    if (txtReplace->text().isEmpty()) {
        error(QStringLiteral("You must enter a string to replace with!"));
        txtReplace->setFocus();
        return;
    }
    // The search text is the entry's key: a second entry for it would never apply.
    if (m_map.contains(txtSearch->text())) {
        error(QStringLiteral("There is already a substitution for that string!"));
        txtSearch->setFocus();
        return;
    }
    m_map.add(txtSearch->text(), txtReplace->text());
    showMap();
    txtSearch->clear();
    txtReplace->clear();
}

void frmExport::cmdDelete_Click() {
    // -1 stands for no current row. The row goes straight to removeAt as an entry index, which
    // relies on the order showMap keeps.
    const int row = lvSubMap->currentItem() ? lvSubMap->indexOfTopLevelItem(lvSubMap->currentItem()) : -1;
    if (row < 0) {
        error(QStringLiteral("You must select a substitution to delete!"));
        return;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure you want to remove the selected substitution?"), ui::vbYesNo | ui::vbQuestion,
                   QStringLiteral("Delete Substitution?")) != ui::vbYes)
        return;
    m_map.removeAt(row);
    showMap();
}

// Works in three steps: it checks the input into local variables, then sets the members the caller
// reads, then saves and accepts. A failed check returns with the dialog open and those members
// untouched, so a half-made choice never gets out.
void frmExport::cmdExport_Click() {
    QString quote, delimiter;
    // With None checked, quote stays empty, and appendValue then encloses only the values that
    // need it.
    if (optQuote[1]->isChecked()) {
        quote = txtQuoteChar->text();
        if (quote.isEmpty()) return error(QStringLiteral("You must specify a quoting character!"));
    } else if (optQuote[2]->isChecked()) {
        const auto c = asciiCharacter(txtQuoteAscii->text());
        if (!c) return error(QStringLiteral("You must specify an Ascii value from 0 to 255 for the quoting character!"));
        quote = *c;
    }
    if (optDelimiter[0]->isChecked()) {
        // The box isn't limited to one character: a longer text such as || is used whole.
        delimiter = txtDelimChar->text();
        if (delimiter.isEmpty()) return error(QStringLiteral("You must specify a delimiting character!"));
    } else {
        const auto c = asciiCharacter(txtDelimAscii->text());
        if (!c) return error(QStringLiteral("You must specify an Ascii value from 0 to 255 for the delimiting character!"));
        // Codes from 128 on become two bytes in the file: 233 is é, written as C3 A9.
        delimiter = *c;
    }
    const bool trailing = chkTrailing->isChecked();
    if (txtFileName->text().isEmpty()) return error(QStringLiteral("You must specify a filename!"));
    // Comes after the other checks, so the user isn't asked about a file while another entry still
    // has to be corrected.
    if (QFileInfo::exists(txtFileName->text()) &&
        ui::MsgBox(QStringLiteral("File exists - overwrite?"), ui::vbYesNo | ui::vbQuestion, QStringLiteral("Overwrite File")) != ui::vbYes)
        return;
    szQuote = quote;
    szDelimiter = delimiter;
    bTrailing = trailing;
    szFilename = txtFileName->text();

    ExportSettings s;
    // Form_Load reads these codes back: 0 Character and 1 Ascii Value here; 0 None, 1 Character
    // and 2 Ascii Value for the quote type.
    s.delimiterType = optDelimiter[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
    // Texts of options not chosen are saved too, without a check, so they are back in their boxes
    // next time.
    s.delimiterCharacter = txtDelimChar->text();
    s.delimiterAscii = txtDelimAscii->text();
    s.trailing = trailing ? QStringLiteral("1") : QStringLiteral("0");
    s.quoteType = optQuote[0]->isChecked() ? QStringLiteral("0") : optQuote[1]->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
    s.quoteCharacter = txtQuoteChar->text();
    s.quoteAscii = txtQuoteAscii->text();
    s.map = m_map;
    s.Save();
    // Ends the exec() call in Export, which then reads the results from the dialog object.
    accept();
}

} // namespace Plainor
