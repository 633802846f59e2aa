/*
 * Paints the side bar's icons and the logo with QPainter. drawGlyph describes the icons once, on a
 * grid of 32 by 32 units, and SideBarPicture runs it for two pixel sizes under a matching scale,
 * so the coordinates never change with the size. LogoPicture is independent of both and places its
 * shapes as fractions of the size it is given.
 */
#include "Artwork.h"
#include <QPainter>
#include <QPainterPath>

namespace basMisc {
namespace {

// A small glyph on a rounded tile; each key has its own colour and drawing.
void drawGlyph(QPainter& p, const QString& key) {
    const QPen ink(QColor(30, 30, 40), 2.0);
    // Starts each drawing. It fills the background without an outline and then leaves the dark pen
    // and a white brush behind, which the shapes after it rely on; a branch that wants another pen
    // or brush must set it after this call.
    auto tile = [&](QColor c) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
        p.setPen(ink);
        p.setBrush(Qt::white);
    };
    // The size is in pixels, not points, so it counts in grid units and follows the painter's
    // scale: 11 becomes 22 pixels high on the 64 pixel picture, whatever the screen's resolution.
    auto text = [&](const QString& t, int px) {
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(px);
        p.setFont(f);
        p.drawText(QRectF(1, 1, 30, 30), Qt::AlignCenter, t);
    };
    auto cylinder = [&](QRectF r) {
        // Height of the end ellipses, a fifth of the whole. For the Databases glyph, 22 high from
        // y 5, it is 4.4, and the straight sides run from y 7.2 to 24.8.
        const qreal e = r.height() / 5;
        QPainterPath body;
        body.moveTo(r.left(), r.top() + e / 2);
        body.lineTo(r.left(), r.bottom() - e / 2);
        // Starts at the left end and sweeps half a turn counterclockwise, through the bottom to
        // the right side, where the next line goes up.
        body.arcTo(QRectF(r.left(), r.bottom() - e, r.width(), e), 180, 180);
        body.lineTo(r.right(), r.top() + e / 2);
        p.drawPath(body);
        // Drawn after the body so that the filled lid covers the body's flat upper edge.
        p.drawEllipse(QRectF(r.left(), r.top(), r.width(), e));
    };
    auto person = [&](qreal x, qreal y, qreal s) {
        p.drawEllipse(QPointF(x, y), 3.5 * s, 3.5 * s);
        // Angles here are in sixteenths of a degree, so 180 * 16 is the upper half of the circle:
        // the shoulders. With y 10 and s 1.2 they reach from y 14.8 to 23.2.
        p.drawChord(QRectF(x - 7 * s, y + 4 * s, 14 * s, 14 * s), 0, 180 * 16);
    };

