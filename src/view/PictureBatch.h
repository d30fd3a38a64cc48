#pragma once

#include "BatchTimings.h"

#include "commands/Instructions.h"
#include "commands/ViewLink.h"
#include "vrml/StepViews.h"

#include <QJsonObject>
#include <QObject>
#include <QPageSize>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QWebEngineView;

namespace modulino {
class Editor;
class StreamDialogs;
} // namespace modulino

namespace modulino::view {

class ScenePage;

// modulino-view --render OUT.png FILE and --instructions OUT.pdf|OUT.html FILE: the scene read as
// the editor reads it, drawn in a page off the screen with the pieces' manipulators hidden, and
// pictured from the home viewpoint (or a named one); the instructions picture the scene as built
// after each step. OUT is written whole at the end or not at all. Each step pictured is told on
// standard output as "step<TAB>made<TAB>steps". The exit codes are those of Probe.
class PictureBatch : public QObject {
    Q_OBJECT

public:
    struct Options {
        QString out;
        QString file;
        QSize size;        // of the pictures; empty for the default
        QString viewpoint; // a viewpoint's description to see from instead of the home view
        bool instructions = false;
        int axisOrder = 0; // the axis convention of the parts' sizes
        StepRule rule;
        QPageSize::PageSizeId paper = QPageSize::A4;
    };

    PictureBatch();
    ~PictureBatch() override;

    // Starts; the application quits with the exit code when done. False, having printed why,
    // when it cannot start (the code is then in exitCode()).
    bool start(const Options& options, const QString& xiteDir);
    int exitCode() const { return code; }

private:
    // What the picture waited for shows: the whole scene, a step's scene, its new pieces close up,
    // or a grid of the parts list's kinds.
    enum class Shot { Cover, Step, CloseUp, Kind };

    bool refused(const QString& message);
    void planInstructions();
    void showPicture();
    std::size_t kindsShown() const;
    void showKinds();
    void kindsTaken(const QByteArray& bytes);
    void showRows(const QList<PieceRow>& rows, bool whole);
    void nextStep();
    void nextCloseUp();
    void stepTaken(const QByteArray& bytes);
    void sceneShown(const QStringList& viewpoints);
    QJsonObject pictureRequest() const;
    void pictureFailed(const QString& message);
    void pictureTaken(const QByteArray& bytes, const QList<int>& milliseconds, int frames);
    void writeOut();
    void finish(int exit, const QString& message = {});

    Options options;
    std::unique_ptr<StreamDialogs> dialogs;
    std::unique_ptr<Editor> editor;
    std::unique_ptr<QWebEngineView> view;
    ScenePage* page = nullptr;
    std::vector<Step> steps;
    std::vector<StepView> views;               // how each step is pictured
    std::vector<std::vector<StepMark>> marks;  // what each step's page warns of
    std::vector<link::Falling> holds;          // what each step's picture marks to hold
    std::vector<std::optional<Box>> stepBoxes; // the pieces' boxes in the order of the steps
    std::optional<Box> frame;
    Shot shot = Shot::Cover;
    std::size_t kind = 0; // the first kind pictured, while shot is Kind
    Instructions made;
    int picture = 0;        // 0 the whole scene, then the steps from 1 (and their close-ups)
    int drawn = -1;         // the pieces of the step scene built so far; -1 for the whole scene
    int viewpoint = -1;     // the number of the scene's viewpoint to see from; -1 for the home view
    QStringList shownLines; // the piece lines of the page's scene
    bool followsLines = true; // the page follows a step's scene by its changed lines
    bool linesSent = false;   // the picture waited for came with changed lines
    int code = 0;
    BatchTimings timings;
};

} // namespace modulino::view
