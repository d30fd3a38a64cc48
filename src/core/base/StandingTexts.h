#pragma once

#include <QString>

namespace modulino {

// Whether the scene stands: the command, its setting, and why a piece would move. %1 is the
// piece ("Dílek 2"), %2 the piece it rests on, tips over or stands on.
struct StandingTexts {
    QString StojiTo = QStringLiteral("Stojí to?");           // in "Scéna"
    QString Hlidat = QStringLiteral("Hlídat, zda to stojí"); // checks after every edit
    QString AllStand = QStringLiteral("Všechny dílky stojí.");
    QString NothingUnder = QStringLiteral("%1 nemá nic pod sebou");
    QString OnPoint = QStringLiteral("%1 spočívá jen na bodě dílku %2");
    QString OnPointFloor = QStringLiteral("%1 stojí jen na bodě");
    QString OnEdge = QStringLiteral("%1 spočívá jen na hraně dílku %2");
    QString OnEdgeFloor = QStringLiteral("%1 stojí jen na hraně");
    QString Carried = QStringLiteral("%1 stojí na padajícím dílku %2");
    QString TipsOver = QStringLiteral("%1 se překlopí přes hranu dílku %2");
    QString TipsOverFloor = QStringLiteral("%1 se překlopí přes svou hranu");
    QString Slides = QStringLiteral("%1 sklouzne");
    QString SlipsDown = QStringLiteral("%1 sklouzne dolů, tření jej neudrží");
    // %1 the way: +x, -x, +z or -z.
    QString Towards = QStringLiteral("směrem %1");
    // %1 the piece's number, %2 why.
    QString OneFalls = QStringLiteral("Dílek %1 by spadl: %2");
    // %1 the pieces' numbers ("2, 3 a 5"), %2 why.
    QString ManyFall = QStringLiteral("Dílky %1 by spadly: %2");
    QString And = QStringLiteral("a"); // before the last of the numbers
    // The scene's description: a piece that stands.
    QString StandsFirm = QStringLiteral("stojí pevně");
    // Each cell of a piece that would move; %1 the cell as said otherwise.
    QString FallingCell = QStringLiteral("%1, spadne");
    bool operator==(const StandingTexts&) const = default;
};

} // namespace modulino
