/*
 * Draws a named symbol by rewriting the text of a bundled SVG and rendering the result. paint()
 * looks the name up in kTable and gets a parsed renderer from a cache that lasts as long as the
 * process; tinted() makes the recoloured SVG text the first time a combination is asked for.
 * pixmap() goes through the same paint(), so both ways of drawing agree. The cache is shared by
 * all callers and has no lock, which is why calls have to stay on one thread.
 */
#include "ui/shared/symbol_image.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>
#include <memory>
#include <mutex>

#include "ui/shared/fonts.h"

// The resources live in a static library; they have to be registered by hand, once.
static void registerIconResources() {
    // Kept at global scope: Q_INIT_RESOURCE declares the generated initialiser where it is used,
    // and inside a namespace it would name a function that does not exist.
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(icons); });
}

namespace orvik::SymbolImage {
namespace {

// How a symbol is made from its Lucide outline.
enum class Fill {
    none,   // stroked only, as drawn
    solid,  // the outline filled in the tint ("play.fill")
    badge,  // the circle filled in the tint, the mark inside it white ("checkmark.circle.fill")
};

// `file` is the bare name; the folder and ".svg" are added where the path is built.
struct Entry {
    const char* symbol;
    const char* file;
    Fill fill;
};

// Searched from the top, so a symbol name should appear once: with duplicates the first row wins.
constexpr Entry kTable[] = {
    {"arrow.up.right", "arrow-up-right", Fill::none},
    {"checkmark", "check", Fill::none},
    {"checkmark.circle.fill", "circle-check", Fill::badge},
    {"chevron.down", "chevron-down", Fill::none},
    {"chevron.up.chevron.down", "chevrons-up-down", Fill::none},
    {"clock", "clock", Fill::none},
    {"clock.arrow.circlepath", "history", Fill::none},
    {"doc", "file", Fill::none},
    {"doc.on.doc", "files", Fill::none},
    {"doc.plaintext", "file-type", Fill::none},
    {"doc.richtext", "file-pen-line", Fill::none},
    {"doc.text", "file-text", Fill::none},
    {"eye", "eye", Fill::none},
    {"folder", "folder", Fill::none},
    {"gearshape", "settings", Fill::none},
    {"globe", "globe", Fill::none},
    {"info.circle", "info", Fill::none},
    {"internaldrive", "hard-drive", Fill::none},
    {"macwindow", "app-window", Fill::none},
    {"magnifyingglass", "search", Fill::none},
    {"pencil", "pencil", Fill::none},
    {"photo", "image", Fill::none},
    {"play.fill", "play", Fill::solid},
    {"plus", "plus", Fill::none},
    {"questionmark.folder", "file-question-mark", Fill::none},
    {"rectangle.and.pencil.and.ellipsis", "rectangle-ellipsis", Fill::none},
    {"sparkles", "sparkles", Fill::none},
    {"square.and.arrow.up", "share", Fill::none},
    {"tag", "tag", Fill::none},
    {"xmark", "x", Fill::none},
};

// An exact, case-sensitive match. The pointer leads into the constant table, so it stays valid and
// is not to be freed.
const Entry* find(const QString& symbol) {
    for (const Entry& entry : kTable)
        if (symbol == QLatin1String(entry.symbol)) return &entry;
    return nullptr;
}

// Lucide draws with a 2-unit stroke on a 24-unit grid; the weights of the design map
// onto thinner and thicker strokes around that.
double strokeFor(QFont::Weight weight) {
    // The bounds are tested in rising order and the first that fits wins, so the order matters:
    // DemiBold (600) passes Medium (500) and gives 2.5, while ExtraBold (800) is above Bold (700)
    // and gives 3.0.
    if (weight <= QFont::Thin) return 1.25;
    if (weight <= QFont::Light) return 1.6;
    if (weight <= QFont::Normal) return 2.0;
    if (weight <= QFont::Medium) return 2.25;
    if (weight <= QFont::DemiBold) return 2.5;
    if (weight <= QFont::Bold) return 2.75;
    return 3.0;
}

QByteArray tinted(const Entry& entry, const QColor& color, QFont::Weight weight) {
    // Has to come before the file is opened, or the ":/icons" path may not be registered yet.
    registerIconResources();
    QFile file(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(entry.file)));
    // Empty bytes make a renderer that is not valid, which paint() then skips.
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray svg = file.readAll();
    const QByteArray hex = color.name(QColor::HexRgb).toLatin1();
    // A plain text match, so only strokes written exactly as "2" change: DemiBold turns them into
    // stroke-width="2.5". QByteArray::number ignores the locale and so writes the decimal point
    // SVG needs.
    svg.replace("stroke-width=\"2\"",
                "stroke-width=\"" + QByteArray::number(strokeFor(weight)) + "\"");
    switch (entry.fill) {
        case Fill::none:
            break;
        case Fill::solid:
            svg.replace("fill=\"none\"", "fill=\"currentColor\"");
            break;
        case Fill::badge:
            // The fill goes in as "currentColor" and is resolved with the rest below. The mark's
            // white is a literal, so the tint does not reach it.
            svg.replace("<circle ", "<circle fill=\"currentColor\" ");
            svg.replace("<path ", "<path stroke=\"#ffffff\" ");
            break;
    }
    // Must stay last, as the cases above add "currentColor" themselves. With a tint of #336699 a
    // badge's circle ends up with fill="#336699".
    svg.replace("currentColor", hex);
    return svg;
}

// One renderer per symbol, weight and colour; views ask for few combinations.
QSvgRenderer* rendererFor(const Entry& entry, const QColor& color, QFont::Weight weight) {
    // Entries are not removed, and each renderer sits on the heap, so the returned pointer stays
    // valid when the hash grows. The cache owns it; callers must not delete it.
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    // For example "clock|400|ff336699": symbol, weight, then alpha, red, green and blue as eight
    // padded hex digits.
    const QString key = QStringLiteral("%1|%2|%3")
                            .arg(QLatin1String(entry.symbol))
                            .arg(int(weight))
                            .arg(color.rgba(), 8, 16, QLatin1Char('0'));
    auto it = cache.find(key);
    if (it == cache.end()) {
        auto renderer = std::make_shared<QSvgRenderer>(tinted(entry, color, weight));
        it = cache.insert(key, renderer);
    }
    return it->get();
}

}  // namespace

