#pragma once

#include "base/FileIdentity.h"
#include "commands/ViewPointing.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QJsonObject;

namespace modulino::view {

struct SceneSource;
class BeneathFolder;

// The web page that hosts X_ITE. Scenes go in as text; the page answers through console lines
// that start with "modulino\t", a secret the page is given when it has loaded, and "\t", and
// carry a JSON object, which become the signals below.
// The page is served by PageFiles and reaches nothing else. A page that stops answering or dies
// (an endless script, a heap full, a geometry too big) is ended and made again, and abandoned()
// says so; the next scene is shown in the new one.
class ScenePage : public QWebEnginePage {
    Q_OBJECT

public:
    ScenePage(const QString& xiteDir, QObject* parent);
    ~ScenePage() override;

    // Replaces the world with the scene text of the file at path; keepCamera keeps the bound
    // viewpoint, where the user moved it, and the navigation type. Waits for the page when it is
    // still loading.
    // Another file, or one whose head changed, gets a new document: nothing of the previous
    // scene's scripts lives on. The scene's folder is opened here, once.
    void showScene(const QString& text, const QString& path, bool keepCamera);
    // The same for a file read with its folder.
    void showScene(const SceneSource& source, const QString& path, bool keepCamera);
    void bindViewpoint(int index);
    // Binds the view's own home viewpoint, framing the scene as it is now.
    void goHome();
    // On: only the pieces selected in a linked editor show their manipulators; off, or without an
    // editor, they show as the file says. On in a new page.
    void showManipulatorsOfSelectionOnly(bool on);
    // Reports every Dilek piece of the shown world through probed(); the function "patches"
    // reports instead whether each patch of X_ITE is in place.
    void probe(const QString& function = QStringLiteral("probe"));
    // Outlines the current piece (counted from 1; 0 for none) in this and every later world.
    void markPieces(const QList<int>& pieces, int current);
    // The pieces (numbered from 1) neither drawn, picked nor framed; none: all drawn.
    void hidePieces(const QList<int>& pieces);
    // Outlines the pieces that would fall (numbered from 1), each with an arrow of its way ("+x",
    // "-x", "+z", "-z", "-y"), in this and every later world; none: no marks.
    void markFalling(const QList<int>& pieces, const QStringList& ways);
    // Turns the camera to frame the outlined piece.
    void frameMark();
    // Asks where a new piece would rest on the surface under the pointer; newPieceAt() answers.
    void placeNewPiece();
    // The box of the piece placeNewPiece() places, in hundredths along the scene's axes.
    void setNewPieceSize(const std::array<int, 3>& size);
    // Drawing pieces: { on, shape, colour, size } as page/drawing.js takes them.
    void setDrawing(const QJsonObject& drawing);
    // The corner by which the linked editor's pieces stand in their boxes.
    void setBackCorner(bool back);
    // The piece lines of the scene last given to the page.
    const QStringList& shownPieceLines() const { return shownLines; }
    // Makes the shown world's pieces into a file of the format ("glb", "gltf", "stl" or "x3d";
    // STL in scale millimetres per unit), handed over through exported().
    void exportScene(const QString& format, double scale);
    // Takes a picture of the shown world as a PNG or a JPEG, handed over through pictured(); the
    // request names the canvas size to wait for, a viewpoint and boxes to outline
    // (page/picture.js).
    void takePicture(const QJsonObject& request);
    // The sides a picture may have, in pixels.
    static constexpr int LeastPictureSide = 16;
    static constexpr int MostPictureSide = 4096;
    // A page that works through many scenes in turn, unwatched, may be silent this long at least
    // before it is taken for hung.
    void setLeastPatience(int milliseconds) { leastHangMs = milliseconds; }
    // Why the watchdog ends a page: no answer, the render process's memory, the viewer's own
    // memory grown for the page (WebGL textures), or no frame drawn while answering.
    enum class Ending { None, Hung, PageMemory, ViewerMemory, NoFrames };
    // Every scene shown is pictured next, and the picture's frame draws it: shown() comes a frame
    // early.
    void setEveryScenePictured(bool on) { everyScenePictured = on; }

signals:
    // milliseconds: parsing the text, building the world, its first frames; then the
    // JavaScript heap in use in MB (exact with --enable-precise-memory-info).
    void shown(const QStringList& viewpoints, int boundViewpoint, const QList<int>& milliseconds);
    void failed(const QString& message);
    // A big scene grows piece by piece: made of total pieces are in the view so far.
    void progress(int made, int total);
    void probed(const QStringList& lines);
    // What the page says a press of the user's did: a click on a piece or where none is, a
    // handle's drag, a slide (commands/ViewPointing.h), each with where the press was and the
    // camera the page drew with.
    void claimed(const pointing::Claim& claim);
    // While a piece is dragged: its position along the scene's axes in hundredths, the pieces
    // it touches and whether it stands on the floor; piece 0 when the drag ended.
    void moving(int piece, const std::array<int, 3>& position, const QList<int>& touches,
                bool onFloor);
    // While a size handle is dragged: the piece's size along the scene's axes in hundredths;
    // piece 0 when the drag ended.
    void sizing(int piece, const std::array<int, 3>& size);
    // Where a new piece's box would start, in hundredths along the scene's axes; nothing when the
    // pointer is not over the view.
    void newPieceAt(const std::optional<std::array<int, 3>>& at);
    // While a piece is drawn: the number it will have and its size; piece 0 when the drag ended or
    // the footprint is too small for a piece.
    void drawing(int piece, const std::array<int, 3>& size);
    // The outline was put around the current piece.
    void marked(int current);
    // milliseconds: making the file in the page.
    void exported(const QByteArray& bytes, int milliseconds);
    // milliseconds: the page's stages of the picture (page/picture.js), then fetching it;
    // frames: those the page drew since its first picture.
    void pictured(const QByteArray& png, const QList<int>& milliseconds, int frames);
    // The scene was given up: its page stopped answering or died. message says so to the user;
    // byWatchdog: the scene ended it, by a limit it passed.
    void abandoned(const QString& message, bool byWatchdog);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int line, const QString& source) override;
    // A scene's script neither navigates, nor opens windows, nor shows dialogs.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override {
        return false;
    }

