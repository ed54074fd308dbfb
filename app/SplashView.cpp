/*
 * Paints the splash picture from back to front: a rounded card with a vertical gradient, a
 * decorative price curve, then the title, caption and version text. Positions are taken from the
 * widget's current rectangle, while margins and font sizes are fixed. Nothing is kept between
 * paints, so each repaint draws the whole picture again.
 */
#include "SplashView.h"

#include "StartupController.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace qv::app {

SplashView::SplashView(QWidget* parent) : QWidget(parent)
{
    // Without this the area outside the rounded corners would be filled instead of showing what
    // lies behind.
    setAttribute(Qt::WA_TranslucentBackground);
}

void SplashView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset leaves a clear margin around the card: at 477 by 460 the card is 465 by 448.
    const QRectF card = QRectF(rect()).adjusted(6, 6, -6, -6);
    QPainterPath outline;
    outline.addRoundedRect(card, 22, 22);
    QLinearGradient background(card.topLeft(), card.bottomLeft());
    background.setColorAt(0.0, QColor(0x17, 0x2a, 0x45));
    background.setColorAt(1.0, QColor(0x0b, 0x14, 0x22));
    p.fillPath(outline, background);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1.0));
    p.drawPath(outline);

    // A daily price line rising across the lower half of the card.
    static const double closes[] = {0.42, 0.47, 0.44, 0.52, 0.50, 0.58, 0.55, 0.63, 0.61, 0.70,
                                    0.66, 0.74, 0.72, 0.80, 0.77, 0.86, 0.83, 0.90};
    const int n = static_cast<int>(std::size(closes));
    const QRectF chart(card.left() + 36, card.top() + card.height() * 0.48, card.width() - 72, card.height() * 0.36);
    QPainterPath line;
    for (int i = 0; i < n; ++i) {
        // Dividing by n - 1 puts the last point on the chart's right edge: with 18 values, i = 17
        // gives 17/17 of the width. A value is a fraction of the chart height measured up from the
        // bottom, hence the subtraction.
        const QPointF point(chart.left() + chart.width() * i / (n - 1), chart.bottom() - chart.height() * closes[i]);
        i == 0 ? line.moveTo(point) : line.lineTo(point);
    }
    // A copy is closed down to the baseline, so the stroke drawn later follows the prices and not
    // the sides of the filled area.
    QPainterPath area = line;
    area.lineTo(chart.bottomRight());
    area.lineTo(chart.bottomLeft());
    area.closeSubpath();
    QLinearGradient fill(chart.topLeft(), chart.bottomLeft());
    fill.setColorAt(0.0, QColor(0x3d, 0xc9, 0x8a, 110));
    fill.setColorAt(1.0, QColor(0x3d, 0xc9, 0x8a, 0));
    p.fillPath(area, fill);
    p.setPen(QPen(QColor(0x5f, 0xe3, 0xa5), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(line);

    p.setPen(Qt::white);
    QFont title = font();
    title.setPointSizeF(40);
    title.setWeight(QFont::DemiBold);
    p.setFont(title);
    const QRectF titleBox(card.left(), card.top() + 70, card.width(), 70);
    p.drawText(titleBox, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Quorvane"));

    QFont caption = font();
    caption.setPointSizeF(13);
    p.setFont(caption);
    p.setPen(QColor(255, 255, 255, 190));
    p.drawText(QRectF(card.left(), titleBox.bottom() + 4, card.width(), 26), Qt::AlignHCenter,
               QStringLiteral("Trading strategies, tested on daily prices"));
    p.setPen(QColor(255, 255, 255, 130));
    caption.setPointSizeF(11);
    // The painter holds its own copy of the font, so the new size has to be set again.
    p.setFont(caption);
    p.drawText(QRectF(card.left(), card.bottom() - 44, card.width(), 24), Qt::AlignHCenter,
               QStringLiteral("Version %1").arg(StartupController::bundleVersion()));
}

}  // namespace qv::app
