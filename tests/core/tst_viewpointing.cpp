#include "commands/ViewPointing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace modulino;
using namespace modulino::pointing;

Q_DECLARE_METATYPE(link::Message)

namespace {

// An 800 × 600 view with a right angle across its height (300 pixels a unit at a unit's depth):
// from (0, 1, 10) looking down -z, and from (0, 10, 0) looking straight down, -z up the screen.
const QByteArray Front =
    R"({"view":[1,0,0,0,0,1,0,0,0,0,1,0,0,-1,-10,1],"fieldOfView":1.5707963267948966,)"
    R"("width":800,"height":600})";
const QByteArray Above =
    R"({"view":[1,0,0,0,0,0,1,0,0,-1,0,0,0,0,-10,1],"fieldOfView":1.5707963267948966,)"
    R"("width":800,"height":600})";

Camera camera(const QByteArray& json) {
    return cameraOf(QJsonDocument::fromJson(json).object()).value();
}

Box box(std::array<int, 3> min, std::array<int, 3> max) {
    return {min, max};
}

// Piece 1 a 1 × 2 × 1 post before the camera, 2 a wall behind it, 3 a block to the right.
PointedScene scene(QList<int> hidden = {}) {
    return {{box({-50, 0, -100}, {50, 200, 0}), box({-100, 0, -500}, {100, 300, -400}),
             box({200, 0, -100}, {300, 100, 0})},
            std::move(hidden),
            {{1}, 1}};
}

// A page's answer, as the page writes it, with a camera.
QJsonObject answer(const QByteArray& fields, const QByteArray& view = Front) {
    return QJsonDocument::fromJson("{" + fields + R"(,"camera":)" + view + "}").object();
}

} // namespace

// The viewer's own reckoning of a press in the view, which the page's reports must agree with
// (tests/page/handles.test.mjs holds the same camera and handles).
class TestViewPointing : public QObject {
    Q_OBJECT

private slots:
    void handles();
    void pieceUnderPress_data();
    void pieceUnderPress();
    void believed_data();
    void believed();
};

void TestViewPointing::handles() {
    const Camera front = camera(Front);
    const auto point = project(front, {1, 2, 5});
    QCOMPARE(QPointF(point->x, point->y), QPointF(460, 240));
    QVERIFY(!project(front, {0, 0, 11}));
    QStringList names;
    for (const Handle& h : handlesOf(front, box({0, 0, 0}, {100, 100, 100}), 3))
        names << (h.size ? QStringLiteral("size %1%2")
                               .arg(h.face.side > 0 ? '+' : '-')
                               .arg(QChar(u'x' + h.face.axis))
                         : QStringLiteral("move %1").arg(h.face.axis));
    QCOMPARE(names.join(u','), QStringLiteral("size +x,move 0,size -x,size +y,move 1"));
    const auto ray = rayThrough(front, {400, 300});
    QCOMPARE(ray->from, (Vec{0, 1, 10}));
    QCOMPARE(ray->along, (Vec{0, 0, -1}));
}

void TestViewPointing::pieceUnderPress_data() {
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<int>("piece");

    QTest::newRow("the post in front") << QPointF(412, 300) << QList<int>() << 1;
    QTest::newRow("the wall behind it, the post hidden") << QPointF(412, 300) << QList<int>{1} << 2;
    QTest::newRow("beside the post, the wall") << QPointF(418, 300) << QList<int>() << 2;
    QTest::newRow("past the wall") << QPointF(422.5, 300) << QList<int>() << 0;
    QTest::newRow("the block") << QPointF(480, 310) << QList<int>() << 3;
}

void TestViewPointing::pieceUnderPress() {
    QFETCH(QPointF, at);
    QFETCH(QList<int>, hidden);
    QFETCH(int, piece);
    QCOMPARE(pieceUnder(camera(Front), scene(hidden), at), piece);
}

