#pragma once

#include "base/ColourNames.h"
#include "base/TextTables.h"

#include <QLocale>
#include <QString>
#include <array>
#include <vector>

namespace modulino {

class PieceTable;

// One kind of block: the pieces that would be the same physical block.
struct PartKind {
    QString shape; // the name of the shape the sizes make (a 1×1×1 box a cube)
    // The first piece's sizes in its own order (rx, ry, rz), each number in one spelling.
    std::array<QString, 3> sizes;
    Colour colour = 0;
    std::vector<int> rows; // the pieces of this kind, in table order
};

// The scene's pieces grouped by kind. Two pieces are one kind when they have the same shape and
// colour and a turn makes one the other: a box any turn; a cylinder, cone, sphere or pyramid a
// quarter-turn about the vertical; a prism, whose ridge runs along z, none.
// A mirrored piece (a negative size) is the same block. Kinds come in the shape list's order, then
// by sizes, then by colour.
std::vector<PartKind> partsList(const PieceTable& table, const TextTables& texts, int axisOrder);

// The headings of a parts list, from the text tables.
struct PartsListTexts {
    QString shape, colour, count, total, title, saveCsv, saveHtml;
    QString colourNames; // as SpokenTexts::ColourNames
};
PartsListTexts partsListTexts(const TextTables& texts);

// How a spreadsheet of a locale reads a CSV file: where the decimal point is a comma, fields are
// parted by semicolons.
struct CsvStyle {
    QChar separator = QLatin1Char(',');
    QChar decimal = QLatin1Char('.');
};
CsvStyle csvStyleOf(const QLocale& locale);

// A CSV text: a header row, then one kind a row (shape, three sizes, the colour in words and as
// #RRGGBB, count), every line ended by CR LF.
QString partsListCsvText(const std::vector<PartKind>& kinds, const PartsListTexts& texts,
                         CsvStyle style);
// The same as UTF-8 with a byte order mark.
QByteArray partsListCsv(const std::vector<PartKind>& kinds, const PartsListTexts& texts,
                        CsvStyle style);
// A self-contained HTML page: a table with a colour swatch a kind, and the total.
QByteArray partsListHtml(const std::vector<PartKind>& kinds, const PartsListTexts& texts,
                         const QString& sceneName);

// Writes the scene's parts list to `path`, whole or not at all, as HTML or CSV (in the system
// locale's style). Returns the
// system's reason for a failure, or an empty string.
QString savePartsList(const std::vector<PartKind>& kinds, const PartsListTexts& texts,
                      const QString& sceneName, const QString& path, bool html);

// The colour in words a builder can match to a block on a black-and-white page: the nearest of the
// named colours ("name #RRGGBB; …"), or #RRGGBB when there are none.
QString colourName(Colour colour, const QString& namedColours);

} // namespace modulino
