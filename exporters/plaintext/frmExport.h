#pragma once
// "ASCII Data Export": the file, delimiter, quoting and substitution map of one export. Its
// Export button checks and remembers the options and hides it; closing it cancels.
#include "ExportSettings.h"
#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace Plainor {

class frmExport : public QDialog {
public:
    explicit frmExport(QWidget* parent = nullptr);

    // Set by the Export button; szFilename stays empty unless it accepted the options.
    QString szFilename;
    QString szQuote;
    QString szDelimiter;
    bool bTrailing = false;
    // The map as the Export button saved it.
    const SubstitutionMap& map() const { return m_map; }

    void Form_Load();
    void cmdBrowse_Click();
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdExport_Click();

    QTabWidget* tabs;
    QLabel* lblfileName;
    QLineEdit* txtFileName;
    QPushButton* cmdBrowse;
    QGroupBox* fraDelimiter;
    std::array<QRadioButton*, 2> optDelimiter;
    QLineEdit* txtDelimChar;
    QLineEdit* txtDelimAscii;
    QCheckBox* chkTrailing;
    QGroupBox* fraQuoting;
    std::array<QRadioButton*, 3> optQuote;
    QLineEdit* txtQuoteChar;
    QLineEdit* txtQuoteAscii;
    QTreeWidget* lvSubMap;
    QLineEdit* txtSearch;
    QLineEdit* txtReplace;
    QPushButton* cmdAdd;
    QPushButton* cmdDelete;
    QPushButton* cmdExport;

private:
    void showMap();
    SubstitutionMap m_map;
};

} // namespace Plainor
