#include "commands/PartsList.h"

#include "base/Hundredths.h"
#include "base/SceneFile.h"
#include "scene/PieceTable.h"
#include "vrml/AxisOrder.h"

#include <QHash>
#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace modulino {

namespace {

constexpr int BoxShapes = 2; // krychle and kvádr, the first two shapes
constexpr int UnknownShape = 7;

// The identity of a kind: sizes in hundredths, in the scene's axes once normalised.
struct KindKey {
    int shapeClass = 0;
    Colour colour = 0;
    std::array<int, 3> sizes{};
    QString unreadable; // a shape or sizes that are no number keep their own text apart
    bool operator==(const KindKey&) const = default;
};

size_t qHash(const KindKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.shapeClass, key.colour, key.sizes[0], key.sizes[1], key.sizes[2],
                      key.unreadable);
}

int shapeIndex(const QString& name, const TextTables& texts) {
    for (int k = 0; k < UnknownShape; ++k)
        if (texts.shapeName(k) == name)
            return k;
    return UnknownShape;
}

// The size cells of the scene's x, y and z for a table in `axisOrder`.
std::array<int, 3> sceneSizeColumns(int axisOrder) {
    unsigned c[3] = {PieceTable::RxColumn, PieceTable::RyColumn, PieceTable::RzColumn};
    SwapAxes(c[0], c[1], c[2], 0, unsigned(axisOrder));
    return {int(c[0]), int(c[1]), int(c[2])};
}

constexpr int Prism = 6; // its ridge runs along the scene's z, so no turn swaps its sizes

// One size of a piece: its magnitude in hundredths (a mirrored piece is the same block).
struct Size {
    int value = 0;
};

QString withoutSign(const QString& text) {
    return text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? text.mid(1)
                                                                                  : text;
}

// The sizes in the scene's axes, put in the one order of the shape's kind: a box's largest first,
// whatever its orientation; a shape that stands on its base (cylinder, cone, sphere, pyramid) its
// larger width first, as a quarter-turn about the vertical may put it; a prism as it lies.
void normalise(std::array<Size, 3>& sizes, int shape) {
    const auto larger = [](const Size& a, const Size& b) {
        return a.value > b.value;
    };
    if (shape < BoxShapes)
        std::stable_sort(sizes.begin(), sizes.end(), larger);
    else if (shape != Prism && larger(sizes[2], sizes[0]))
        std::swap(sizes[0], sizes[2]);
}

// The sizes as they are shown: the first piece's, in its own axis order (rx, ry, rz of the
// convention in force), each number in one spelling whatever the cell's ("1.0" is "1"), without
// the sign of a mirrored piece; a cell that is no number as it stands.
std::array<QString, 3> shownSizesOf(const PieceRow& row) {
    std::array<QString, 3> shown;
    for (int axis = 0; axis < 3; ++axis) {
        const QString& cell = row[PieceTable::RxColumn + axis];
        const auto value = hundredthsOf(cell);
        shown[std::size_t(axis)] = value ? HundredthsText(std::abs(*value)) : withoutSign(cell);
    }
    return shown;
}

KindKey kindOf(const PieceRow& row, int shape, const std::array<int, 3>& columns) {
    KindKey key;
    key.shapeClass = shape < BoxShapes ? 0 : shape;
    key.colour = Colour(row[PieceTable::ColourColumn].toUInt());
    if (shape == UnknownShape)
        key.unreadable = row[PieceTable::ShapeColumn];
    std::array<Size, 3> sizes;
    for (int axis = 0; axis < 3; ++axis) {
        const QString& cell = row[columns[std::size_t(axis)]];
        if (const auto value = hundredthsOf(cell))
            sizes[std::size_t(axis)].value = std::abs(*value);
        else
            key.unreadable += QLatin1Char('\t') + cell;
    }
    if (key.unreadable.isEmpty())
        normalise(sizes, shape);
    for (int axis = 0; axis < 3; ++axis)
        key.sizes[std::size_t(axis)] = sizes[std::size_t(axis)].value;
    return key;
}

// The name of the shape the sizes make: a box with three equal sizes is a cube, any other a
// cuboid, whatever its cell says.
QString kindName(const QString& cell, int shape, const KindKey& key, const TextTables& texts) {
    if (shape >= BoxShapes || !key.unreadable.isEmpty())
        return cell;
    const bool cube = key.sizes[0] == key.sizes[1] && key.sizes[1] == key.sizes[2];
    return texts.shapeName(cube ? 0 : 1).toString();
}

bool listedBefore(const PartKind& a, const KindKey& ka, const PartKind& b, const KindKey& kb,
                  const TextTables& texts) {
    const int shapeA = shapeIndex(a.shape, texts), shapeB = shapeIndex(b.shape, texts);
    if (shapeA != shapeB)
        return shapeA < shapeB;
    if (ka.sizes != kb.sizes)
        return ka.sizes < kb.sizes;
    if (ka.colour != kb.colour)
        return ka.colour < kb.colour;
    return a.rows.front() < b.rows.front();
}

QString csvField(const QString& text, QChar separator) {
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

int totalOf(const std::vector<PartKind>& kinds) {
    return std::accumulate(kinds.begin(), kinds.end(), 0, [](int sum, const PartKind& kind) {
        return sum + int(kind.rows.size());
    });
}

} // namespace

PartsListTexts partsListTexts(const TextTables& texts) {
    const Notices& n = texts.notices;
    return {texts.MessageTexts[1], texts.MessageTexts[0],   n.PartsCount,
            n.PartsTotal,          n.PartsListTitle,        n.PartsSaveCsv,
            n.PartsSaveHtml,       texts.spoken.ColourNames};
}

