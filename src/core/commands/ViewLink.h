#pragma once

#include "base/Colours.h"
#include "base/FileIdentity.h"
#include "vrml/FaceDrag.h"
#include "vrml/PieceBox.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QRect>
#include <QStringList>
#include <array>
#include <functional>
#include <variant>
#include <vector>

class QIODevice;

namespace modulino {

struct EditorState;
class GroupEditing;
class PaletteEditing;
class PieceEditing;
class PreviewFollowing;
class RowSelection;
struct PreviewFile;

// The messages between the editor and the viewer that shows its preview file: one JSON object a
// line. Pieces are counted from 1 in the order of the file's piece lines, which is the order of
// the table's rows. The file itself carries the scene; the link carries only what it cannot.
namespace link {

// What a message is to the editor. Every kind below says which it is, so that a new kind cannot be
// left out: told to the view; from the view, an edit of the scene or its selection, which the
// editor takes through the same road as its own controls' edits, and only while the view shows its
// preview; a key pressed in the view; where the view's window stands.
enum class Role { ToView, Edit, Key, Place };

// Editor to view: the pieces selected in the table and the current one (0 for none).
struct Selection {
    static constexpr Role role = Role::ToView;
    QList<int> pieces;
    int current = 0;
    bool operator==(const Selection&) const = default;
};
// Editor to view: the pieces hidden in the table (none: all shown); the view neither draws, picks
// nor frames them.
struct Hidden {
    static constexpr Role role = Role::ToView;
    QList<int> pieces;
    bool operator==(const Hidden&) const = default;
};
// Editor to view: turn the camera to frame the current piece.
struct Frame {
    static constexpr Role role = Role::ToView;
    bool operator==(const Frame&) const = default;
};
// View to editor: a click on a piece's body; ctrl tells whether Ctrl was held, shift whether
// Shift was (and Ctrl not).
struct Pick {
    static constexpr Role role = Role::Edit;
    int piece = 0;
    bool ctrl = false;
    bool shift = false;
    bool operator==(const Pick&) const = default;
};
// View to editor: a piece let go after a drag with its manipulators, moved by `move` in the
// file's own axes and scene units. An exact move (one the view snapped to a neighbour) is taken
// to the hundredth, any other to the tenth.
struct Drag {
    static constexpr Role role = Role::Edit;
    int piece = 0;
    std::array<double, 3> move{};
    bool exact = false;
    bool operator==(const Drag&) const = default;
};
// View to editor: Ins over the view asks for a new piece, 1 × 1 × 1, whose box's lowest corner
// is `at`, in hundredths along the scene's axes; a piece drawn in the view has its box's extents
// as `size` too.
struct Add {
    static constexpr Role role = Role::Edit;
    std::array<int, 3> at{};
    std::optional<std::array<int, 3>> size;
    bool operator==(const Add&) const = default;
};
// Editor to view: whether drawing pieces is on, and the box of the piece drawn by keys (its
// footprint on the bottom face), in hundredths along the scene's axes.
struct Drawing {
    static constexpr Role role = Role::ToView;
    bool on = false;
    std::optional<Box> footprint;
    bool operator==(const Drawing&) const = default;
};
// View to editor: the view's button, D or Esc asks to turn drawing on or off.
struct DrawAsked {
    static constexpr Role role = Role::Key;
    bool on = false;
    bool operator==(const DrawAsked&) const = default;
};
// View to editor: a click on the view where no piece is.
struct Sky {
    static constexpr Role role = Role::Edit;
    bool operator==(const Sky&) const = default;
};
// Editor to view: the palette as the editor's bar shows it (the chosen shape, counted from 0 in
// the shape list's order; the chosen colour; the swatches in their order), and the box of the
// piece it makes, in hundredths along the scene's axes.
struct PaletteState {
    static constexpr Role role = Role::ToView;
    int shape = 0;
    Colour colour = White;
    std::vector<Colour> swatches;
    std::array<int, 3> size{100, 100, 100};
    bool operator==(const PaletteState&) const = default;
};
// View to editor: a click on a shape, or on a colour, of the view's palette bar.
struct ShapeClick {
    static constexpr Role role = Role::Edit;
    int shape = 0;
    bool operator==(const ShapeClick&) const = default;
};
struct ColourClick {
    static constexpr Role role = Role::Edit;
    Colour colour = White;
    bool operator==(const ColourClick&) const = default;
};
// View to editor: a piece's size handle let go after a drag: the face moved by `by` hundredths
// along its axis. An exact drag (the view snapped the face to another's) keeps the hundredth,
// any other leaves the size in tenths.
struct Resize {
    static constexpr Role role = Role::Edit;
    int piece = 0;
    BoxFace face;
    int by = 0;
    bool exact = false;
    bool operator==(const Resize&) const = default;
};
// Editor to view: what the view's status bar says while a piece is dragged: the axis convention
// in which positions are typed, and the texts it says them with (%1 the piece, %2 its position;
// %1 the pieces touched; standing on the floor).
struct DragStatus {
    static constexpr Role role = Role::ToView;
    int axisOrder = 0;
    QString position, touches, onFloor;
    QString size; // %1 the piece, %2 its size, while a size handle is dragged
    bool operator==(const DragStatus&) const = default;
};

// Editor to view: the preview file as the editor last wrote it, and the name the view's title
// gives the scene (its file's name, or the untitled name). The view shows no other file. Its
// pieces stand by the back corner of their boxes, or by the front one: the view finds presses
// against those boxes.
struct Preview {
    static constexpr Role role = Role::ToView;
    FileIdentity file;
    QString sceneName;
    bool backCorner = false;
    bool operator==(const Preview&) const = default;
};

// Editor to view: the preview file could not be written (a full disk); the view shows an older
// scene until a write succeeds, and says why in its status bar.
struct PreviewFailed {
    static constexpr Role role = Role::ToView;
    QString reason;
    bool operator==(const PreviewFailed&) const = default;
};

// Editor to view, as the view connects: the keys that act in the view's window as in the editor's,
// each as its key sequence's portable text ("Ctrl+Z", "Alt+Shift+Right"), taken from the editor's
// own commands; `add` are those of adding a piece, which over the view add it where the pointer is.
struct Keys {
    static constexpr Role role = Role::ToView;
    QStringList keys;
    QStringList add;
    bool operator==(const Keys&) const = default;
};
// View to editor: one of those keys pressed in the view's window, which the editor presses as its
// own.
struct Key {
    static constexpr Role role = Role::Key;
    QString keys;
    bool operator==(const Key&) const = default;
};
// Editor to view, as the view connects: the editor's window with its frame, the free part of its
// screen, and where the user last put a view of this editor, if anywhere.
struct Place {
    static constexpr Role role = Role::ToView;
    QRect editor;
    QRect screen;
    std::optional<QRect> view;
    bool operator==(const Place&) const = default;
};
// View to editor: the user moved or resized the view's window to `frame`.
struct Moved {
    static constexpr Role role = Role::Place;
    QRect frame;
    bool operator==(const Moved&) const = default;
};

// Editor to view: the pieces that would fall ("Stojí to?"), each with the way it would go: "+x",
// "-x", "+z", "-z" (it tips or slides) or "-y" (it drops). None: no marks.
struct Falling {
    static constexpr Role role = Role::ToView;
    QList<int> pieces;
    QStringList ways;
    // The most a line carries; more are marked in part.
    static constexpr qsizetype Most = 4000;
    bool operator==(const Falling&) const = default;
};

using Message = std::variant<std::monostate, Selection, Frame, Pick, Drag, Preview, Key, Place,
                             Moved, Add, DragStatus, PreviewFailed, Sky, PaletteState, ShapeClick,
                             ColourClick, Hidden, Resize, Keys, Falling, Drawing, DrawAsked>;

Role roleOf(const Message& message); // ToView for std::monostate
// A message from the view that edits the scene or its selection.
inline bool actsOnScene(const Message& message) {
    return roleOf(message) == Role::Edit;
}

// The line for a message, with its '\n'.
QByteArray encode(const Message& message);
// The message of a line; std::monostate for anything that is not one.
Message decode(QByteArrayView line);

// The longest line either end takes, its '\n' included; a longer one ends the connection.
constexpr qsizetype MaxLineBytes = 64 * 1024;
// The connections an end keeps at once; one more is closed as it comes.
constexpr int MaxConnections = 4;

// Hands each whole line waiting on `peer` to `take`, without its '\n'. False when the peer sent
// a line longer than MaxLineBytes (or that many bytes without an end): drop the connection.
bool readLines(QIODevice& peer, const std::function<void(const QByteArray&)>& take);

// Where a window of `size` goes beside `editor` on `screen`: to its right if it fits there, else
// to its left, else below it; where it fits nowhere, on the roomiest of these sides, made smaller
// to fit but not below 320 × 240 pixels. Always on the screen.
QRect placeBeside(const QRect& editor, const QRect& screen, QSize size);
// `frame` moved (and made smaller where it must) so that it lies on `screen`.
QRect keptOn(const QRect& frame, const QRect& screen);

// Keys from the view beyond what a person types are dropped: a few at once, then so many a second.
class KeyRate {
public:
    static constexpr int Burst = 8;
    static constexpr int PerSecond = 10;
    // Whether a key that came at `ms` (a steady clock's milliseconds) is taken.
    bool take(qint64 ms);

private:
    double allowed = Burst;
    std::optional<qint64> last;
};

} // namespace link

// The editor's side of the link: what it sends after a handler and what a message from the view
// does to the scene.
class ViewLinking {
public:
    ViewLinking(EditorState& state, PieceEditing& editing, RowSelection& rows, GroupEditing& group,
                const PreviewFile& preview, PreviewFollowing& following, PaletteEditing& palette);
    ~ViewLinking();
    ViewLinking(const ViewLinking&) = delete;
    ViewLinking& operator=(const ViewLinking&) = delete;

