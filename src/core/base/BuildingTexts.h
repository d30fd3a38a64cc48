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
    bool operator==(const BuildingTexts&) const = default;
};

} // namespace modulino
