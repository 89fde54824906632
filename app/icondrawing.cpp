#include "app/icondrawing.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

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

void DrawVideoFileIcon(QPainter& p, double size) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const qreal line = qMax<qreal>(1, s / 32);
    // The sheet, its top right corner folded down.
    const qreal left = s * 0.12, right = s * 0.88, top = s * 0.03, bottom = s * 0.97, fold = s * 0.22;
    QPainterPath sheet;
    sheet.moveTo(left, top);
    sheet.lineTo(right - fold, top);
    sheet.lineTo(right, top + fold);
    sheet.lineTo(right, bottom);
    sheet.lineTo(left, bottom);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setBrush(QColor(0xD8, 0xD8, 0xD8));
    p.drawPolygon(QPolygonF(
        {QPointF(right - fold, top), QPointF(right - fold, top + fold), QPointF(right, top + fold)}));
    // The program's icon in the middle of the sheet, framed: its white edges would melt into it.
    const qreal picture = s * 0.5;
    const QRectF place((s - picture) / 2, s * 0.3, picture, picture);
    p.setBrush(Qt::NoBrush);
    p.drawRect(place.adjusted(-line / 2, -line / 2, line / 2, line / 2));
    p.save();
    p.translate(place.topLeft());
    DrawProgramIcon(p, picture);
    p.restore();
    // A play mark on its lower right corner: a round green button with a white triangle.
    const QPointF play(s * 0.68, s * 0.78);
    const qreal radius = s * 0.17;
    p.setPen(QPen(Qt::white, line));
    p.setBrush(QColor(0x1E, 0x8C, 0x32));
    p.drawEllipse(play, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const qreal t = radius * 0.55;
    p.drawPolygon(
        QPolygonF({play + QPointF(-t * 0.6, -t), play + QPointF(-t * 0.6, t), play + QPointF(t, 0)}));
    p.restore();
}

} // namespace quorlet