private:
    void loadPage();
    void pageLoaded(bool ok);
    void watch();
    void end(Ending why);
    // The limit the page or the viewer passes now, if any.
    Ending limitPassed() const;
    Ending silencePassed(qint64 patience) const;
    Ending memoryPassed() const;
    // A question is sent, or the page is loaded: its answer is waited for from now.
    void startWaiting();
    void frameCount(const QVariant& frames);
    // How long the page may draw no frame while a scene is shown.
    int noFramesMs() const;
    void processEnded(RenderProcessTerminationStatus status);
    // Runs script once the page is ready; of the scripts waiting with one key only the latest runs.
    void call(const QString& script, const QString& key = QStringLiteral("show"));
    // A version of a file handed to the page, when it came from a file.
    struct Version {
        QString path;
        std::optional<FileIdentity> file;
    };
    void showIn(const QString& text, const Version& version, const BeneathFolder& folder,
                const QString& name, bool keepCamera);
    void answered(const QJsonObject& answer);
    void sceneTaken();
    // Runs script and hands its value to answer while this page lives: Qt answers the scripts
    // still running when a page is destroyed from the base's destructor, with no value.
    void ask(const QString& script, std::function<void(const QVariant&)> answer);
    // Fetches a file made in the page in base64 pieces, through function(piece number); a page
    // that ends before the last piece gives nothing (its end is reported).
    void fetchChunks(const QString& function, int chunk, int chunks, QByteArray bytes,
                     const std::function<void(const QByteArray&)>& done);

    QString host;
    QUrl pageUrl;
    bool loadExpected = false; // the next navigation is the page's own
    bool ownLoad = false;      // the page's own is loading
    bool ready = false;
    bool sceneShown = false; // a scene went to this page since it was made
    QString secret;
    QMap<QString, QString> waitingScripts;
    QTimer watchdog;
    QElapsedTimer sinceWatch;
    QElapsedTimer pingSent;   // invalid while no ping is waiting for its answer
    qint64 workAtWaiting = 0; // the viewer's drawing work when the answer was first waited for
    bool loadAsked = false;   // the question waiting is the page's load
    int pings = 0;
    int hangMs; // how long the page may be silent before it is taken for hung
    int leastHangMs = 0;
    bool everyScenePictured = false;
    Ending ending = Ending::None;
    qint64 viewerBytesAtLoad = 0; // the viewer's resident memory when the page was loaded
    qint64 framesSeen = -1;
    int slowestFrameMs = 0;   // the longest of the page's frames in the last minute
    int piecesMade = 0;       // by the load in progress, as the page last said
    int piecesAtSlowest = 0;  // made when the slowest frame was told
    QElapsedTimer sinceFrame; // since the page last drew a frame, while a scene is shown
    // What tells the scene apart from the one before: another file, or another head.
    QString shownPath;
    QByteArray shownHead;
    QStringList shownLines; // its piece lines
    // What a page made anew is told again: the outline and the manipulators.
    QMap<QString, QString> lastingScripts;
    // A scene sent that the page has not taken yet, and the newest one to send when it has: a page
    // busy drawing a big world takes one call a frame, and would take every rewrite in turn.
    bool showSent = false;
    QString nextShow;
    // The versions in the scripts sent, waiting for the page, or to send next.
    Version sentVersion, waitingVersion, nextVersion;
    bool drawingUnproven = false; // the version taken for the drawing is not shown yet
    std::shared_ptr<char> alive = std::make_shared<char>();
};

} // namespace modulino::view
