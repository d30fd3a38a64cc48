/*
 * Judges whether the table's scene stands, says so in words, and keeps marks on the pieces that
 * would move. movementsOf builds a judge from the table's rows and maps its block indices back to
 * table rows. The word functions fill the standing templates of the text tables. StandingCheck
 * only sets a flag when the table signals a change; afterHandler later turns that flag into one
 * new solve, or into clearing the marks, and setMarks swaps the shown marks only when they differ.
 */
#include "commands/StandingCheck.h"

#include "base/TextTables.h"
#include "scene/EditorState.h"

#include <QObject>
#include <algorithm>
#include <cmath>

namespace modulino {

namespace {

QString pieceName(const TextTables& t, int row) {
    return t.spoken.Piece.arg(row);
}

QString sideName(Side side) {
    // Indexed by the Side value, so this order must match the enum's.
    static const char* const names[] = {"-x", "+x", "-y", "+y", "-z", "+z"};
    return QLatin1String(names[int(side)]);
}

// "2", "2 a 3", "2, 3 a 5".
QString rowsInWords(const TextTables& t, const QList<int>& rows) {
    QStringList numbers;
    for (int row : rows)
        numbers << QString::number(row);
    // With no row this gives an empty text; with one, just that number.
    if (numbers.size() < 2)
        return numbers.join(QString());
    // For rows 2, 3 and 5: "5" is taken off, then "2, 3" is joined to it by the table's word for
    // "and".
    const QString last = numbers.takeLast();
    return numbers.join(QStringLiteral(", ")) + QLatin1Char(' ') + t.standing.And +
           QLatin1Char(' ') + last;
}

QString lowerFirst(QString text) {
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

} // namespace

std::vector<PieceMovement> movementsOf(const EditorState& s, double friction, StandingMemo* memo) {
    const StandingJudge judge(
        blocksOf(s.SGDilky.pieceRows(), s.AxisOrder, s.BackCornerMode, s.texts));
    std::vector<PieceMovement> out;
    // The floor contact becomes row 0, as PieceMovement expects; any other block maps through the
    // judge's block list to its table row.
    const auto rowOf = [&](int block) {
        return block == Contact::Floor ? 0 : judge.blocks()[std::size_t(block)].row;
    };
    for (const Movement& m : judge.judgeAll(friction, memo))
        out.push_back({rowOf(m.block), m.why, rowOf(m.other), m.way});
    return out;
}

namespace {

QString wordsFor(const TextTables& t, const PieceMovement& m, bool withWay, const QString& piece) {
    const StandingTexts& w = t.standing;
    const QString other = QString::number(m.other);
    QString said;
    // NothingUnder, OnPoint, OnEdge, Carried and SlipsDown return at once, so withWay adds a way
    // only to tipping and sliding pieces. A zero `other` picks the Floor variant of the text.
    switch (m.why) {
    case Why::NothingUnder:
        return w.NothingUnder.arg(piece);
    case Why::OnPoint:
        return m.other ? w.OnPoint.arg(piece, other) : w.OnPointFloor.arg(piece);
    case Why::OnEdge:
        return m.other ? w.OnEdge.arg(piece, other) : w.OnEdgeFloor.arg(piece);
    case Why::Carried:
        return w.Carried.arg(piece, other);
    case Why::SlipsDown:
        return w.SlipsDown.arg(piece);
    case Why::TipsOver:
        said = m.other ? w.TipsOver.arg(piece, other) : w.TipsOverFloor.arg(piece);
        break;
    case Why::Slides:
        said = w.Slides.arg(piece);
        break;
    }
    return withWay ? said + QLatin1Char(' ') + w.Towards.arg(arrowOf(m)) : said;
}

} // namespace

QString movementInWords(const TextTables& t, const PieceMovement& m, bool withWay) {
    return wordsFor(t, m, withWay, pieceName(t, m.row));
}

QString reasonInWords(const TextTables& t, const PieceMovement& m) {
    // The piece is passed empty, so trimmed drops any whitespace left where the name would have
    // stood.
    return wordsFor(t, m, true, QString()).trimmed();
}

QString standingInWords(const TextTables& t, const std::vector<PieceMovement>& movements) {
    if (movements.empty())
        return t.standing.AllStand;
    QList<int> rows;
    QStringList why;
    for (const PieceMovement& m : movements) {
        rows << m.row;
        // Carried pieces are still counted among the rows, but their reason is left out, since the
        // piece that carries them explains it.
        if (m.why != Why::Carried)
            why << lowerFirst(movementInWords(t, m, false));
    }
    const QString list = rowsInWords(t, rows);
    return (rows.size() == 1 ? t.standing.OneFalls : t.standing.ManyFall)
        .arg(list, why.join(QStringLiteral("; ")));
}

QString arrowOf(const PieceMovement& m) {
    // Only tipping and sliding have a level way; every other movement drops.
    if (m.why == Why::TipsOver || m.why == Why::Slides)
        return sideName(levelSide(m.way));
    return QStringLiteral("-y");
}

StandingCheck::StandingCheck(EditorState& state)
    : s(state) {
    const PieceTable* table = &s.SGDilky;
    // Each table signal only raises the flag, so several edits in one handler lead to a single
    // solve in afterHandler.
    const auto touched = [this] {
        changed = true;
    };
    heard << QObject::connect(table, &PieceTable::rowsAppended, touched)
          << QObject::connect(table, &PieceTable::rowRemoved, touched)
          << QObject::connect(table, &PieceTable::rowInserted, touched)
          << QObject::connect(table, &PieceTable::rowChanged, touched)
          << QObject::connect(table, &PieceTable::rowsChanged, touched)
          << QObject::connect(table, &PieceTable::piecesRemoved, touched)
          << QObject::connect(table, &PieceTable::reset, touched);
}

StandingCheck::~StandingCheck() {
    // The connections capture `this`, so they must go before the check does.
    for (const QMetaObject::Connection& c : heard)
        QObject::disconnect(c);
}

QString StandingCheck::StojiToClick() {
    mark();
    return standingInWords(s.texts, shown);
}

void StandingCheck::HlidatClick(bool on) {
    following = on;
    if (on)
        mark();
}

void StandingCheck::afterHandler() {
    // The library variant and the axis convention move boxes without a changed cell.
    const auto place = std::pair{s.AxisOrder, s.BackCornerMode};
    // A change of axis order or back-corner mode moves the pieces without any table signal, so it
    // is compared here with the values last seen.
    if (place != std::pair{seenAxisOrder, seenBackCorner}) {
        changed = true;
        seenAxisOrder = place.first;
        seenBackCorner = place.second;
    }
    if (!std::exchange(changed, false))
        return;
    // With the setting off, marks left by a click go at the first change.
    if (following)
        mark();
    else if (!shown.empty())
        setMarks({});
}

link::Falling StandingCheck::toView() const {
    link::Falling falling;
    for (const PieceMovement& m : shown) {
        falling.pieces << m.row;
        falling.ways << arrowOf(m);
    }
    return falling;
}

bool StandingCheck::isMarked(int row) const {
    // Row 0 and rows outside the map count as unmarked.
    return row > 0 && std::size_t(row) < markedRows.size() && markedRows[std::size_t(row)];
}

void StandingCheck::mark() {
    // Cleared here so that an afterHandler in the same handler does not solve again.
    changed = false;
    setMarks(movementsOf(s, DefaultFriction, &memo));
    memo.forgetUnused();
}

void StandingCheck::setMarks(std::vector<PieceMovement> marks) {
    // Equal marks return early, so the version changes only when the marks do.
    if (marks == shown)
        return;
    shown = std::move(marks);
    // The map is sized to the table's current row count; a mark on a row past its end is not set.
    markedRows.assign(std::size_t(s.SGDilky.rowCount()), false);
    for (const PieceMovement& m : shown)
        if (std::size_t(m.row) < markedRows.size())
            markedRows[std::size_t(m.row)] = true;
    ++version;
}

} // namespace modulino
