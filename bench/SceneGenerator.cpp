/*
 * Builds benchmark scene files as byte strings. Each starts with the front-corner library's lines
 * and a background line, followed by one "Dilek" line per piece. The tower and the wall add bricks
 * through a capped adder that stops adding once `pieces` is reached, so their last course may be
 * partial. The random scene draws every value from a Mersenne twister seeded by the caller.
 */
#include "SceneGenerator.h"

#include "vrml/Libraries.h"
#include "vrml/SceneWriter.h"

#include <random>

namespace modulino::bench {

namespace {

// The sign is written apart from the digits, so -5 gives "-0.5" and not "0.-5".
QByteArray tenths(int value) {
    QByteArray text = value < 0 ? "-" : "";
    value = std::abs(value);
    return text + QByteArray::number(value / 10) + '.' + QByteArray::number(value % 10);
}

// Callers pass only 0 to 100: 5 gives "0.05", 100 gives "1.00".
QByteArray hundredths(int value) {
    return QByteArray::number(value / 100) + '.' +
           QByteArray::number(value % 100).rightJustified(2, '0');
}

QByteArray libraryHead() {
    QByteArray head;
    for (const QByteArray& line : frontCornerLibrary())
        head += line + "\r\n";
    return head + backgroundLine(DefaultBackground) + "\r\n";
}

// A brick from (x, y, z) to (x + rx, y + 1, z + rz) in whole units, in the front-corner library's
// cells (its position names the box's far z face less one).
QByteArray brickLine(int x, int y, int z, int rx, int rz, bool light) {
    return "Dilek { velikost " + tenths(rx * 10) + " 1.0 " + tenths(rz * 10) + " poloha " +
           tenths(x * 10) + ' ' + tenths(y * 10) + ' ' + tenths((z + rz - 1) * 10) +
           " tvar \"kvadr\" povrch " + (light ? "0.80 0.75 0.60" : "0.55 0.30 0.20") +
           " ovltransp 0 }\r\n";
}

} // namespace

QByteArray generateBuiltScene(int pieces) {
    constexpr int Side = 20; // the tower's walls, one unit thick, around a square of this side
    QByteArray scene = libraryHead();
    int made = 0;
    // `made` keeps counting past `pieces`, but nothing more is added; the course loop then ends at
    // its next check.
    auto add = [&](const QByteArray& line) {
        if (made++ < pieces)
            scene += line;
    };
    for (int course = 0; made < pieces; ++course) {
        const bool light = course % 2 == 0;
        // A course has 38 pieces: 10 bricks along x on each of the faces z 0 and z 19, then 9
        // along z on each side, filling z 1 to 18 (z stops at 17).
        for (int x = 0; x < Side; x += 2) {
            add(brickLine(x, course, 0, 2, 1, light));
            add(brickLine(x, course, Side - 1, 2, 1, light));
        }
        for (int z = 1; z + 2 < Side; z += 2) {
            add(brickLine(0, course, z, 1, 2, !light));
            add(brickLine(Side - 1, course, z, 1, 2, !light));
        }
    }
    return scene;
}

QByteArray generateWall(int pieces) {
    constexpr int Course = 100;
    QByteArray scene = libraryHead();
    int made = 0;
    const auto add = [&](int x, int y, int length) {
        if (made++ < pieces)
            scene += brickLine(x, y, 0, length, 1, y % 2 == 0);
    };
    for (int course = 0; made < pieces; ++course) {
        // A plain course has 100 bricks from x 0 to 200. A shifted one has a half brick at 0, 99
        // bricks from 1, and a half brick at 199, 101 pieces in all.
        const int shift = course % 2;
        if (shift)
            add(0, course, 1); // a half brick at either end of a shifted course
        for (int i = 0; i < Course - shift; ++i)
            add(2 * i + shift, course, 2);
        if (shift)
            add(2 * Course - 1, course, 1);
    }
    return scene;
}

QByteArray generateScene(int pieces, std::uint32_t seed) {
    static const char* const shapes[] = {"krychle", "kvadr",  "valec", "kuzel",
                                         "koule",   "jehlan", "hranol"};
    std::mt19937 random(seed);
    auto between = [&](int low, int high) {
        // Both ends are included: sizes 0.1 to 10.0, positions -20.0 to 20.0, colours 0.00 to
        // 1.00, and shape indices 0 to 6 over the seven names.
        return std::uniform_int_distribution<int>(low, high)(random);
    };

    QByteArray scene;
    // The product is taken in qsizetype so that large counts don't overflow int.
    scene.reserve(16 * 1024 + qsizetype(pieces) * 100);
    scene += libraryHead();
    for (int i = 0; i < pieces; ++i) {
        scene += "Dilek { velikost " + tenths(between(1, 100)) + ' ' + tenths(between(1, 100)) +
                 ' ' + tenths(between(1, 100)) + " poloha " + tenths(between(-200, 200)) + ' ' +
                 tenths(between(-200, 200)) + ' ' + tenths(between(-200, 200)) + " tvar \"" +
                 shapes[between(0, 6)] + "\" povrch " + hundredths(between(0, 100)) + ' ' +
                 hundredths(between(0, 100)) + ' ' + hundredths(between(0, 100)) + " ovltransp " +
                 QByteArray::number(between(0, 1)) + " }\r\n";
    }
    return scene;
}

} // namespace modulino::bench
