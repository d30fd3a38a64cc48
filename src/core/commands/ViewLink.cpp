/*
 * Carries messages between the editor and a separate view as compact JSON, one object per line,
 * and applies what the view asks for to the editor's piece table, selection and palette. Bytes
 * from the peer pass through readLines, which cuts them into lines. decode turns each line into a
 * Message and checks every field, so a malformed line becomes the empty message. ViewLinking::take
 * then acts on the message. In the other direction, each *ToSend method builds the current state,
 * compares it with the copy it last sent, and returns an encoded line only when something changed
 * or `always` is set. Table signals set selectionMoved and hiddenMoved, so the selection and
 * hidden lists are rebuilt only after a change, and one KeyRate paces keys, adds and palette
 * clicks from the view.
 */
#include "commands/ViewLink.h"

#include "base/Hundredths.h"
#include "base/Numbers.h"
#include "commands/PaletteEditing.h"
#include "commands/PreviewFollowing.h"
#include "commands/Session.h"
#include "scene/EditorState.h"
#include "scene/GroupEditing.h"
#include "scene/HiddenPieces.h"
#include "scene/PieceEditing.h"
#include "scene/RowSelection.h"
#include "vrml/AxisOrder.h"
#include "vrml/PieceBox.h"

#include <QFileInfo>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <ranges>
#include <utility>

