#pragma once
// The sequence editor: CREATE SEQUENCE for a name and the optional increment, start, minimum,
// maximum and cache, each a whole number (checked before the server sees it), and cycle.
#include "ObjectEditor.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class frmAddSequence : public schema::ObjectEditor {
    Q_OBJECT
public:
    explicit frmAddSequence(QWidget* parent = nullptr);

    void cmdCreate_Click() { Create(QStringLiteral("cmdCreate_Click")); }

    // A whole number of 64 bits: optional blanks, an optional sign and digits.
    static bool IsWholeNumber(const QString& text);

    QLineEdit* txtName = nullptr;
    QLineEdit* txtIncrement = nullptr;
    QLineEdit* txtStart = nullptr;
    QLineEdit* txtMinimum = nullptr;
    QLineEdit* txtMaximum = nullptr;
    QLineEdit* txtCache = nullptr;
    QCheckBox* chkCycle = nullptr;
    QPushButton* cmdCreate = nullptr;

protected:
    QString PreviewSQL() const override;
    std::optional<QString> BuildStatement() override;
    void RefreshBrowser() override;
};
