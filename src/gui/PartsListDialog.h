#pragma once

#include "commands/PartsList.h"

#include <QDialog>
#include <functional>

class QTableWidget;

namespace modulino {

// "Seznam dílků…": every kind of block in the scene with its swatch, shape, sizes and count, and
// the total. A double-click on a kind selects its pieces; the list can be saved as CSV or HTML.
class PartsListDialog : public QDialog {
    Q_OBJECT
public:
    // `save` writes the list to a file the user chooses, as HTML or CSV.
    PartsListDialog(std::vector<PartKind> kinds, const PartsListTexts& texts,
                    std::function<void(bool html)> save, QWidget* parent = nullptr);

signals:
    void kindChosen(const std::vector<int>& rows);

private:
    void fill(const PartsListTexts& texts);

    std::vector<PartKind> kinds;
    QTableWidget* table = nullptr;
};

} // namespace modulino
