/*
 * Paints the application's icons in code. A table maps each name to a background colour and a
 * function that draws a white glyph; a lookup renders that glyph at four sizes into one QIcon.
 * Glyphs are drawn in a space of 32 by 32 units, which the renderer scales to the wanted size, so
 * a new image needs only a new table entry.
 */
#include "ApplicationImages.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace qv::app {

namespace {
struct Drawing {
    QColor background;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*draw)(QPainter&);
};

void plus(QPainter& p, QPointF c, double r)
{
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
}

void lines(QPainter& p)
{
    // Strokes at y 11, 16 and 21 that end at x 19, which leaves the lower right corner to the
    // small plus.
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(9, 11 + 5 * i), QPointF(19, 11 + 5 * i));
}

const QHash<QString, Drawing>& drawings()
{
    // Built on the first lookup and kept from then on; names match exactly, including case.
    static const QHash<QString, Drawing> all{
        {QStringLiteral("addstrategy"), {QColor(0x2e, 0x7d, 0x32), [](QPainter& p) { plus(p, {16, 16}, 7); }}},
        {QStringLiteral("duplicatestrategy"),
         {QColor(0x15, 0x65, 0xc0), [](QPainter& p) {
              p.drawRect(QRectF(8, 8, 11, 11));
              p.drawRect(QRectF(13, 13, 11, 11));
          }}},
        {QStringLiteral("addstocklist"),
         {QColor(0x6a, 0x1b, 0x9a), [](QPainter& p) {
              lines(p);
              plus(p, {23, 23}, 3.5);
          }}},
        {QStringLiteral("generatesignals"),
         {QColor(0xef, 0x6c, 0x00), [](QPainter& p) {
              QPainterPath wave(QPointF(6, 16));
              wave.cubicTo(QPointF(11, 4), QPointF(14, 28), QPointF(19, 16));
              wave.cubicTo(QPointF(22, 9), QPointF(24, 12), QPointF(26, 14));
              p.drawPath(wave);
          }}},
        {QStringLiteral("showchartwindow"),
         {QColor(0x00, 0x83, 0x8f), [](QPainter& p) {
              p.drawPolyline(QPolygonF({QPointF(6, 22), QPointF(12, 14), QPointF(17, 18), QPointF(25, 8)}));
          }}},
        {QStringLiteral("showexpressionlibrary"),
         {QColor(0x5d, 0x40, 0x37), [](QPainter& p) {
              p.drawRect(QRectF(8, 7, 16, 18));
              p.drawLine(QPointF(12, 7), QPointF(12, 25));
          }}},
        {QStringLiteral("addsignalrule"),
         {QColor(0x2e, 0x7d, 0x32), [](QPainter& p) {
              lines(p);
              plus(p, {23, 23}, 3.5);
          }}},
        {QStringLiteral("duplicatesignalrule"),
         {QColor(0x15, 0x65, 0xc0), [](QPainter& p) {
              p.drawRect(QRectF(8, 8, 11, 11));
              p.drawRect(QRectF(13, 13, 11, 11));
          }}},
        {QStringLiteral("togglecheckdrawer"),
         {QColor(0x45, 0x5a, 0x64), [](QPainter& p) {
              p.drawRect(QRectF(7, 7, 18, 18));
              p.drawLine(QPointF(7, 19), QPointF(25, 19));
          }}},
        {QStringLiteral("checkstrategy"),
         {QColor(0x2e, 0x7d, 0x32), [](QPainter& p) {
              p.drawPolyline(QPolygonF({QPointF(8, 17), QPointF(14, 23), QPointF(25, 9)}));
          }}},
        {QStringLiteral("runsimulation"),
         {QColor(0x2e, 0x7d, 0x32), [](QPainter& p) {
              // A solid glyph sets its own brush, because the renderer hands the painter over
              // without one.
              p.setBrush(Qt::white);
              p.drawPolygon(QPolygonF({QPointF(12, 8), QPointF(24, 16), QPointF(12, 24)}));
          }}},
        {QStringLiteral("stopsimulation"),
         {QColor(0xc6, 0x28, 0x28), [](QPainter& p) {
              p.setBrush(Qt::white);
              p.drawRect(QRectF(10, 10, 12, 12));
          }}},
    };
    return all;
}

QPixmap drawn(const Drawing& d, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents; after this the corners outside the rounded tile stay
    // transparent.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 16 the factor is 0.5, so the 2.4 units of the pen below become 1.2 pixels.
    p.scale(size / 32.0, size / 32.0);
    p.setPen(Qt::NoPen);
    p.setBrush(d.background);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 7, 7);
    QPen pen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    d.draw(p);
    return pixmap;
}
}  // namespace

QIcon ApplicationImages::named(const QString& name)
{
    const auto it = drawings().find(name);
    // An unknown name gives a null icon, not an error.
    if (it == drawings().end()) return {};
    QIcon icon;
    // Each size is painted afresh rather than scaled from one pixmap, which keeps the strokes
    // sharp.
    for (int size : {16, 24, 32, 48}) icon.addPixmap(drawn(*it, size));
    return icon;
}

}  // namespace qv::app
