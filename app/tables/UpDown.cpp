#include "UpDown.h"
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

UpDown::UpDown(QLineEdit* buddy, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), m_buddy(buddy), m_min(minimum), m_max(maximum) {
    buddy->setAlignment(Qt::AlignRight);
    buddy->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), buddy));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    auto* up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    up->setFixedSize(16, 11);
    auto* down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    down->setFixedSize(16, 11);
    // the arrows are for the mouse: Tab goes from the box to the next input, never to them
    for (QToolButton* b : {up, down}) b->setFocusPolicy(Qt::NoFocus);
    box->addWidget(up);
    box->addWidget(down);
    connect(up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void UpDown::Step(int by) {
    bool ok = false;
    long long v = m_buddy->text().toLongLong(&ok);
    if (!ok) v = m_min - by;   // an empty box starts from the bottom of the range
    v = std::clamp<long long>(v + by, m_min, m_max);
    m_buddy->setText(QString::number(v));
}
