#pragma once

#include "commands/ViewLink.h"
#include "statics/Standing.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <vector>

namespace modulino {

struct EditorState;
struct TextTables;

// A piece that would move, by table rows: why, the row it rests on, tips over or stands on (0 for
// the floor), and the way it would go.
struct PieceMovement {
    int row = 0;
    Why why = Why::NothingUnder;
    int other = 0;
    Point3 way{0, -1, 0};
    bool operator==(const PieceMovement&) const = default;
};

// The pieces of the table that would move, by row; a memo keeps what structures it met.
std::vector<PieceMovement> movementsOf(const EditorState& s, double friction = DefaultFriction,
                                       StandingMemo* memo = nullptr);

// Why, in words: "Dílek 2 se překlopí přes hranu dílku 1", and "směrem +x" after it with `withWay`
// where the way is level.
QString movementInWords(const TextTables& t, const PieceMovement& m, bool withWay);
// The same without the piece: "se překlopí přes hranu dílku 1 směrem +x".
QString reasonInWords(const TextTables& t, const PieceMovement& m);
// "Dílky 2 a 3 by spadly: dílek 2 se překlopí přes hranu dílku 1": the pieces, then why the first
// ones move (those not merely carried); "Všechny dílky stojí." when none moves.
QString standingInWords(const TextTables& t, const std::vector<PieceMovement>& movements);
// The way an arrow shows: "+x", "-x", "+z" or "-z" for a piece that tips or slides, "-y" for one
// that drops.
QString arrowOf(const PieceMovement& m);

// "Stojí to?" and its setting: the pieces that would move are marked (the table, the view, the
// words) until the scene changes; with the setting on, the marks follow every edit, solving again
// only the structures the edit changed.
class StandingCheck {
public:
    explicit StandingCheck(EditorState& state);
    ~StandingCheck();
    StandingCheck(const StandingCheck&) = delete;
    StandingCheck& operator=(const StandingCheck&) = delete;

    // Marks the pieces that would move and returns what to say.
    QString StojiToClick();
    // The setting "Hlídat, zda to stojí"; on, it marks at once.
    void HlidatClick(bool on);
    bool isOn() const { return following; }
    // After every handler: the marks follow a changed scene, or go when the setting is off.
    void afterHandler();

    const std::vector<PieceMovement>& marks() const { return shown; }
    bool isMarked(int row) const;
    // Bumped whenever the marks change, for whoever shows them.
    int marksVersion() const { return version; }
    // The marks as the view shows them.
    link::Falling toView() const;

private:
    void mark();
    void setMarks(std::vector<PieceMovement> marks);

    EditorState& s;
    StandingMemo memo;
    std::vector<PieceMovement> shown;
    std::vector<bool> markedRows; // by row, row 0 unused
    bool following = false;
    bool changed = false;
    int seenAxisOrder = 0;
    bool seenBackCorner = false;
    int version = 0;
    QList<QMetaObject::Connection> heard;
};

} // namespace modulino
