/*
 * Builds the shell of a create dialog and runs its two flows, leaving the inputs and the SQL text
 * to the deriving window. Input signals lead through Gen_SQL to PreviewSQL and the SQL view, while
 * a button's click leads through Create to BuildStatement, RunCreate and RefreshBrowser. The two
 * flows share no SQL text, so a preview may be incomplete while the sent statement is checked.
 * Form_Load must come after the inputs exist, since it opens the m_loaded gate that keeps Gen_SQL
 * silent until then.
 */
#include "ObjectEditor.h"
#include "Statements.h"
#include "Status.h"
#include "StatusSurface.h"
#include "platform/err/Err.h"
#include "platform/forms/Layout.h"
#include "platform/forms/DialogKeys.h"
#include "platform/ui/Dialogs.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace schema {

ObjectEditor::ObjectEditor(EditorKind kind, QWidget* parent) : QWidget(parent), m_kind(std::move(kind)) {
    setObjectName(m_kind.windowName);
    setWindowTitle(m_kind.caption);
    auto* outer = new QVBoxLayout(this);
    m_form = new QFormLayout();
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    outer->addLayout(m_form, 1);
    m_bottom = new QHBoxLayout();
    // The stretch keeps two groups apart: widgets added after it sit at the right, those inserted
    // at index 0 at the left.
    m_bottom->addStretch(1);
    outer->addLayout(m_bottom);
}

ObjectEditor::~ObjectEditor() = default;

QString ObjectEditor::where(const QString& procedure) const { return m_kind.windowName + QStringLiteral(", ") + procedure; }

// The nullopt result lets a check in BuildStatement end with "return Refuse(...)", which shows the
// box and stops the create in one step.
std::nullopt_t ObjectEditor::Refuse(const QString& text) {
    ui::MsgBox(text, ui::vbExclamation, QStringLiteral("Error"));
    return std::nullopt;
}

QPushButton* ObjectEditor::addCreateButton(const QString& name, const QString& caption, const QString& tip,
                                           std::function<void()> onClick) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setToolTip(tip);
    // The lambda takes no argument, so the checked flag that clicked carries is dropped before the
    // handler runs.
    connect(b, &QPushButton::clicked, this, [f = std::move(onClick)] { f(); });
    m_bottom->addWidget(b);
    // Enter creates, Escape closes, as in any dialog
    forms::SetDialogKeys(this, b);
    return b;
}

QPushButton* ObjectEditor::addBottomButton(const QString& name, const QString& caption, const QString& tip,
                                           std::function<void()> onClick) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setToolTip(tip);
    connect(b, &QPushButton::clicked, this, [f = std::move(onClick)] { f(); });
    // Each new button goes in front of the earlier ones: adding A, then B gives B, A, stretch,
    // create button.
    m_bottom->insertWidget(0, b);
    return b;
}

void ObjectEditor::watch(QLineEdit* box) { connect(box, &QLineEdit::textChanged, this, [this] { Gen_SQL(); }); }
void ObjectEditor::watch(QPlainTextEdit* box) { connect(box, &QPlainTextEdit::textChanged, this, [this] { Gen_SQL(); }); }
void ObjectEditor::watch(QAbstractButton* box) { connect(box, &QAbstractButton::toggled, this, [this] { Gen_SQL(); }); }
// Fires when the selected index changes; text typed into an editable box without an index change
// gives no new preview.
void ObjectEditor::watch(QComboBox* box) {
    connect(box, &QComboBox::currentIndexChanged, this, [this] { Gen_SQL(); });
}

void ObjectEditor::Form_Load() {
    platform::trap(where(QStringLiteral("Form_Load")), [this] {
        basMisc::LogLine(QStringLiteral("Loading Form: ") + m_kind.windowName);
        forms::SetTwipsSize(this, m_kind.widthTwips, m_kind.heightTwips, m_kind.widthTwips, m_kind.heightTwips);
        FillChoices();
    }, [] { basMisc::EndStatus(); });
    // Set outside the trap, so an error reported from FillChoices still leaves an editor whose
    // preview follows its inputs.
    m_loaded = true;
    Gen_SQL();
}

void ObjectEditor::Gen_SQL() {
    // inputs filled while the window is built are not previews yet
    if (!m_loaded) return;
    platform::trap(where(QStringLiteral("Gen_SQL")), [this] { basMisc::SetSQLView(PreviewSQL()); });
}

void ObjectEditor::RunCreate(const QString& sql) { basMisc::ExecuteChange(sql, basMisc::SqlView::Leave); }

void ObjectEditor::Create(const QString& procedure) {
    const bool status = !m_kind.createStatus.isEmpty();
    bool created = false;
    platform::trap(
        where(procedure),
        [&] {
            const std::optional<QString> sql = BuildStatement();
            // A refusal leaves only the lambda: created stays false, no status has begun, and the
            // editor stays open.
            if (!sql) return;
            if (status) basMisc::BeginStatus(m_kind.createStatus);
            RunCreate(*sql);
            RefreshBrowser();
            if (status) basMisc::EndStatus();
            created = true;
        },
        [&] {
            if (status) basMisc::EndStatus();
        });
    // Closing waits until the trap has returned, because its lambdas use this editor's members;
    // nothing touches the editor after Unload.
    if (created) forms::Unload(this);
}

} // namespace schema
