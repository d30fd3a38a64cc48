#pragma once

#include "base/Colours.h"
#include "base/PieceRow.h"
#include "base/TextTables.h"

#include <QByteArrayList>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace modulino {

struct TextTables;

// The eleven fields of one piece line. Each is a view into the line (the run of characters that
// stood there) or, when that run was empty, a view of its default text.
struct PieceFields {
    QByteArrayView S1, S2, S3; // velikost
    QByteArrayView P1, P2, P3; // poloha
    QByteArrayView C1, C2, C3; // povrch
    QByteArrayView T;          // tvar, without quotes; escapes kept as they stood
    QByteArrayView O;          // ovltransp
};

// Scans one piece line for its fields. It does not tokenise VRML: it looks for runs of the number
// characters + - . 0-9 and for the first double quote after the position. In a line with the
// writer's words each value is the run its own word starts with, so a word such as 1e309 or NaN
// does not move the values after it.
PieceFields ParsePieceLine(QByteArrayView line);

// A field of a piece line whose values the table does not hold as they stood in the file, or a
// colour outside 0 to 1, which is kept as it stood but shown held within that range.
struct ValueChange {
    qsizetype line = 0;   // from 1
    int row = 0;          // the piece's row in the table
    QString field;        // velikost, poloha, povrch or ovltransp
    QString written;      // its values as they stood, apart by spaces
    QString held;         // as the table holds them and Save writes them, or as they are shown
    bool clamped = false; // only shown otherwise: Save writes the values as they stood
};

// Why a piece line would not come back as it stands when read, or nothing when it would: it must
// be a line as the writer makes it, "Dilek { velikost A B C poloha X Y Z tvar "keyword" povrch R G
// B ovltransp O }", its values plain decimals (digits with an optional sign and point, no
// exponent) that fit a double, its shape one of the seven keywords, words apart by spaces, with no
// control character. Pastes, appended files and arrays hold their pieces to it; Open does not.
std::optional<QString> pieceLineFault(QByteArrayView line, const LineFaultTexts& says = {});

// A piece line of a scene file that pieceLineFault refuses: its line number, from 1, and why.
struct LineFault {
    qsizetype line = 0;
    QString reason;
};
// Every such line among the lines Open reads as pieces; nothing for bytes that are no scene.
std::vector<LineFault> pieceLineFaults(QByteArrayView bytes);

// A scene file read whole: the lines above the first "Background" line (as the file's bytes), the
// background block's three fractions when they are three numbers, and every later line with
// "Dilek", below the background block, as one piece row. Sizes and positions are rearranged from
// the axis convention `axisOrder`; shape keywords become the display names of `texts`.
struct ReadScene {
    std::vector<PieceRow> rows;
    QByteArrayList library;
    std::optional<Colour> background;
    std::vector<ValueChange> changed;
};
// Nothing when the bytes hold no background line or a piece line's colour is no number.
std::optional<ReadScene> parseScene(QByteArrayView bytes, const TextTables& texts, int axisOrder);

// The piece rows of a scene file as Open reads them, its library and background left aside;
// nothing when the bytes are not a scene of the editor's form or a piece line is refused by
// pieceLineFault.
std::optional<std::vector<PieceRow>> readScenePieces(QByteArrayView bytes, const TextTables& texts,
                                                     int axisOrder);
// Reads the piece lines of pasted text: each line with "Dilek" (below the background block, when
// the text holds one) by the same rules, once every one of them has passed pieceLineFault. Hands
// `take` how many there are and a function that reads each in turn, so that no row is kept twice
// on its way into the table. False, without calling `take`, when there is none or one is refused.
// `progress` hears now and then how far both passes over the text have come. A refused line's
// number in the text and the reason, in the interface's words, go to `refused`.
bool readPieceLines(
    QByteArrayView bytes, const TextTables& texts, int axisOrder,
    const std::function<void(std::size_t count, const std::function<PieceRow()>& next)>& take,
    const std::function<void(qint64 done, qint64 total)>& progress = {},
    LineFault* refused = nullptr);

} // namespace modulino
