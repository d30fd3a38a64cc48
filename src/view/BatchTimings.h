#pragma once

#include <QElapsedTimer>
#include <QList>
#include <array>

namespace modulino::view {

// With MODULINO_VIEW_TIMINGS=1, where a batch of pictures spent its time, told on standard error
// at its end: the start (the page and the first scene), the planning, and per picture the host's
// preparation, the page's stages (page/picture.js), fetching the picture and the rest of the
// round trip, then writing the file; and the frames the page drew for the pictures.
class BatchTimings {
public:
    BatchTimings();

    void planned();
    void firstShown();
    void requestSent();
    void pictureCame(const QList<int>& pageMilliseconds, int framesDrawn);
    void written();
    void tell() const;

private:
    bool on;
    QElapsedTimer run, stage;
    qint64 planMs = 0, startMs = 0, hostMs = 0, roundTripMs = 0, writeMs = 0;
    // The page's update, its new pieces' scripts, the preparations, the frame, the read-back and
    // encoding; then the host's fetching.
    std::array<qint64, 6> pageMs{};
    int pictures = 0;
    int frames = 0; // the page drew since its first picture
};

} // namespace modulino::view
