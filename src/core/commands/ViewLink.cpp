#include "commands/ViewLink.h"

#include "scene/EditorState.h"
#include "scene/GroupEditing.h"
#include "scene/Numbers.h"
#include "scene/PieceEditing.h"
#include "scene/RowSelection.h"
#include "vrml/AxisOrder.h"

#include <QFileInfo>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace modulino {

namespace link {

namespace {

template <typename... Kinds> struct Visit : Kinds... { using Kinds::operator()...; };
template <typename... Kinds>
Visit(Kinds...) -> Visit<Kinds...>; // for compilers without aggregate deduction

// Room in a line for the list of selected pieces; a selection beyond it is marked in part.
constexpr qsizetype SelectionBytes = MaxLineBytes - 1024;
// The most pieces a selection line may stand for.
constexpr qsizetype MaxSelected = 2'000'000;

// Pieces one after another as [first, last], a piece alone as its number: a selection of
// every piece of a big scene fits in a line.
QJsonArray runsOf(const QList<int>& pieces) {
    QJsonArray runs;
    qsizetype bytes = 0;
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

QJsonObject object(const Message& message) {
    return std::visit(
        Visit{[](std::monostate) { return QJsonObject(); },
              [](const Selection& m) {
                  return QJsonObject{{QStringLiteral("kind"), QStringLiteral("selection")},
                                     {QStringLiteral("pieces"), runsOf(m.pieces)},
                                     {QStringLiteral("current"), m.current}};
              },
              [](const Frame&) {
                  return QJsonObject{{QStringLiteral("kind"), QStringLiteral("frame")}};
              },
              [](const Pick& m) {
                  return QJsonObject{{QStringLiteral("kind"), QStringLiteral("pick")},
                                     {QStringLiteral("piece"), m.piece},
                                     {QStringLiteral("ctrl"), m.ctrl}};
              },
              [](const Drag& m) {
                  return QJsonObject{
                      {QStringLiteral("kind"), QStringLiteral("drag")},
                      {QStringLiteral("piece"), m.piece},
                      {QStringLiteral("move"), QJsonArray{m.move[0], m.move[1], m.move[2]}}};
              },
              [](const Preview& m) {
                  // Device and inode numbers and times in nanoseconds lose digits as doubles.
                  const FileIdentity& f = m.file;
                  return QJsonObject{
                      {QStringLiteral("kind"), QStringLiteral("preview")},
                      {QStringLiteral("file"),
                       QJsonArray{QString::number(f.device), QString::number(f.inode),
                                  QString::number(f.size), QString::number(f.modifiedNs)}},
                      {QStringLiteral("name"), m.sceneName}};
              }},
        message);
}

// A piece number: a whole number from 1 up (0 too where `zero` allows it).
std::optional<int> pieceNumber(const QJsonValue& value, bool zero = false) {
    const double n = value.toDouble(-1);
    if (!value.isDouble() || n != std::floor(n) || n < (zero ? 0 : 1) || n > 1e9)
        return std::nullopt;
    return int(n);
}

Message selection(const QJsonObject& o) {
    Selection m;
    const auto current = pieceNumber(o[QStringLiteral("current")], true);
    if (!current || !o[QStringLiteral("pieces")].isArray())
        return {};
    m.current = *current;
    for (const QJsonValue& value : o[QStringLiteral("pieces")].toArray()) {
        const QJsonArray run = value.toArray();
        const auto first = pieceNumber(value.isArray() ? run.at(0) : value);
        const auto last = value.isArray() ? pieceNumber(run.at(1)) : first;
        if (!first || !last || *last < *first || (value.isArray() && run.size() != 2) ||
            m.pieces.size() + (*last - *first) >= MaxSelected)
            return {};
        for (int piece = *first; piece <= *last; ++piece)
            m.pieces << piece;
    }
    return m;
}

Message pick(const QJsonObject& o) {
    const auto piece = pieceNumber(o[QStringLiteral("piece")]);
    const QJsonValue ctrl = o[QStringLiteral("ctrl")];
    if (!piece || !(ctrl.isBool() || ctrl.isUndefined()))
        return {};
    return Pick{*piece, ctrl.toBool()};
}

Message drag(const QJsonObject& o) {
    const auto piece = pieceNumber(o[QStringLiteral("piece")]);
    const QJsonArray move = o[QStringLiteral("move")].toArray();
    if (!piece || move.size() != 3)
        return {};
    Drag m{*piece, {}};
    for (int i = 0; i < 3; ++i) {
        if (!move[i].isDouble() || !std::isfinite(move[i].toDouble()))
            return {};
        m.move[std::size_t(i)] = move[i].toDouble();
    }
    return m;
}

Message preview(const QJsonObject& o) {
    const QJsonArray file = o[QStringLiteral("file")].toArray();
    const QJsonValue name = o[QStringLiteral("name")];
    if (file.size() != 4 || !name.isString())
        return {};
    bool ok[4] = {};
    Preview m{{file[0].toString().toULongLong(&ok[0]), file[1].toString().toULongLong(&ok[1]),
               file[2].toString().toLongLong(&ok[2]), file[3].toString().toLongLong(&ok[3])},
              name.toString()};
    if (!(ok[0] && ok[1] && ok[2] && ok[3]) || m.file.size < 0)
        return {};
    return m;
}

} // namespace

QByteArray encode(const Message& message) {
    return QJsonDocument(object(message)).toJson(QJsonDocument::Compact) + '\n';
}

Message decode(QByteArrayView line) {
    const QJsonObject o = QJsonDocument::fromJson(line.trimmed().toByteArray()).object();
    const QString kind = o[QStringLiteral("kind")].toString();
    if (kind == QStringLiteral("selection"))
        return selection(o);
    if (kind == QStringLiteral("frame"))
        return Frame{};
    if (kind == QStringLiteral("pick"))
        return pick(o);
    if (kind == QStringLiteral("drag"))
        return drag(o);
    if (kind == QStringLiteral("preview"))
        return preview(o);
    return {};
}

bool readLines(QIODevice& peer, const std::function<void(const QByteArray&)>& take) {
    while (peer.canReadLine()) {
        QByteArray line = peer.readLine(MaxLineBytes + 1);
        if (line.size() > MaxLineBytes || !line.endsWith('\n'))
            return false;
        line.chop(1);
        take(line);
    }
    return peer.bytesAvailable() < MaxLineBytes;
}

} // namespace link

ViewLinking::ViewLinking(EditorState& state, PieceEditing& editing, RowSelection& rows,
                         GroupEditing& group)
    : s(state)
    , editing(editing)
    , rows(rows)
    , group(group) {
    // Reading a selection of many rows costs a pass over the table: only after it moved.
    const PieceTable* table = &s.SGDilky;
    const auto moved = [this] {
        selectionMoved = true;
    };
    heard << QObject::connect(table, &PieceTable::selectionChanged, moved)
          << QObject::connect(table, &PieceTable::rowsAppended, moved)
          << QObject::connect(table, &PieceTable::rowRemoved, moved)
          << QObject::connect(table, &PieceTable::rowInserted, moved)
          << QObject::connect(table, &PieceTable::piecesRemoved, moved)
          << QObject::connect(table, &PieceTable::reset, moved);
}

ViewLinking::~ViewLinking() {
    for (const QMetaObject::Connection& connection : std::as_const(heard))
        QObject::disconnect(connection);
}

link::Message ViewLinking::take(QByteArrayView line) {
    link::Message message = link::decode(line);
    if (const auto* pick = std::get_if<link::Pick>(&message))
        pickInView(*pick);
    else if (const auto* drag = std::get_if<link::Drag>(&message))
        dragInView(*drag);
    else
        message = std::monostate{};
    return message;
}

void ViewLinking::pickInView(const link::Pick& pick) {
    if (!s.SGDilky.isPieceRow(pick.piece))
        return;
    // The pointer is over the view, not over the table's colour column.
    s.OverColourColumn = false;
    if (pick.ctrl)
        rows.SGDilkyToggleRow(pick.piece);
    else
        editing.selectRow(pick.piece);
}

void ViewLinking::dragInView(const link::Drag& drag) {
    const int row = drag.piece;
    if (!s.SGDilky.isPieceRow(row))
        return;
    const History::Step step(s.history);
    pickInView({row, false});
    // The writer puts cell columns[k] at the file's k-th place; the move goes back the same way.
    unsigned columns[3] = {PieceTable::XColumn, PieceTable::YColumn, PieceTable::ZColumn};
    SwapAxes(columns[0], columns[1], columns[2], 0, unsigned(s.AxisOrder));
    for (std::size_t k = 0; k < 3; ++k) {
        const int column = int(columns[k]);
        const UpDown& range = s.upDown(UpDownId(column - PieceTable::RxColumn));
        // No move takes a piece further than across the whole range: held there before rounding.
        const double across = double(range.max) - double(range.min);
        const double move = drag.move[k] * 10;
        const auto now = tenthsOf(s.SGDilky.cell(column, row));
        if (std::isnan(move) || !now)
            continue;
        const long tenths = std::lround(std::clamp(move, -across, across));
        if (tenths == 0)
            continue;
        const int moved = int(std::clamp<long>(*now + tenths, range.min, range.max));
        group.SGDilkySetEditText(column, row, TenthsText(moved, 3));
    }
}

link::Selection ViewLinking::selection() const {
    const int current = s.SGDilky.isPieceRow(s.SGDilky.currentRow()) ? s.SGDilky.currentRow() : 0;
    link::Selection selection{{}, current};
    for (int row : rows.selectedRows())
        selection.pieces << row;
    return selection;
}

QByteArray ViewLinking::selectionToSend(bool always) {
    if (!always && !selectionMoved)
        return {};
    selectionMoved = false;
    link::Selection now = selection();
    if (!always && now == sent)
        return {};
    sent = std::move(now);
    return link::encode(sent);
}

QByteArray ViewLinking::previewToSend(bool always) {
    if (!s.previewFile)
        return {};
    link::Preview now{*s.previewFile, s.sceneNamed() ? QFileInfo(s.jmeno).fileName() : s.jmeno};
    if (!always && previewSent == now)
        return {};
    previewSent = now;
    return link::encode(now);
}

} // namespace modulino