namespace modulino {

namespace link {

namespace {

// An overload set made from lambdas, so that std::visit in object picks the lambda whose parameter
// matches the alternative held.
template <typename... Kinds> struct Visit : Kinds... { using Kinds::operator()...; };
template <typename... Kinds>
Visit(Kinds...) -> Visit<Kinds...>; // for compilers without aggregate deduction

// Room in a line for the list of selected pieces; a selection beyond it is marked in part.
constexpr qsizetype SelectionBytes = MaxLineBytes - 1024;
// The most pieces a selection line may stand for.
constexpr qsizetype MaxSelected = 2'000'000;

// A key's text, as long as any key sequence's; the most keys the editor tells.
constexpr qsizetype MostKeyChars = 64;
// Caps the length of a "keys" or "add" list in a keys message; one list longer than this rejects
// the whole message.
constexpr qsizetype MostKeys = 256;

// A window's place on the desktop; far beyond any screen is no place.
constexpr int FarestPixel = 100'000;
// A view made smaller to fit beside the editor stays big enough to see a scene in.
constexpr QSize LeastView{320, 240};

// Written as [x, y, width, height], the order rectOf reads back.
QJsonArray rectArray(const QRect& r) {
    return QJsonArray{r.x(), r.y(), r.width(), r.height()};
}

// Accepts only an array of exactly four whole numbers, each within FarestPixel of zero, with a
// width and height of at least 1. For example, [10, 20, 0, 5] is refused because its width is 0.
std::optional<QRect> rectOf(const QJsonValue& value) {
    const QJsonArray a = value.toArray();
    if (a.size() != 4)
        return std::nullopt;
    int n[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The fallback just past FarestPixel makes a non-number fail the range test as well as the
        // isDouble test.
        const double d = a[i].toDouble(FarestPixel + 1);
        if (!a[i].isDouble() || d != std::floor(d) || std::abs(d) > FarestPixel)
            return std::nullopt;
        n[i] = int(d);
    }
    if (n[2] < 1 || n[3] < 1)
        return std::nullopt;
    return QRect(n[0], n[1], n[2], n[3]);
}

// Pieces one after another as [first, last], a piece alone as its number: a selection of
// every piece of a big scene fits in a line.
QJsonArray runsOf(const QList<int>& pieces) {
    // Consecutive numbers fold into one [first, last] pair. For example, pieces 3, 4, 5, 9 become
    // [[3,5],9]. The list is read in the order given, so unsorted pieces only yield more single
    // entries.
    QJsonArray runs;
    // Estimated JSON length so far: the digits of each number plus separators and brackets. For
    // [[3,5],9] that is 1+1+4 for the run and 1+1 for the 9, 8 in all.
    qsizetype bytes = 0;
    // The size check runs before each run is added, so once the estimate reaches SelectionBytes
    // the remaining pieces are left out, and the last run written may go slightly past the limit.
    for (qsizetype i = 0; i < pieces.size() && bytes < SelectionBytes;) {
        qsizetype last = i;
        while (last + 1 < pieces.size() && pieces[last + 1] == pieces[last] + 1)
            ++last;
        const QByteArray first = QByteArray::number(pieces[i]);
        if (last == i) {
            runs.append(pieces[i]);
            bytes += first.size() + 1;
        } else {
            runs.append(QJsonArray{pieces[i], pieces[last]});
            bytes += first.size() + QByteArray::number(pieces[last]).size() + 4;
        }
        i = last + 1;
    }
    return runs;
}

// Hundredths as scene units.
QJsonArray unitsArray(const std::array<int, 3>& hundredths) {
    // Each hundredth count is divided by 100. For example, {150, -5, 1000} becomes [1.5, -0.05,
    // 10]. hundredthsOf3 multiplies by 100 and rounds to get the counts back.
    QJsonArray units;
    for (int v : hundredths)
        units.append(double(v) / 100);
    return units;
}

QString faceName(const BoxFace& face) {
    // The sign comes from side and the letter from axis 0, 1 or 2. For example, axis 2 with a
    // negative side gives "-z".
    return QString(face.side > 0 ? u'+' : u'-') + QChar(u'x' + face.axis);
}

// Each kind of message becomes an object whose "kind" text is the one decode dispatches on. The
// empty message becomes an empty object, which decode reads back as empty. Optional flags are
// written only when true, and the readers treat a missing flag as false.
QJsonObject object(const Message& message) {
    return std::visit(
        Visit{[](std::monostate) { return QJsonObject(); },
              [](const Selection& m) {
                  return QJsonObject{{QStringLiteral("kind"), QStringLiteral("selection")},
                                     {QStringLiteral("pieces"), runsOf(m.pieces)},
                                     {QStringLiteral("current"), m.current}};
              },
              [](const Hidden& m) {
                  return QJsonObject{{QStringLiteral("kind"), QStringLiteral("hidden")},
                                     {QStringLiteral("pieces"), runsOf(m.pieces)}};
              },
              [](const Frame&) {
                  return QJsonObject{{QStringLiteral("kind"), QStringLiteral("frame")}};
              },
              [](const Pick& m) {
                  QJsonObject o{{QStringLiteral("kind"), QStringLiteral("pick")},
                                {QStringLiteral("piece"), m.piece},
                                {QStringLiteral("ctrl"), m.ctrl}};
                  // A missing "shift" reads back as false through flagOrNone and toBool.
                  if (m.shift)
                      o[QStringLiteral("shift")] = true;
                  return o;
              },
              [](const Sky&) {
                  return QJsonObject{{QStringLiteral("kind"), QStringLiteral("sky")}};
              },
              [](const PaletteState& m) {
                  QJsonArray swatches;
                  for (Colour c : m.swatches)
                      swatches.append(qint64(c));
                  return QJsonObject{
                      {QStringLiteral("kind"), QStringLiteral("palette")},
                      {QStringLiteral("shape"), m.shape},
                      {QStringLiteral("colour"), qint64(m.colour)},
                      {QStringLiteral("swatches"), swatches},
                      {QStringLiteral("size"), QJsonArray{m.size[0], m.size[1], m.size[2]}}};
              },
              [](const ShapeClick& m) {
                  return QJsonObject{{QStringLiteral("kind"), QStringLiteral("shapeClick")},
                                     {QStringLiteral("shape"), m.shape}};
              },
              [](const ColourClick& m) {
                  return QJsonObject{{QStringLiteral("kind"), QStringLiteral("colourClick")},
                                     {QStringLiteral("colour"), qint64(m.colour)}};
              },
              [](const Drag& m) {
                  QJsonObject o{
                      {QStringLiteral("kind"), QStringLiteral("drag")},
                      {QStringLiteral("piece"), m.piece},
                      {QStringLiteral("move"), QJsonArray{m.move[0], m.move[1], m.move[2]}}};
                  // Absent means not exact; drag accepts a missing "exact".
                  if (m.exact)
                      o[QStringLiteral("exact")] = true;
                  return o;
              },
              [](const Add& m) {
                  QJsonObject o{{QStringLiteral("kind"), QStringLiteral("add")},
                                {QStringLiteral("at"), unitsArray(m.at)}};
                  // A size is written only for a piece drawn in the view. The reader then requires
                  // every side to be at least one hundredth.
                  if (m.size)
                      o[QStringLiteral("size")] = unitsArray(*m.size);
                  return o;
              },
              [](const Drawing& m) {
                  QJsonObject o{{QStringLiteral("kind"), QStringLiteral("drawing")},
                                {QStringLiteral("on"), m.on}};
                  // Drawing without a footprint simply leaves the key out, and drawFlag reads the
                  // missing key as no footprint.
                  if (m.footprint)
                      o[QStringLiteral("footprint")] =
                          QJsonObject{{QStringLiteral("min"), unitsArray(m.footprint->min)},
                                      {QStringLiteral("max"), unitsArray(m.footprint->max)}};
                  return o;
              },
              [](const DrawAsked& m) {
                  return QJsonObject{{QStringLiteral("kind"), QStringLiteral("draw")},
                                     {QStringLiteral("on"), m.on}};
              },
              [](const DragStatus& m) {
                  return QJsonObject{{QStringLiteral("kind"), QStringLiteral("status")},
                                     {QStringLiteral("axisOrder"), m.axisOrder},
                                     {QStringLiteral("position"), m.position},
                                     {QStringLiteral("touches"), m.touches},
                                     {QStringLiteral("onFloor"), m.onFloor},
                                     {QStringLiteral("size"), m.size}};
              },
              [](const PreviewFailed& m) {
                  return QJsonObject{{QStringLiteral("kind"), QStringLiteral("previewFailed")},
                                     {QStringLiteral("reason"), m.reason}};
              },
              [](const Preview& m) {
                  // Device and inode numbers and times in nanoseconds lose digits as doubles.
                  const FileIdentity& f = m.file;
                  return QJsonObject{
                      {QStringLiteral("kind"), QStringLiteral("preview")},
                      {QStringLiteral("file"),
                       QJsonArray{QString::number(f.device), QString::number(f.inode),
                                  QString::number(f.size), QString::number(f.modifiedNs)}},
                      {QStringLiteral("name"), m.sceneName},
                      {QStringLiteral("backCorner"), m.backCorner}};
              },
              [](const Key& m) {
                  return QJsonObject{{QStringLiteral("kind"), QStringLiteral("key")},
                                     {QStringLiteral("key"), m.keys}};
              },
              [](const Keys& m) {
                  return QJsonObject{{QStringLiteral("kind"), QStringLiteral("keys")},
                                     {QStringLiteral("keys"), QJsonArray::fromStringList(m.keys)},
                                     {QStringLiteral("add"), QJsonArray::fromStringList(m.add)}};
              },
              [](const Place& m) {
                  QJsonObject o{{QStringLiteral("kind"), QStringLiteral("place")},
                                {QStringLiteral("editor"), rectArray(m.editor)},
                                {QStringLiteral("screen"), rectArray(m.screen)}};
                  if (m.view)
                      o[QStringLiteral("view")] = rectArray(*m.view);
                  return o;
              },
              [](const Moved& m) {
                  return QJsonObject{{QStringLiteral("kind"), QStringLiteral("moved")},
                                     {QStringLiteral("frame"), rectArray(m.frame)}};
              },
              [](const Resize& m) {
                  QJsonObject o{{QStringLiteral("kind"), QStringLiteral("resize")},
                                {QStringLiteral("piece"), m.piece},
                                {QStringLiteral("face"), faceName(m.face)},
                                {QStringLiteral("by"), double(m.by) / 100}};
                  if (m.exact)
                      o[QStringLiteral("exact")] = true;
                  return o;
              },
              [](const Falling& m) {
                  QJsonArray pieces, ways;
                  // Only the first Falling::Most pieces are written, which matches the cap falling
                  // checks on reading. ways.value(i) yields an empty text where ways has fewer
                  // entries than pieces.
                  for (qsizetype i = 0; i < m.pieces.size() && i < Falling::Most; ++i) {
                      pieces.append(m.pieces[i]);
                      ways.append(m.ways.value(i));
                  }
                  return QJsonObject{{QStringLiteral("kind"), QStringLiteral("falling")},
                                     {QStringLiteral("pieces"), pieces},
                                     {QStringLiteral("ways"), ways}};
              }},
        message);
}

// A piece number: a whole number from 1 up (0 too where `zero` allows it).
std::optional<int> pieceNumber(const QJsonValue& value, bool zero = false) {
    // The fallback of -1 puts a non-number below every allowed value. The 1e9 ceiling keeps the
    // cast to int in range. For example, 3.5 and -2 are refused, and 0 passes only when `zero` is
    // set.
    const double n = value.toDouble(-1);
    if (!value.isDouble() || n != std::floor(n) || n < (zero ? 0 : 1) || n > 1e9)
        return std::nullopt;
    return int(n);
}

// Pieces as runsOf writes them; nothing for a malformed run or too many pieces.
std::optional<QList<int>> piecesOf(const QJsonValue& runs) {
    // Each element is either a single piece number or a two-element [first, last] run with last no
    // smaller than first. For example, [[3,5],9] expands to 3, 4, 5, 9. A bare number reads
    // through pieceNumber directly, and an empty or short run fails because at() on it yields an
    // undefined value.
    if (!runs.isArray())
        return std::nullopt;
    QList<int> pieces;
    for (const QJsonValue& value : runs.toArray()) {
        const QJsonArray run = value.toArray();
        const auto first = pieceNumber(value.isArray() ? run.at(0) : value);
        const auto last = value.isArray() ? pieceNumber(run.at(1)) : first;
        // The piece-count limit is checked before a run is expanded, so a run such as [1,
        // 1000000000] is refused without filling the list.
        if (!first || !last || *last < *first || (value.isArray() && run.size() != 2) ||
            pieces.size() + (*last - *first) >= MaxSelected)
            return std::nullopt;
        for (int piece = *first; piece <= *last; ++piece)
            pieces << piece;
    }
    return pieces;
}

Message selection(const QJsonObject& o) {
    // `current` may be 0, which is what ViewLinking::selection sends when the current row is not a
    // piece row.
    const auto current = pieceNumber(o[QStringLiteral("current")], true);
    const auto pieces = piecesOf(o[QStringLiteral("pieces")]);
    if (!current || !pieces)
        return {};
    return Selection{*pieces, *current};
}

Message hidden(const QJsonObject& o) {
    const auto pieces = piecesOf(o[QStringLiteral("pieces")]);
    if (!pieces)
        return {};
    return Hidden{*pieces};
}

Message falling(const QJsonObject& o) {
    // Only these five directions are accepted.
    static const QStringList Ways{QStringLiteral("+x"), QStringLiteral("-x"), QStringLiteral("+z"),
                                  QStringLiteral("-z"), QStringLiteral("-y")};
    const QJsonArray pieces = o[QStringLiteral("pieces")].toArray();
    const QJsonArray ways = o[QStringLiteral("ways")].toArray();
    // Pieces and directions pair up by index, so the two arrays must be the same length. A message
    // missing both arrays reads as an empty Falling.
    if (pieces.size() != ways.size() || pieces.size() > Falling::Most)
        return {};
    Falling m;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const auto piece = pieceNumber(pieces[i]);
        const QString way = ways[i].toString();
        if (!piece || !Ways.contains(way))
            return {};
        m.pieces << *piece;
        m.ways << way;
    }
    return m;
}

bool flagOrNone(const QJsonValue& value) {
    // A missing flag counts as false when read with toBool; any other type refuses the message.
    return value.isBool() || value.isUndefined();
}

Message pick(const QJsonObject& o) {
    const auto piece = pieceNumber(o[QStringLiteral("piece")]);
    const QJsonValue ctrl = o[QStringLiteral("ctrl")];
    const QJsonValue shift = o[QStringLiteral("shift")];
    if (!piece || !flagOrNone(ctrl) || !flagOrNone(shift))
        return {};
    // ctrl takes precedence: with both ctrl and shift true, the Pick carries ctrl true and shift
    // false, so pickInView toggles the row.
    return Pick{*piece, ctrl.toBool(), shift.toBool() && !ctrl.toBool()};
}

// A whole number from `least` to `most`.
std::optional<int> wholeIn(const QJsonValue& value, int least, int most) {
    // The fallback of most + 1 makes a non-number fail the range test. For example, wholeIn(2.0,
    // 0, 5) gives 2, while 2.5 or "2" gives nothing.
    const double n = value.toDouble(double(most) + 1);
    if (!value.isDouble() || n != std::floor(n) || n < least || n > most)
        return std::nullopt;
    return int(n);
}

std::optional<Colour> colourOf(const QJsonValue& value) {
    // A colour must fit in 24 bits, from 0 to 0xffffff.
    const auto n = wholeIn(value, 0, 0xffffff);
    return n ? std::optional(Colour(*n)) : std::nullopt;
}

// A side of a piece's box in hundredths: far beyond any the size cells make.
constexpr int MostSide = 1'000'000;
// Caps the number of swatches a palette message may carry; more than this refuses the whole
// message.
constexpr qsizetype MostSwatches = 64;

Message paletteState(const QJsonObject& o) {
    // The shape must be an index below Palette::ShapeCount.
    const auto shape = wholeIn(o[QStringLiteral("shape")], 0, Palette::ShapeCount - 1);
    const auto colour = colourOf(o[QStringLiteral("colour")]);
    const QJsonArray swatches = o[QStringLiteral("swatches")].toArray();
    const QJsonArray size = o[QStringLiteral("size")].toArray();
    if (!shape || !colour || swatches.size() > MostSwatches || size.size() != 3)
        return {};
    // Fields in order: shape, colour, swatches and size; the last two are filled in below.
    PaletteState m{*shape, *colour, {}, {}};
    for (const QJsonValue& swatch : swatches) {
        const auto c = colourOf(swatch);
        // One bad swatch refuses the whole palette message rather than dropping that swatch.
        if (!c)
            return {};
        m.swatches.push_back(*c);
    }
    for (int i = 0; i < 3; ++i) {
        // Each side is a whole number of hundredths from 1 to MostSide, the same bounds
        // paletteToSend clamps to.
        const auto side = wholeIn(size[i], 1, MostSide);
        if (!side)
            return {};
        m.size[std::size_t(i)] = *side;
    }
    return m;
}

Message shapeClick(const QJsonObject& o) {
    const auto shape = wholeIn(o[QStringLiteral("shape")], 0, Palette::ShapeCount - 1);
    return shape ? Message(ShapeClick{*shape}) : Message();
}

Message colourClick(const QJsonObject& o) {
    const auto colour = colourOf(o[QStringLiteral("colour")]);
    return colour ? Message(ColourClick{*colour}) : Message();
}

Message drag(const QJsonObject& o) {
    // The move itself is not range-checked here; moveCell clamps it against each cell's range.
    const auto piece = pieceNumber(o[QStringLiteral("piece")]);
    const QJsonArray move = o[QStringLiteral("move")].toArray();
    const QJsonValue exact = o[QStringLiteral("exact")];
    // "exact" may be missing, meaning false, but any type other than a boolean refuses the drag.
    if (!piece || move.size() != 3 || !(exact.isBool() || exact.isUndefined()))
        return {};
    Drag m{*piece, {}, exact.toBool()};
    for (int i = 0; i < 3; ++i) {
        // A NaN or infinite component refuses the drag, since the JSON number itself may not be
        // finite.
        if (!move[i].isDouble() || !std::isfinite(move[i].toDouble()))
            return {};
        m.move[std::size_t(i)] = move[i].toDouble();
    }
    return m;
}

// Three values in scene units as hundredths, each from `least` hundredths up and nothing beyond any
// value a cell can hold.
std::optional<std::array<int, 3>> hundredthsOf3(const QJsonValue& value, int least) {
    // Each value is a scene unit rounded to the hundredth. For example, 1.234 becomes 123 and
    // -0.005 rounds to -1.
    const QJsonArray units = value.toArray();
    if (units.size() != 3)
        return std::nullopt;
    std::array<int, 3> m{};
    for (int i = 0; i < 3; ++i) {
        const double v = units[i].toDouble(HundredthsLimit);
        // Written as !(a < b) so that a NaN, for which the comparison is false, is refused along
        // with values too large.
        if (!units[i].isDouble() || !(std::abs(v) < HundredthsLimit / 100.0) ||
            std::lround(v * 100) < least)
            return std::nullopt;
        m[std::size_t(i)] = int(std::lround(v * 100));
    }
    return m;
}

// A place in scene units, to the hundredth, and a drawn piece's extents of at least a hundredth.
Message add(const QJsonObject& o) {
    // The place may be any value the limit allows, down to -HundredthsLimit hundredths.
    const auto at = hundredthsOf3(o[QStringLiteral("at")], -HundredthsLimit);
    const QJsonValue size = o[QStringLiteral("size")];
    // No "size" means a plain add. A size that is present but malformed refuses the whole message
    // rather than being dropped.
    const auto sides = size.isUndefined() ? std::nullopt : hundredthsOf3(size, 1);
    if (!at || (!size.isUndefined() && !sides))
        return {};
    return Add{*at, sides};
}

// A flag that must be there; with drawing on, a footprint's box that is no box is left out.
Message drawFlag(const QJsonObject& o, bool asked) {
    // A "draw" message takes only its flag. A "drawing" message keeps a footprint only while
    // drawing is on and only if it is a real box.
    const QJsonValue on = o[QStringLiteral("on")];
    if (!on.isBool())
        return {};
    if (asked)
        return DrawAsked{on.toBool()};
    Drawing m{on.toBool(), std::nullopt};
    const QJsonObject footprint = o[QStringLiteral("footprint")].toObject();
    const auto min = hundredthsOf3(footprint[QStringLiteral("min")], -HundredthsLimit);
    const auto max = hundredthsOf3(footprint[QStringLiteral("max")], -HundredthsLimit);
    // min must be below max on all three axes. For example, min [0,0,0] with max [1,0,1] is flat
    // in y, so the footprint is dropped and drawing stays on.
    if (m.on && min && max && std::ranges::all_of(std::array{0, 1, 2}, [&](int a) {
            return (*min)[std::size_t(a)] < (*max)[std::size_t(a)];
        }))
        m.footprint = Box{*min, *max};
    return m;
}

Message dragStatus(const QJsonObject& o) {
    const QJsonValue order = o[QStringLiteral("axisOrder")];
    const QJsonValue size = o[QStringLiteral("size")];
    // A missing "size" stands in as a string so the check below passes, and it reads out as an
    // empty text. The other three texts must be present.
    const QJsonValue texts[] = {o[QStringLiteral("position")], o[QStringLiteral("touches")],
                                o[QStringLiteral("onFloor")],
                                size.isUndefined() ? QJsonValue(QString()) : size};
    if (!order.isDouble() || order.toDouble() != order.toInt() || order.toInt() < 0 ||
        order.toInt() > 2 ||
        std::ranges::any_of(texts, [](const auto& t) { return !t.isString(); }))
        return {};
    return DragStatus{order.toInt(), texts[0].toString(), texts[1].toString(), texts[2].toString(),
                      texts[3].toString()};
}

// A face and a length in scene units, to the hundredth, no longer than any size.
Message resize(const QJsonObject& o) {
    // Refuses a missing piece or face, a "by" that is not a number or is NaN, or an "exact" that
    // is not a boolean.
    const auto piece = pieceNumber(o[QStringLiteral("piece")]);
    const auto face = boxFaceNamed(o[QStringLiteral("face")].toString());
    const QJsonValue by = o[QStringLiteral("by")];
    const QJsonValue exact = o[QStringLiteral("exact")];
    // "by" is bounded to twice PositionLimit in hundredths, given here in scene units.
    if (!piece || !face || !by.isDouble() ||
        !(std::abs(by.toDouble()) <= 2.0 * PositionLimit / 100) ||
        !(exact.isBool() || exact.isUndefined()))
        return {};
    // "by" is rounded to whole hundredths. For example, 0.125 becomes lround(12.5), which is 13.
    return Resize{*piece, *face, int(std::lround(by.toDouble() * 100)), exact.toBool()};
}

Message preview(const QJsonObject& o) {
    // The four file fields are decimal texts, as object writes them, so no digits are lost through
    // doubles.
    const QJsonArray file = o[QStringLiteral("file")].toArray();
    const QJsonValue name = o[QStringLiteral("name")];
    const QJsonValue backCorner = o[QStringLiteral("backCorner")];
    if (file.size() != 4 || !name.isString() || !flagOrNone(backCorner))
        return {};
    bool ok[4] = {};
    // Device and inode read as unsigned, and size and modification time as signed. A field that is
    // not a numeric string leaves its ok flag false.
    Preview m{{file[0].toString().toULongLong(&ok[0]), file[1].toString().toULongLong(&ok[1]),
               file[2].toString().toLongLong(&ok[2]), file[3].toString().toLongLong(&ok[3])},
              name.toString(),
              backCorner.toBool()};
    // A negative file size is refused, along with any field that failed to parse.
    if (!(ok[0] && ok[1] && ok[2] && ok[3]) || m.file.size < 0)
        return {};
    return m;
}

Message previewFailed(const QJsonObject& o) {
    const QJsonValue reason = o[QStringLiteral("reason")];
    if (!reason.isString())
        return {};
    return PreviewFailed{reason.toString()};
}

// A key's text: short, and no control character in it.
std::optional<QString> keyText(const QJsonValue& value) {
    // Refuses a key text that is empty, longer than MostKeyChars, or contains a control character
    // such as a newline or escape.
    const QString text = value.toString();
    if (!value.isString() || text.isEmpty() || text.size() > MostKeyChars ||
        std::ranges::any_of(text, [](QChar c) { return c.category() == QChar::Other_Control; }))
        return std::nullopt;
    return text;
}

Message key(const QJsonObject& o) {
    const auto text = keyText(o[QStringLiteral("key")]);
    return text ? Message(Key{*text}) : Message();
}

std::optional<QStringList> keyTexts(const QJsonValue& value) {
    // Requires an array of at most MostKeys entries; an empty array gives an empty list.
    const QJsonArray keys = value.toArray();
    if (!value.isArray() || keys.size() > MostKeys)
        return std::nullopt;
    QStringList texts;
    for (const QJsonValue& each : keys) {
        const auto text = keyText(each);
        // One bad key text refuses the whole list.
        if (!text)
            return std::nullopt;
        texts << *text;
    }
    return texts;
}

Message keys(const QJsonObject& o) {
    // Both lists must be present and valid; either failing refuses the message.
    const auto all = keyTexts(o[QStringLiteral("keys")]);
    const auto add = keyTexts(o[QStringLiteral("add")]);
    if (!all || !add)
        return {};
    return Keys{*all, *add};
}

Message place(const QJsonObject& o) {
    const auto editor = rectOf(o[QStringLiteral("editor")]);
    const auto screen = rectOf(o[QStringLiteral("screen")]);
    const QJsonValue view = o[QStringLiteral("view")];
    // The view rectangle is optional. When present it must be valid, or the whole place message is
    // refused.
    if (!editor || !screen || (!view.isUndefined() && !rectOf(view)))
        return {};
    // A missing view reads back as nullopt here, because an undefined value is not a four-element
    // array.
    return Place{*editor, *screen, rectOf(view)};
}

Message moved(const QJsonObject& o) {
    const auto frame = rectOf(o[QStringLiteral("frame")]);
    if (!frame)
        return {};
    return Moved{*frame};
}

} // namespace

Role roleOf(const Message& message) {
    // The empty message counts as ToView. Every other kind supplies its own static role.
    return std::visit(
        []<typename Kind>(const Kind&) {
            if constexpr (std::is_same_v<Kind, std::monostate>)
                return Role::ToView;
            else
                return Kind::role;
        },
        message);
}

QByteArray encode(const Message& message) {
    // Compact JSON escapes any newline inside a string, so the trailing newline is the only one
    // and each message takes exactly one line.
    return QJsonDocument(object(message)).toJson(QJsonDocument::Compact) + '\n';
}

Message decode(QByteArrayView line) {
    // Trimming removes a trailing carriage return or spaces. A line that is not a JSON object, or
    // that has a missing or unknown kind, matches no name below and decodes to the empty message.
    const QJsonObject o = QJsonDocument::fromJson(line.trimmed().toByteArray()).object();
    const QString kind = o[QStringLiteral("kind")].toString();
    if (kind == QStringLiteral("selection"))
        return selection(o);
    if (kind == QStringLiteral("hidden"))
        return hidden(o);
    // Frame and Sky carry no fields, so there is nothing to check.
    if (kind == QStringLiteral("frame"))
        return Frame{};
    if (kind == QStringLiteral("pick"))
        return pick(o);
    if (kind == QStringLiteral("drag"))
        return drag(o);
    if (kind == QStringLiteral("preview"))
        return preview(o);
    if (kind == QStringLiteral("key"))
        return key(o);
    if (kind == QStringLiteral("place"))
        return place(o);
    if (kind == QStringLiteral("moved"))
        return moved(o);
    if (kind == QStringLiteral("add"))
        return add(o);
    if (kind == QStringLiteral("status"))
        return dragStatus(o);
    if (kind == QStringLiteral("previewFailed"))
        return previewFailed(o);
    if (kind == QStringLiteral("sky"))
        return Sky{};
    if (kind == QStringLiteral("palette"))
        return paletteState(o);
    if (kind == QStringLiteral("shapeClick"))
        return shapeClick(o);
    if (kind == QStringLiteral("colourClick"))
        return colourClick(o);
    if (kind == QStringLiteral("resize"))
        return resize(o);
    if (kind == QStringLiteral("keys"))
        return keys(o);
    if (kind == QStringLiteral("falling"))
        return falling(o);
    // Both kinds share one reader; the second argument tells it which message to build.
    if (kind == QStringLiteral("drawing") || kind == QStringLiteral("draw"))
        return drawFlag(o, kind == QStringLiteral("draw"));
    return {};
}

bool readLines(QIODevice& peer, const std::function<void(const QByteArray&)>& take) {
    // Only complete lines are taken here; an unfinished line stays in the device for a later call.
    while (peer.canReadLine()) {
        QByteArray line = peer.readLine(MaxLineBytes + 1);
        // A line longer than MaxLineBytes comes back either too long or without its newline.
        // Either way reading stops with false.
        if (line.size() > MaxLineBytes || !line.endsWith('\n'))
            return false;
        // The newline is removed before the line is handed on; decode trims any other surrounding
        // whitespace.
        line.chop(1);
        take(line);
    }
    // False also when unread bytes without a newline already reach MaxLineBytes, since that line
    // could never end within the limit.
    return peer.bytesAvailable() < MaxLineBytes;
}

QRect keptOn(const QRect& frame, const QRect& screen) {
    // A frame bigger than the screen is first shrunk to the screen's size. Its top-left corner is
    // then clamped so the whole rectangle lies on the screen.
    const QSize size = frame.size().boundedTo(screen.size());
    // QRect::right is left plus width minus 1, so right() + 1 - width is the last x at which the
    // frame still fits. For example, with a 1920-wide screen at 0 and a frame 400 wide at x 1800,
    // x becomes 1520.
    const int x = std::clamp(frame.x(), screen.left(), screen.right() + 1 - size.width());
    const int y = std::clamp(frame.y(), screen.top(), screen.bottom() + 1 - size.height());
    return {QPoint(x, y), size};
}

// Tries the screen areas right of, left of and below the editor in that order, and takes the first
// that holds the whole size. Failing that, it takes the largest area and shrinks the view to it,
// but never below LeastView. For example, with a 1920×1080 screen and the editor at 0,0 sized
// 1200×1080, a 640×480 view fits on the right at (1200, 0).
QRect placeBeside(const QRect& editor, const QRect& screen, QSize size) {
    const QRect right(QPoint(editor.right() + 1, screen.top()),
                      QPoint(screen.right(), screen.bottom()));
    const QRect left(screen.topLeft(), QPoint(editor.left() - 1, screen.bottom()));
    const QRect below(QPoint(screen.left(), editor.bottom() + 1), screen.bottomRight());
    const auto room = [](const QRect& side) {
        // An area that is invalid, because the editor reaches that screen edge, counts as no room.
        // The product is taken in 64 bits because two sides of up to FarestPixel would overflow an
        // int.
        return side.isValid() ? qint64(side.width()) * side.height() : 0;
    };
    const QRect* side = nullptr;
    for (const QRect* each : {&right, &left, &below})
        if (!side && each->isValid() && each->width() >= size.width() &&
            each->height() >= size.height())
            side = each;
    if (!side) {
        // std::max, not std::ranges::max: the fuzzing build's clang cannot take the latter here.
        side = std::max({&right, &left, &below},
                        [&](const QRect* a, const QRect* b) { return room(*a) < room(*b); });
        // When no side has any room, the view starts at the editor's top-left corner and is only
        // kept on the screen.
        if (room(*side) == 0)
            return keptOn(QRect(editor.topLeft(), size), screen);
        // expandedTo can make the view bigger than the chosen side, so it may overlap the editor;
        // keptOn still keeps it on the screen.
        size = size.boundedTo(side->size()).expandedTo(LeastView);
    }
    // Beside the editor's top, or below its left edge, as far as the side allows.
    const QPoint corner = side == &below  ? QPoint(editor.left(), side->top())
                          : side == &left ? QPoint(side->right() + 1 - size.width(), editor.top())
                                          : QPoint(side->left(), editor.top());
    return keptOn(QRect(corner, size), screen);
}

bool KeyRate::take(qint64 ms) {
    // Credit grows with the milliseconds since the last call at PerSecond per second, up to Burst;
    // a clock that went backwards adds nothing. For example, were PerSecond 10, a gap of 250 ms
    // would add 2.5. The first call only records the time.
    if (last)
        allowed = std::min<double>(Burst, allowed + double(std::max<qint64>(0, ms - *last)) *
                                                        PerSecond / 1000.0);
    last = ms;
    // Each message allowed spends one whole unit of credit; below one, the message is refused and
    // no credit is spent.
    if (allowed < 1)
        return false;
    allowed -= 1;
    return true;
}

} // namespace link

