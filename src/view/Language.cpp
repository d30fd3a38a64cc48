/*
 * Reads the text tables once, on the first call, from the directory that is current at that
 * moment.
 */
#include "Language.h"

#include "app/Translate.h"

#include <QDir>

namespace modulino::view {

const TextTables& allTexts() {
    static const TextTables read = ReadTextTables(QDir::currentPath());
    return read;
}

const ViewerTexts& texts() {
    return allTexts().viewer;
}

} // namespace modulino::view
