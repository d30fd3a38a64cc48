#include "PictureQueue.h"

#include <QBuffer>
#include <QTest>

using namespace modulino::view;

// The pictures of a PDF decoded ahead of its drawing: whatever the drawing asks for, in the order
// told or not, it gets that picture.
class TestPictureQueue : public QObject {
    Q_OBJECT

private slots:
    void givesThePictureAskedFor_data();
    void givesThePictureAskedFor();
};

namespace {

// A JPEG of one grey, told apart by its shade.
QByteArray picture(int shade) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(shade, shade, shade));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

} // namespace

void TestPictureQueue::givesThePictureAskedFor_data() {
    QTest::addColumn<QList<int>>("told"); // the pictures, by number, as the counting pass drew them
    QTest::addColumn<QList<int>>("asked");
    const QList<int> twenty{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    QTest::newRow("in the order told, more than are decoded ahead") << twenty << twenty;
    QTest::newRow("one twice, as a kind in the parts list and in a step")
        << QList<int>{0, 1, 1, 2} << QList<int>{0, 1, 1, 2};
    QTest::newRow("one skipped") << QList<int>{0, 1, 2, 3} << QList<int>{0, 2, 3};
    QTest::newRow("swapped") << QList<int>{0, 1, 2, 3} << QList<int>{1, 0, 3, 2};
    QTest::newRow("more than told") << QList<int>{0} << QList<int>{0, 1, 2};
    QTest::newRow("none told") << QList<int>{} << QList<int>{3, 1};
}

void TestPictureQueue::givesThePictureAskedFor() {
    QFETCH(QList<int>, told);
    QFETCH(QList<int>, asked);
    QList<QByteArray> pictures;
    for (int n = 0; n < 20; ++n)
        pictures << picture(10 + 12 * n);
    PictureQueue queue;
    for (int n : told)
        queue.add(pictures[n]);
    for (int n : asked) {
        const QImage image = queue.next(pictures[n]);
        QVERIFY(!image.isNull());
        QVERIFY2(std::abs(qGray(image.pixel(8, 8)) - (10 + 12 * n)) < 4,
                 qPrintable(QStringLiteral("picture %1 came as shade %2")
                                .arg(n)
                                .arg(qGray(image.pixel(8, 8)))));
    }
}

QTEST_GUILESS_MAIN(TestPictureQueue)
#include "tst_picturequeue.moc"
