#pragma once
// The type map window: one row per mapped ADO type, each with a drop-down list of the column
// types the server offers, preset from the stored map. "Save && Exit" stores all rows.
// The migration wizard opens it; closing it without saving drops the choices.
#include <QVector>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

class frmTypeMap : public QWidget {
    Q_OBJECT
public:
    explicit frmTypeMap(QWidget* parent = nullptr);

    void Form_Load();
    void cmdSave_Click();

    // Row i: the label naming the stored value and the list of types for it.
    QVector<QLabel*> Label1;
    QVector<QComboBox*> cboType;
    QPushButton* cmdSave = nullptr;
};