// What the page says is believed only when the host finds the same: the piece under the press,
// the handle and a move within snapping of the pointer's travel, a slide resting on the surface
// under the release. The post's +x square is at (414.3, 300), 28.6 pixels a unit; its x arrow
// runs from 14 to 84 pixels beyond.
void TestViewPointing::believed_data() {
    QTest::addColumn<QByteArray>("fields");
    QTest::addColumn<QByteArray>("view");
    QTest::addColumn<QPointF>("released");
    QTest::addColumn<link::Message>("message"); // none: std::monostate

    const auto row = [](const char* name, const char* fields, QPointF released,
                        link::Message message, const QByteArray& view = Front) {
        QTest::newRow(name) << QByteArray(fields) << view << released << message;
    };
    const link::Message none;
    row("a click on the post", R"("kind":"picked","piece":1,"ctrl":true,"at":[412,300])",
        {412, 300}, link::Pick{1, true, false});
    row("a click on the post said to be on the wall", R"("kind":"picked","piece":2,"at":[412,300])",
        {412, 300}, none);
    row("a click on the sky", R"("kind":"sky","at":[700,100])", {700, 100}, link::Sky{});
    row("the sky said where the post is", R"("kind":"sky","at":[412,300])", {412, 300}, none);
    row("the arrow dragged 2 units",
        R"("kind":"dragged","piece":1,"axis":0,"move":[2,0,0],"exact":true,"at":[454,300])",
        {511, 300}, link::Drag{1, {2, 0, 0}, true});
    row("the arrow dragged 2 units, said 4",
        R"("kind":"dragged","piece":1,"axis":0,"move":[4,0,0],"at":[454,300])", {511, 300}, none);
    row("the arrow dragged, a move along another axis added",
        R"("kind":"dragged","piece":1,"axis":0,"move":[2,0,1],"at":[454,300])", {511, 300}, none);
    // The attack of a scene's script: the user's own camera drag over the sky said to be a drag
    // of the post's arrow.
    row("a camera drag said to be the arrow's",
        R"("kind":"dragged","piece":1,"axis":0,"move":[4,0,0],"at":[700,100])", {814, 100}, none);
    row("the arrow of a piece not selected",
        R"("kind":"dragged","piece":3,"axis":0,"move":[2,0,0],"at":[454,300])", {511, 300}, none);
    row("the +x square dragged a unit",
        R"("kind":"resized","piece":1,"face":"+x","by":100,"at":[414,300])", {443, 300},
        link::Resize{1, {0, 1}, 100, false});
    row("the +x square dragged a unit, said 3",
        R"("kind":"resized","piece":1,"face":"+x","by":300,"at":[414,300])", {443, 300}, none);
    row("the +x square dragged far left, held at the least size",
        R"("kind":"resized","piece":1,"face":"+x","by":-90,"at":[414,300])", {300, 300},
        link::Resize{1, {0, 1}, -90, false});
    row("the -x square said to be the +x",
        R"("kind":"resized","piece":1,"face":"+x","by":100,"at":[386,300])", {414, 300}, none);
    // From above: the post's top at (400, 281.25), the block's top middle at (483.3, 283.3).
    row("the post slid onto the block's top",
        R"("kind":"slid","piece":1,"move":[2.5,1,0],"exact":true,"at":[400,281])", {483.3, 283.3},
        link::Drag{1, {2.5, 1, 0}, true}, Above);
    row("the post slid onto the block, said to float",
        R"("kind":"slid","piece":1,"move":[2.5,3,0],"at":[400,281])", {483.3, 283.3}, none, Above);
    row("the post slid onto the block, said to land elsewhere",
        R"("kind":"slid","piece":1,"move":[5,1,0],"at":[400,281])", {483.3, 283.3}, none, Above);
    row("the post slid onto the floor",
        R"("kind":"slid","piece":1,"move":[-6.7,0,5.5],"at":[400,281])", {200, 450},
        link::Drag{1, {-6.7, 0, 5.5}, false}, Above);
    row("a slide pressed beside the post",
        R"("kind":"slid","piece":1,"move":[-6.7,0,5.5],"at":[300,100])", {200, 450}, none, Above);
    // Drawn from above: the floor at 30 pixels a unit, the block's top at 33.3; on the block's
    // front seen from the front at 30.
    row("a piece drawn on the floor",
        R"("kind":"drawn","min":[-500,0,300],"size":[200,100,200],"at":[250,390])", {310, 450},
        link::Add{{-500, 0, 300}, std::array{200, 100, 200}}, Above);
    row("a piece drawn on the floor, said twice as wide",
        R"("kind":"drawn","min":[-500,0,300],"size":[400,100,200],"at":[250,390])", {310, 450},
        none, Above);
    row("a cube drawn on the block's top",
        R"("kind":"drawn","min":[220,100,-80],"size":[60,60,60],"cube":true,"at":[473.3,273.3])",
        {493.3, 290}, link::Add{{220, 100, -80}, std::array{60, 60, 60}}, Above);
    row("a piece drawn on the block's top, said to float",
        R"("kind":"drawn","min":[220,150,-80],"size":[60,60,60],"at":[473.3,273.3])", {493.3, 290},
        none, Above);
    row("a piece drawn against the block's front",
        R"("kind":"drawn","min":[220,20,0],"size":[50,60,100],"at":[466,324])", {481, 306},
        link::Add{{220, 20, 0}, std::array{50, 60, 100}});
    row("no camera", R"("kind":"picked","piece":1,"at":[412,300],"camera":null)", {412, 300}, none);
}

void TestViewPointing::believed() {
    QFETCH(QByteArray, fields);
    QFETCH(QByteArray, view);
    QFETCH(QPointF, released);
    QFETCH(link::Message, message);

    const QJsonObject said = fields.contains("camera")
                                 ? QJsonDocument::fromJson("{" + fields + "}").object()
                                 : answer(fields, view);
    const auto claim = claimOf(said);
    QCOMPARE(claim.has_value(), !said[QStringLiteral("camera")].isNull());
    if (!claim)
        return;
    QCOMPARE(pointing::believed(*claim, scene(), claim->at, released).value_or(link::Message()),
             message);
}

QTEST_GUILESS_MAIN(TestViewPointing)
#include "tst_viewpointing.moc"
