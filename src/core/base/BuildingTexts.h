#pragma once

#include <QString>

namespace modulino {

// The texts of the building instructions' warnings, pages and pictures.
struct BuildingTexts {
    QString FaultsTitle = QStringLiteral("Scénu nelze postavit přesně tak, jak je:");
    // %1 the rows of the pieces, as "3, 5, 8".
    QString Floating =
        QStringLiteral("dílky ve vzduchu (nestojí na podlaze ani na jiném dílku), řádky %1");
    QString BelowFloor = QStringLiteral("dílky zčásti pod podlahou, řádky %1");
    QString Overlapping = QStringLiteral("dílky, které se navzájem překrývají, řádky %1");
    QString Twins = QStringLiteral("dílky na místě jiného stejného dílku, řádky %1");
    // %1 the step, %2 the piece's row, %3 the row of the piece it rests on, %4 that one's step.
    QString RestsOnLater =
        QStringLiteral("krok %1: dílek na řádku %2 stojí na dílku na řádku %3 až z kroku %4");
    QString GoOn = QStringLiteral("Přesto návod vytvořit?");
    QString EmptyScene = QStringLiteral("Scéna nemá žádné dílky, návod z ní nelze vytvořit.");
    // %1 the file, %2 the reason.
    QString TargetUnwritable = QStringLiteral("Do souboru %1 nelze zapisovat: %2");
    // %1 the page, %2 the number of pages.
    QString PageNumber = QStringLiteral("Strana %1 z %2");
    // %1 the step's number, %2 the number of steps.
    QString StepContinued = QStringLiteral("Krok %1 z %2 (pokračování)");
    QString NewParts = QStringLiteral("Nové dílky tohoto kroku:");
    QString CoverPicture = QStringLiteral("Celá postavená scéna");
    // %1 the step's number.
    QString StepPicture =
        QStringLiteral("Scéna po kroku %1, nové dílky obtažené, dřívější světlejší");
    QString CloseUp = QStringLiteral("Nové dílky kroku %1 zblízka");
    // %1 the count, %2 the shape, %3 the sizes, %4 the colour's name.
    QString PartPicture = QStringLiteral("%1 × %2 %3, %4");
    // A step page's warnings: %1 the pieces in words, as PartPicture puts them.
    QString MarkFloating =
        QStringLiteral("Pozor – %1: visí ve vzduchu, nestojí na podlaze ani na jiném dílku.");
    QString MarkBelowFloor = QStringLiteral("Pozor – %1: je zčásti pod podlahou.");
    QString MarkOverlapping =
        QStringLiteral("Pozor – %1: zasahuje do jiného dílku, ve skutečnosti se tam nevejde.");
    QString MarkTwin =
        QStringLiteral("Pozor – %1: stojí na místě stejného dílku, postavte jen jeden.");
    // %2 the step of the piece it rests on.
    QString MarkEarly = QStringLiteral("Pozor – %1: stojí na dílku, který přijde až v kroku %2.");
    // The model turned since the picture before: a quarter-turn one way, half, the other way.
    QString TurnRight =
        QStringLiteral("Otočte model o čtvrt otáčky: stranou, která je teď vpravo, k sobě.");
    QString TurnHalf = QStringLiteral("Otočte model o půl otáčky: zadní stranou k sobě.");
    QString TurnLeft =
        QStringLiteral("Otočte model o čtvrt otáčky: stranou, která je teď vlevo, k sobě.");
    QString RulerNote =
        QStringLiteral("Čárka pod každým dílkem ukazuje, jak dlouhá je na jeho obrázku délka 1.");
    // The faults of a single piece, %1 its row.
    QString FloatingOne =
        QStringLiteral("dílek ve vzduchu (nestojí na podlaze ani na jiném dílku), řádek %1");
    QString BelowFloorOne = QStringLiteral("dílek zčásti pod podlahou, řádek %1");
    QString OverlappingOne = QStringLiteral("dílek, který zasahuje do jiného, řádek %1");
    QString TwinsOne = QStringLiteral("dílek na místě jiného stejného dílku, řádek %1");
    bool operator==(const BuildingTexts&) const = default;
};

} // namespace modulino
