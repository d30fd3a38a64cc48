#pragma once

#include "base/ColourNames.h"
#include "base/TextTables.h"

#include <QString>
#include <array>
#include <vector>

namespace modulino {

class PieceTable;

// One kind of block: the pieces that would be the same physical block.
struct PartKind {
    QString shape;                // the name of the shape the sizes make (a 1×1×1 box a cube)
    std::array<QString, 3> sizes; // the first piece's size cells in the kind's one order
    Colour colour = 0;
    std::vector<int> rows; // the pieces of this kind, in table order
};

// The scene's pieces grouped by kind. Two pieces are one kind when they have the same shape and
// colour and a turn makes one the other: a box any turn, so its sizes are shown largest first;
// a cylinder, cone, sphere or pyramid a quarter-turn about the vertical, so its larger width comes
// first (rx in the xyz convention) and its height stays; a prism, whose ridge runs along z, none.
// A mirrored piece (a negative size) is the same block. Kinds come in the shape list's order, then
// by sizes, then by colour.
std::vector<PartKind> partsList(const PieceTable& table, const TextTables& texts, int axisOrder);

// The headings of a parts list, from the text tables.
struct PartsListTexts {
    QString shape, colour, count, total, title, saveCsv, saveHtml;
    QString colourNames; // as SpokenTexts::ColourNames
};
PartsListTexts partsListTexts(const TextTables& texts);

// UTF-8 CSV with a byte order mark: a header row, then one kind a row (shape, three sizes, #RRGGBB,
// count).
QByteArray partsListCsv(const std::vector<PartKind>& kinds, const PartsListTexts& texts);
// A self-contained HTML page: a table with a colour swatch a kind, and the total.
QByteArray partsListHtml(const std::vector<PartKind>& kinds, const PartsListTexts& texts,
                         const QString& sceneName);

// Writes the scene's parts list to `path`, whole or not at all, as HTML or CSV. Returns the
// system's reason for a failure, or an empty string.
QString savePartsList(const std::vector<PartKind>& kinds, const PartsListTexts& texts,
                      const QString& sceneName, const QString& path, bool html);

// The colour in words a builder can match to a block on a black-and-white page: the nearest of the
// named colours ("name #RRGGBB; …"), or #RRGGBB when there are none.
QString colourName(Colour colour, const QString& namedColours);

} // namespace modulino
