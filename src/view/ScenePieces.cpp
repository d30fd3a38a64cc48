/*
 * Matches the piece lines that end a scene text with one pattern and builds on it: the split into
 * head and pieces, a digest of the head, boxes in hundredths and a plain box scene.
 * splitScenePieces and sceneHead both walk back from the end over the lines that match.
 */
#include "ScenePieces.h"

#include "base/Hundredths.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <cmath>

namespace modulino::view {

namespace {

const QString Number = QStringLiteral(R"([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)");
const QString Triple = QStringLiteral("(%1) (%1) (%1)").arg(Number);

const QRegularExpression& piecePattern() {
    // The whole line must match, with single spaces. Groups 1 to 3 are the first triple (the
    // size), 4 to 6 the second (the position), 7 the quoted string, 8 to 10 the third triple (the
    // colour in scriptFreeScene), and 11 the last number.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^Dilek \{ velikost %1 poloha %1 tvar ("[^"\\]*") povrch %1 )"
                       R"(ovltransp (%2) \}$)")
            .arg(Triple, Number));
    return pattern;
}

const QRegularExpression& backgroundPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*Background \{ ?skyColor +%1 ?\}\s*$)").arg(Triple));
    return pattern;
}

double number(const QRegularExpressionMatch& match, int group) {
    return match.captured(group).toDouble();
}

// A number of a line in hundredths, rounded as the page rounds it.
std::optional<int> hundredthsOf(const QString& text) {
    const double v = text.toDouble() * 100;
    // A value at or past HundredthsLimit either way, or not a number, fails the test and gives
    // none; halves round upward, so 0.125 gives 13 and -0.125 gives -12.
    if (!(std::abs(v) < HundredthsLimit))
        return std::nullopt;
    return int(std::floor(v + 0.5));
}

} // namespace

pointing::Boxes pieceBoxes(const QStringList& lines, bool backCorner) {
    // One corner is 100 in front along z, or 100 behind with backCorner, and the size runs from
    // it. Front corner, position z 0.5, size z 2: fixed is 150, scaled is -50, and z spans -50 to
    // 150.
    const std::array<int, 3> corner{0, 0, backCorner ? -100 : 100};
    const std::array<int, 3> direction{1, 1, backCorner ? 1 : -1};
    pointing::Boxes boxes;
    boxes.reserve(std::size_t(lines.size()));
    for (const QString& line : lines) {
        const QRegularExpressionMatch piece = piecePattern().match(line);
        Box box;
        bool readable = piece.hasMatch();
        for (std::size_t a = 0; a < 3 && readable; ++a) {
            const auto size = hundredthsOf(piece.captured(int(a) + 1));
            const auto position = hundredthsOf(piece.captured(int(a) + 4));
            readable = size && position;
            if (!readable)
                break;
            const int fixed = *position + corner[a];
            const int scaled = fixed + direction[a] * *size;
            box.min[a] = std::min(fixed, scaled);
            box.max[a] = std::max(fixed, scaled);
        }
        // An unreadable line still holds its place, as none, so boxes line up with lines.
        boxes.push_back(readable ? std::optional(box) : std::nullopt);
    }
    return boxes;
}

ScenePieces splitScenePieces(const QString& text) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineEnd);
    qsizetype end = lines.size();
    while (end > 0 && lines[end - 1].isEmpty())
        --end;
    qsizetype start = end;
    while (start > 0 && piecePattern().match(lines[start - 1]).hasMatch())
        --start;
    // For A, then P, then a final line break, with P a piece line: end is 2 and start is 1. The
    // head is A plus a line "1", the count of trailing empty lines, and the pieces are P alone.
    return {lines.first(start).join(QLatin1Char('\n')) +
                QStringLiteral("\n%1").arg(lines.size() - end),
            lines.mid(start, end - start)};
}

QByteArray sceneHead(const QString& text) {
    // The lines from the end, one at a time, never the whole text at once: a file is up to 64 MiB.
    qsizetype end = text.size(); // the head is the text before end
    bool pieces = false;
    while (end > 0) {
        qsizetype start = end;
        while (start > 0 && text[start - 1] != u'\n' && text[start - 1] != u'\r')
            --start;
        const QStringView line = QStringView(text).sliced(start, end - start);
        // Empty lines are passed only while no piece line has been met; any other line ends the
        // walk.
        if (line.isEmpty() ? pieces : !piecePattern().match(line).hasMatch())
            break;
        pieces = pieces || !line.isEmpty();
        end = std::max<qsizetype>(start - 1, 0);
        // The \r of a \r\n pair is stepped over, not read as an empty line. For H\r\nP\r\n, end
        // goes 6, 4, 1, so the digest covers H.
        if (end > 0 && text[end] == u'\n' && text[end - 1] == u'\r')
            --end;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each UTF-16 code unit is two bytes.
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(text.constData()), end * 2));
    return hash.result();
}

QString scriptFreeScene(const QString& text) {
    QString scene = QStringLiteral("#VRML V2.0 utf8\n");
    const ScenePieces split = splitScenePieces(text);
    for (const QString& line : split.head.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch sky = backgroundPattern().match(line);
        if (sky.hasMatch())
            scene += QStringLiteral("Background { skyColor %1 %2 %3 }\n")
                         .arg(number(sky, 1))
                         .arg(number(sky, 2))
                         .arg(number(sky, 3));
    }
    for (const QString& line : split.lines) {
        const QRegularExpressionMatch piece = piecePattern().match(line);
        const auto at = [&](int axis) {
            // A Box is centred on its transform, hence position plus half the size: position 1 and
            // size -2 give centre 0, spanning -1 to 1.
            return number(piece, 4 + axis) + number(piece, 1 + axis) / 2;
        };
        scene += QStringLiteral("Transform { translation %1 %2 %3 children Shape { appearance "
                                "Appearance { material Material { diffuseColor %4 %5 %6 } } "
                                "geometry Box { size %7 %8 %9 } } }\n")
                     .arg(at(0))
                     .arg(at(1))
                     .arg(at(2))
                     .arg(number(piece, 8))
                     .arg(number(piece, 9))
                     .arg(number(piece, 10))
                     .arg(std::abs(number(piece, 1)))
                     .arg(std::abs(number(piece, 2)))
                     .arg(std::abs(number(piece, 3)));
    }
    return scene;
}

} // namespace modulino::view
