// The control's face: a 32 x 32 icon of a terminal with a link arrow, drawn once.
#include <QPainter>
#include <QPixmap>

QPixmap RemmickFace() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(2, 3, 27, 20);          // the screen's case
    p.setBrush(QColor(0, 0, 128));
    p.drawRect(5, 6, 21, 14);          // the screen
    p.setPen(QColor(0, 255, 0));
    p.drawLine(8, 10, 11, 12);         // a prompt
    p.drawLine(11, 12, 8, 14);
    p.drawLine(13, 15, 18, 15);
    p.setPen(Qt::black);
    p.setBrush(QColor(128, 128, 128));
    p.drawRect(9, 24, 13, 4);          // the stand
    p.setPen(QColor(255, 0, 0));
    p.drawLine(24, 29, 30, 29);        // the link to the remote side
    p.drawLine(28, 27, 30, 29);
    p.drawLine(28, 31, 30, 29);
    return pm;
}
