#pragma once

#include <QObject>
#include <QString>

class QMainWindow;
class QWebEngineView;

namespace modulino::view {

class ScenePage;

// The window's "Uložit obrázek…" (Ctrl+Shift+S): what the view shows, at the view's size or one
// the user chooses, saved as a PNG, whole or not at all.
class PictureSaving : public QObject {
    Q_OBJECT

public:
    PictureSaving(QMainWindow* window, QWebEngineView* view, ScenePage* page);

private:
    void save();
    void write(const QByteArray& png);

    QMainWindow* window;
    QWebEngineView* view;
    ScenePage* page;
    QString folder;
    QString path; // the file waiting for its picture; empty while none is
};

} // namespace modulino::view