ViewLinking::ViewLinking(EditorState& state, PieceEditing& editing, RowSelection& rows,
                         GroupEditing& group, const PreviewFile& preview,
                         PreviewFollowing& following, PaletteEditing& palette)
    : s(state)
    , editing(editing)
    , rows(rows)
    , group(group)
    , preview(preview)
    , following(following)
    , palette(palette) {
    // This elapsed time is the clock that keyRate measures against in take.
    clock.start();
    // Reading a selection of many rows costs a pass over the table: only after it moved.
    const PieceTable* table = &s.SGDilky;
    const auto moved = [this] {
        selectionMoved = true;
    };
    // Each signal after which the selected rows or their numbers may differ sets the flag, and
    // selectionToSend rebuilds the selection only then.
    heard << QObject::connect(table, &PieceTable::selectionChanged, moved)
          << QObject::connect(table, &PieceTable::rowsAppended, moved)
          << QObject::connect(table, &PieceTable::rowRemoved, moved)
          << QObject::connect(table, &PieceTable::rowInserted, moved)
          << QObject::connect(table, &PieceTable::piecesRemoved, moved)
          << QObject::connect(table, &PieceTable::reset, moved);
    const auto hiddenMoved = [this] {
        this->hiddenMoved = true;
    };
    // The same signals, with hiddenChanged in place of selectionChanged, mark the hidden list for
    // hiddenToSend.
    heard << QObject::connect(table, &PieceTable::hiddenChanged, hiddenMoved)
          << QObject::connect(table, &PieceTable::rowsAppended, hiddenMoved)
          << QObject::connect(table, &PieceTable::rowRemoved, hiddenMoved)
          << QObject::connect(table, &PieceTable::rowInserted, hiddenMoved)
          << QObject::connect(table, &PieceTable::piecesRemoved, hiddenMoved)
          << QObject::connect(table, &PieceTable::reset, hiddenMoved);
}