QString colourName(Colour colour, const QString& named) {
    const QString name = nearestColourName(colour, namedColours(named));
    return name.isEmpty() ? colourHexText(colour) : name;
}

std::vector<PartKind> partsList(const PieceTable& table, const TextTables& texts, int axisOrder) {
    const std::array<int, 3> columns = sceneSizeColumns(axisOrder);
    std::vector<PartKind> kinds;
    std::vector<KindKey> keys;
    QHash<KindKey, int> found;
    QHash<QString, int> shapes; // the shape cells seen so far, so each name is looked up once
    for (int row = 1; row < table.rowCount(); ++row) {
        if (table.isHidden(row))
            continue;
        const PieceRow& cells = table.row(row);
        const QString& name = cells[PieceTable::ShapeColumn];
        auto shape = shapes.find(name);
        if (shape == shapes.end())
            shape = shapes.insert(name, shapeIndex(name, texts));
        KindKey key = kindOf(cells, *shape, columns);
        auto known = found.find(key);
        if (known == found.end()) {
            known = found.insert(key, int(kinds.size()));
            kinds.push_back(
                {kindName(name, *shape, key, texts), shownSizesOf(cells), key.colour, {}});
            keys.push_back(std::move(key));
        }
        kinds[std::size_t(*known)].rows.push_back(row);
    }
    std::vector<int> order(kinds.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return listedBefore(kinds[std::size_t(a)], keys[std::size_t(a)], kinds[std::size_t(b)],
                            keys[std::size_t(b)], texts);
    });
    std::vector<PartKind> sorted;
    sorted.reserve(kinds.size());
    for (int k : order)
        sorted.push_back(std::move(kinds[std::size_t(k)]));
    return sorted;
}

CsvStyle csvStyleOf(const QLocale& locale) {
    const bool comma = locale.decimalPoint() == QLatin1String(",");
    return {comma ? QLatin1Char(';') : QLatin1Char(','),
            comma ? QLatin1Char(',') : QLatin1Char('.')};
}

QString partsListCsvText(const std::vector<PartKind>& kinds, const PartsListTexts& texts,
                         CsvStyle style) {
    const auto row = [style](const QStringList& fields) {
        QStringList quoted;
        for (const QString& field : fields)
            quoted << csvField(field, style.separator);
        return quoted.join(style.separator) + QLatin1String("\r\n");
    };
    // A number the locale's way, so that a spreadsheet takes it for one; other text as it is.
    const auto number = [style](const QString& size) {
        return hundredthsOf(size) ? QString(size).replace(QLatin1Char('.'), style.decimal) : size;
    };
    QString csv = row({texts.shape, QStringLiteral("rx"), QStringLiteral("ry"),
                       QStringLiteral("rz"), texts.colour, QStringLiteral("#RRGGBB"), texts.count});
    for (const PartKind& kind : kinds)
        csv += row({kind.shape, number(kind.sizes[0]), number(kind.sizes[1]), number(kind.sizes[2]),
                    colourName(kind.colour, texts.colourNames), colourHexText(kind.colour),
                    QString::number(kind.rows.size())});
    return csv;
}

QByteArray partsListCsv(const std::vector<PartKind>& kinds, const PartsListTexts& texts,
                        CsvStyle style) {
    // The byte order mark: a spreadsheet then reads UTF-8, not ANSI.
    return "\xEF\xBB\xBF" + partsListCsvText(kinds, texts, style).toUtf8();
}

QByteArray partsListHtml(const std::vector<PartKind>& kinds, const PartsListTexts& texts,
                         const QString& sceneName) {
    const QString title =
        texts.title.toHtmlEscaped() + QStringLiteral(" — ") + sceneName.toHtmlEscaped();
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                       "<style>body{font-family:sans-serif}table{border-collapse:collapse}"
                       "td,th{border:1px solid #888;padding:4px 8px;text-align:left}"
                       "td.n{text-align:right}.swatch{display:inline-block;width:2em;height:1em;"
                       "border:1px solid #000;vertical-align:middle}</style></head>\n"
                       "<body><h1>%1</h1>\n<table><tr><th>%2</th><th>%3</th><th>rx</th>"
                       "<th>ry</th><th>rz</th><th>%4</th></tr>\n")
            .arg(title, texts.colour.toHtmlEscaped(), texts.shape.toHtmlEscaped(),
                 texts.count.toHtmlEscaped());
    for (const PartKind& kind : kinds) {
        const QString hex = colourHexText(kind.colour);
        html += QStringLiteral("<tr><td><span class=\"swatch\" style=\"background:%1\"></span> %7"
                               " (%1)</td><td>%2</td><td class=\"n\">%3</td><td class=\"n\">%4</td>"
                               "<td class=\"n\">%5</td><td class=\"n\">%6</td></tr>\n")
                    .arg(hex, kind.shape.toHtmlEscaped(), kind.sizes[0].toHtmlEscaped(),
                         kind.sizes[1].toHtmlEscaped(), kind.sizes[2].toHtmlEscaped(),
                         QString::number(kind.rows.size()),
                         colourName(kind.colour, texts.colourNames).toHtmlEscaped());
    }
    html += QStringLiteral("<tr><th colspan=\"5\">%1</th><td class=\"n\">%2</td></tr>\n"
                           "</table></body></html>\n")
                .arg(texts.total.toHtmlEscaped(), QString::number(totalOf(kinds)));
    return html.toUtf8();
}

} // namespace modulino

namespace modulino {

QString savePartsList(const std::vector<PartKind>& kinds, const PartsListTexts& texts,
                      const QString& sceneName, const QString& path, bool html) {
    return writeWholeFile(path, html ? partsListHtml(kinds, texts, sceneName)
                                     : partsListCsv(kinds, texts, csvStyleOf(QLocale::system())));
}

} // namespace modulino
