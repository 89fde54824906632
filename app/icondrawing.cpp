/*
 * Paints the icon on the square from 0 to size: a grey cell with light and dark bevels, then a
 * mine made of four lines through the centre, a black body and a white highlight. Saving and
 * restoring the painter around the drawing leaves the caller's painter state unchanged.
 */
#include "app/icondrawing.h"

#include <QPainter>

namespace quorlet {

void DrawProgramIcon(QPainter& p, double size) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The raised cell.
    const qreal bevel = qMax<qreal>(1, s / 16);
    p.fillRect(QRectF(0, 0, s, s), QColor(0xC0, 0xC0, 0xC0));
    p.fillRect(QRectF(0, 0, s, bevel), Qt::white);
    p.fillRect(QRectF(0, 0, bevel, s), Qt::white);
    p.fillRect(QRectF(0, s - bevel, s, bevel), QColor(0x80, 0x80, 0x80));
    p.fillRect(QRectF(s - bevel, 0, bevel, s), QColor(0x80, 0x80, 0x80));
    // The mine: eight spikes, a round body and a highlight.
    const QPointF centre(s / 2, s / 2);
    p.setPen(QPen(Qt::black, qMax<qreal>(1, s / 14), Qt::SolidLine, Qt::RoundCap));
    // Each line crosses the centre, 0.72 of the size long, and rotating by 45 degrees four times
    // gives eight spike ends.
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(centre);
        p.rotate(45.0 * i);
        p.drawLine(QPointF(-s * 0.36, 0), QPointF(s * 0.36, 0));
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(centre, s * 0.25, s * 0.25);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(s * 0.42, s * 0.42), s * 0.07, s * 0.07);
    p.restore();
}

} // namespace quorlet
