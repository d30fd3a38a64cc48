#pragma once

#include <QString>

namespace modulino {

struct EditorState;
struct HistoryStep;

// What a command did, in words for a screen reader: the window asks before each command runs and
// says what `after` returns. Reads the undo history's last step, so it costs little also when a
// command changes many rows.
class Announcing {
public:
    explicit Announcing(const EditorState& state);

    void before();
    // Empty when the command changed nothing worth saying.
    QString after() const;

    // The current piece whole: its row, shape, sizes, position and colour.
    QString pieceInWords(int row) const;

private:
    QString stepInWords(const HistoryStep& step, bool undone) const;
    QString rowsChanged(const HistoryStep& step) const;
    QString fieldsChanged(const HistoryStep& step, bool undone) const;

    const EditorState& s;
    struct Seen {
        int moves = 0;
        int selected = 0;
        bool saved = true;
        QString fileName;
        QString varovani;
        bool help = false;
    } seen;
};

} // namespace modulino
