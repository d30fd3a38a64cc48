/*
 * Keeps one lasting translator for Qt's dialogs. Each call removes it, then installs it again only
 * when the language's qtbase file loads, so an empty or missing language leaves English.
 */
#include "DialogLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace modulino {

void speakInDialogs(const QString& language) {
    static auto* const translator = new QTranslator(qApp);
    QCoreApplication::removeTranslator(translator);
    if (!language.isEmpty() && translator->load(QStringLiteral("qtbase_") + language,
                                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

} // namespace modulino
