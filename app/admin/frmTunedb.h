#pragma once
// "Tune db": rows 101 to 103 of msysconf, the table Jet clients read their ODBC options from.
// Every valid change is written at once; there is no save button. When the table is missing
// the window offers to create it, and closes when the user declines.
#include <QWidget>

class QLabel;
class QLineEdit;
class Kx_AdoSelector;

class frmTunedb : public QWidget {
    Q_OBJECT
public:
    explicit frmTunedb(QWidget* parent = nullptr);

    // The System menu's "Tune db": loads the one window, shows it unless its load was declined.
    static void Open();

    void Form_Load();
    void txtDelay_Change();
    void txtCache_Change();
    void kxsLocal_ItemSelected(const QString& Item, const QString& ItemText);

    QLabel* lblLocal = nullptr;
    QLabel* lblDelay = nullptr;
    QLabel* lblCache = nullptr;
    Kx_AdoSelector* kxsLocal = nullptr;
    QLineEdit* txtDelay = nullptr;
    QLineEdit* txtCache = nullptr;

private:
    // The table may be written only when its owner is the session's user or a superuser:
    // anyone else could have put a trigger on it that our updates would run.
    bool ownerTrusted(quint32 table) const;
    void update(const QString& where, const QString& value, int config);

    bool m_loading = false;   // fills of the load are no changes of the user's
};
