/*
 * Draws the application icon as a raster image, as an SVG document and as a QIcon with one pixmap
 * per entry of kPixelSizes. All three go through OrvikIcon::paint, so a change to the drawing
 * reaches each of them.
 */
#include "app/app_icon.h"

#include <QBuffer>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include "ui/shared/orvik_icon.h"

namespace orvik::AppIcon {

QImage image(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    OrvikIcon::paint(painter, QPointF(0, 0), size);
    return image;
}

QByteArray svg() {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(100, 100));
    generator.setViewBox(QRectF(0, 0, 100, 100));
    // Not looked up: the brand's name.
    generator.setTitle(QStringLiteral("Orvik"));
    generator.setDescription(QStringLiteral("The Orvik application icon"));
    {
        // The painter has to be destroyed before the buffer is read, because QSvgGenerator
        // completes the document only when painting ends.
        QPainter painter(&generator);
        OrvikIcon::paint(painter, QPointF(0, 0), 100);
    }
    // Sized in pixels, as icon themes expect, rather than in the millimetres Qt writes.
    QByteArray document = buffer.data();
    static const QRegularExpression size(QStringLiteral("width=\"[^\"]*\" height=\"[^\"]*\""));
    // The size stands in the opening svg tag, so only the first 400 bytes are searched; without a
    // match the document is returned as Qt wrote it.
    const QRegularExpressionMatch found = size.match(QString::fromUtf8(document.left(400)));
    if (found.hasMatch())
        document.replace(found.captured().toUtf8(),
                         QByteArrayLiteral("width=\"100\" height=\"100\""));
    return document;
}

QIcon icon() {
    QIcon icon;
    for (int size : kPixelSizes) icon.addPixmap(QPixmap::fromImage(image(size)));
    return icon;
}

}  // namespace orvik::AppIcon