ViewLinking::~ViewLinking() {
    // These connections have no context object and their lambdas capture this, so they must be cut
    // here or the table would keep calling into a destroyed object.
    for (const QMetaObject::Connection& connection : std::as_const(heard))
        QObject::disconnect(connection);
}

// Applies a message from the view and returns it. The exceptions are a kind it does not handle, or
// a key, add or palette click refused by keyRate; these come back as the empty message. Key and
// DrawAsked are not acted on here but returned to the caller when the rate allows.
link::Message ViewLinking::take(link::Message message) {
    bool released = false; // a pointer let go: written at once
    if (const auto* pick = std::get_if<link::Pick>(&message)) {
        pickInView(*pick);
    } else if (const auto* drag = std::get_if<link::Drag>(&message)) {
        dragInView(*drag);
        released = true;
    } else if ((std::holds_alternative<link::Key>(message) ||
                std::holds_alternative<link::DrawAsked>(message)) &&
               keyRate.take(clock.elapsed())) {
        // keyRate is consulted only when the kind matches, so other messages spend no credit. A
        // refused key falls through to the last branch.
        return message;
    } else if (const auto* add = std::get_if<link::Add>(&message);
               add && (!add->size || s.drawing) && keyRate.take(clock.elapsed())) {
        addInView(*add); // a drawn piece only while drawing is on
        released = true;
    } else if (const auto* resize = std::get_if<link::Resize>(&message)) {
        resizeInView(*resize);
        released = true;
    } else if (const auto* moved = std::get_if<link::Moved>(&message)) {
        // Remembered so that placeToSend can tell the view where its own frame was last reported.
        viewFrame = moved->frame;
    } else if (std::holds_alternative<link::Sky>(message)) {
        // A click on empty sky clears the selection in the table.
        rows.clearSelection();
    } else if (const auto* shape = std::get_if<link::ShapeClick>(&message);
               shape && keyRate.take(clock.elapsed())) {
        palette.shapeClicked(shape->shape);
    } else if (const auto* colour = std::get_if<link::ColourClick>(&message);
               colour && keyRate.take(clock.elapsed())) {
        palette.colourClicked(colour->colour);
    } else {
        // Reached for unhandled kinds, for rate-refused keys, adds and clicks, and for a drawn add
        // while drawing is off; no credit is spent on the last.
        message = std::monostate{};
    }
    // After a drag, add or resize, the preview is rewritten at once rather than waiting.
    if (released)
        following.rewrite();
    return message;
}

