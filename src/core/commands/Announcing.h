#pragma once

#include "scene/History.h"

#include <QString>
#include <QStringList>

namespace modulino {

struct EditorState;

// Sentences said one after another: ". " between them, or a space after one that ends with its
// own full stop.
QString joinSentences(const QStringList& sentences);

// What a command did, in words for a screen reader: the window asks before each command runs and
// says what `after` returns. Reads the undo history's last step, so it costs little also when a
// command changes many rows.
class Announcing {
public:
    explicit Announcing(const EditorState& state);

    void before();
    // Empty when the command changed nothing worth saying.
    QString after() const;
    // Says besides what the command changed what only the command knows (a value refused).
    void tell(const QString& text) { told << text; }

    // The current piece whole: its row, shape, sizes, position and colour.
    QString pieceInWords(int row) const;
    // What hiding left: all shown, the pieces hidden, or those shown alone.
    enum class Hiding { Hidden, AllShown, OnlyShown };
    QString hidingInWords(Hiding what) const;

private:
    QString stepInWords(const HistoryStep& step, bool undone) const;
    QString rowsChanged(const HistoryStep& step) const;
    QString fieldsChanged(const SceneFields& then, const SceneFields& now) const;

    const EditorState& s;
    struct Seen {
        int moves = 0;
        int selected = 0;
        bool saved = true;
        QString fileName;
        QString varovani;
        bool help = false;
        SceneFields fields;
    } seen;
    QStringList told;
};

} // namespace modulino