    // Keys are compared letter for letter, case and spaces included ("Tune db"). Within a branch
    // later shapes cover earlier ones, so the order of the calls matters.
    if (key == QLatin1String("Databases")) { tile(QColor(110, 160, 220)); cylinder(QRectF(8, 5, 16, 22)); }
    else if (key == QLatin1String("Tables")) {
        tile(QColor(120, 190, 120));
        p.drawRect(QRectF(6, 7, 20, 18));
        p.drawLine(QPointF(6, 13), QPointF(26, 13));
        p.drawLine(QPointF(6, 19), QPointF(26, 19));
        p.drawLine(QPointF(16, 7), QPointF(16, 25));
    } else if (key == QLatin1String("Indexes")) {
        tile(QColor(220, 190, 100));
        for (int i = 0; i < 4; ++i) p.drawLine(QPointF(12, 8 + i * 5), QPointF(26, 8 + i * 5));
        // The brush left by tile is white; the bullets need a dark one to be solid.
        p.setBrush(QColor(30, 30, 40));
        for (int i = 0; i < 4; ++i) p.drawEllipse(QPointF(7, 8 + i * 5), 1.5, 1.5);
    } else if (key == QLatin1String("Views")) {
        tile(QColor(160, 200, 230));
        p.drawEllipse(QRectF(5, 10, 22, 12));
        p.setBrush(QColor(30, 30, 40));
        p.drawEllipse(QPointF(16, 16), 3, 3);
    } else if (key == QLatin1String("Sequences")) { tile(QColor(200, 170, 230)); text(QStringLiteral("123"), 11); }
    else if (key == QLatin1String("Triggers")) {
        tile(QColor(240, 200, 80));
        p.setBrush(QColor(250, 240, 120));
        p.drawPolygon(QPolygonF({QPointF(18, 4), QPointF(9, 18), QPointF(15, 18), QPointF(13, 28), QPointF(23, 13), QPointF(17, 13)}));
    } else if (key == QLatin1String("Functions")) { tile(QColor(150, 210, 200)); text(QStringLiteral("f(x)"), 11); }
    else if (key == QLatin1String("Languages")) {
        tile(QColor(230, 160, 150));
        p.drawRoundedRect(QRectF(5, 7, 22, 14), 4, 4);
        // These two lines form the tail of the speech bubble, from its lower edge to the tip at
        // (9, 27) and back.
        p.drawLine(QPointF(11, 21), QPointF(9, 27));
        p.drawLine(QPointF(9, 27), QPointF(16, 21));
    } else if (key == QLatin1String("Privileges")) {
        tile(QColor(210, 190, 120));
        p.drawEllipse(QPointF(11, 16), 5, 5);
        p.drawLine(QPointF(16, 16), QPointF(27, 16));
        p.drawLine(QPointF(23, 16), QPointF(23, 21));
        p.drawLine(QPointF(26, 16), QPointF(26, 20));
    } else if (key == QLatin1String("Vacuum")) {
        tile(QColor(170, 180, 190));
        p.drawLine(QPointF(22, 5), QPointF(13, 19));
        p.setBrush(QColor(200, 160, 90));
        p.drawPolygon(QPolygonF({QPointF(9, 17), QPointF(17, 21), QPointF(13, 28), QPointF(4, 25)}));
    } else if (key == QLatin1String("Tune db")) {
        tile(QColor(140, 200, 160));
        p.drawArc(QRectF(5, 8, 22, 22), 0, 180 * 16);
        // The needle starts at (16, 19), the centre of the circle the arc belongs to.
        p.drawLine(QPointF(16, 19), QPointF(23, 11));
    } else if (key == QLatin1String("Users")) { tile(QColor(150, 180, 230)); person(16, 10, 1.2); }
    else if (key == QLatin1String("Groups")) {
        tile(QColor(120, 160, 210));
        person(11, 11, 0.9);
        // The shoulders are 12.6 wide and the centres 10 apart, so the second person overlaps the
        // first and stands in front.
        person(21, 11, 0.9);
    } else if (key == QLatin1String("Tracking")) {
        tile(QColor(230, 210, 150));
        p.drawEllipse(QPointF(16, 16), 11, 11);
        p.drawLine(QPointF(16, 16), QPointF(16, 9));
        p.drawLine(QPointF(16, 16), QPointF(21, 19));
    } else if (key == QLatin1String("SQL")) { tile(QColor(100, 140, 200)); text(QStringLiteral("SQL"), 11); }
    else if (key == QLatin1String("Import") || key == QLatin1String("Export")) {
        tile(key == QLatin1String("Import") ? QColor(150, 210, 150) : QColor(210, 150, 150));
        p.drawRect(QRectF(7, 5, 18, 22));
        // y grows downwards: 1 puts the arrow's tip at y 22 with its barbs at 18 (into the
        // program), -1 puts the tip at 10 and the barbs at 14.
        const qreal dir = key == QLatin1String("Import") ? 1 : -1;
        p.drawLine(QPointF(16, 10), QPointF(16, 22));
        p.drawLine(QPointF(16, 16 + 6 * dir), QPointF(12, 16 + 2 * dir));
        p.drawLine(QPointF(16, 16 + 6 * dir), QPointF(20, 16 + 2 * dir));
    } else if (key == QLatin1String("Migration")) {
        tile(QColor(190, 170, 220));
        cylinder(QRectF(3, 8, 10, 16));
        cylinder(QRectF(19, 8, 10, 16));
        p.drawLine(QPointF(13, 16), QPointF(19, 16));
    } else if (key == QLatin1String("Reports") || key == QLatin1String("Manager")) {
        tile(key == QLatin1String("Reports") ? QColor(230, 200, 150) : QColor(200, 200, 160));
        p.drawRect(QRectF(8, 4, 16, 24));
        for (int i = 0; i < 4; ++i) p.drawLine(QPointF(11, 9 + i * 5), QPointF(21, 9 + i * 5));
    } else if (key == QLatin1String("Datasources")) {
        tile(QColor(120, 200, 220));
        cylinder(QRectF(9, 4, 14, 16));
        p.drawLine(QPointF(16, 20), QPointF(16, 27));
        p.drawLine(QPointF(8, 27), QPointF(24, 27));
    } else if (key == QLatin1String("rExec")) {
        tile(QColor(60, 70, 80));
        // Has to follow tile, which would set the pen back to the dark ink.
        p.setPen(QPen(QColor(120, 240, 120), 2));
        p.drawLine(QPointF(7, 10), QPointF(13, 15));
        p.drawLine(QPointF(13, 15), QPointF(7, 20));
        p.drawLine(QPointF(15, 22), QPointF(25, 22));
    } else if (key == QLatin1String("Psql")) { tile(QColor(80, 90, 110)); p.setPen(QPen(Qt::white)); text(QStringLiteral("ps>"), 10); }
    else if (key == QLatin1String("Exporters")) {
        tile(QColor(220, 170, 120));
        p.drawRect(QRectF(5, 11, 12, 14));
        p.drawLine(QPointF(13, 9), QPointF(26, 9));
        p.drawLine(QPointF(26, 9), QPointF(22, 5));
        // Any other key gets a grey tile with its first letter; an empty key leaves the tile
        // blank.
        p.drawLine(QPointF(26, 9), QPointF(22, 13));
    } else { tile(QColor(180, 180, 180)); text(key.left(1), 14); }
}
} // namespace