void ViewLinking::pickInView(const link::Pick& pick) {
    // A pick naming no piece row is ignored.
    if (!s.SGDilky.isPieceRow(pick.piece))
        return;
    // The pointer is over the view, not over the table's colour column.
    s.OverColourColumn = false;
    // ctrl toggles the row in the selection, shift makes it current while keeping the rest
    // selected, and a plain click selects it alone.
    if (pick.ctrl)
        rows.SGDilkyToggleRow(pick.piece);
    else if (pick.shift)
        rows.makeCurrentKeeping(pick.piece);
    else
        editing.selectRow(pick.piece);
}

// The pieces a drag in the view changes: every selected one when the pressed piece is among them,
// else the pressed piece, which is then selected alone.
std::vector<int> ViewLinking::draggedRows(int pressed) {
    // Pressing inside the selection moves all of it. Pressing outside it first selects the pressed
    // piece alone through a plain pick.
    std::vector<int> selected = rows.selectedRows();
    if (std::ranges::find(selected, pressed) != selected.end())
        return selected;
    pickInView({pressed, false});
    return {pressed};
}

// The controls show the current row's new cells; the selection stays.
void ViewLinking::keepSelection(const std::vector<int>& dragged) {
    // The rows are selected again with the same current row only when the current row was among
    // those changed.
    if (std::ranges::find(dragged, s.CurrentRow) != dragged.end())
        rows.selectRows(dragged, s.CurrentRow);
}

