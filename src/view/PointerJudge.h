#pragma once

#include "commands/ViewPointing.h"

#include <QObject>
#include <QStringList>
#include <functional>

namespace modulino::view {

class EditorLink;
class UserPointer;

// What the page says the user's press in the view did reaches the editor only when it follows the
// user's own press and release there and the viewer's own reckoning finds the same: the piece or
// the sky under the press, the handle it took and a drag within snapping of the pointer's travel,
// from the pieces' boxes as the editor wrote them (the lines of the file shown, by the corner the
// editor names) and the editor's selection and hidden pieces. Nothing of the scene's graph counts.
class PointerJudge : public QObject {
    Q_OBJECT
public:
    // shownLines: the piece lines of the version of the file last given to the page.
    PointerJudge(UserPointer* pointer, EditorLink* editor, std::function<QStringList()> shownLines,
                 QObject* parent);

    void judge(const pointing::Claim& claim);

private:
    const pointing::PointedScene& scene();

    UserPointer* pointer;
    EditorLink* editor;
    std::function<QStringList()> shownLines;
    pointing::PointedScene known;
    bool backCorner = false;
    // The lines and corner the boxes were made from.
    QStringList boxedLines;
    bool boxedCorner = false;
};

} // namespace modulino::view
