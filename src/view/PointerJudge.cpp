/*
 * Keeps the editor's latest selection, hidden pieces and corner from its signals and judges the
 * page's claims against them. judge() takes the user's matching gesture from the pointer, builds
 * the scene from the shown lines, and sends the editor only the message pointing::believed yields.
 */
#include "PointerJudge.h"

#include "EditorLink.h"
#include "ScenePieces.h"
#include "UserPointer.h"

namespace modulino::view {

PointerJudge::PointerJudge(UserPointer* pointer, EditorLink* editor,
                           std::function<QStringList()> shownLines, QObject* parent)
    : QObject(parent)
    , pointer(pointer)
    , editor(editor)
    , shownLines(std::move(shownLines)) {
    connect(editor, &EditorLink::selected, this, [this](const QList<int>& pieces, int current) {
        known.selection = {pieces, current};
    });
    connect(editor, &EditorLink::hiddenTold, this,
            [this](const QList<int>& pieces) { known.hidden = pieces; });
    connect(editor, &EditorLink::cornerTold, this, [this](bool back) { backCorner = back; });
}

const pointing::PointedScene& PointerJudge::scene() {
    const QStringList lines = shownLines();
    // Equal lists that share their data compare at once: the boxes are made once a version.
    if (lines != boxedLines || backCorner != boxedCorner) {
        known.boxes = pieceBoxes(lines, backCorner);
        boxedLines = lines;
        boxedCorner = backCorner;
    }
    return known;
}

void PointerJudge::judge(const pointing::Claim& claim) {
    // With no press and release of the user's own for claim.at, the claim is dropped and nothing
    // is sent.
    const auto gesture = pointer->takeRelease(claim.at);
    if (!gesture)
        return;
    if (const auto message =
            pointing::believed(claim, scene(), gesture->pressed, gesture->released))
        editor->send(*message);
}

} // namespace modulino::view