void ViewLinking::dragInView(const link::Drag& drag) {
    // A drag naming no piece row is ignored before any History::Step is opened.
    if (!s.SGDilky.isPieceRow(drag.piece))
        return;
    // The step is held for the whole method, spanning every cell written.
    const History::Step step(s.history);
    const std::vector<int> dragged = draggedRows(drag.piece);
    // The writer puts cell columns[k] at the file's k-th place; the move goes back the same way.
    unsigned columns[3] = {PieceTable::XColumn, PieceTable::YColumn, PieceTable::ZColumn};
    SwapAxes(columns[0], columns[1], columns[2], 0, unsigned(s.AxisOrder));
    {
        // All the cell writes of every dragged row happen inside one Batch on the table.
        const PieceTable::Batch batch(s.SGDilky);
        for (int row : dragged)
            for (std::size_t k = 0; k < 3; ++k)
                moveCell(int(columns[k]), row, drag.move[k], drag.exact);
    }
    keepSelection(dragged);
}

// The move added to the cell, held within the arrows' range: to the hundredth when exact (a whole
// tenth written as the arrows write it), else in tenths from the cell's nearest tenth. No move
// takes a piece further than across the whole range. A cell or a move that is no number stays.
void ViewLinking::moveCell(int column, int row, double move, bool exact) {
    // The range is in tenths. unit is the number of hundredths per step. For example, not exact:
    // cell "1.2" reads 12 tenths, a move of 0.37 gives 3.7 steps, rounded to 4, so 16 is written
    // as "1.6". Exact: cell "1.2" reads 120, a move of 0.37 gives 37 steps, and 157 is written in
    // hundredths.
    const UpDown& range = s.upDown(UpDownId(column - PieceTable::RxColumn));
    const int unit = exact ? 1 : 10; // hundredths in a step
    const auto now =
        exact ? hundredthsOf(s.SGDilky.cell(column, row)) : tenthsOf(s.SGDilky.cell(column, row));
    // The number of steps spanning the whole range, used to clamp the move before rounding.
    const double across = double(range.max - range.min) * 10 / unit;
    if (!now || std::isnan(move))
        return;
    const long steps = std::lround(std::clamp(move * 100 / unit, -across, across));
    // A move that rounds to no step leaves the cell's text exactly as it was.
    if (steps == 0)
        return;
    const int moved =
        int(std::clamp<long>(*now + steps, range.min * 10 / unit, range.max * 10 / unit));
    // A value landing on a whole tenth is written as tenths. For example, 150 hundredths becomes
    // TenthsText(15, 3).
    s.SGDilky.setCell(column, row,
                      moved % (10 / unit) == 0 ? TenthsText(moved * unit / 10, 3)
                                               : HundredthsText(moved));
}