    // Takes a line from the view; returns the message it carried (std::monostate when ignored).
    // Edits act on the scene, a pointer's release written to the preview at once (the view shows a
    // dragged piece where it was let go until then); keys and asks to draw are handed back for the
    // window to act on, within the key rate (adds and palette clicks count as keys too); where the
    // user put the view is kept for placeToSend.
    link::Message take(QByteArrayView line) { return take(link::decode(line)); }
    link::Message take(link::Message message);
    // The piece becomes the current row exactly as a click on its row makes it; with Ctrl it joins
    // or leaves the selection as a Ctrl+click on its row does; with Shift it becomes current and
    // the selection stays.
    void pickInView(const link::Pick& pick);
    // The drag's move, in tenths (to the hundredth when exact), is added to the position cells of
    // every selected piece, the pressed one among them (a piece pressed outside the selection is
    // selected alone first): one undo step, in the axis convention in force, each held within the
    // arrows' range; the selection stays. A move that is not a number leaves its cell as it is.
    void dragInView(const link::Drag& drag);
    // A new row, as Ins adds one but made from the palette (its shape, that shape's last sizes,
    // its colour) and with its box's lowest corner at `add.at`, held within the arrows' range:
    // one undo step, the new row selected. A drawn piece's sizes are its box's, within their range.
    void addInView(const link::Add& add);
    // The palette's row `row` with the sizes and position addInView gives it.
    PieceRow placedAs(PieceRow row, const link::Add& add) const;
    // The face of the pressed piece moves by the drag, and so does the same face of every other
    // selected piece (a piece pressed outside the selection is selected alone first): one undo
    // step, sizes within their range, the opposite faces where they were.
    void resizeInView(const link::Resize& resize);

