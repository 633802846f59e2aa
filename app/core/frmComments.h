#pragma once
// The comment editor: edits the comment of one object and makes the browser that asked for it
// show the new text. A browser hands the object over in gCommentOID and gCommentForm and calls
// frmComments::Open(); a request while the editor is open switches it to the new object.
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class frmComments : public QWidget {
    Q_OBJECT
public:
    explicit frmComments(QWidget* parent = nullptr);

    // Opens the one editor on the object handed over in the globals, or switches it to it.
    static frmComments* Open();

    void Form_Load();
    // Takes gCommentForm and gCommentOID and reads the object's comment; unsaved text is dropped.
    void TakeHandOver();
    void cmdSave_Click();

    QPlainTextEdit* txtComments = nullptr;
    QPushButton* cmdSave = nullptr;

    // The object being edited, the window to call back, and whether a comment row was read.
    qint64 oid() const { return m_oid; }
    QString callerName() const { return m_form; }
    bool commentExists() const { return m_exists; }

    QSize sizeHint() const override;   // the size the load gives it, also as an MDI child

private:
    void readComment();
    void callBack();

    QString m_form;
    qint64 m_oid = 0;
    bool m_exists = false;
};