void ViewLinking::addInView(const link::Add& add) {
    const History::Step step(s.history);
    // The palette adds a row first; that row is then overwritten with the size and place the view
    // asked for.
    const int row = palette.addFromPalette();
    s.SGDilky.setRow(row, placedAs(s.SGDilky.row(row), add));
    editing.selectRow(row); // the controls show the new row's cells
}

PieceRow ViewLinking::placedAs(PieceRow row, const link::Add& add) const {
    // Sizes are set first, because the box piecePlace reports depends on them.
    if (add.size)
        sizeAsDrawn(row, *add.size);
    // Where the piece's box lies from its position: the library's own rule for a piece at 0 0 0.
    const auto atOrigin = piecePlace(row, s.AxisOrder, s.BackCornerMode);
    // If piecePlace gives nothing, the row keeps its positions.
    for (int axis = 0; axis < 3 && atOrigin; ++axis) {
        // The position is the wanted box minimum less the box minimum found by piecePlace. For
        // example, a wanted x of 500 hundredths with a box minimum of -50 gives 550, written as
        // "5.5". The subtraction is done in 64 bits before clamping to PositionLimit.
        const long long wanted = static_cast<long long>(add.at[std::size_t(axis)]) -
                                 atOrigin->box.min[std::size_t(axis)];
        const int position = int(std::clamp<long long>(wanted, -PositionLimit, PositionLimit));
        row[positionColumn(axis, s.AxisOrder)] =
            position % 10 == 0 ? TenthsText(position / 10, 3) : HundredthsText(position);
    }
    return row;
}