    // The selection the view should mark.
    link::Selection selection() const;
    // The selection line when it differs from the one last sent (or `always`); empty otherwise.
    QByteArray selectionToSend(bool always = false);
    // The preview line when the preview file or the scene's name changed since it was last sent
    // (or `always`); empty otherwise and before the preview was first written.
    QByteArray previewToSend(bool always = false);
    // The line saying why the preview was not written, once for each run of failed writes;
    // empty otherwise.
    QByteArray failureToSend();
    // The place line for a view that connects, beside the editor's window `editorFrame`.
    QByteArray placeToSend(const QRect& editorFrame, const QRect& screen) const;
    // The palette line when the palette, or the box of the piece it makes, changed since it was
    // last sent (or `always`); empty otherwise.
    QByteArray paletteToSend(bool always = false);
    // The drag status line when the axis convention or its texts changed since it was last sent
    // (or `always`); empty otherwise.
    QByteArray statusToSend(bool always = false);
    // The hidden pieces' line when they changed since it was last sent (or `always`); empty
    // otherwise.
    QByteArray hiddenToSend(bool always = false);
    // The drawing line when drawing was turned on or off or the footprint drawn by keys changed
    // since it was last sent (or `always`); empty otherwise.
    QByteArray drawingToSend(const std::optional<Box>& footprint, bool always = false);

private:
    std::vector<int> draggedRows(int pressed);
    void keepSelection(const std::vector<int>& dragged);
    void moveCell(int column, int row, double move, bool exact);
    void sizeAsDrawn(PieceRow& row, const std::array<int, 3>& size) const;

    EditorState& s;
    PieceEditing& editing;
    RowSelection& rows;
    GroupEditing& group;
    const PreviewFile& preview;
    PreviewFollowing& following;
    PaletteEditing& palette;
    link::Selection sent{{}, -1};
    std::optional<link::Preview> previewSent;
    std::optional<link::DragStatus> statusSent;
    std::optional<link::PaletteState> paletteSent;
    bool failureSent = false;
    // The table told of a new selection or of moved rows since the selection was last read.
    bool selectionMoved = true;
    link::Hidden hiddenSent;
    std::optional<link::Drawing> drawingSent;
    // A piece hidden or shown, or rows moved, since the hidden pieces were last read.
    bool hiddenMoved = true;
    link::KeyRate keyRate;
    QElapsedTimer clock;
    // Where the user last put a view of this editor.
    std::optional<QRect> viewFrame;
    QList<QMetaObject::Connection> heard;
};

} // namespace modulino
