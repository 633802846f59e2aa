#pragma once
// An up-down control attached to a length box: its arrows step the whole number in the box by
// one within a range, and the box takes digits only, so a length is always a whole number or
// nothing at all.
#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit* buddy, int minimum, int maximum, QWidget* parent = nullptr);
    void Step(int by);
    QLineEdit* buddy() const { return m_buddy; }

private:
    QLineEdit* m_buddy;
    int m_min, m_max;
};