// The sizes of a piece drawn in the view: its box's extents along the scene's axes, in the axis
// convention in force, each within the arrows' range; a whole tenth as the arrows write it.
void ViewLinking::sizeAsDrawn(PieceRow& row, const std::array<int, 3>& size) const {
    // The UDrx range bounds all three sides, converted from tenths to hundredths. For example, a
    // side of 1234 hundredths within range is written as HundredthsText(1234), and 1230 as
    // TenthsText(123, 3).
    const UpDown& range = s.upDown(UpDownId::UDrx);
    for (int axis = 0; axis < 3; ++axis) {
        const int side = std::clamp(size[std::size_t(axis)], range.min * 10, range.max * 10);
        row[sizeColumn(axis, s.AxisOrder)] =
            side % 10 == 0 ? TenthsText(side / 10, 3) : HundredthsText(side);
    }
}

void ViewLinking::resizeInView(const link::Resize& resize) {
    const int pressed = resize.piece;
    // A resize naming no piece row is ignored.
    if (!s.SGDilky.isPieceRow(pressed))
        return;
    const History::Step step(s.history);
    // As for a drag: the whole selection if the pressed piece is in it, otherwise the pressed
    // piece alone, which is then selected.
    const std::vector<int> selected = draggedRows(pressed);
    const UpDown& sizes = s.upDown(UpDownId::UDrx);
    // The size range is in hundredths, taken from the UDrx range in tenths.
    const SizeRange range{sizes.min * 10, sizes.max * 10};
    {
        const PieceTable::Batch batch(s.SGDilky);
        for (int row : selected) {
            const auto resized = dragFace(s.SGDilky.row(row), resize.face, resize.by, resize.exact,
                                          s.AxisOrder, s.BackCornerMode, range);
            // A row that dragFace cannot resize is skipped; the others still change.
            if (!resized)
                continue;
            s.SGDilky.setCell(resized->sizeColumn, row, resized->sizeText);
            // The position is written only when dragFace gives a position text.
            if (!resized->positionText.isEmpty())
                s.SGDilky.setCell(resized->positionColumn, row, resized->positionText);
        }
    }
    // The controls show the current row's new cells, the selection stays; the shape check runs
    // for each piece resized, as after sizes typed.
    keepSelection(selected);
    group.checkShapes(selected);
}

link::Selection ViewLinking::selection() const {
    // 0 stands for no current piece; the reader accepts 0 for current only.
    const int current = s.SGDilky.isPieceRow(s.SGDilky.currentRow()) ? s.SGDilky.currentRow() : 0;
    link::Selection selection{{}, current};
    for (int row : rows.selectedRows())
        selection.pieces << row;
    return selection;
}

QByteArray ViewLinking::selectionToSend(bool always) {
    // Unless `always` is set, the selection is rebuilt only after a table signal set the flag.
    if (!always && !selectionMoved)
        return {};
    // The flag is cleared before comparing, so an unchanged selection is not rebuilt again until
    // the next signal.
    selectionMoved = false;
    link::Selection now = selection();
    // A selection equal to the last one sent yields nothing; with `always`, it is sent regardless.
    if (!always && now == sent)
        return {};
    sent = std::move(now);
    return link::encode(sent);
}

QByteArray ViewLinking::hiddenToSend(bool always) {
    // Same pattern as selectionToSend: rebuilt only after a signal, and sent only when different
    // or when `always` is set.
    if (!always && !hiddenMoved)
        return {};
    hiddenMoved = false;
    link::Hidden now;
    for (int row : hiddenRows(s.SGDilky))
        now.pieces << row;
    if (!always && now == hiddenSent)
        return {};
    hiddenSent = std::move(now);
    return link::encode(hiddenSent);
}

QByteArray ViewLinking::drawingToSend(const std::optional<Box>& footprint, bool always) {
    // Compared on every call with no flag. The footprint is sent only while drawing is on,
    // matching drawFlag, which drops it otherwise.
    const link::Drawing now{s.drawing, s.drawing ? footprint : std::nullopt};
    if (!always && drawingSent == now)
        return {};
    drawingSent = now;
    return link::encode(now);
}

QByteArray ViewLinking::previewToSend(bool always) {
    // Nothing is sent until the preview has a file.
    if (!preview.file)
        return {};
    // A named scene sends only the file name of s.jmeno; otherwise s.jmeno goes as it stands.
    link::Preview now{*preview.file, s.sceneNamed() ? QFileInfo(s.jmeno).fileName() : s.jmeno,
                      s.BackCornerMode};
    if (!always && previewSent == now)
        return {};
    previewSent = now;
    return link::encode(now);
}

QByteArray ViewLinking::statusToSend(bool always) {
    const PlacingTexts& t = s.texts.placing;
    // Sends the axis order and the four placing texts; any change to them since the last send
    // produces a line.
    link::DragStatus now{s.AxisOrder, t.DragPosition, t.DragTouches, t.DragOnFloor, t.DragSize};
    if (!always && statusSent == now)
        return {};
    statusSent = now;
    return link::encode(now);
}

QByteArray ViewLinking::paletteToSend(bool always) {
    const Palette& chosen = palette.chosen();
    // Size is left to fill below, from the box of the palette's piece.
    link::PaletteState now{chosen.shape(), chosen.colour(), chosen.swatches(), {}};
    PieceRow row;
    // The palette's piece is placed with its position cells at 0, so its box gives only its
    // extents.
    for (int column = PieceTable::XColumn; column <= PieceTable::ZColumn; ++column)
        row[column] = QStringLiteral("0");
    if (const auto place = piecePlace(palette.fromPalette(row), s.AxisOrder, s.BackCornerMode))
        for (std::size_t axis = 0; axis < 3; ++axis)
            now.size[axis] = std::clamp(place->box.extent(int(axis)), 1, link::MostSide);
    if (!always && paletteSent == now)
        return {};
    paletteSent = now;
    return link::encode(now);
}

QByteArray ViewLinking::failureToSend() {
    // Once the failure clears, the flag is reset so that the next failure is sent.
    if (preview.failure.isEmpty()) {
        failureSent = false;
        return {};
    }
    // exchange returns the old flag and sets it, so each failure is sent only once. A different
    // failure text that arrives before the failure clears is not sent.
    if (std::exchange(failureSent, true))
        return {};
    return link::encode(link::PreviewFailed{preview.failure});
}

QByteArray ViewLinking::placeToSend(const QRect& editorFrame, const QRect& screen) const {
    // Always encoded. The view rectangle is the one from the last Moved message, or missing if
    // none has come.
    return link::encode(link::Place{editorFrame, screen, viewFrame});
}

} // namespace modulino
