/*
 * Builds a grid of labels and drop-down lists in the constructor, then fills it from the server's
 * type names and the stored map. A label's text doubles as the key its row is read and written
 * under, so changing that text would change which stored value the row refers to. Saving writes
 * the rows back under the same keys and closes the window only if that succeeded.
 */
#include "frmTypeMap.h"
#include "Status.h"
#include "TypeList.h"
#include "TypeMap.h"
#include "platform/err/Err.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Layout.h"
#include "platform/forms/DialogKeys.h"
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 7935, kHeight = 4815;
// The constructor takes a name for each of the kRows rows by index, so TypeMapRowNames must return
// at least that many. With 12 to a column, 33 rows fill columns of 12, 12 and 9.
constexpr int kRows = 33, kRowsPerColumn = 12;
} // namespace

frmTypeMap::frmTypeMap(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTypeMap"));
    setWindowTitle(QStringLiteral("Type Map"));

    auto* grid = new QGridLayout;
    const QStringList names = basMisc::TypeMapRowNames();
    for (int i = 0; i < kRows; ++i) {
        auto* label = new QLabel(names.at(i), this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        auto* list = new QComboBox(this);
        list->setObjectName(QStringLiteral("cboType_%1").arg(i));
        list->setEditable(false);
        list->setToolTip(QStringLiteral("Select the PostgreSQL Datatype to map to."));
        list->setMinimumWidth(forms::TwipsToPixels(1200));
        // room for the longer type names ("timestamptz") without opening the list
        list->setMinimumContentsLength(12);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        label->setBuddy(list);
        Label1 << label;
        cboType << list;
        // Each column of rows takes two grid columns, label then list. Row 25 gives column 2, row
        // 1, so its label goes to grid column 4 and its list to 5.
        const int column = i / kRowsPerColumn, row = i % kRowsPerColumn;
        grid->addWidget(label, row, column * 2);
        grid->addWidget(list, row, column * 2 + 1);
    }
    cmdSave = new QPushButton(QStringLiteral("&Save && Exit"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setToolTip(QStringLiteral("Save changes and Exit."));
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addStretch();
    outer->addLayout(buttons);

    // Loading comes last because it indexes Label1 and cboType and hands cmdSave to the dialog
    // keys.
    Form_Load();
}

void frmTypeMap::Form_Load() {
    basMisc::LogLine(QStringLiteral("Loading Form: ") + objectName());
    forms::SetDialogKeys(this, cmdSave);
    platform::trap(
        QStringLiteral("frmTypeMap, Form_Load"),
        [this] {
            basMisc::BeginStatus(QStringLiteral("Loading Type Definitions..."));
            // Emptied first so that loading again does not list the types twice.
            for (QComboBox* list : cboType) list->clear();
            const QStringList types = basMisc::TypeNames();
            for (QComboBox* list : cboType) list->addItems(types);
            // Each row shows what a migration would use now: the stored type or the default.
            for (int i = 0; i < kRows; ++i) {
                const QString type = basMisc::TypeMapRead(Label1.at(i)->text());
                // A type missing from the list gives index -1, which leaves the row without a
                // choice.
                cboType.at(i)->setCurrentIndex(cboType.at(i)->findText(type, Qt::MatchExactly | Qt::MatchCaseSensitive));
            }
            // every box wide enough for the widest type shown ("timestamp" was cut)
            int widest = 0;
            for (QComboBox* list : cboType) widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->currentText()));
            for (QComboBox* list : cboType) {
                QStyleOptionComboBox opt;
                opt.initFrom(list);
                // The style adds the frame and arrow to the text's size, so the text width alone
                // would be too narrow.
                const QSize need = list->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(widest, list->fontMetrics().height()), list);
                // Taking the larger value means the minimum set in the constructor can only grow.
                list->setMinimumWidth(std::max(list->minimumWidth(), need.width()));
            }
            basMisc::EndStatus();
        },
        [] { basMisc::EndStatus(); });
    // sized once the boxes hold their types, so the least size keeps them whole
    forms::SetTwipsSize(this, kWidth, kHeight, kWidth, kHeight);
}



void frmTypeMap::cmdSave_Click() {
    const bool saved = platform::trap(QStringLiteral("frmTypeMap, cmdSave_Click"), [this] {
        // Every row is written, changed or not; a row without a choice stores the empty text.
        for (int i = 0; i < kRows; ++i) basMisc::TypeMapWrite(Label1.at(i)->text(), cboType.at(i)->currentText());
    });
    // After a failed write the window stays open with the choices still in its lists.
    if (saved) forms::Unload(this);
}
