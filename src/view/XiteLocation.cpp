/*
 * Finds the X_ITE folder by looking for x_ite.js first in x_ite beside the program, then in
 * share/modulino/x_ite one level above it. When neither has the file, the message names both
 * places that were tried.
 */
#include "XiteLocation.h"

#include "Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace modulino::view {

namespace {

QStringList candidates() {
    const QString programDir = QCoreApplication::applicationDirPath();
    return {programDir + QStringLiteral("/x_ite"),
            programDir + QStringLiteral("/../share/modulino/x_ite")};
}

} // namespace

QString findXite() {
    for (const QString& dir : candidates()) {
        if (QFileInfo::exists(dir + QStringLiteral("/x_ite.js")))
            return QDir::cleanPath(dir);
    }
    // An empty path means X_ITE was found in neither place.
    return {};
}

QString missingXiteMessage() {
    return texts().XiteMissing.arg(candidates().join(QStringLiteral(", ")));
}

} // namespace modulino::view