QIcon SideBarPicture(const QString& key) {
    QIcon icon;
    // Two pixmaps in one icon let Qt take the larger one on high-resolution screens instead of
    // enlarging the small one.
    for (int size : {32, 64}) {
        QPixmap pm(size, size);
        // A new pixmap's contents are undefined, and the tile leaves the corners uncovered.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Factor 1 for 32 pixels and 2 for 64.
        p.scale(size / 32.0, size / 32.0);
        drawGlyph(p, key);
        // The painter must let go of the pixmap before the icon takes it; its destructor would run
        // only after addPixmap.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QPixmap LogoPicture(const QSize& size) {
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(20, 40, 80));
    g.setColorAt(1, QColor(60, 100, 160));
    // Covers the whole pixmap, so no clearing is needed first.
    p.fillRect(pm.rect(), g);
    // a wing-like sweep over the name
    const qreal w = size.width(), h = size.height();
    QPainterPath wing;
    // The outline runs along the upper edge to the tip and returns below it to the starting point.
    // At 200 by 100 it starts at (16, 55) and the tip is at (184, 18).
    wing.moveTo(w * 0.08, h * 0.55);
    wing.cubicTo(w * 0.25, h * 0.05, w * 0.55, h * 0.05, w * 0.92, h * 0.18);
    wing.cubicTo(w * 0.6, h * 0.22, w * 0.35, h * 0.3, w * 0.08, h * 0.55);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 235, 245, 200));
    p.drawPath(wing);
    QFont f = p.font();
    f.setBold(true);
    // Only the height sets the size of the letters: at 100 high they are 30 pixels, centred in the
    // band from y 30 to 70.
    f.setPixelSize(int(h * 0.3));
    p.setFont(f);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(0, h * 0.3, w, h * 0.4), Qt::AlignCenter, QStringLiteral("Corvane"));
    return pm;
}

} // namespace basMisc
