/*
 * Checks how privateSocketFolder picks the sockets' folder when XDG_RUNTIME_DIR is unset. Each row
 * points TMPDIR at a fresh temporary folder and plants something at runtime-USER inside it. It
 * then checks whether that fixed name was used, and that the folder returned is a real directory
 * owned by the effective user with mode 0700. It also checks that the folder was exported as
 * XDG_RUNTIME_DIR.
 */
#include "base/RuntimeSockets.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace modulino;

// Without $XDG_RUNTIME_DIR the sockets' folder is /tmp/runtime-USER while it is the user's own and
// private, else one made anew: what another user put at the fixed name first never takes it.
class TestRuntimeFolder : public QObject {
    Q_OBJECT

private slots:
    void madeWhenTaken_data() {
        QTest::addColumn<QString>("taken"); // what stands at the fixed name
        QTest::addColumn<bool>("fixedUsed");
        QTest::newRow("nothing") << "" << true;
        QTest::newRow("the user's private folder") << "private" << true;
        QTest::newRow("a folder open to all") << "open" << false;
        QTest::newRow("a link to the user's folder") << "link" << false;
        // Giving a folder to another uid with chown needs root, so this row exists only when the
        // test runs as root.
        if (::geteuid() == 0)
            QTest::newRow("another user's folder") << "foreign" << false;
    }

    void madeWhenTaken() {
        QFETCH(QString, taken);
        QFETCH(bool, fixedUsed);
        QTemporaryDir tmp;
        // Redirecting TMPDIR keeps the fixed name inside a throwaway folder, and unsetting
        // XDG_RUNTIME_DIR forces the fallback path.
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        qunsetenv("XDG_RUNTIME_DIR");
        const QString fixed = tmp.filePath(
            QStringLiteral("runtime-") + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name));
        const QByteArray name = QFile::encodeName(fixed);
        if (taken == QStringLiteral("link"))
            QVERIFY(QFile::link(tmp.path(), fixed));
        else if (!taken.isEmpty())
            QCOMPARE(::mkdir(name.constData(), taken == QStringLiteral("private") ? 0700 : 0777),
                     0);
        // mkdir's mode is cut by the umask, so chmod is needed to make the folder really open to
        // all.
        if (taken == QStringLiteral("open"))
            QCOMPARE(::chmod(name.constData(), 0777), 0);
        if (taken == QStringLiteral("foreign"))
            QCOMPARE(::chown(name.constData(), 65534, 65534), 0);

        const QString folder = privateSocketFolder();
        QCOMPARE(folder == fixed, fixedUsed);
        // Even a folder made anew must begin with the fixed name.
        QVERIFY(folder.startsWith(fixed));
        QCOMPARE(qEnvironmentVariable("XDG_RUNTIME_DIR"), folder); // for the viewer it starts
        struct stat status {};
        // lstat is used rather than stat, so a link standing at the returned path fails the
        // S_ISDIR check instead of being followed.
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &status), 0);
        QVERIFY(S_ISDIR(status.st_mode));
        QCOMPARE(status.st_uid, ::geteuid());
        QCOMPARE(status.st_mode & 0777, mode_t(0700));
        // privateSocketFolder sets the variable, so it is cleared again so that the next row takes
        // the fallback path too.
        qunsetenv("XDG_RUNTIME_DIR");
    }
};

QTEST_GUILESS_MAIN(TestRuntimeFolder)
#include "tst_runtimefolder.moc"
