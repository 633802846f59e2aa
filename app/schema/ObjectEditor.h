#pragma once
// The create editor every browser opens: its inputs in a form, a live preview of the statement
// in the main window's SQL view after every change of an input (Gen_SQL), and a create button
// that checks the inputs, sends the statement built anew on one line, refreshes the browser
// (opening it when it was closed) and closes the editor. A failed check or statement leaves the
// editor open with its inputs.
//
// A window states what differs:
//
//     frmAddView::frmAddView() : ObjectEditor({"frmAddView", "Create View", 4770, 3675, "Creating View..."}) {
//         txtName = new QLineEdit(this); form()->addRow("View Name", txtName);
//         watch(txtName);                                    // every change runs Gen_SQL
//         cmdCreate = addCreateButton("cmdCreate", "&Create View", {}, [this] { cmdCreate_Click(); });
//         Form_Load();                                       // last line of the constructor
//     }
//     QString PreviewSQL() const override;                   // the preview, any number of lines
//     std::optional<QString> BuildStatement() override;      // checks, then the statement sent
//     void RefreshBrowser() override { RefreshBrowserOf<frmViews>(); }
//     void cmdCreate_Click() { Create(QStringLiteral("cmdCreate_Click")); }
#include "platform/forms/Forms.h"
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QAbstractButton;

namespace schema {

struct EditorKind {
    QString windowName;       // "frmAddView"
    QString caption;          // "Create View"
    int widthTwips = 0, heightTwips = 0;   // opening and least outer size
    QString createStatus;     // "Creating View..."; empty: the create shows no status message
};

class ObjectEditor : public QWidget {
    Q_OBJECT
public:
    explicit ObjectEditor(EditorKind kind, QWidget* parent = nullptr);
    ~ObjectEditor() override;

    // Writes the preview as the whole text of the SQL view. Validates nothing.
    void Gen_SQL();
    const EditorKind& kind() const { return m_kind; }

protected:
    QFormLayout* form() const { return m_form; }
    // The create button at the bottom right; further buttons at the bottom left.
    QPushButton* addCreateButton(const QString& name, const QString& caption, const QString& tip,
                                 std::function<void()> onClick);
    QPushButton* addBottomButton(const QString& name, const QString& caption, const QString& tip,
                                 std::function<void()> onClick);
    // Runs Gen_SQL on every change of the input.
    void watch(QLineEdit* box);
    void watch(QPlainTextEdit* box);
    void watch(QAbstractButton* box);
    void watch(QComboBox* box);

    // Logs "Loading Form: ", sizes the window, FillChoices, Gen_SQL: the constructor's last line.
    void Form_Load();
    // The choices the kind offers (type lists, selectors); errors are reported as Form_Load's.
    virtual void FillChoices() {}
    virtual QString PreviewSQL() const = 0;
    // Checks the inputs in order and builds the statement sent; nullopt once a check refused.
    virtual std::optional<QString> BuildStatement() = 0;
    // Runs the statement: logged, run and recorded in the revision log (the SQL view keeps the preview).
    virtual void RunCreate(const QString& sql);
    // Calls cmdRefresh_Click of the kind's browser; RefreshBrowserOf<T>() does it for a browser class.
    virtual void RefreshBrowser() = 0;
    template <class Browser>
    static void RefreshBrowserOf() {
        Browser* b = forms::DefaultInstance<Browser>();
        forms::Show(b);
        b->cmdRefresh_Click();
    }

    // The create flow: BuildStatement, status, RunCreate, RefreshBrowser, end status, close.
    void Create(const QString& procedure);

    // A refusal: a message box with an exclamation mark, OK and the title "Error"; returns nullopt.
    static std::nullopt_t Refuse(const QString& text);
    QString where(const QString& procedure) const;

private:
    EditorKind m_kind;
    QFormLayout* m_form = nullptr;
    QHBoxLayout* m_bottom = nullptr;
    bool m_loaded = false;
};

} // namespace schema
