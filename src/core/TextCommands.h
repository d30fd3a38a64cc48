#pragma once

#include "base/StreamDialogs.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace modulino {

class Editor;

// A program without a window, which chooses a colour by its text rather than in a dialog.
class TextDialogs : public StreamDialogs {
public:
    std::optional<Colour> nextColour;
    std::optional<Colour> chooseColour(Colour) override { return std::exchange(nextColour, {}); }
};

// Editing a scene by lines of text, through the window's own handlers, so that a piece lands
// where the same command in the window puts it and nobody computes a coordinate:
//   add [SHAPE]                 a piece as Ins adds it, in the shape named
//   shape ROW SHAPE             size ROW RX RY RZ          move ROW X Y Z
//   colour ROW #RRGGBB|NAME     delete ROW                 drop ROW...
//   on ROW REF                  beside ROW REF +x|-x|+z|-z
//   align ROW REF x|y|z min|centre|max
// ROW and REF are piece rows (1 the first). Each line gives back what the window would say.
class TextCommands {
public:
    TextCommands(Editor& editor, TextDialogs& dialogs);

    struct Result {
        bool done = false;
        QString said; // what the command did, or why it did nothing
    };
    Result run(const QString& line);

private:
    Result runWords(const QString& command, const QStringList& words);
    std::optional<int> pieceRow(const QString& word) const;
    QString noRow(const QString& command, const QString& word) const;
    // The rows selected, `current` the reference of the placing commands.
    void select(std::vector<int> rows, int current);
    Result typed(int row, int firstColumn, const QStringList& values);
    Result place(const QStringList& words);

    Editor& editor;
    TextDialogs& dialogs;
};

} // namespace modulino
