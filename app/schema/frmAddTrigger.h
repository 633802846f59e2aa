#pragma once
// The trigger editor: CREATE TRIGGER for a name, the time, the events, a table of the list
// selector, row or statement, and a trigger function of the database.
#include "ObjectEditor.h"
#include <array>

class Kx_AdoSelector;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmAddTrigger : public schema::ObjectEditor {
    Q_OBJECT
public:
    explicit frmAddTrigger(QWidget* parent = nullptr);

    void cmdCreate_Click() { Create(QStringLiteral("cmdCreate_Click")); }

    QLineEdit* txtName = nullptr;
    std::array<QRadioButton*, 2> optExecution{};   // (0) Before, (1) After
    std::array<QCheckBox*, 3> chkEvent{};          // (0) Insert, (1) Update, (2) Delete
    Kx_AdoSelector* kxsTable = nullptr;
    std::array<QRadioButton*, 2> optForEach{};     // (0) Row, (1) Statement
    QComboBox* cboFunction = nullptr;
    QPushButton* cmdCreate = nullptr;

protected:
    void FillChoices() override;
    QString PreviewSQL() const override;
    std::optional<QString> BuildStatement() override;
    void RefreshBrowser() override;

private:
    QString timing() const;           // " BEFORE INSERT OR UPDATE" (events in their fixed order)
    QString functionCall() const;     // "\"schema\".\"f\"(...)" of the chosen entry, "" when none
};