QStringList knownSymbols() {
    QStringList out;
    for (const Entry& entry : kTable) out << QLatin1String(entry.symbol);
    return out;
}

QString resourceFor(const QString& symbolName) {
    // Only builds the path; whether the resource can be read shows when it is opened.
    const Entry* entry = find(symbolName);
    return entry ? QStringLiteral(":/icons/%1.svg").arg(QLatin1String(entry->file)) : QString();
}

qreal edgeFor(qreal points) { return Fonts::pixelsForPoints(points); }

void paint(QPainter& painter, const QRectF& rect, const QString& symbolName, const QColor& color,
           QFont::Weight weight) {
    const Entry* entry = find(symbolName);
    if (!entry) return;
    QSvgRenderer* renderer = rendererFor(*entry, color, weight);
    if (!renderer->isValid()) return;
    // The shorter side decides: in a 40 by 20 rect at the origin the edge is 20 and the square
    // starts at x = 10, y = 0.
    const qreal edge = std::min(rect.width(), rect.height());
    const QRectF square(rect.center().x() - edge / 2, rect.center().y() - edge / 2, edge, edge);
    // Keeps the render hint and whatever the renderer changes from leaking into the caller's
    // further drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    renderer->render(&painter, square);
    painter.restore();
}

QPixmap pixmap(const QString& symbolName, qreal points, const QColor& color, QFont::Weight weight,
               qreal devicePixelRatio) {
    const qreal edge = edgeFor(points);
    // Rounded up to whole pixels: an edge of 17.3 at ratio 1.5 is 25.95, so 26 pixels. Dividing 26
    // by 1.5 again below gives a rect that covers the whole pixmap.
    const int side = qCeil(edge * devicePixelRatio);
    QPixmap out(side, side);
    out.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's pixels are undefined, so they are cleared first; an unknown symbol then gives
    // a fully transparent image.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    paint(painter, QRectF(0, 0, side / devicePixelRatio, side / devicePixelRatio), symbolName,
          color, weight);
    return out;
}

}  // namespace orvik::SymbolImage
