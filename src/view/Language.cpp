#include "Language.h"

#include "app/Translate.h"

#include <QDir>

namespace modulino::view {

const ViewerTexts& texts() {
    static const ViewerTexts read = ReadViewerTexts(QDir::currentPath());
    return read;
}

} // namespace modulino::view
