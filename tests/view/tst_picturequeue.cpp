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

void TestPictureQueue::givesThePictureAskedFor_data() {
    QTest::addColumn<QList<int>>("told"); // the pictures, by shade, as the counting pass drew them
    QTest::addColumn<QList<int>>("asked");
    QList<int> many;
    for (int shade = 10; shade < 250; shade += 12)
        many << shade;
    QTest::newRow("in the order told, more than are decoded ahead") << many << many;
    QTest::newRow("one skipped") << QList<int>{10, 22, 34, 46} << QList<int>{10, 34, 46};
    QTest::newRow("swapped") << QList<int>{10, 22, 34, 46} << QList<int>{22, 10, 46, 34};
    QTest::newRow("more than told") << QList<int>{10} << QList<int>{10, 22, 34};
}

void TestPictureQueue::givesThePictureAskedFor() {
    QFETCH(QList<int>, told);
    QFETCH(QList<int>, asked);
    QMap<int, QByteArray> pictures; // a JPEG of each grey
    for (int shade : told + asked) {
        if (pictures.contains(shade))
            continue;
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(QColor(shade, shade, shade));
        QBuffer buffer(&pictures[shade]);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "JPEG", 95));
    }
    PictureQueue queue;
    for (int shade : told)
        queue.add(pictures[shade]);
    for (int shade : asked) {
        const int came = qGray(queue.next(pictures[shade]).pixel(8, 8));
        QVERIFY2(std::abs(came - shade) < 4,
                 qPrintable(QStringLiteral("%1 came as %2").arg(shade).arg(came)));
    }
}

QTEST_GUILESS_MAIN(TestPictureQueue)
#include "tst_picturequeue.moc"
