/*
 * Draws a compass dial sized to the widget's smaller side and, once SetBearing has been called, a
 * needle turned by that bearing; ClearBearing removes the needle again. Both setters keep the
 * accessible description in step with what is drawn and schedule a repaint, and paintEvent reads
 * only m_hasBearing and m_bearing.
 */
#include "CCompassWidget.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

CCompassWidget::CCompassWidget(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("Compass"));
    setAccessibleDescription(QStringLiteral("No GPS fix"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CCompassWidget::SetBearing(double bearing) {
    m_hasBearing = true;
    m_bearing = bearing;
    // Rounded and reduced modulo 360, so a bearing of 359.6 is described as 0°.
    setAccessibleDescription(QStringLiteral("Needle at %1°").arg(std::lround(bearing) % 360));
    update();
}

void CCompassWidget::ClearBearing() {
    m_hasBearing = false;
    setAccessibleDescription(QStringLiteral("No GPS fix"));
    update();
}

QSize CCompassWidget::sizeHint() const {
    // Twelve text lines square, so the dial scales with the font; the minimum below is eight
    // lines.
    const int side = fontMetrics().height() * 12;
    return {side, side};
}

QSize CCompassWidget::minimumSizeHint() const {
    const int side = fontMetrics().height() * 8;
    return {side, side};
}

void CCompassWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    const double side = std::min(width(), height());
    // Two pixels inside the smaller side keep the outline's pen from being clipped; a 200 by 300
    // widget gives a radius of 98.
    const double radius = side / 2.0 - 2.0;
    painter.translate(width() / 2.0, height() / 2.0);

    // The dial with a tick every 30 degrees and the four cardinal letters.
    painter.setPen(QPen(colours.color(QPalette::WindowText), 1.5));
    painter.setBrush(colours.color(QPalette::Base));
    painter.drawEllipse(QPointF(0, 0), radius, radius);
    const int letterSize = fontMetrics().height();
    for (int degrees = 0; degrees < 360; degrees += 30) {
        painter.save();
        painter.rotate(degrees);
        const bool cardinal = degrees % 90 == 0;
        // Cardinal ticks are 10 pixels long and the others 6, drawn inward from the rim after
        // rotating to the tick's angle.
        painter.drawLine(QPointF(0, -radius), QPointF(0, -radius + (cardinal ? 10.0 : 6.0)));
        painter.restore();
    }
    static const char* const kLetters[] = {"N", "E", "S", "W"};
    for (int i = 0; i < 4; ++i) {
        const double angle = i * 90.0 * 3.14159265358979323846 / 180.0;
        const double r = radius - 12.0 - letterSize / 2.0;
        // Sine for x and negative cosine for y put N at the top and E to the right, since y grows
        // downwards.
        const QPointF centre(r * std::sin(angle), -r * std::cos(angle));
        const QRectF box(centre.x() - letterSize, centre.y() - letterSize / 2.0, 2.0 * letterSize,
                         letterSize);
        painter.setPen(i == 0 ? QColor(0xc0, 0x20, 0x20) : colours.color(QPalette::WindowText));
        painter.drawText(box, Qt::AlignCenter, QLatin1String(kLetters[i]));
    }

    if (!m_hasBearing) {
        painter.setPen(colours.color(QPalette::PlaceholderText));
        // Between the hub and "S", clear of the letters at the sides.
        painter.drawText(QRectF(-radius / 2.0, radius * 0.3 - letterSize / 2.0, radius, letterSize),
                         Qt::AlignCenter, QStringLiteral("No fix"));
        return;
    }

    // The needle: a long point towards the target, a short tail behind the hub.
    painter.rotate(m_bearing);
    // Keeps the point clear of the letters; with radius 98 and 16-pixel letters this is max(39.2,
    // 58) = 58.
    const double length = std::max(radius * 0.4, radius - 2.0 * letterSize - 8.0);
    const double half = std::max(4.0, radius / 14.0);
    QPainterPath head;
    head.moveTo(0, -length);
    head.lineTo(half, 0);
    head.lineTo(-half, 0);
    head.closeSubpath();
    QPainterPath tail;
    tail.moveTo(half, 0);
    tail.lineTo(0, length * 0.35);
    tail.lineTo(-half, 0);
    tail.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.color(QPalette::Highlight));
    painter.drawPath(head);
    painter.setBrush(colours.color(QPalette::Mid));
    painter.drawPath(tail);
    painter.setBrush(colours.color(QPalette::WindowText));
    painter.drawEllipse(QPointF(0, 0), half * 0.6, half * 0.6);
}
