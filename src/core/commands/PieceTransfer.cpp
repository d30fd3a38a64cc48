/*
 * Moves pieces between scenes as clipboard text and by appending another scene file. Copy turns
 * the selected rows into scene-file lines and decodes them from the scene files' code page into a
 * QString. Paste goes the other way: it encodes the text back in parts, reads its piece lines, and
 * hands the pieces to GroupEditing through a callback. Append reads a whole file the same way Open
 * does. Paste and append both end in tellCount, which speaks only for large counts.
 */
#include "commands/PieceTransfer.h"

#include "base/SceneFile.h"
#include "base/UserDialogs.h"
#include "commands/SceneComposing.h"
#include "commands/Session.h"
#include "scene/EditorState.h"
#include "scene/GroupEditing.h"
#include "scene/RowSelection.h"
#include "vrml/SceneReader.h"
#include "vrml/TextLines.h"

#include <QElapsedTimer>
#include <algorithm>
#include <functional>

namespace modulino {

PieceTransfer::PieceTransfer(EditorState& state, UserDialogs& dialogs, RowSelection& selection,
                             GroupEditing& group, const Session& session)
    : s(state)
    , dialogs(dialogs)
    , selection(selection)
    , group(group)
    , session(session) {}

// Each piece keeps its own controls flag: "Skrýt ovladače" belongs to the scene it was copied from.
QString PieceTransfer::Kopirovat1Click() const {
    SceneParts parts = sceneParts(s);
    parts.hideControls = false;
    return decode1250(pieceLines(parts, selection.selectedRows()));
}

QString PieceTransfer::Vyjmout1Click() {
    QString text = Kopirovat1Click();
    // Deletes only when the copy produced text, so a cut with nothing copyable removes nothing.
    if (!text.isEmpty())
        group.DelClick();
    return text;
}

namespace {

// The clipboard's text in the scene files' code page, a part at a time, telling how far it got.
QByteArray encodedInParts(QStringView text, const std::function<void(qint64 done)>& progress) {
    // Parts of 2^20 UTF-16 units, with progress after each: a 2,500,000-unit text reports 1048576,
    // 2097152, then 2500000.
    constexpr qsizetype Part = 1 << 20;
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        qsizetype size = std::min(Part, text.size() - at);
        // A part is extended only when a low surrogate actually follows; a high surrogate at the
        // very end of the text is encoded as it is.
        if (text[at + size - 1].isHighSurrogate() && at + size < text.size())
            ++size; // a character beyond the first plane stays whole
        bytes += encode1250(text.sliced(at, size));
        at += size;
        progress(at);
    }
    return bytes;
}

} // namespace

bool PieceTransfer::Vlozit1Click(const QString& text) {
    QElapsedTimer sinceShown;
    sinceShown.start();
    bool shown = false;
    // The text is encoded, then checked, then read: three passes of about its length.
    const qint64 encoding = text.size();
    // Shows progress at most once every ProgressEveryMs; `shown` records whether the dialog ever
    // appeared, so that it can be closed at the end.
    const auto progress = [&](qint64 done, qint64 total) {
        if (sinceShown.elapsed() < ProgressEveryMs)
            return;
        dialogs.progress(s.texts.notices.Pasting, done, total);
        sinceShown.restart();
        shown = true;
    };
    const QByteArray bytes =
        encodedInParts(text, [&](qint64 done) { progress(done, 3 * encoding); });
    std::size_t count = 0;
    // Records how many pieces the reader offers, so the count stays 0 when it never calls back.
    const auto take = [this, &count](std::size_t n, const std::function<PieceRow()>& next) {
        count = n;
        group.appendPieces(n, next);
    };
    LineFault refused;
    const bool read = readPieceLines(
        bytes, s.texts, s.AxisOrder, take,
        [&](qint64 done, qint64 total) { progress(encoding + done, encoding + total); }, &refused);
    if (shown)
        dialogs.progress(s.texts.notices.Pasting, 1, 1);
    if (!read) {
        const Notices& n = s.texts.notices;
        // A refused line number above 0 names the line that could not be read; 0 means no piece
        // was found at all.
        dialogs.message(refused.line > 0
                            ? n.PasteRefused.arg(QString::number(refused.line), refused.reason)
                            : n.NothingPasted);
        return false;
    }
    tellCount(count);
    return true;
}

void PieceTransfer::tellCount(std::size_t count) {
    // 999 pieces come in silently; 1000 or more are announced.
    if (count >= CountToldFrom)
        dialogs.message(s.texts.notices.PiecesAppended.arg(count));
}

void PieceTransfer::Pripojit1Click() {
    if (const auto path = dialogs.chooseFileToOpen(session.dialogFolder))
        appendFile(*path);
}

bool PieceTransfer::appendFile(const QString& path) {
    const FileRead file = readWholeFile(path);
    if (!file.ok()) {
        dialogs.errorReport(file.error);
        return false;
    }
    // No rows means the file could not be read as a scene, which is answered with message 5 of the
    // text tables.
    auto rows = readScenePieces(file.bytes, s.texts, s.AxisOrder);
    if (!rows) {
        dialogs.message(s.texts.MessageTexts[5]);
        return false;
    }
    const std::size_t count = rows->size();
    // A scene with no pieces appends nothing but still counts as read.
    if (count > 0)
        group.appendPieces(std::move(*rows));
    tellCount(count);
    return true;
}

} // namespace modulino
